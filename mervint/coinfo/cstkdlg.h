#pragma once
// cstkdlg (stock price dialog): the query dialog "Stock Prices & Ratios".
// The analyst ticks price indicators with their ranges in a statement
// grid (Query tab) or writes expressions (Advanced Query tab, where the
// information-type button 1823 names the annual and interim information
// the expressions read), picks the interval and the date proximity of
// both dates and sends "QueryOnStockPricesAndRatios".
//
// User-defined expressions are checked against the stock expressions of
// both exchanges ("stkbse.exp" and "stknse.exp" of the expression-master
// folder): a name defined in either is marked "ERROR_".
//
// The dialog owns its pages. Refusals show one numbered query message
// each and send nothing; options that do not fit fail whole (query
// message 8). Recalled values too long for their buffers are passed over
// with a debug line, never cut. UI thread only.
#include "idialog/cqtedialog.h"
#include "pwrp/cidialogex.h"
#include "pwrp/cqsidialog.h"

class cstkdlg : public cidialogex {
public:
    enum : int { kidd = 5069, kinfotype = 1823 };
    static constexpr char ktitle[] = "Stock Prices & Ratios";
    static constexpr char kverb[] = "QueryOnStockPricesAndRatios";
    static constexpr char kinfodefault[] = "F-AS, I-QS";
    static constexpr char kbse[] = "stkbse.exp";
    static constexpr char knse[] = "stknse.exp";
    static constexpr int kinfosize = 200;  // a recalled "-fininfo" / "-itminfo"

    // The Advanced Query page: the price vocabulary, the exchange mask 1.
    class cstkedialog : public cidialog::cqtedialog {
    public:
        explicit cstkedialog(cidialog* host);
    };

    explicit cstkdlg(CWnd* parent = nullptr);
    ~cstkdlg() override;

    cqsidialog qpage;
    cstkedialog exprpage;

    // cidialogex's; the intervals and proximities filled, the help key.
    // 1.
    BOOL OnInitDialog() override;
    // "-stkc", "-astkc", "-expstkc" to the pages; then cidialogex's.
    void setmasters(const char* opt) override;
    // The tab's selection (with the information types on the Advanced
    // Query tab), intervals, proximities, dates, output options, common
    // options "ac": 0, or -1.
    int getoptions(char* buf, int size) override;
    // Query tab: ranges, 1-200 ticked rows with a list (31, 14); Advanced
    // Query tab: checkadvanced. Then cqdialog's.
    int validate(const char* code) override;
    int recallcmd(const char* text, int mode) override;
    // The first interval and proximity, 1823 back to "F-AS, I-QS", then
    // cidialogex's. 0.
    int clearall() noexcept override;
    const char* getclassname() override { return "cstkdlg"; }
    // cidialogex's, then 1823 shown on the Advanced Query tab only.
    int ontabselect(ctabwnd* page, int unused) override;
    // 1 when name is defined in "stkbse.exp" or else in "stknse.exp" (the
    // caller's file is not used).
    int findumaname(const char* name, const char* path, int mode) override;
    // The base's with "stkbse.exp" as the second file: -1 when it fails,
    // else 0.
    int markumaerrors(const char* uma, const char* second) override;

    // The information-type dialog preset from 1823; OK makes its codes the
    // caption. 0, or -1 when cancelled.
    int oninfotype();

protected:
    afx_msg void OnInfoType() { oninfotype(); }
    DECLARE_MESSAGE_MAP()

private:
    std::string exchangefile(const char* name) const;
};
