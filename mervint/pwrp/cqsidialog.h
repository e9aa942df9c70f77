#pragma once
// cqsidialog (statement indicator page): the "Query" page of most
// statement dialogs (template 360): the indicators of one list file in a
// statement grid (cfqmacgrid on 1653) with an expression search (1337,
// 1016) and "&Unselect Indicators" (1169). The ticked cells reach the
// command through the host as cfqmacgrid's command text.
//
// cqsitmdlg (interim statement page, template 369) adds a second grid on
// 1654 with a list file of its own; the radios "Standalone" (1031) and
// "Consolidated" (1032) choose the grid shown and used.
//
// The grids know two special hosts by the item name of their query kind:
// "Equity Ownership" hands the user-defined expressions to the page's hook,
// "Stock Prices & Ratios" loads them with one more empty column. Enter and
// Escape do nothing. UI thread only.
#include "idialog/cqtidialog.h"
#include "query/qgrid/cfqmacgrid.h"

class cqsidialog : public cidialog::cqtidialog {
public:
    enum : int { kidd = 360, kgrid = 1653 };
    static constexpr const char* kequity = "Equity Ownership";
    static constexpr const char* kprices = "Stock Prices & Ratios";

    // The page's grid: the user-defined expressions by the host's kind.
    class cfqmacgridex : public cfqmacgrid {
    public:
        explicit cfqmacgridex(cqsidialog* page) noexcept : cfqmacgrid(page), page_(page) {}
        ~cfqmacgridex() override;
        // -1 without a page; "Equity Ownership": the page's hook;
        // "Stock Prices & Ratios": loadprices; else cexg::loaduser.
        int loaduser(const char* path) override;
        // cexg::loaduser with one more empty column in every row (path
        // empty: the previous one); -1 for no path, an unreadable file or
        // a record without a name (loading goes on).
        int loadprices(const char* path);
        cqsidialog* page() const noexcept { return page_; }
        int loaduma(const char* p) { return loaduser(p); }

    private:
        cqsidialog* page_;
    };

    cqsidialog(UINT template_id, cidialog* host);
    ~cqsidialog() override;

    cfqmacgridex grid{this};

    // ---- overrides of the Query page ----
    BOOL OnInitDialog() override;
    int selchanged() override;
    int onsearchchange() override;
    // "*text*" in the name column of the grid in use; not found:
    // "Expression 'text' not found.". 0.
    int search() override;
    int clear() override;
    // The list file into the grid, then (when it loaded) the user-defined
    // expressions: the list's load answer.
    int loadgrid() override;
    int reloaduma() override;
    int getindlist(char* buf, int size, const char* rowsep, const char* colsep) override;
    int setindlist(const char* text, const char* rowsep, const char* colsep) override;
    // Properties, the grid on 1653, loadgrid. 0.
    int initlayout() override;

    // ---- added operations, in slot order ----
    // Empties the editable cells of the grid in use. 0.
    virtual int unselectall();
    // The user-defined expressions of an "Equity Ownership" host: 0 here.
    virtual int loaduserexprs(cfqmacgrid* grid, const char* path);

    // The grid the search, the lists and unselect act on (null: none).
    virtual cfqmacgrid* activegrid() { return &grid; }

protected:
    afx_msg void OnSearchChangeEx() { onsearchchange(); }
    afx_msg void OnSearchEx() { search(); }
    afx_msg void OnUnselectEx() { unselectall(); }
    DECLARE_MESSAGE_MAP()
};

class cqsitmdlg : public cqsidialog {
    DECLARE_DYNAMIC(cqsitmdlg)

public:
    enum : int { kidd = 369, kgrid2 = 1654, kstandalone = 1031, kconsolidated = 1032 };

    cqsitmdlg(UINT template_id, cidialog* host);
    ~cqsitmdlg() override;

    cfqmacgrid grid2{this};
    char listfile2[cidialog::kpathsize] = {};

    BOOL OnInitDialog() override;
    int search() override;
    // Both grids emptied, selchanged not run. 0.
    int clear() override;
    int loadgrid() override;
    int reloaduma() override;
    // -1 with neither radio checked.
    int getindlist(char* buf, int size, const char* rowsep, const char* colsep) override;
    int setindlist(const char* text, const char* rowsep, const char* colsep) override;
    int initlayout() override;
    int unselectall() override;
    cfqmacgrid* activegrid() override;

    // ---- added operations ----
    virtual const char* getlistfile2() { return listfile2; }
    // Copies at most 1023 characters. 0.
    virtual int setlistfile2(const char* path);

    // n 0: "Standalone" and 1653; n 1: "Consolidated" and 1654; the other
    // radio unchecked and grid hidden. Other n do nothing.
    void showgrid(int n);
    void settype(int n) { showgrid(n); }

protected:
    afx_msg void OnStandalone() { showgrid(0); }
    afx_msg void OnConsolidated() { showgrid(1); }
    DECLARE_MESSAGE_MAP()
};
