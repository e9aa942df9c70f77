/*
 * Implements Win32-style window, message, global-memory and clipboard calls on top of a table of
 * function pointers. Each window call reads the current table through ui(), and set_ui_table keeps
 * every slot filled, so callers invoke entries without a null test. The wrappers turn the table's
 * answers into Windows conventions: a return value plus SetLastError. Clipboard calls go between
 * OpenClipboard and CloseClipboard, except the format query, and pass data in global-memory
 * blocks. g_clip_lock is held while table entries run, and g_null_lock or g_fixed_lock may be
 * taken inside it, so take them in that order.
 */
#include "win32/ui.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "win32/handles.h"
#include "win32/lasterror.h"
#include "win32/log.h"
#include "win32/standin.h"

namespace win32 {
namespace {

// Guards the four g_null_ variables below, because the null entries and the functions that read or
// reset their records may run on different threads.
std::mutex g_null_lock;
std::string g_null_clip;
// Kept apart from the text itself, so that an empty string that was set still counts as present in
// null_clip_get.
bool g_null_has_clip = false;
std::string g_null_image;  // DIB bytes; empty: none
std::vector<std::string> g_null_opened;

// Picks the button a message box would preselect. The low bits of type choose the row and the
// MB_DEFMASK bits the column: MB_YESNO | MB_DEFBUTTON2 gives kind 4 and def 1, hence IDNO.
int default_button(UINT type) {
    // Rows follow the MB_ type values 0 to 5. Rows with fewer than three buttons repeat the last
    // one as filler, and counts holds the real number.
    static const int buttons[6][3] = {{IDOK, IDOK, IDOK},           {IDOK, IDCANCEL, IDCANCEL},
                                      {IDABORT, IDRETRY, IDIGNORE}, {IDYES, IDNO, IDCANCEL},
                                      {IDYES, IDNO, IDNO},          {IDRETRY, IDCANCEL, IDCANCEL}};
    static const int counts[6] = {1, 2, 3, 3, 2, 2};
    unsigned kind = type & MB_TYPEMASK;
    // An unknown type is treated as MB_OK, which also keeps the index inside the table.
    if (kind > 5) kind = 0;
    unsigned def = (type & MB_DEFMASK) >> 8;
    // A default beyond the real buttons falls back to the first: MB_OKCANCEL with MB_DEFBUTTON3
    // gives def 2, not below 2, so IDOK.
    if (def >= static_cast<unsigned>(counts[kind])) def = 0;
    return buttons[kind][def];
}

int null_message_box(HWND, const char* text, const char* caption, UINT type) {
    int answer = default_button(type);
    logf("message box [%s] %s -> %d", caption ? caption : "", text ? text : "", answer);
    return answer;
}
// Fills both the window-text and the class-name slot of kNull. The -1 is what makes GetWindowTextA
// and GetClassNameA report an invalid window handle; 0 would mean a window with empty text.
int null_no_window_text(HWND, char* buf, int size) {
    if (buf && size > 0) buf[0] = '\0';
    return -1;
}
int null_no_window(HWND) { return -1; }
bool null_set_text(HWND, const char*) { return false; }
LRESULT null_send(HWND, UINT, WPARAM, LPARAM) { return 0; }
bool null_post(HWND, UINT, WPARAM, LPARAM) { return false; }
bool null_is_window(HWND) { return false; }
HWND null_dlg_item(HWND, int) { return nullptr; }
bool null_clip_get(std::string* text) {
    std::lock_guard<std::mutex> g(g_null_lock);
    if (!g_null_has_clip) return false;
    *text = g_null_clip;
    return true;
}
bool null_clip_set(const std::string& text) {
    std::lock_guard<std::mutex> g(g_null_lock);
    g_null_clip = text;
    g_null_has_clip = true;
    return true;
}
bool null_has_image() {
    std::lock_guard<std::mutex> g(g_null_lock);
    return !g_null_image.empty();
}
bool null_get_image(std::string* dib) {
    std::lock_guard<std::mutex> g(g_null_lock);
    if (g_null_image.empty() || !dib) return false;
    *dib = g_null_image;
    return true;
}
bool null_set_image(const std::string& dib) {
    std::lock_guard<std::mutex> g(g_null_lock);
    g_null_image = dib;
    return true;
}
void null_cursor(bool) {}
void null_pump() {}
// Reports success although nothing is opened; the target is only recorded, a null one as an empty
// string.
bool null_open(const char* target) {
    std::lock_guard<std::mutex> g(g_null_lock);
    g_null_opened.push_back(target ? target : "");
    return true;
}
bool null_main_window() { return false; }

// The initialiser is positional, so its order must match the fields of ui_table. A field added
// there without an entry here would be null, and the fallback in set_ui_table would then be null
// too.
const ui_table kNull = {null_message_box,    null_no_window_text, null_no_window,   null_set_text,
                        null_no_window_text, null_send,           null_post,        null_is_window,
                        null_dlg_item,       null_clip_get,       null_clip_set,    null_cursor,
                        null_pump,           null_open,           null_main_window, null_has_image,
                        null_get_image,      null_set_image};

ui_table g_table = kNull;

// Fills one slot with the given entry or, when that is null, with the null backend's. The slot's
// previous value never survives, so a second registration replaces the first completely.
template <class F>
void pick(F& slot, F given, F fallback) {
    slot = given ? given : fallback;
}

}  // namespace

// Writes the table in place and without a lock, so register before other threads call through
// ui(). A new field of ui_table needs its own pick line here, otherwise a registered entry is
// ignored.
void set_ui_table(const ui_table* t) noexcept {
    if (!t) {
        g_table = kNull;
        return;
    }
    pick(g_table.message_box, t->message_box, kNull.message_box);
    pick(g_table.get_window_text, t->get_window_text, kNull.get_window_text);
    pick(g_table.get_window_text_length, t->get_window_text_length, kNull.get_window_text_length);
    pick(g_table.set_window_text, t->set_window_text, kNull.set_window_text);
    pick(g_table.get_class_name, t->get_class_name, kNull.get_class_name);
    pick(g_table.send_message, t->send_message, kNull.send_message);
    pick(g_table.post_message, t->post_message, kNull.post_message);
    pick(g_table.is_window, t->is_window, kNull.is_window);
    pick(g_table.get_dlg_item, t->get_dlg_item, kNull.get_dlg_item);
    pick(g_table.clipboard_get, t->clipboard_get, kNull.clipboard_get);
    pick(g_table.clipboard_set, t->clipboard_set, kNull.clipboard_set);
    pick(g_table.wait_cursor, t->wait_cursor, kNull.wait_cursor);
    pick(g_table.pump, t->pump, kNull.pump);
    pick(g_table.shell_open, t->shell_open, kNull.shell_open);
    pick(g_table.has_main_window, t->has_main_window, kNull.has_main_window);
    pick(g_table.clipboard_has_image, t->clipboard_has_image, kNull.clipboard_has_image);
    pick(g_table.clipboard_get_image, t->clipboard_get_image, kNull.clipboard_get_image);
    pick(g_table.clipboard_set_image, t->clipboard_set_image, kNull.clipboard_set_image);
}

const ui_table& ui() noexcept { return g_table; }

// Returns a copy made under the lock, so the caller can walk it while further targets are
// recorded.
std::vector<std::string> null_opened() {
    std::lock_guard<std::mutex> g(g_null_lock);
    return g_null_opened;
}

// Clears the records only; the registered table stays as it is.
void reset_null_backend() {
    std::lock_guard<std::mutex> g(g_null_lock);
    g_null_opened.clear();
    g_null_clip.clear();
    g_null_has_clip = false;
    g_null_image.clear();
}

void wait_cursor(bool on) { g_table.wait_cursor(on); }
void pump() { g_table.pump(); }
bool has_main_window() { return g_table.has_main_window(); }

}  // namespace win32

