#pragma once
// cardialoglist (auto-resize dialog list) and ardlg (auto-resize dialog
// functions): dialog auto-resize. A table holds one entry per child window
// with four edge anchors; the first layout fills it by itself (children in
// window order, a reference rectangle, stretching by window class, each edge
// anchored to the nearest side or the centre of the reference), anchor texts
// such as "L *0 +1 R *1000 -1" override single edges, and every size change
// moves the children to where their anchors put them in the new client area.
//
// Two layers: plain functions over a caller's entry array (ardlgapply and
// the functions around it) and the class cardialoglist with its 200-entry
// tardialoglist<200>, which a dialog embeds and calls from its
// initialisation and size handlers. Missing arguments make the functions
// do nothing: they answer 0 (apply, anchor) or -1 (finding an entry). UI
// thread only.
#include <cstdint>

#include "mfc/wnd/afxwin.h"
#include "textutil/logsink.h"

// Anchor kinds.
enum : std::int32_t {
    ardlgnear = 0,    // offset from the left or top
    ardlgcentre = 1,  // offset from the middle
    ardlgfar = 2,     // offset from the right or bottom
    ardlgpart = 3,    // offset plus part ten-thousandths of the size
};

// One edge's anchor: kind, offset in pixels, part in 1/10000 of the client
// width or height.
struct ardlgedge {
    std::int32_t kind = ardlgnear;
    std::int32_t offset = 0;
    std::int32_t part = 0;
};

// One child window (or the dialog itself) of the table. The rectangle is
// in screen coordinates as it was when the table was built; for the dialog
// it is its client area.
struct ardlgentry {
    HWND hwnd = nullptr;
    std::int32_t left = 0, right = 0, top = 0, bottom = 0;
    std::int32_t width = 0, height = 0;
    std::int32_t isdialog = 0;
    std::int32_t isref = 0;
    std::int32_t vstretch = 0;
    std::int32_t hstretch = 0;
    ardlgedge l, t, r, b;
};

// Moves a window: (context, window, x, y, width, height, repaint) -> the
// move's result.
using ardlgmovefn = int (*)(void* context, HWND w, int x, int y, int cx, int cy, int repaint);

// Moves every entry but the dialog to where its anchors put it in a client
// area of w x h, through move (null: ardlgmove). A count of 0 or 1 builds
// the table first. Nothing without a window, entries, count or a positive
// capacity. 0.
int ardlgapply(ardlgentry* entries, int* count, int capacity, HWND dlg, int w, int h, ardlgmovefn move,
               void* context);
// ardlgapply with the default move. 0.
int ardlgonsize(ardlgentry* entries, int* count, int capacity, HWND dlg, int w, int h);
// Builds the table from the dialog's children (at most capacity - 1 of
// them, in window order); the number of entries.
int ardlginit(ardlgentry* entries, int capacity, HWND dlg);
// Guesses the anchors of one axis of an entry from its start and end and
// the reference's. 0.
int ardlgguess(std::int32_t* nearkind, std::int32_t* nearoffset, std::int32_t* farkind,
               std::int32_t* faroffset, int start, int end, int refstart, int refend, int stretch);
// Moves the window and, with repaint, invalidates it with its background
// erased. 1, or 0 without a window.
int ardlgmove(void* context, HWND w, int x, int y, int cx, int cy, int repaint);
// Reads an anchor text into entry `index`: L T R B pick the edge, D<n> the
// denominator (0 or less: 10000), *<n> or <n> the part, +<n> and -<n> the
// offset, each n x 100000 / D (64-bit, clamped to the int range); a part
// or offset makes the edge proportional; anything else is skipped. 0.
int ardlganchor(ardlgentry* entries, int count, int index, const char* text);
// The same for the entry of a window; -1 when it has none.
int ardlganchorwnd(ardlgentry* entries, int count, HWND w, const char* text);
// The same for the control `id` of the table's dialog entry; -1 without a
// dialog entry, control or entry.
int ardlganchorid(ardlgentry* entries, int count, int id, const char* text);
// Writes the table as lines to the sink (its callback answers 0 to go on):
// two heads, one line per entry, a foot. 0, or the first non-zero answer.
// A null sink writes nothing.
int ardlgdump(const cbpair* sink, const ardlgentry* entries, int count);

class cardialoglist {
public:
    cardialoglist() noexcept = default;
    explicit cardialoglist(CWnd* dialog) noexcept : dialog_(dialog) {}
    explicit cardialoglist(HWND window) noexcept : window_(window) {}
    virtual ~cardialoglist();
    cardialoglist(const cardialoglist&) = delete;
    cardialoglist& operator=(const cardialoglist&) = delete;

    virtual int move(HWND w, int x, int y, int cx, int cy, int repaint);
    // The table; none in the base.
    virtual ardlgentry* entries();
    virtual int* countptr();
    virtual int capacity();
    // Stores n as the count; n, or -1 without a count.
    virtual int setcount(int n);
    ardlgentry* pentries() { return entries(); }
    int* pcount() { return countptr(); }
    int pcapacity() { return capacity(); }

    // A new client size: the dialog object's window, then the handle's.
    virtual int onsize(int w, int h);
    virtual int sizewindow(CWnd* window, int w, int h);
    virtual int sizehwnd(HWND window, int w, int h);
    // Applies the current client size (building the table first when it
    // is empty).
    virtual int relayout();
    virtual int relayoutwindow(CWnd* window);
    virtual int relayouthwnd(HWND window);
    // From the message being dispatched: WM_INITDIALOG relayouts, WM_SIZE
    // applies its size; others do nothing. 0.
    virtual int resize();
    int resize(int w, int h) { return onsize(w, h); }
    int capture() { return relayout(); }

    // Anchors of the entry of control id / of a window; -1 when not found.
    int setanchor(int id, const char* text);
    int setanchorwnd(HWND window, const char* text);
    int dump(const cbpair* sink);

protected:
    HWND hwnd() const;
    CWnd* dialog_ = nullptr;
    HWND window_ = nullptr;
};

template <int N>
class tardialoglist : public cardialoglist {
public:
    explicit tardialoglist(CWnd* dialog) noexcept : cardialoglist(dialog) {}
    ~tardialoglist() override = default;
    ardlgentry* entries() override { return entries_; }
    int* countptr() override { return &count_; }
    int capacity() override { return N; }

private:
    ardlgentry entries_[N];
    int count_ = 0;
};
