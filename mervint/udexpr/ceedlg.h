#pragma once
// ceedlg (expression explorer, template 370 "Expression Explorer"): how the
// figures of a report are computed. A list of the report's indicators, a
// list of the years with data, one tab per expression level with its level
// page (cbflydlg), and the constituents of a chosen expression, each of
// which opens its source document. Everything comes from the server: each
// request asks for a generated file of type "genee" with an option text as
// its guide and receives a small information file of "key:value" lines in
// the temporary folder ("eefile.info", "afile.info"), deleted before each
// request.
//
// The report viewer constructs it on its stack, calls setdata and runs it.
// The explorer owns its level pages (at most 20) and deletes them with the
// tabs or in its destructor.
//
// Information files come from the server: a line longer than 400000
// characters is skipped whole (its tail is never read as a line of its
// own), an indicator list ending in a text without its field number adds no
// row, and every value that goes into a web address is percent-encoded;
// only https addresses of the session's worker are opened.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/cardialoglist.h"
#include "core/clistctrl.h"
#include "core/cpdfviewdlg.h"
#include "frame/ctabctrl.h"
#include "mfc/wnd/dialog.h"
#include "mfc/wnd/imagelist.h"
#include "udexpr/cbflydlg.h"

class ceedlg : public CDialogEx {
public:
    enum { IDD = 370 };
    static constexpr int kcaption = 1036;
    static constexpr int kindicators = 1027;
    static constexpr int kyearlabel = 1071;
    static constexpr int kyears = 1030;
    static constexpr int ktab = 1248;
    static constexpr int kconstlabel = 1072;
    static constexpr int kconsts = 1051;
    static constexpr int kpages = 20;
    static constexpr int kyearsmax = 80;
    static constexpr int ktablerows = 200;
    static constexpr int ktablefields = 20;
    static constexpr int kpeerdata = 999999;
    static constexpr int kfield = 200;    // codes, names, indicator, document
    static constexpr int klist = 2000;    // year list and peer value
    static constexpr int kline = 400000;  // information lines: longer ones are skipped
    static constexpr int kbig = 200000;   // "ST", "TL", "BF", "TE", "BL" read into
    static constexpr int ktable = 80000;  // "PD", "JT" read into
    static constexpr int kicons[2] = {371, 373};
    static constexpr char kpeerrow[] = "Peer Set Description";
    static constexpr char kinfofile[] = "eefile.info";
    static constexpr char kexprfile[] = "afile.info";
    static constexpr char kdocfile[] = "cfffile";
    static constexpr char kfaileddownload[] = "Failed to download PDF!";
    static constexpr char kfailedload[] = "Failed to load PDF";
    static constexpr char kcaptionformat[] = "COMPANY NAME: %s      CURRENCY: %s        ANNUALISE: %s";

    explicit ceedlg(CWnd* parent = nullptr);
    ~ceedlg() override;

    // Company code, company name, report code, report shade, year list
    // (its first character the separator of date numbers), peer value and
    // the has-years flag. -1 and nothing stored unless the first four are
    // not empty; else 0.
    int setdata(const char* code, const char* name, const char* report, const char* shade, const char* years,
                const char* peer, int hasyears);
    // Asks the server for the information file at path with the options
    // after the report's own: the server link's answer (0), -1 for an empty
    // path or option text.
    int request(const char* path, const char* options);
    // The value of key (case ignored) in the information file at path, cut
    // to size-1: 0, or -1 when the file or the key is missing.
    static int infoget(char* buf, int size, const char* key, const char* path);
    // Fills the constituents of an expression (a level page's "A" mark).
    virtual void exploreexpr(const char* expr);
    // The server's lists as the explorer reads them. "TL": pairs of text
    // and field number (a text without its number is left out); "JT": the
    // rows of more than four fields (at most 200 rows of 20 fields), the
    // value trimmed and written "%.2f" when it holds only digits and
    // points; the year list: its date numbers (at most 80).
    struct indicatorrow {
        std::string text;
        std::int32_t field;
    };
    struct constrow {
        std::int32_t data;
        std::string page, prompt, o, value;
    };
    static std::vector<indicatorrow> indicatorlist(const char* tl);
    static std::vector<constrow> constituentlist(const char* jt);
    static std::vector<std::int32_t> yeardates(const char* years);
    // The label of a year list entry: a date number as its month and year
    // ("Mar 2024"), a year-month (yyyymm) the same, a year alone (1753 to
    // 2740) as the year ("2024"); "" for anything else, which gets no row.
    static std::string yearlabel(std::int32_t date);
    // Opens the worker's page with the query pairs (values percent-encoded)
    // in the browser: 0, or -1 without a worker or when the shell refused.
    static int openpage(const std::vector<std::pair<std::string, std::string>>& query);