using win32::ui;

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    return ui().message_box(owner, text, caption, type);
}

// A missing buffer or a size below 1 gives 0 and leaves the last error alone. Past that check
// buf[0] is writable, so the failure path can leave an empty string whatever the entry wrote.
int GetWindowTextA(HWND w, LPSTR buf, int size) {
    if (!buf || size <= 0) return 0;
    int n = ui().get_window_text(w, buf, size);
    if (n < 0) {
        buf[0] = '\0';
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return n;
}

int GetWindowTextLengthA(HWND w) {
    int n = ui().get_window_text_length(w);
    if (n < 0) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return n;
}

BOOL SetWindowTextA(HWND w, LPCSTR text) {
    // Table entries receive an empty string in place of null, so they need no null test for the
    // text.
    if (ui().set_window_text(w, text ? text : "")) return TRUE;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
}

int GetClassNameA(HWND w, LPSTR buf, int size) {
    if (!buf || size <= 0) return 0;
    int n = ui().get_class_name(w, buf, size);
    if (n < 0) {
        buf[0] = '\0';
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return n;
}

LRESULT SendMessageA(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return ui().send_message(w, msg, wp, lp); }

// The return value tells only whether the message was delivered; the handler's own answer goes to
// *result, which may be null. The window is checked first because send_message has no way to
// report a missing one: the null backend's 0 looks like an ordinary answer.
LRESULT SendMessageTimeoutA(HWND w, UINT msg, WPARAM wp, LPARAM lp, UINT, UINT, PDWORD_PTR result) {
    // One UI thread: the message is handled at once, so it never times out.
    if (!ui().is_window(w)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LRESULT r = ui().send_message(w, msg, wp, lp);
    if (result) *result = static_cast<DWORD_PTR>(r);
    return 1;
}

BOOL PostMessageA(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    return ui().post_message(w, msg, wp, lp) ? TRUE : FALSE;
}
// A handle that standin_is accepts counts as a window without the table being asked.
BOOL IsWindow(HWND w) { return win32::standin_is(w) || ui().is_window(w) ? TRUE : FALSE; }
HWND GetDlgItem(HWND dlg, int id) { return ui().get_dlg_item(dlg, id); }

// ---- global memory -------------------------------------------------------

namespace {

// Storage of a movable block, reached through a handle. The vector is sized once in GlobalAlloc
// and not resized later, which keeps the pointer from GlobalLock stable.
struct global_block : win32::kobject {
    std::vector<char> bytes;
};

// Guards g_clip_open and g_clip_block. It is not recursive and stays held during calls into the
// table, so a clipboard entry must not call back into OpenClipboard, GetClipboardData or the other
// functions that take it.
std::mutex g_clip_lock;
bool g_clip_open = false;
HGLOBAL g_clip_block = nullptr;  // the block GetClipboardData handed out

// The client's texts are bytes in one encoding: the OEM text format is the
// same text.
bool is_text_format(UINT format) { return format == CF_TEXT || format == CF_OEMTEXT; }

// Call with g_clip_lock held. Resetting the pointer keeps a second call from freeing the same
// block again.
void drop_clip_block() {
    if (g_clip_block) GlobalFree(g_clip_block);
    g_clip_block = nullptr;
}

// Fixed blocks (GMEM_MOVEABLE clear) are plain pointers, as on Windows, so
// strings a layer answers in them (WinHTTP's proxy texts) are usable at once
// and freed by the caller with GlobalFree.
std::mutex g_fixed_lock;
// Maps each live fixed block to its size; use it with g_fixed_lock held. As a function-local
// static it is built on first use, so an allocation during static initialisation finds it ready.
std::map<void*, std::size_t>& fixed_blocks() {
    static std::map<void*, std::size_t> blocks;
    return blocks;
}
// Doubles as the test for a fixed block: false means h is not one, and the caller then tries it as
// a handle. size may be null when only the test matters.
bool fixed_size(HGLOBAL h, std::size_t* size) {
    std::lock_guard<std::mutex> g(g_fixed_lock);
    auto it = fixed_blocks().find(h);
    if (it == fixed_blocks().end()) return false;
    if (size) *size = it->second;
    return true;
}

}  // namespace

// A request for 0 bytes becomes 1 byte, so success gives a non-null result and GlobalSize reports
// 1 for it.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) {
    if (!(flags & GMEM_MOVEABLE)) {
        void* p = std::calloc(bytes ? bytes : 1, 1);  // always zero-filled
        if (!p) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        std::lock_guard<std::mutex> g(g_fixed_lock);
        fixed_blocks()[p] = bytes ? bytes : 1;
        return p;
    }
    auto b = std::make_shared<global_block>();
    b->bytes.assign(bytes ? bytes : 1, '\0');  // always zero-filled
    HGLOBAL h = win32::handle_new(b);
    if (!h) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return h;
}

// No lock count is kept: a fixed block is its own address, and a movable one gives the same
// pointer on every call until GlobalFree.
LPVOID GlobalLock(HGLOBAL h) {
    if (h && fixed_size(h, nullptr)) return h;
    auto b = win32::handle_as<global_block>(h);
    if (!b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return b->bytes.data();
}

// FALSE with ERROR_SUCCESS is the Windows answer for a block whose lock count has reached zero.
// The last error is set explicitly because it alone separates this from a bad handle.
BOOL GlobalUnlock(HGLOBAL h) {
    if (h && fixed_size(h, nullptr)) {
        SetLastError(ERROR_SUCCESS);
        return FALSE;
    }
    SetLastError(win32::handle_as<global_block>(h) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE);
    return FALSE;  // not locked any more
}

std::size_t GlobalSize(HGLOBAL h) {
    std::size_t n = 0;
    if (h && fixed_size(h, &n)) return n;
    auto b = win32::handle_as<global_block>(h);
    return b ? b->bytes.size() : 0;
}

// Follows the Windows convention: null means freed, the handle itself means failure. Lookup, erase
// and free share one hold of the lock, so two threads freeing the same pointer cannot both find
// it.
HGLOBAL GlobalFree(HGLOBAL h) {
    if (!h) return nullptr;
    {
        std::lock_guard<std::mutex> g(g_fixed_lock);
        auto it = fixed_blocks().find(h);
        if (it != fixed_blocks().end()) {
            fixed_blocks().erase(it);
            std::free(h);
            return nullptr;
        }
    }
    // The type test comes first so that a handle to another kind of object is not dropped through
    // this call.
    if (!win32::handle_as<global_block>(h) || !win32::handle_drop(h)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return h;
    }
    return nullptr;
}

// ---- clipboard -----------------------------------------------------------

BOOL OpenClipboard(HWND) {
    std::lock_guard<std::mutex> g(g_clip_lock);
    if (g_clip_open) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    g_clip_open = true;
    return TRUE;
}

BOOL CloseClipboard() {
    std::lock_guard<std::mutex> g(g_clip_lock);
    if (!g_clip_open) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return FALSE;
    }
    g_clip_open = false;
    // Pointers obtained from GetClipboardData's block end here, so callers must copy the data
    // before closing.
    drop_clip_block();
    return TRUE;
}

BOOL EmptyClipboard() {
    std::lock_guard<std::mutex> g(g_clip_lock);
    if (!g_clip_open) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return FALSE;
    }
    drop_clip_block();
    // Both calls run before the results are combined, so a failure to clear the text does not
    // leave the image behind.
    bool text = ui().clipboard_set(std::string());
    bool image = ui().clipboard_set_image(std::string());
    return text && image ? TRUE : FALSE;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    if (format == CF_DIB) return ui().clipboard_has_image() ? TRUE : FALSE;
    if (!is_text_format(format)) return FALSE;
    std::string text;
    // Empty text counts as no text, because EmptyClipboard clears by setting an empty string,
    // after which null_clip_get still answers true.
    return ui().clipboard_get(&text) && !text.empty() ? TRUE : FALSE;
}

HANDLE GetClipboardData(UINT format) {
    std::lock_guard<std::mutex> g(g_clip_lock);
    std::string data;
    bool found = false;
    if (g_clip_open && is_text_format(format))
        found = ui().clipboard_get(&data);
    else if (g_clip_open && format == CF_DIB)
        found = ui().clipboard_get_image(&data) && !data.empty();
    if (!found) {
        SetLastError(g_clip_open ? ERROR_INVALID_PARAMETER : ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    // Dropped only once new data is found: a failed request leaves the earlier block valid, a
    // successful one ends it.
    drop_clip_block();
    // Texts get their terminator; an image block is exactly its bytes.
    std::size_t n = data.size() + (format == CF_DIB ? 0 : 1);
    // For the text "abc" n is 4, and c_str() supplies the final zero that memcpy copies along.
    g_clip_block = GlobalAlloc(GMEM_MOVEABLE, n);
    if (char* p = static_cast<char*>(GlobalLock(g_clip_block))) std::memcpy(p, data.c_str(), n);
    return g_clip_block;
}

// Takes the handle of a movable block. On rejection the block is not freed and stays with the
// caller; once accepted it is freed even if the table entry fails. The returned handle is
// therefore only a sign of success, not memory to use.
HANDLE SetClipboardData(UINT format, HANDLE block) {
    std::lock_guard<std::mutex> g(g_clip_lock);
    auto b = win32::handle_as<global_block>(block);
    if (!g_clip_open || !(is_text_format(format) || format == CF_DIB) || !b) {
        SetLastError(g_clip_open ? ERROR_INVALID_PARAMETER : ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    if (format == CF_DIB) {
        bool ok = ui().clipboard_set_image(std::string(b->bytes.data(), b->bytes.size()));
        GlobalFree(block);
        return ok ? block : nullptr;
    }
    // The text ends at the first zero or at the end of the block.
    std::size_t n = strnlen(b->bytes.data(), b->bytes.size());
    bool ok = ui().clipboard_set(std::string(b->bytes.data(), n));
    GlobalFree(block);  // the clipboard owns the block now
    return ok ? block : nullptr;
}
