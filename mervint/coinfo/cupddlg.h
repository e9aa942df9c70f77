#pragma once
// cupddlg (updations dialog): the query dialog "Additions & Updations".
// The analyst checks the kinds of information (list 1009, from the master
// "addimst.dt") whose additions or updates to the database are wanted,
// gives the dates in combo 1469 (typed, or picked in the calendar 1007,
// which Reset (1626) puts on the database's last update day) and sends
// "QueryOnAdditionsAndUpdations" with the checked type codes, the date,
// the exchange and currency and the output type's options.
//
// The dialog owns its master. Refusals: query message 13 (no type checked
// for the whole database or the Not output), "No Date Entered. Please
// enter some date.", "Please insert date!", "Invalid Query on Date!",
// "Output Type information missing!" and query message 8 (options that do
// not fit: nothing is cut); nothing is sent then. Reset downloads the
// ticker's "statusinfo.txt" to a temporary name beside it and replaces the
// file only when the download succeeded. UI thread only; nothing throws.
#include "client/client_ids.h"
#include "core/clistctrl.h"
#include "frame/cycombo.h"
#include "mfc/wnd/controls.h"
#include "query/cqdialog.h"
#include "recol/master.h"

class cupddlg : public cqdialog {
    DECLARE_DYNAMIC(cupddlg)
public:
    enum : int {
        kidd = 322,
        ktypes = 1009,
        kcalendar = 1007,
        kreset = 1626,
        kdate = 1469,
        kcalcaption = 1057,
        kdatelabel = 1750,
    };
    enum : UINT { kmenu = 351, kselectall = ID_SEL_SELECTALL, kunselectall = ID_SEL_DESELECTALL };
    static constexpr char kverb[] = "QueryOnAdditionsAndUpdations";
    static constexpr int kdatemax = 199;         // characters the date text holds
    static constexpr char kcut[] = "#|~^'@${}";  // a typed date ends before these
    static constexpr char kstatusfile[] = "statusinfo.txt";

    cupddlg();
    ~cupddlg() override;

    crecol::cmaster master;  // "addimst.dt"
    int typendx = -1, desccol = -1, codecol = -1;
    clistctrl types{nullptr, this, 0};
    cycombo date{""};
    CMonthCalCtrl calendar;
    int sortdir = 0;

    BOOL OnInitDialog() override;
    // The base's load; then column 0 as wide as the list, column 1 hidden
    // and locked.
    int loadmasters() override;
    // Each "-updmast": the master reset to its local file and loaded, the
    // list filled; then the base's.
    void setmasters(const char* opt) override;
    // " -infotype{} -refyear{}", the common options "ce", a blank and the
    // output type's options: 0, or -1 (size <= 0, a part that does not fit,
    // no information for the output type).
    int getoptions(char* buf, int size) override;
    int validate(const char* code) override;
    // The base's, then "-infotype" checks rows (codes ignoring case),
    // "-refyear" the date, "-outhistory" the date history. 0.
    int recallcmd(const char* text, int mode) override;
    // Every row unchecked, Reset, the date "D7". 0.
    int clearall() noexcept override;
    // "-outhistory{...}" (entries joined by "@"): 0, or -1.
    int gethistory(char* buf, int size) override;
    const char* getclassname() override { return "upddlg"; }
    int onand() override { return execute("a"); }
    int onadddata() override { return execute("ao"); }

    // The master's rows into list 1009 ("|~|0||description~code"): 0, or
    // -1 without a loaded master, index or columns.
    int filltypes();
    // The output type's options into buf (" -ot{} -source{} [-awstmpl{}]"):
    // 0 (also without output grid: nothing), -1 for size <= 40 or a type
    // without information ("Output Type information missing!").
    int getotopts(char* buf, int size);
    // The checked rows' codes joined by "|" in list order.
    std::string checkedcodes() const;
    // The typed date cut before the first of kcut, the caret at its end.
    void onrefdateedit();
    // A day picked: "dd/mm/yyyy" inserted at the combo's caret (after a
    // blank when the text is not empty) unless the text holds it already;
    // an insertion that would pass 199 characters is not made (beep).
    void oncalselect(int day, int month, int year);
    // The last update day from the server selected in the calendar: 0; -1
    // (nothing changed) for a failed download or a first line of another
    // shape than "yyyymmdd_...".
    int onreset();
    void checkall(int check);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    afx_msg void OnAnd() { onand(); }
    afx_msg void OnOr() { onor(); }
    afx_msg void OnNot() { onnot(); }
    afx_msg void OnNewSheet() { onnewsheet(); }
    afx_msg void OnReplace() { onreplace(); }
    afx_msg void OnAddData() { onadddata(); }
    afx_msg void OnReset() { onreset(); }
    afx_msg void OnDateEdit() { onrefdateedit(); }
    afx_msg void OnCalSelect(NMHDR* nm, LRESULT* result);
    afx_msg void OnTypeColumn(NMHDR* nm, LRESULT* result);
    afx_msg void OnTypeMenu(NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()
};
