#pragma once
// ctabctrl (client tab control): the tab bar of the tabbed dialogs. It owns
// no pages: each tab carries a page value whose meaning belongs to the
// owner (a page number, or a window pointer in the sheet dialogs), and
// everything a page needs - showing, hiding, placing, releasing - is asked
// of the owner's qualifier (ctabctrl::cqualifier). The control decides
// when (insertion, selection, resizing, clicks, removal, destruction) and
// where (the page area the tabs leave free, less the margins).
//
// Every qualifier call carries the tab index, its page and its key text:
// delimiter, page, delimiter, index, delimiter, title, the delimiter being
// the first character of the usual delimiter list that is no digit or sign
// and does not occur in the title. Keys are built in 200 characters; a
// longer key loses the tail of its title.
//
// The qualifier is not owned and must outlive the window. Nothing is
// reported to the user; invalid indexes make page requests answer 0.
#include <cstddef>

#include "core/vu/cvu.h"
#include "mfc/wnd/afxcmn.h"
#include "mfc/wnd/afxwin.h"

class ctabctrl : public CTabCtrl {
public:
    static constexpr int kkeysize = 200;    // key texts
    static constexpr int ktitlesize = 200;  // titles: at most 199 characters
    static constexpr UINT_PTR krepainttimer = 100;
    static constexpr UINT krepaintms = 100;

    // The callback interface; the base's answers are described per slot.
    class cqualifier {
    public:
        explicit cqualifier(const char* name = nullptr) noexcept;
        // The control this qualifier serves; the base has none (null, -1).
        virtual int gettabctrl(ctabctrl** control);
        // The view unit that shows a page; the base has none (null, -1).
        virtual int getpage(cvu::cv** unit, LPARAM page);
        // Places the page in the rectangle (the control's client
        // coordinates): the unit's window object, else its window handle,
        // is moved; else the unit gets the verb "re-size". 0.
        virtual int resize(int index, LPARAM page, const char* key, int left, int top, int right, int bottom);
        // Tab index is about to become current. 0.
        virtual int selecting(int index, LPARAM page, const char* key);
        // Show or hide the page through the unit as resize does (verbs
        // "show", "hide"). 0.
        virtual int show(int index, LPARAM page, const char* key);
        virtual int hide(int index, LPARAM page, const char* key);
        // Clicks on a tab: the message's key flags, 1 when the point is on
        // the tab's icon, the client point and the menu point (the screen
        // point moved 5 right and 5 down). 0.
        virtual int lbuttonup(int index, LPARAM page, const char* key, UINT flags, int onicon, int x, int y,
                              int menux, int menuy);
        virtual int lbuttondblclk(int index, LPARAM page, const char* key, UINT flags, int onicon, int x,
                                  int y, int menux, int menuy);
        virtual int lbuttondown(int index, LPARAM page, const char* key, UINT flags, int onicon, int x, int y,
                                int menux, int menuy);
        virtual int rbuttonup(int index, LPARAM page, const char* key, UINT flags, int onicon, int x, int y,
                              int menux, int menuy);
        virtual int rbuttondblclk(int index, LPARAM page, const char* key, UINT flags, int onicon, int x,
                                  int y, int menux, int menuy);
        virtual int rbuttondown(int index, LPARAM page, const char* key, UINT flags, int onicon, int x, int y,
                                int menux, int menuy);
        // A tab was just inserted: selects it on the control from
        // gettabctrl and places it in the page area. 0.
        virtual int activate(int index, LPARAM page, const char* key);
        // The tab is about to be deleted. 0.
        virtual int removing(int index, LPARAM page, const char* key, int reserved);
        // The control's window is being destroyed. 0.
        virtual int destroy(int index, LPARAM page, const char* key);
        virtual ~cqualifier();

        // Other names the dialogs use for the same slots.
        int getctrl(ctabctrl** control) { return gettabctrl(control); }
        int size(int i, LPARAM p, const char* k, int l, int t, int r, int b) {
            return resize(i, p, k, l, t, r, b);
        }
        int sizepage(int i, LPARAM p, const char* k, int l, int t, int r, int b) {
            return resize(i, p, k, l, t, r, b);
        }
        int showpage(int i, LPARAM p, const char* k) { return show(i, p, k); }
        int hidepage(int i, LPARAM p, const char* k) { return hide(i, p, k); }
        int select(int i, LPARAM p, const char* k) { return selecting(i, p, k); }
        int remove(int i, LPARAM p, const char* k, int reserved) { return removing(i, p, k, reserved); }
        int destroying(int i, LPARAM p, const char* k) { return destroy(i, p, k); }
    };

