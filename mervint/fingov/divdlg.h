#pragma once
// cdivdlg (dividend declarations dialog): the query dialog "Dividend
// Declarations". The analyst picks the companies that announced dividends
// on the current exchange, or whose shares were traded ex-dividend there,
// ticks the dividend items of that kind's grid and sends
// "QueryOnDividendDeclarations". The two grids (1728 announcements from
// "-divann", 1744 ex-dividend from "-divex") share one place and only the
// chosen kind's grid is shown and sent. The radio captions name the
// current exchange and are rewritten when it changes ("setexchcaptions").
// UI thread only; nothing throws.
#include "frame/cycombo.h"
#include "query/qgrid/cmacgrid.h"
#include "query/cqdialog.h"

class cdivdlg : public cqdialog {
public:
    enum : int {
        kidd = 355,
        kgroup = 1058,
        kannounced = 1725,
        kexdiv = 1727,
        kanngrid = 1728,
        kexgrid = 1744
    };
    static constexpr char ktitle[] = "Dividend Declarations";
    static constexpr char kverb[] = "QueryOnDividendDeclarations";
    static constexpr char kanncaption[] = "that announced dividends on %s";
    static constexpr char kexcaption[] = "whose shares were traded ex-dividends on %s";

    cdivdlg();
    ~cdivdlg() override;

    cycombo refdate{""};  // 1032
    cycombo outdate{""};  // 1440
    cmacgrid anngrid{this};
    cmacgrid exgrid{this};

    BOOL OnInitDialog() override;
    // "-divann" and "-divex": the local file's properties and rows into
    // grid 1728 or 1744.
    void setmasters(const char* opt) override;
    // The base's load; on success the ex-dividend kind chosen.
    int loadmasters() override;
    // " -exprlist{} -datetype{}", the dates, " -isoutput{} -awstmpl{}",
    // " -repeatcompinaws{}" for a sheet without columns, the common
    // options "ace"; a piece goes in only while it leaves 20 characters:
    // 0, or -1 (size < 1, a piece that does not fit).
    int getoptions(char* buf, int size) override;
    // The shown grid's ranges, then the base's checks.
    int validate(const char* code) override;
    int recallcmd(const char* text, int mode) override;
    int clearall() noexcept override;
    // datehistory of the two date combos.
    int gethistory(char* buf, int size) override;
    const char* getclassname() override { return "divdlg"; }
    // "setexchcaptions": the captions rewritten; the rest to the base.
    int exec(void* result, const char* verb, cvu::argcur& args) noexcept override;

    // Both radio captions with the current exchange's name.
    void setexchcaptions();
    // kannounced or kexdiv checked, its grid shown and the other hidden.
    void setkind(int radio);
    // The chosen kind's grid.
    cmacgrid& kindgrid() { return ison(kannounced) ? anngrid : exgrid; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnAnd() { onand(); }
    afx_msg void OnOr() { onor(); }
    afx_msg void OnNot() { onnot(); }
    afx_msg void OnNewSheet() { onnewsheet(); }
    afx_msg void OnReplace() { onreplace(); }
    afx_msg void OnAddData() { onadddata(); }
    afx_msg void OnAnnounced() { setkind(kannounced); }
    afx_msg void OnExDividend() { setkind(kexdiv); }
    DECLARE_MESSAGE_MAP()

private:
    int ison(int id) const { return hasctl(id) && IsDlgButtonChecked(id) == BST_CHECKED ? 1 : 0; }
};
