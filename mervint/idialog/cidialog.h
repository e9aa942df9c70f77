#pragma once
// cidialog (indicator dialog, tabbed): the query dialog base whose query
// part lies on two tab pages of the tab control "QTTAB" (1324): the
// "Query" page (cidialog::cqtidialog, ticked indicators) and the "Advanced
// Query" page (cidialog::cqtedialog, a search condition and display
// expressions). It adds to cqdialog the page table and the tab qualifier
// that creates, places, shows and hides the pages, the "Query on" (1032)
// and "Output" (1440) year combos, the template master, forwarders through
// which the leaf hands five paths to both pages and reads their selections
// back as command text, and the two readers of user-defined expression
// files (findumaname, markumaerrors).
//
// The leaf owns both pages as members and passes them to the constructor
// (either may be null; a leaf that gives the Advanced Query page also
// gives the Query page). The pages are constructed after this base, so
// their ids are written by OnInitDialog before the tabs are added; adding
// a tab creates its page. This base never destroys a page: a leaf
// destroys its window in its own destructor, before its pages die.
//
// A missing page makes a forwarder answer 0 and an editing verb -1. UI
// thread only; nothing throws.
#include "idialog/ctabwnd.h"
#include "frame/ctabctrl.h"
#include "frame/cycombo.h"
#include "mfc/wnd/imagelist.h"
#include "query/cqdialog.h"
#include "recol/master.h"

class cidialog : public cqdialog {
public:
    class cardialog;
    class cqtidialog;
    class cqtedialog;

    enum : int { ktab = 1324, kqtab = 1324 };
    // The tab images: 0 and 1 for the Query page, 2 and 3 for the Advanced
    // Query page.
    static constexpr UINT kicons[4] = {198, 3521, 292, 3520};
    static constexpr int kpathsize = 1024;
    static constexpr int kpagecap = 4;

    // One tab.
    struct pagerec {
        char name[200] = {};
        int id = 0;        // the tab's page data, index and position
        int image = 0;     // image-list index on the tab
        int selimage = 0;  // ... and for the tab's selected look
        ctabwnd* page = nullptr;
    };

    // The tab qualifier: the page of a tab is the record at its page data.
    class cqttabcb : public ctabctrl::cqualifier {
    public:
        explicit cqttabcb(cidialog* dlg) noexcept : dlg_(dlg) {}
        // Converts the rectangle from the tab control's client coordinates
        // to the host's and moves a ready page. 0.
        int resize(int index, LPARAM page, const char* key, int left, int top, int right,
                   int bottom) override;
        int selecting(int index, LPARAM page, const char* key) override;
        // A ready page shown, then the host's ontabselect. 0.
        int show(int index, LPARAM page, const char* key) override;
        int hide(int index, LPARAM page, const char* key) override;
        // Creates the page, places it in the page rectangle and, with
        // exactly one tab, shows it. 0.
        int activate(int index, LPARAM page, const char* key) override;
        int destroy(int index, LPARAM page, const char* key) override;

        // The page of a page-data value, or null.
        ctabwnd* pageof(LPARAM page) const noexcept;

    private:
        cidialog* dlg_;
    };

    cidialog(UINT template_id, CWnd* parent, cqtidialog* query, cqtedialog* advanced);
    ~cidialog() override;

    // ---- fields, in order ----
    pagerec pages[kpagecap];
    int pagecount = 0;
    int pagecap = kpagecap;
    ctabctrl tab;
    cqttabcb tabcb{this};
    CImageList tabimages;
    crecol::cmaster tplmaster;  // given its path by the extended base
    cycombo refyear{""};        // "Query on"
    cycombo outyear{""};        // "Output"
    cqtidialog* querypage = nullptr;
    cqtedialog* advpage = nullptr;
    // Set by the Advanced Query page when its user-defined expressions
    // changed; read and cleared by ontabselect.
    int exprchanged = 0;

    // ---- overrides of cqdialog ----
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    int initlistcols() override;
    // The base's; then the Advanced page's loadmasters, then the Query
    // page's initlayout (each while the answer is 0 and the page's window
    // exists); all 0: the dialog takes the focus. The first non-zero
    // answer, or 0.
    int loadmasters() override;
    // The base's; "L" and "AP" in the year combos; the current tab's page
    // cleared. 0.
    int clearall() noexcept override;
    // "%s, SQ" on tab 0, "%s, AQ" on tab 1, nothing otherwise. 0.
    int gettitle(char* buf, int size) override;

