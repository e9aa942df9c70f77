#pragma once
// cshpdlg (shareholding dialog): the query dialog "Equity Ownership". The
// analyst ticks ownership indicators with their ranges in a statement grid
// (Query tab, where the user's own expressions follow the indicators under
// "User-defined Expressions") or writes expressions (Advanced Query tab)
// and sends "QueryOnEquityOwnership" with the dates, the output options
// and the common options.
//
// The dialog owns its pages. Refusals show one message each and send
// nothing; options that do not fit fail whole (query message 8). UI
// thread only.
#include "idialog/cqtedialog.h"
#include "pwrp/cidialogex.h"
#include "pwrp/cqsidialog.h"

class cshpdlg : public cidialogex {
public:
    enum : int { kidd = 5068 };
    static constexpr char ktitle[] = "Equity Ownership";
    static constexpr char kverb[] = "QueryOnEquityOwnership";
    static constexpr char knosel[] = "No selections found on grid";

    // The Query page: the user-defined expressions read by the hook below.
    class cqshsidialog : public cqsidialog {
    public:
        explicit cqshsidialog(cidialog* host) : cqsidialog(cqsidialog::kidd, host) {}
        ~cqshsidialog() override;
        // The expressions of the user's file (path, or the one the grid
        // remembers) into the grid: with the first named line the group row
        // "User-defined Expressions" (no column ticked), then one row per
        // named line, ticked in the first check column only whatever mask
        // the file records. A
        // line without a name adds no row; before the first name it makes
        // the answer -1 (reading goes on). -1 also without a path or for a
        // file that does not open; else 0.
        int loaduserexprs(cfqmacgrid* grid, const char* path) override;
    };

    explicit cshpdlg(CWnd* parent = nullptr);
    ~cshpdlg() override;

    cqshsidialog qpage;
    cqtedialog exprpage;

    // cidialogex's; the help key. 1.
    BOOL OnInitDialog() override;
    // "-shpc", "-ashpc", "-expshpc" to the pages; then cidialogex's.
    void setmasters(const char* opt) override;
    // The tab's selection, dates, output options, common options "ace": 0,
    // or -1.
    int getoptions(char* buf, int size) override;
    // Query tab: ranges, ticked rows (31; above 200 14), a list (the box
    // "No selections found on grid"); Advanced Query tab: checkadvanced.
    // Then cqdialog's.
    int validate(const char* code) override;
    int recallcmd(const char* text, int mode) override;
    const char* getclassname() override { return "cshpdlg"; }
};
