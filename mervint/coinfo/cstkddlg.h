#pragma once
// cstkddlg (stock deals dialog): the query dialog "Bulk & Block Deals". The
// analyst picks the kind of deal (bulk, block or both) and the exchange
// the deals were made on (BSE, NSE or both), ticks the deal indicators in
// an expression grid (1327) with optional ranges, and sends
// "QueryOnBulkBlockDeals" with the Query-on (1032) and Output (1440)
// dates, the output template and the common options "-currency" and
// "-annualise". The "-exchange" of this command is the deal filter; the
// main window's exchange is never written.
//
// The grid is filled when the first load hands over "-stkddir". Refusals
// show the numbered query messages (31 nothing ticked, 14 more than 200
// rows, 8 options that do not fit) or the grid's range messages, and send
// nothing. A recalled option value longer than its field (2000 characters
// for "-exprlist", 200 for the others) is skipped with a log line, never
// cut. UI thread only; nothing throws.
#include "frame/cycombo.h"
#include "query/qgrid/cmacgrid.h"
#include "query/cqdialog.h"

class cstkddlg : public cqdialog {
public:
    enum : int {
        kidd = 358,
        kexprgrid = 1327,
        kdealgroup = 1660,
        kbulk = 1649,
        kblock = 1650,
        kboth = 1651,
        kexchgroup = 1659,
        kbse = 1652,
        knse = 1653,
        kbothexch = 1654,
    };
    static constexpr char kverb[] = "QueryOnBulkBlockDeals";
    static constexpr int klistsize = 2000;  // the ticked list, with its terminator
    static constexpr int kmaxrows = 200;    // ticked rows a command may carry

    cstkddlg();
    ~cstkddlg() override;

    cmacgrid exprgrid{this};
    cycombo refdate{""};  // "Query on Date/s"
    cycombo outdate{""};  // "Output Date/s"

    BOOL OnInitDialog() override;
    // Each "-stkddir": its local file's properties and rows into the grid,
    // bound to 1327.
    void setmasters(const char* opt) override;
    // " -dealtype{} -exchange{} -exprlist{} -refyear{} -outyear{}
    // -awstmpl{} -repeatcompinaws{}" and the common options "ac": 0, or -1
    // (size < 1, or a text that does not fit whole).
    int getoptions(char* buf, int size) override;
    // Something ticked (31), at most 200 rows (14), a list that is not
    // empty (31), good ranges, then the base's checks.
    int validate(const char* code) override;
    // The base's recall, then the deal type, exchange, ticks, dates and
    // histories of the text. 0.
    int recallcmd(const char* text, int mode) override;
    // Bulk deals on BSE, nothing ticked, "Sort friendly" off, Query on
    // "D15", Output "AP". 0.
    int clearall() noexcept override;
    // datehistory of the two date combos.
    int gethistory(char* buf, int size) override;
    const char* getclassname() override { return "stkddlg"; }

    // "BULK", "BLOCK", "BOTH" by the first checked radio of a group; "".
    const char* dealtype() const;
    const char* exchange() const;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnAnd() { onand(); }
    afx_msg void OnOr() { onor(); }
    afx_msg void OnNot() { onnot(); }
    afx_msg void OnNewSheet() { onnewsheet(); }
    afx_msg void OnReplace() { onreplace(); }
    afx_msg void OnAddData() { onadddata(); }
    DECLARE_MESSAGE_MAP()

private:
    const char* firstchecked(const int (&ids)[3], const char* const (&values)[3]) const;
};
