#pragma once
// cviewmacdlg (viewer of user-defined expressions, template 437
// "Expression Information"): the modeless window in which the page shows
// one expression: type, name, description and unit, and how it unfolds
// level by level. The text view holds one tab page (template 366) per
// level with the whole text at that level (at most 20 pages); the tabular
// view is a read-only grid with one column per level, each token of the
// fully unfolded expression on its own row and every user-defined
// expression of an earlier level merged over the rows its unfolding takes.
//
// The page fills it with, in order: clearlevels, addlevel..., setlock(0),
// setcols, setlevelheads, filltokens..., alignlevels, setlock(1),
// setheader, then showtext or showtabular. The viewer owns its pages; the
// expander given to alignlevels is the page's.
#include "core/cardialoglist.h"
#include "frame/cgrid.h"
#include "frame/ctabctrl.h"
#include "frame/cvdescopdlg.h"
#include "mfc/wnd/dialog.h"

class cmacexp;

class cviewmacdlg : public CDialog {
public:
    enum { IDD = 437 };
    static constexpr int ktab = 1022;
    static constexpr int kgrid = 1015;
    static constexpr int ktextview = 1024;
    static constexpr int ktableview = 1031;
    static constexpr int ktype = 1833;
    static constexpr int kname = 1831;
    static constexpr int kdesc = 1832;
    static constexpr int kunit = 1835;
    static constexpr int knote = 1090;
    static constexpr int kpages = 20;
    static constexpr int kpagetemplate = 366;
    static constexpr int kunfold = 20000;  // one unfolding
    static constexpr char kcondnote[] = "NOTE: The Expression Value has conditions.";
    // The 31 characters of operator tokens.
    static constexpr char kopchars[] = "`!@#$%^*()+-/><?:'\"\\,~{}[].&|= ";

    explicit cviewmacdlg(CWnd* parent = nullptr);
    ~cviewmacdlg() override;

    // Deletes every page and every tab.
    void clearlevels();
    // Adds the tab "Level <index+1>" with the text in its page; 0 <= index
    // < 20 and a non-empty text, else nothing.
    void addlevel(int index, const char* text);
    // 1 sets the grid's read-only lock, 0 releases it.
    void setlock(int lock);
    // 0 empties the grid; else no rows and n columns.
    void setcols(int n);
    // "Level %d" over columns 2k-1 and 2k.
    void setlevelheads();
    // Token i of the text (the expression splitter) into row i+1 of the
    // column, rows added as needed; quoted texts keep their quotes.
    void filltokens(const char* text, int column);
    // Merges and aligns the level columns to the last one (with an
    // expander), removes the unaligned token columns and indents by
    // parentheses.
    void alignlevels(cmacexp* expander);
    // Fills the four boxes and the conditions note (left alone for an
    // empty expression text).
    void setheader(const char* type, const char* name, const char* desc, const char* unit, const char* expr);
    void showtabular();
    void showtext();
    // 2 while the grid is shown, else 1.
    int viewmode() const;

    // Other names the page uses.
    void setinfo(const char* t, const char* n, const char* d, const char* u, const char* e) {
        setheader(t, n, d, u, e);
    }
    void lockgrid(int lock) { setlock(lock); }
    void setrows(int n) { setcols(n); }
    void setrowheads() { setlevelheads(); }
    void setrowtext(const char* text, int column) { filltokens(text, column); }
    void linklevels(cmacexp* expander) { alignlevels(expander); }
    int getview() const { return viewmode(); }
    void showtable() { showtabular(); }

    const char* getname() const noexcept { return name_; }
    cvdescopdlg* getpage(int i) const noexcept { return i >= 0 && i < kpages ? pages_[i] : nullptr; }
    cgrid grid;
    ctabctrl tabs;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void ontextview();
    afx_msg void ontableview();
    DECLARE_MESSAGE_MAP()

private:
    // The tab callbacks: the pages are made, placed, shown and hidden here.
    class ctabcb : public ctabctrl::cqualifier {
    public:
        explicit ctabcb(cviewmacdlg* dlg) noexcept : ctabctrl::cqualifier("LEVEL"), dlg_(dlg) {}
        int gettabctrl(ctabctrl** control) override;
        int resize(int index, LPARAM page, const char* key, int left, int top, int right,
                   int bottom) override;
        int show(int index, LPARAM page, const char* key) override;
        int hide(int index, LPARAM page, const char* key) override;
        int activate(int index, LPARAM page, const char* key) override;

    private:
        cviewmacdlg* dlg_;
    };

    int aligncolumn(cmacexp* expander, int c, int ref, int rows);
    void indentcolumn(int c, int rows);

    ctabcb tabcb_;
    tardialoglist<200> resizer_;
    cvdescopdlg* pages_[kpages] = {};
    char name_[2000] = {};
};
