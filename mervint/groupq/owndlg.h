#pragma once
// owndlg (ownership classification dialog, cowndlg): the query dialog
// "Ownership Classification" (template 5056). Ownership groups are picked
// out of the ownership hierarchy ("-ownmast", six levels of two digits)
// with the entity picker, and the command asks for the companies
// classified in them ("QueryOnOwnerShip", radio 1021) or whose
// classification changed ("QueryOnChangeInOwnerShip", 1022) at the date
// of the Query-on box (1032):
//   <head> -ownercodes{010100000000|0201*}  -awstmpl{spec} -refyear{L}
//   [-showall{0|1}] -repeatcompinaws{0|1}
//
// The dialog owns its picker (and through it the hierarchy manager, which
// a later "-ownmast" replaces). Refusals show numbered query messages
// (13 nothing picked under "All Companies" or "n", 14 too many codes, 30 a
// range or list in the date of the first verb, 8 options that do not fit)
// and send nothing. UI thread only; nothing throws.
#include "frame/cycombo.h"
#include "groupq/entpicker.h"
#include "query/cqdialog.h"

class cowndlg : public cqdialog {
public:
    enum : int {
        kidd = 5056,
        kverbown = 1021,
        kverbchange = 1022,
        kshowall = 1641,
        kframe = 1047,
        ktree = 1369,
        klist = 1365,
        kselected = 1362,
        kautoedit = 1016,
        kautolabel = 1598,
        ktreelabel = 1599,
        ksearchedit = 1375,
        ksearch = 1262,
        kview = 1367,
        kunselect = 1285,
    };
    static constexpr char kown[] = "QueryOnOwnerShip";
    static constexpr char kchange[] = "QueryOnChangeInOwnerShip";
    static constexpr char kword[] = "ownership group";
    static constexpr int kcodessize = 20000;  // the code list and a recalled "-ownercodes"
    static const centpicker::conf kpicker;

    using ctcb = centpicker::ctcb;
    using clcb = centpicker::clcb;

    cowndlg();
    ~cowndlg() override;

    centpicker picker{this, kpicker};
    cycombo refdate{"!,-"};  // 1032
    int ownmode = 0;         // 1 while the verb is QueryOnOwnerShip

    // ---- the picker's operations under the dialog's names ----
    int togglemark(HTREEITEM item, int subtree, int force) { return picker.togglemark(item, subtree, force); }
    int unselectall() { return picker.unselectall(); }
    void showtree() { picker.showtree(); }
    void showlist() { picker.showlist(); }
    int recordrange() { return picker.recordrange(); }
    int selectcodes(const char* codes) { return picker.selectcodes(codes); }
    int delrows() { return picker.delrows(); }

    // The verb of the checked radio with its date check, show-all box,
    // date filter and help key; nothing when neither is checked.
    void setverb();

    BOOL OnInitDialog() override;
    // "-ownmast": a new hierarchy manager over its local file; an empty
    // spec logs "No master files were specified!".
    void setmasters(const char* opt) override;
    // The base's load, the picker's, then setverb.
    int loadmasters() override;
    // The options of the command (see the header): 0; -1 no room; -2 too
    // many codes; -3 a range or list in the date of the first verb.
    int getoptions(char* buf, int size) override;
    int optionsfailed(int rc) override;
    int validate(const char* code) override;
    // The base's options, then "-ownercodes", "-showall" and "-refyear";
    // the marks replaced by the recalled codes. The radios stay. 0.
    int recallcmd(const char* text, int mode) override;
    // The first clipboard line: its verb checks its radio, then recall;
    // -1 for another line (the dialog is cleared already).
    int paste() override;
    // "OSC" hides 1641; "WS" or "TXT" under the first verb shows it.
    int initlayout(int row, int col, UINT flags, int x, int y) override;
    int clearall() noexcept override;
    const char* getclassname() override { return "cowndlg"; }
    int exec(void* result, const char* verb, cvu::argcur& args) noexcept override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;
    afx_msg void OnAnd() { onand(); }
    afx_msg void OnOr() { onor(); }
    afx_msg void OnNot() { onnot(); }
    afx_msg void OnNewSheet() { onnewsheet(); }
    afx_msg void OnReplace() { onreplace(); }
    afx_msg void OnAddData() { onadddata(); }
    afx_msg void OnVerb() { setverb(); }
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    void showall(int show);
};
