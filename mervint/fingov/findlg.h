#pragma once
// findlg (the statement dialogs): "Annual Financial Statements" (cfindlg),
// "Annual Financial Statements - Ind AS" (cindasdlg, a cfindlg with its
// own verb, query type, token check and files) and "Interim Financial
// Statements" (citmdlg), each registered in the dialog factory under its
// title. The annual dialogs pick indicators on the grouped page (template
// 414), the interim one on the page with a standalone and a consolidated
// grid (template 369); everything else is cficdlg's.
//
// The master options map their field and expression files to local paths
// (getmasterfile) and hand them to the pages; a value of 2000 characters
// or more names no file and is passed over. The user's files lie in the
// user-macro folder (glob.usermacdir). The interim command carries its
// standalone or consolidated side as " -type{SA}" or " -type{CO}" after
// the common options; options that do not fit the caller's room fail
// whole (nothing is cut). UI thread only.
#include "fingov/ficdlg.h"
#include "pwrp/cqsidialog.h"
#include "pwrp/cqstgidialog.h"

class cfindlg : public cficdlg {
public:
    static constexpr char ktitle[] = "Annual Financial Statements";
    static constexpr int kvaluesize = 2000;  // a master option's value, 1999 characters
    // A null check is exprvocab_vfin (the factory passes none).
    explicit cfindlg(CWnd* parent = nullptr, cev::vocabcheckfn check = nullptr);
    ~cfindlg() override;

    cqstgidialog qpage;

    // cficdlg's; the date captions; the help key "finname". 1.
    BOOL OnInitDialog() override;
    // cficdlg's under a wait cursor. 0.
    int recallcmd(const char* text, int mode) override;
    // "-finc", "-afinc" and "-expfinc" (exact, anywhere in the text, the
    // last one winning) to the indicator, aggregate and expression files;
    // then cidialogex's with the whole text. Empty text: cidialogex's only.
    void setmasters(const char* opt) override;
    const char* getqtopt() override;
    const char* getclassname() override;
    // "Annual Finance Standalone,Annual Finance Consolidated".
    char* gettypelist(char* buf, int size) override;

protected:
    // The shared construction: verb, user expression and field files,
    // template texts of the Advanced Query page.
    cfindlg(CWnd* parent, cev::vocabcheckfn check, const char* verb, const char* uma, const char* fld,
            const char* tpt);
};

class cindasdlg : public cfindlg {
public:
    static constexpr char ktitle[] = "Annual Financial Statements - Ind AS";
    explicit cindasdlg(CWnd* parent = nullptr);
    const char* getqtopt() override;
    const char* getclassname() override;
};

class citmdlg : public cficdlg {
public:
    static constexpr char ktitle[] = "Interim Financial Statements";
    static constexpr char kinvalid[] = "The selected expressions/indicators are invalid!";
    explicit citmdlg(CWnd* parent = nullptr);
    ~citmdlg() override;

    cqsitmdlg qpage;

    // cficdlg's; "Query on Date", "Output Date/s"; the help key "itmname";
    // the date checks of "T", "M", "W" and "N" refused. 1.
    BOOL OnInitDialog() override;
    // Under a wait cursor: on the Query tab " -type{SA}" / " -type{CO}"
    // choose the side first; then cficdlg's. 0.
    int recallcmd(const char* text, int mode) override;
    // cficdlg's options, then on the Query tab the side: -1 when both do
    // not fit size (text + terminator), else cficdlg's answer.
    int getoptions(char* buf, int size) override;
    // Query tab: the chosen side's grid (none: count 0), its ranges, 1-200
    // ticked rows (31, 14 "Indicator"), a valid selection (34), a
    // non-empty list (31). Otherwise cficdlg's. Then cqdialog's.
    int validate(const char* code) override;
    // "-saitmc", "-coitmc", "-aitmc", "-expitmc" as cfindlg::setmasters.
    void setmasters(const char* opt) override;
    const char* getqtopt() override;
    const char* getclassname() override;
    char* gettypelist(char* buf, int size) override;

    // The consolidated grid's list file: 0, or -1 for a path of 1024
    // characters or more.
    virtual int setcoindfile(const char* path);
};
