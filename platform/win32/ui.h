#pragma once
// The few user-interface calls the lower code makes, forwarded to a table
// that the GUI layer fills at start-up. Without a registration the null
// backend answers: it has no windows, answers message boxes with their
// default button (and logs them), keeps the clipboard in the process and
// only records what it was asked to open.
#include <string>
#include <vector>

#include "win32/types.h"

typedef DWORD_PTR* PDWORD_PTR;

namespace win32 {

struct ui_table {
    int (*message_box)(HWND owner, const char* text, const char* caption, UINT type);
    int (*get_window_text)(HWND w, char* buf, int size);  // characters copied, -1 no window
    int (*get_window_text_length)(HWND w);                // -1 no window
    bool (*set_window_text)(HWND w, const char* text);
    int (*get_class_name)(HWND w, char* buf, int size);  // -1 no window
    LRESULT (*send_message)(HWND w, UINT msg, WPARAM wp, LPARAM lp);
    bool (*post_message)(HWND w, UINT msg, WPARAM wp, LPARAM lp);
    bool (*is_window)(HWND w);
    HWND (*get_dlg_item)(HWND dlg, int id);
    bool (*clipboard_get)(std::string* text);  // false: no text
    bool (*clipboard_set)(const std::string& text);
    void (*wait_cursor)(bool on);
    void (*pump)();
    bool (*shell_open)(const char* target);  // an http(s) address or an absolute path
    bool (*has_main_window)();
    // Device-independent bitmaps (CF_DIB): the bytes of a BITMAPINFOHEADER,
    // its colour table and the pixel rows. Setting empty bytes removes the
    // image; setting text keeps the image and the other way round.
    bool (*clipboard_has_image)();
    bool (*clipboard_get_image)(std::string* dib);  // false: no image
    bool (*clipboard_set_image)(const std::string& dib);
};

// Registers the GUI layer's table (copied); null restores the null backend.
// Entries left null fall back to the null backend's.
void set_ui_table(const ui_table* table) noexcept;
const ui_table& ui() noexcept;

// The null backend's records, for tests; reset also empties its clipboard.
std::vector<std::string> null_opened();
void reset_null_backend();

void wait_cursor(bool on);
void pump();
bool has_main_window();

}  // namespace win32

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
int GetWindowTextA(HWND w, LPSTR buf, int size);
int GetWindowTextLengthA(HWND w);
BOOL SetWindowTextA(HWND w, LPCSTR text);
int GetClassNameA(HWND w, LPSTR buf, int size);
LRESULT SendMessageA(HWND w, UINT msg, WPARAM wp, LPARAM lp);
LRESULT SendMessageTimeoutA(HWND w, UINT msg, WPARAM wp, LPARAM lp, UINT flags, UINT timeout,
                            PDWORD_PTR result);
BOOL PostMessageA(HWND w, UINT msg, WPARAM wp, LPARAM lp);
BOOL IsWindow(HWND w);
HWND GetDlgItem(HWND dlg, int id);

inline int MessageBox(HWND o, LPCSTR t, LPCSTR c, UINT f) { return MessageBoxA(o, t, c, f); }
inline int GetWindowText(HWND w, LPSTR b, int n) { return GetWindowTextA(w, b, n); }
inline int GetWindowTextLength(HWND w) { return GetWindowTextLengthA(w); }
inline BOOL SetWindowText(HWND w, LPCSTR t) { return SetWindowTextA(w, t); }
inline int GetClassName(HWND w, LPSTR b, int n) { return GetClassNameA(w, b, n); }
inline LRESULT SendMessage(HWND w, UINT m, WPARAM wp, LPARAM lp) { return SendMessageA(w, m, wp, lp); }
inline BOOL PostMessage(HWND w, UINT m, WPARAM wp, LPARAM lp) { return PostMessageA(w, m, wp, lp); }

// Clipboard over the table's clipboard entries: CF_TEXT and CF_OEMTEXT are
// the same bytes (the client's texts are not converted), CF_DIB an image.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
BOOL IsClipboardFormatAvailable(UINT format);
// The block belongs to the clipboard and stays valid until it is closed.
HANDLE GetClipboardData(UINT format);
// The clipboard takes the block (freed by this layer).
HANDLE SetClipboardData(UINT format, HANDLE block);

// Global memory blocks (movable blocks are handles into the handle table).
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
LPVOID GlobalLock(HGLOBAL h);
BOOL GlobalUnlock(HGLOBAL h);
std::size_t GlobalSize(HGLOBAL h);
HGLOBAL GlobalFree(HGLOBAL h);
