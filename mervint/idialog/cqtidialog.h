#pragma once
// cidialog::cqtidialog (the "Query" page, template 5077): a search line
// (1337, at most 150 characters) with "&Search" (1016, enabled exactly
// while the line holds a non-blank character), "&Unselect Indicators"
// (1169) and the indicator grid (1327), in which the user ticks the
// indicators to query. It keeps the five paths the host hands to its
// pages, loads the grid from the indicator field file and the
// user-defined expression file once the host's masters are present, and
// turns the ticked rows into command text and back.
//
// A path of 1024 characters or more is refused (the old path stays).
// Enter and Escape do nothing. The picker pages of the extended base
// derive from this page. UI thread only.
#include "idialog/cardialog.h"
#include "query/qgrid/cmacgrid.h"

class cidialog::cqtidialog : public cidialog::cardialog {
public:
    enum : int { kidd = 5077, ksearchtext = 1337, ksearch = 1016, kunselect = 1169, kgrid = 1327 };
    static constexpr int ksearchmax = 150;

    // The page's grid: a click on a check box (column 2) tells the page.
    class cmacgridex : public cmacgrid {
    public:
        explicit cmacgridex(cqtidialog* page) noexcept : cmacgrid(page), page_(page) {}
        // setcmd with the trim flag 1, then the page's selchanged: 0 (also
        // when nothing matched).
        virtual int selectbytext(const char* text, const char* rowsep, const char* colsep);
        cqtidialog* page() const noexcept { return page_; }

    protected:
        void OnClickedButtonRowCol(ROWCOL row, ROWCOL col) override;

    private:
        cqtidialog* page_;
    };

    cqtidialog(UINT template_id, cidialog* host);
    ~cqtidialog() override;

    // ---- fields, in order ----
    cmacgridex grid{this};
    char aindfile[kpathsize] = {};  // the Advanced page's tree file (kept only)
    char indfile[kpathsize] = {};   // the grid's field file
    char expfile[kpathsize] = {};   // kept only
    char fldfile[kpathsize] = {};   // kept only
    char umafile[kpathsize] = {};   // the user-defined expressions added to the grid

    // ---- added operations, in slot order ----
    // Run after the ticked rows changed; -1 here.
    virtual int selchanged();
    virtual int onsearchchange();
    // Finds "*text*" in the name column from row 1 on (wrapping); not
    // found: "Expression 'text' not found.". 0.
    virtual int search();
    // The search text emptied, every row unticked, selchanged. 0.
    virtual int clear();
    // The field file's rows, then (when they loaded) the user-defined
    // expressions: the rows' load answer.
    virtual int loadgrid();
    virtual int reloaduma();
    // The five paths: a setter answers 0, or -1 for a path of 1024
    // characters or more (refused).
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
    // The ticked rows (names trimmed) into buf: 0, or -1 when they do not
    // fit.
    virtual int getindlist(char* buf, int size, const char* rowsep, const char* colsep);
    virtual int setindlist(const char* text, const char* rowsep, const char* colsep);
    // The grid's properties from the field file, the grid bound to 1327,
    // loadgrid. Always 0.
    virtual int initlayout();

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

protected:
    afx_msg void OnSearchChange() { onsearchchange(); }
    afx_msg void OnSearch() { search(); }
    afx_msg void OnUnselect() { grid.clearfrom(1); }
    DECLARE_MESSAGE_MAP()
};