    // ---- added operations, in slot order ----
    // kind 1 / 2: the tab of the page's record gets its image / selected
    // image; 0 (also without a matching record). kind 0: 0; otherwise, or
    // without a page: -1.
    virtual int ontabnotify(ctabwnd* page, int kind);
    // Run each time a page is shown: a change of user-defined expressions
    // reaches the Query page's grid when its tab is shown. 0.
    virtual int ontabselect(ctabwnd* page, int unused);
    // The editing verbs on tab 1 with an Advanced page ("", "candelrows",
    // "delrows", "cancopy", "copy"; else cqdialog::exec); -1 elsewhere.
    virtual int editcmd(void* result, const char* verb, cvu::argcur& args);
    // The five paths: a getter answers the Query page's copy ("" without
    // a Query page); a setter gives the path to both pages that exist
    // (each refuses one of 1024 characters or more). 0.
    virtual const char* getaindfile();
    virtual int setaindfile(const char* path);
    virtual const char* getindfile();
    virtual int setindfile(const char* path);
    virtual const char* getexpfile();
    virtual int setexpfile(const char* path);
    virtual const char* getfldfile();
    virtual int setfldfile(const char* path);
    virtual const char* getumafile();
    virtual int setumafile(const char* path);
    // The combo's text into buf, also remembered in its history: 0, or -1
    // for a missing buffer.
    virtual int getrefyear(char* buf, int size);
    virtual int setrefyear(const char* text);
    virtual int getoutyear(char* buf, int size);
    virtual int setoutyear(const char* text);
    // The history joined by sep: 0, -1 (no buffer), -2 when it does not
    // fit.
    virtual int getrefyears(char* buf, int size, const char* sep);
    // Each part of text split at sep added to the history. 0.
    virtual int setrefyears(const char* text, const char* sep);
    virtual int getoutyears(char* buf, int size, const char* sep);
    virtual int setoutyears(const char* text, const char* sep);
    // The current tab (0 Query, 1 Advanced Query), -1 without tabs.
    virtual int getcursel();
    virtual int selectpage(int index);
    // The Query page's ticked rows as command text; 0 without that page.
    virtual int getindlist(char* buf, int size, const char* rowsep, const char* colsep);
    virtual int setindlist(const char* text, const char* rowsep, const char* colsep);
    // The Advanced page's condition / display expressions; 0 without it.
    virtual int getexpr(char* buf, int size);
    virtual int setexpr(const char* text);
    virtual int getexprhead(char* buf, int size, char* list, int listsize, const char* rowsep,
                            const char* colsep);
    // Also " for the selected headers" in the description mode.
    virtual int setexprhead(const char* text, const char* x1, const char* x2, const char* rowsep,
                            const char* colsep);
    virtual int reserved1(int a, int b, int c);
    virtual int reserved2(int a, int b, int c);
    // 1 when a line of the user-defined expression file names name (see
    // query/umaname.h; mode 1 cfenc, mode 0 the scrambled file stream).
    virtual int findumaname(const char* name, const char* path, int mode);
    // Prefixes with "ERROR_" every expression of the uma file whose name
    // is a column of the template master or is named in the second file
    // (through findumaname, mode 1), and tells the user. 0, or -1 for an
    // empty path, a uma file not readable and writable or an unreadable
    // second file. Without a clash the uma file is left as it was; the
    // temporary copy is always removed.
    virtual int markumaerrors(const char* uma, const char* second);

    // Other names of the same operations.
    int setafincfile(const char* p) { return setaindfile(p); }
    int setpagefile(const char* p) { return setaindfile(p); }
    int setfincfile(const char* p) { return setindfile(p); }
    int setpagefldfile(const char* p) { return setindfile(p); }
    int setexpfincfile(const char* p) { return setexpfile(p); }
    int setpageexpfile(const char* p) { return setexpfile(p); }
    int setrefdate(const char* t) { return setrefyear(t); }
    int getoutdates(char* b, int n) { return getoutyear(b, n); }
    int setoutdates(const char* t) { return setoutyear(t); }
    int getrefhistory(char* b, int n, const char* s) { return getrefyears(b, n, s); }
    int setrefhistory(const char* t, const char* s) { return setrefyears(t, s); }
    int getouthistory(char* b, int n, const char* s) { return getoutyears(b, n, s); }
    int setouthistory(const char* t, const char* s) { return setoutyears(t, s); }
    int curtab() { return getcursel(); }
    int selecttab(int i) { return selectpage(i); }
    int getindicators(char* b, int n, const char* rs, const char* cs) { return getindlist(b, n, rs, cs); }
    int setindicators(const char* t, const char* rs, const char* cs) { return setindlist(t, rs, cs); }
    int recallpage(const char* t, const char* rs, const char* cs) { return setindlist(t, rs, cs); }
    int getexprs(char* b, int n) { return getexpr(b, n); }
    int setexprs(const char* t) { return setexpr(t); }
    int getexprheads(char* b, int n, char* l, int ln, const char* rs, const char* cs) {
        return getexprhead(b, n, l, ln, rs, cs);
    }
    int setexprheads(const char* t, const char* a, const char* b, const char* rs, const char* cs) {
        return setexprhead(t, a, b, rs, cs);
    }
    int ismacroname(const char* n, const char* p, int m) { return findumaname(n, p, m); }
    int hasname(const char* n, const char* p, int m) { return findumaname(n, p, m); }
    int checkambiguity(const char* u, const char* s) { return markumaerrors(u, s); }
};
