#pragma once
// cevtdlg (board meetings dialog): the query dialog "Board Meetings". The
// analyst marks meeting purposes in list 1201 (read from the scrambled
// purpose file that "-bmdate" names: one "-event{text} -exprlist{code}"
// per line), gives the Query-on date and sends "QueryOnBoardMeetings"
// with the codes of the marked purposes. A click on a row's icon flips its
// mark (image 1 marked, 0 not); menu 351 marks or unmarks every row.
//
// Refusals: query messages 13 (no purpose marked) and 14 (more than 20),
// counted only under "All Companies" or for the output code "n"; 8 when
// the options do not fit. A purpose file that does not open leaves the
// list empty, silently. UI thread only; nothing throws.
#include "core/clistctrl.h"
#include "frame/cycombo.h"
#include "mfc/wnd/imagelist.h"
#include "pwrp/cselmenu.h"
#include "query/cqdialog.h"

class cevtdlg : public cqdialog {
public:
    enum : int { kidd = 5001, klist = 1201 };
    enum : UINT { kmarkoff = 151, kmarkon = 156 };
    static constexpr char ktitle[] = "Board Meetings";
    static constexpr char kverb[] = "QueryOnBoardMeetings";
    static constexpr char ksubject[] = "Meeting purpose";
    static constexpr char kdefdate[] = "D15";
    static constexpr int kmaxmarks = 20;     // purposes a query may carry
    static constexpr int klinesize = 20000;  // a line of the purpose file
    static constexpr int kfieldsize = 2000;  // a purpose, a code, a recalled value
    static constexpr int kmaxcodes = 200;    // codes a recalled "-event" marks

    // The list's callbacks: an icon click flips the row's mark.
    class clcb : public clistctrl::cqualifier {
    public:
        explicit clcb(cevtdlg* dlg) noexcept : dlg_(dlg) {}
        int onlbuttondown(CWnd* owner, int row, clistctrl::data_t data, const char* record, int onimage,
                          int modifier, int x, int y) override;

    private:
        cevtdlg* dlg_;
    };

    cevtdlg();
    ~cevtdlg() override;

    clcb listcb{this};
    clistctrl list{&listcb, this, -1};  // 1201
    cycombo refdate;                    // 1032
    CImageList marks;
    cselmenu menus;

    BOOL OnInitDialog() override;
    // "-bmdate": the purposes read from its local file.
    void setmasters(const char* opt) override;
    // " -event{codes} -refyear{} -exchange{} -annualise{} -awstmpl{}
    // -repeatcompinaws{}", each part only while the text so far, the
    // part and 20 stay below size: 0, or -1.
    int getoptions(char* buf, int size) override;
    // Marks counted under "All Companies" or for "n" (13 none, 14 above
    // 20), then the base's checks; -1 on a refusal.
    int validate(const char* code) override;
    // The base's recall, then "-refyear", "-refhistory", "-event" (the
    // marks afresh) and "-repeatcompinaws". 0.
    int recallcmd(const char* text, int mode) override;
    // The base's reset, every mark cleared, "D15", "Sort friendly" off. 0.
    int clearall() noexcept override;
    // " -refhistory{..}" ("@"): 0, or -1 when it and 20 do not stay below size.
    int gethistory(char* buf, int size) override;
    const char* getclassname() override { return "cevtdlg"; }

    // The purposes of the file at path; -1 when it does not open.
    int readpurposes(const char* path);
    // One line of the purpose file: a row when it holds both options and
    // its text is new. 0 when added, else -1.
    int addpurpose(const char* line);
    // Every mark cleared, then the rows whose code equals one of the
    // ","-joined codes marked. 0.
    int markpurposes(const char* codes);
    // Image on every row; 0.
    int setmarks(int image);
    int countmarks() const { return list.GetSafeHwnd() ? list.countimage(1) : 0; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnAnd() { onand(); }
    afx_msg void OnOr() { onor(); }
    afx_msg void OnNot() { onnot(); }
    afx_msg void OnNewSheet() { onnewsheet(); }
    afx_msg void OnReplace() { onreplace(); }
    afx_msg void OnAddData() { onadddata(); }
    afx_msg void OnSelectAll() { setmarks(1); }
    afx_msg void OnUnselectAll() { setmarks(0); }
    afx_msg void OnListRClick(NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()
};