    // name labels the control for its owner and is not kept; a null
    // qualifier selects the default one; defpage answers for unreadable
    // pages; the margins are subtracted inside the free area.
    ctabctrl(const char* name = nullptr, cqualifier* qualifier = nullptr, CWnd* repaint = nullptr,
             LPARAM defpage = -1, int left = 0, int top = 0, int right = 0, int bottom = 0) noexcept;
    ~ctabctrl() override;
    ctabctrl(const ctabctrl&) = delete;
    ctabctrl& operator=(const ctabctrl&) = delete;

    // The page value as decimal text, in one buffer of the class / in buf
    // (cut to size-1). Not used by the control itself.
    virtual const char* pagetext(LPARAM page);
    virtual char* pagetext(char* buf, int size, LPARAM page);

    int setmargins(int left, int top, int right, int bottom) noexcept;
    // Replaces the qualifier (null: the default one); 0.
    int setqualifier(cqualifier* qualifier) noexcept;
    cqualifier* getqualifier() const noexcept { return qualifier_; }
    // The window repainted once after the first paint.
    void setrepaintwnd(CWnd* w) noexcept { repaint_ = w; }
    CWnd* getrepaintwnd() const noexcept { return repaint_; }
    int getpaintcount() const noexcept { return paintcount_; }
    CPoint getlastpoint() const noexcept { return CPoint(lastx_, lasty_); }

    // From "d page d position d title" (position empty: append; an index
    // that is not valid appends). 0, or -1 for fewer than three fields or
    // a refused insertion (then no qualifier call). Calls activate.
    int additem(const char* text);
    // Number of tabs; -1 without a window.
    int getcount() const;
    // 1 when 0 <= n < count + extra.
    int isvalidindex(int n, int extra = 0) const;
    // Tab n's page, unchanged as the owner stored it; the default page for
    // an invalid index or an unreadable item.
    LPARAM getpage(int n) const;
    // Tab n's title (at most 199 characters, cut to size-1); "" for an
    // invalid index; null for a null buffer.
    char* gettitle(char* buf, int size, int n) const;
    template <std::size_t N>
    char* gettitle(char (&buf)[N], int n) const {
        return gettitle(buf, static_cast<int>(N), n);
    }
    // Tab n's key text (cut to size-1); -1 and "" for an invalid index.
    int makekey(char* buf, int size, int n) const;
    template <std::size_t N>
    int makekey(char (&buf)[N], int n) const {
        return makekey(buf, static_cast<int>(N), n);
    }
    // The page area in client coordinates; null pointers are skipped. 0.
    int getpagerect(int* left, int* top, int* right, int* bottom) const;
    // selecting(n), hide of every other tab, the selection set, show(n):
    // show's answer.
    int selectitem(int n);

    // One qualifier call for tab n; 0 when n is not valid.
    int resizepage(int n, int left, int top, int right, int bottom);
    int fitpage(int n);
    int selectingpage(int n);
    int showpage(int n);
    int hidepage(int n);
    int activatepage(int n);
    int notifyremove(int n, int reserved);
    int destroypage(int n);

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint pt);
    afx_msg void OnLButtonUp(UINT flags, CPoint pt);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
    afx_msg void OnRButtonDown(UINT flags, CPoint pt);
    afx_msg void OnRButtonUp(UINT flags, CPoint pt);
    afx_msg void OnRButtonDblClk(UINT flags, CPoint pt);
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg void OnSelChange(NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    enum class click { ldown, lup, ldbl, rdown, rup, rdbl };
    void onclick(click which, UINT flags, CPoint pt);
    // The selection sequence without setting the selection.
    int runselect(int n, bool setsel);

    cqualifier* qualifier_;
    CWnd* repaint_;
    int paintcount_ = 0;
    cqualifier defq_;
    LPARAM defpage_;
    int margin_[4];
    int lastx_ = 0;
    int lasty_ = 0;
};