    // The steps behind the controls, for the tests.
    // Deletes every page and tab and adds the tabs "TA" asks for (at most 20).
    void buildtabs();
    // A click on a row (-1: below the last row) of each list.
    void clickindicator(int row, int onimage);
    void clickyear(int row);
    void clickconstituent(int row);
    // The path of a file of the temporary folder.
    std::string temppath(const char* name) const;
    cbflydlg* getpage(int i) const noexcept { return i >= 0 && i < kpages ? pages_[i] : nullptr; }
    int getyear() const noexcept { return year_; }
    const char* getindicator() const noexcept { return indicator_; }
    const char* getdocument() const noexcept { return document_; }
    int chosenindicator() const noexcept { return indrow_; }
    int chosenyear() const noexcept { return yearrow_; }

    clistctrl indicators;
    clistctrl years;
    clistctrl consts;
    ctabctrl tabs;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void onindchanging(NMHDR* nm, LRESULT* result);
    afx_msg void onindkey(NMHDR* nm, LRESULT* result);
    afx_msg void onyearkey(NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    // The three lists' clicks, by the list they serve.
    class clistcb : public clistctrl::cqualifier {
    public:
        clistcb(ceedlg* dlg, int which) noexcept : dlg_(dlg), which_(which) {}
        int onlbuttondown(CWnd* owner, int row, clistctrl::data_t data, const char* record, int onimage,
                          int modifier, int x, int y) override;

    private:
        ceedlg* dlg_;
        int which_;
    };
    // The level tabs' pages.
    class ctabcb : public ctabctrl::cqualifier {
    public:
        explicit ctabcb(ceedlg* dlg) noexcept : ctabctrl::cqualifier("BFLYTAB"), dlg_(dlg) {}
        int gettabctrl(ctabctrl** control) override;
        int resize(int index, LPARAM page, const char* key, int left, int top, int right,
                   int bottom) override;
        int show(int index, LPARAM page, const char* key) override;
        int hide(int index, LPARAM page, const char* key) override;
        int activate(int index, LPARAM page, const char* key) override;

    private:
        ceedlg* dlg_;
    };

    void deletepages();
    // A fresh information file: deleted, then requested.
    int requestinto(const char* name, const char* options);
    // The level request of a year and the indicator into eefile.info,
    // then the tabs; 0 when it succeeded.
    int levelrequest();
    int showlevel(int index);
    void loadindicators();
    void loadyears();
    void fillconstituents(const char* jt);
    void highlight(clistctrl& list, int& remembered, int row);
    void fitcolumns();
    int rowcount(const clistctrl& list) const;

    clistcb indcb_, yearcb_, constcb_;
    ctabcb tabcb_;
    tardialoglist<40> resizer_;
    CImageList images_;
    cpdfviewdlg viewer_;
    cbflydlg* pages_[kpages] = {};
    char code_[kfield] = {};
    char name_[kfield] = {};
    char report_[kfield] = {};
    char shade_[kfield] = {};
    char yearlist_[klist] = {};
    char peer_[klist] = {};
    char indicator_[kfield] = {};
    char document_[kfield] = {};
    int year_ = -1;
    int indrow_ = 0;
    int yearrow_ = 0;
    int lastdocrow_ = -1;
    int hasyears_ = 0;
};
