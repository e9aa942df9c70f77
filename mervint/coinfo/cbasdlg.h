#pragma once
// cbasdlg (basic information dialog): the query dialog "Identity
// Indicators". The user ticks identity indicators in an expression grid
// (control 1327), gives each an optional value range, and sends one
// command, "QueryOnBasicInformation", with the ticked list, the output
// template and the common options "-currency" and "-annualise";
// everything below the grid is the query dialog base's.
//
// The grid is a member, bound and filled only when the first load hands
// over the master options ("-basic{|dozivuv~basic.fld}"). Refusals show
// the numbered query messages (31 nothing ticked, 14 a list too long to
// send, 8 options that do not fit) or the grid's range messages, and send
// nothing. UI thread only; nothing throws.
#include "query/qgrid/cmacgrid.h"
#include "query/cqdialog.h"

class cbasdlg : public cqdialog {
public:
    enum : int { kidd = 5080, kexprgrid = 1327 };
    static constexpr char kverb[] = "QueryOnBasicInformation";
    // The size of the ticked list (with its terminator).
    static constexpr int klistsize = 2000;

    cbasdlg();
    ~cbasdlg() override;

    cmacgrid exprgrid{this};

    BOOL OnInitDialog() override;
    // The base's recall, then each "-exprlist" value (at most 1999
    // characters; a longer one is skipped with a log line) ticks the grid
    // afresh. 0.
    int recallcmd(const char* text, int mode) override;
    // " -exprlist{list} -awstmpl{spec}" and the common options "ac" at
    // buf: 0, or -1 (size <= 0, or a part that does not fit).
    int getoptions(char* buf, int size) override;
    // Something ticked (31), a list that fits (14), good ranges, then the
    // base's checks: 0 or non-zero.
    int validate(const char* code) override;
    // Each "-basic" master: its local file's properties and rows into the
    // grid, bound to 1327.
    void setmasters(const char* opt) override;
    int clearall() noexcept override;
    const char* getclassname() override { return "cbasdlg"; }

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnAnd() { onand(); }
    afx_msg void OnOr() { onor(); }
    afx_msg void OnNot() { onnot(); }
    afx_msg void OnNewSheet() { onnewsheet(); }
    afx_msg void OnReplace() { onreplace(); }
    afx_msg void OnAddData() { onadddata(); }
    DECLARE_MESSAGE_MAP()
};
