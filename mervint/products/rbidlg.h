#pragma once
// crbidlg (external borrowing approvals query): the query dialog "RBI
// Approval of ECB" (template 356). The analyst checks instruments (ECB,
// FCCB; list 1050) and approval routes (AUTOMATIC, APPROVAL; list 1051) by
// pressing their check images, may choose data fields with ranges in the
// expression grid 1327 ("-rbidir", a field-definition file), gives the
// Query-on and Output dates and sends "QueryOnRBIApprovalOfECB". Each
// list's title counts its checked rows against 2.
//
// The dialog owns its lists, date combos, mark images and grid. Refusals:
// the grid's range check, query message 13 (nothing selected for all
// companies or "n"), the base's checks, query message 8 when the command
// would not fit; nothing is sent then. UI thread only; nothing throws.
#include <string>

#include "core/clistctrl.h"
#include "frame/cycombo.h"
#include "mfc/wnd/imagelist.h"
#include "query/qgrid/cmacgrid.h"
#include "query/cqdialog.h"

class crbidlg : public cqdialog {
    DECLARE_DYNAMIC(crbidlg)

public:
    enum : int { kidd = 356, kinstruments = 1050, kroutes = 1051, kexprgrid = 1327 };
    enum : UINT { kmarkoff = 151, kmarkon = 156 };
    static constexpr char ktitle[] = "RBI Approval of ECB";
    static constexpr char kverb[] = "QueryOnRBIApprovalOfECB";
    static constexpr char knothing[] = "Instrument or Approval Route or some expression with valid range";
    static constexpr int krows = 2;         // the rows of each list
    static constexpr int kmaxnames = 200;   // names one recalled list gives
    static constexpr int ktextsize = 2000;  // a row's text

    // The lists' callback: a press on a row's check image flips it.
    class clcb : public clistctrl::cqualifier {
    public:
        explicit clcb(crbidlg* dlg) noexcept : dlg_(dlg) {}
        int onlbuttondown(CWnd* owner, int row, clistctrl::data_t data, const char* record, int onimage,
                          int modifier, int x, int y) override;

    private:
        crbidlg* dlg_;
    };

    crbidlg();
    ~crbidlg() override;

    clcb listcb{this};
    int routecount = 0;
    int instcount = 0;
    clistctrl routes{&listcb, nullptr, -1};       // 1051
    clistctrl instruments{&listcb, nullptr, -1};  // 1050
    cycombo refdate{""};                          // 1032
    cycombo outdate{""};                          // 1440
    CImageList marks;
    cmacgrid exprgrid{this};  // 1327

    BOOL OnInitDialog() override;
    void setmasters(const char* opt) override;
    // " -instrument{..} -route{..} [-exprlist{..}] -refyear{..} -outyear{..}
    // -awstmpl{..}", the common options "ac", " -repeatcompinaws{..}": 0;
    // -1 when the whole text does not fit in size (buf left as it was).
    int getoptions(char* buf, int size) override;
    int validate(const char* code) override;
    // The base's recall first, then the dates, histories, the grid and the
    // checks: a recalled -instrument / -route replaces that list's checks.
    int recallcmd(const char* text, int mode) override;
    // Dates "M12" and "AP", every check and grid row cleared; the domain
    // and output type stay.
    int clearall() noexcept override;
    const char* getclassname() override { return "rbidlg"; }

    // The checked rows' texts in row order, joined by "|".
    std::string checkedtext(clistctrl& list) const;
    // The list's title with its count; the list repainted.
    void showcheckcount(clistctrl& list);
    // The rows named in value ("|"-joined) checked, every other unchecked;
    // the count rebuilt from the rows.
    void recallchecks(clistctrl& list, const std::string& value);
    int& countof(clistctrl& list) { return &list == &instruments ? instcount : routecount; }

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
};
