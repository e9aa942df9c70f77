#pragma once
// afxole.h ("application framework, OLE"): data transfer for client code.
// Registered clipboard formats; a data source that holds global blocks by
// format and offers them on the clipboard or in a drag; a data object that
// reads a clipboard or a drag; drop targets registered on windows.
//
// A drag runs on the UI thread: DoDragDrop returns only when it ends, and
// the drop targets of this process's windows are called during it. Data
// leaves the process as MIME data: CF_TEXT as "text/plain" (through the one
// text conversion), CF_DIB as an image, a registered format as
// "application/x-clipboard-<name>" with every byte of the name outside
// [A-Za-z0-9._-] written %XX, its bytes unchanged. Formats neither standard
// nor registered stay inside the process. No Qt here.
#include <map>
#include <memory>
#include <string>

#include "mfc/wnd/wnd.h"

typedef WORD CLIPFORMAT;
typedef DWORD DROPEFFECT;

#ifndef DROPEFFECT_NONE
#define DROPEFFECT_NONE 0u
#define DROPEFFECT_COPY 1u
#define DROPEFFECT_MOVE 2u
#define DROPEFFECT_LINK 4u
#define DROPEFFECT_SCROLL 0x80000000u
#endif

// Stands in for the format description of the data calls; nothing reads it.
struct FORMATETC {
    CLIPFORMAT cfFormat = 0;
    void* ptd = nullptr;
    DWORD dwAspect = 1;
    LONG lindex = -1;
    DWORD tymed = 1;
};
typedef FORMATETC* LPFORMATETC;

// A stable id from 0xC000 up for the name (compared ignoring ASCII case);
// the same name gives the same id for the life of the process. Shares its
// ids with RegisterWindowMessageA, as on Windows. 0 for a null or empty name.
UINT RegisterClipboardFormatA(LPCSTR name);
// Copies the registered name, cut to size-1 bytes (never inside a UTF-8
// sequence) and terminated; answers the bytes copied, 0 for an id that is
// no registered format (standard ones included) or a null buffer.
int GetClipboardFormatNameA(UINT format, LPSTR buf, int size);
inline UINT RegisterClipboardFormat(LPCSTR name) { return RegisterClipboardFormatA(name); }
inline int GetClipboardFormatName(UINT f, LPSTR b, int n) { return GetClipboardFormatNameA(f, b, n); }

namespace mx {
struct ole_data;
struct ole_access;
}  // namespace mx

// How a drag behaves at its source: the button that started it drops on
// release, Escape cancels. Only this default exists.
class COleDropSource : public CCmdTarget {
public:
    COleDropSource() = default;
    ~COleDropSource() override = default;
};

class COleDataSource : public CCmdTarget {
public:
    COleDataSource() = default;
    ~COleDataSource() override = default;
    COleDataSource(const COleDataSource&) = delete;
    COleDataSource& operator=(const COleDataSource&) = delete;

    // The source takes the block (its bytes, all GlobalSize of them; the
    // block is freed) and offers them under format; a second block of the
    // same format replaces the first. An invalid block is ignored.
    void CacheGlobalData(CLIPFORMAT format, HGLOBAL block, LPFORMATETC etc = nullptr);
    // Forgets every format.
    void Empty();
    // Runs a drag of the formats (see the header's paragraph) and answers
    // the effect of the drop: DROPEFFECT_NONE when cancelled or refused.
    // Asks the modal responder first (kind drag): an answer gives its
    // effect without a drag; run lets the driver perform the drag.
    DROPEFFECT DoDragDrop(DWORD ok_effects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                          LPCRECT start = nullptr, COleDropSource* source = nullptr);
    // Replaces the clipboard's contents with the formats. Unlike Windows,
    // the clipboard keeps a copy: this object stays the caller's.
    void SetClipboard();

private:
    friend struct mx::ole_access;
    std::map<CLIPFORMAT, std::string> formats_;
};

class COleDataObject {
public:
    COleDataObject();
    ~COleDataObject();
    COleDataObject(const COleDataObject&) = delete;
    COleDataObject& operator=(const COleDataObject&) = delete;

    // Reads the clipboard from now on (as it is at each call); TRUE.
    BOOL AttachClipboard();
    // Detaches from its data.
    void Release();
    BOOL IsDataAvailable(CLIPFORMAT format, LPFORMATETC etc = nullptr);
    // A new movable block of exactly the bytes offered (text from another
    // program gets its terminator), which the caller frees; null when the
    // format is absent or its data exceed 16 MiB.
    HGLOBAL GetGlobalData(CLIPFORMAT format, LPFORMATETC etc = nullptr);

private:
    friend struct mx::ole_access;
    std::shared_ptr<mx::ole_data> data_;
};

// A window's drop target. Points are in the client coordinates of the
// registered window; key states hold MK_LBUTTON, MK_RBUTTON, MK_MBUTTON,
// MK_SHIFT and MK_CONTROL. A drag over a child reaches the target of its
// nearest registered ancestor.
class COleDropTarget : public CCmdTarget {
public:
    COleDropTarget() = default;
    // Revokes.
    ~COleDropTarget() override;
    COleDropTarget(const COleDropTarget&) = delete;
    COleDropTarget& operator=(const COleDropTarget&) = delete;

    // FALSE for no window, a window that has a target, or a target already
    // registered on a live window. The window's destruction revokes it.
    BOOL Register(CWnd* wnd);
    // Harmless when not registered.
    virtual void Revoke();

    // The effect the drop would have here; the base answers none.
    virtual DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD key_state, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD key_state, CPoint point);
    // Called when the last OnDragOver answered an effect; the base refuses.
    virtual BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point);
    virtual void OnDragLeave(CWnd* wnd);

private:
    friend struct mx::ole_access;
    HWND hwnd_ = nullptr;
};
