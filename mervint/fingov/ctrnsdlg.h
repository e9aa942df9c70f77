#pragma once
// cctrnsdlg (call transcripts dialog): the query dialog "Call Transcripts".
// The analyst types the output dates of the transcripts wanted into the
// history combo 921 and sends "CallTranscripts" for all companies or, with
// "Companies in OS", merged into the current output sheet. The six output
// buttons send at once: there are no indicators to check.
//
// The date text keeps only what the server reads as dates: it ends before
// the first character of kcut (operators, braces, control characters),
// and an "L" date may not be combined with "&", "|" or ",". The typed
// texts form one history for every Call Transcripts dialog of the run.
// UI thread only; nothing throws.
#include "query/cqdialog.h"
#include "query/crcombo.h"

class cctrnsdlg : public cqdialog {
public:
    enum : int { kidd = 389, kdates = 921, kdatelabel = 1740 };
    static constexpr char ktitle[] = "Call Transcripts";
    static constexpr char kverb[] = "CallTranscripts";
    // A date text ends before these (and before any control character).
    static constexpr char kcut[] = "~!@#$%^&*()_+|=?;:'{}";
    static constexpr int kdatemax = 199;    // characters of the date text
    static constexpr int khistmax = 5;      // texts of the history
    static constexpr int khistsize = 2000;  // a recalled history value
    static constexpr char klmixed[] =
        "Any combination of operators 'AND', 'OR' or 'COMMA' are not allowed for 'L' dates in the search "
        "expression";
    static constexpr char knodate[] = "Please Enter Some Date";

    // The date texts of every Call Transcripts dialog of the run.
    static CRCombo::history_t history;

    cctrnsdlg();
    ~cctrnsdlg() override;

    CRCombo dates{&history};  // 921
    // The edit selection recorded when the combo lost the focus.
    int selstart = 0, selend = 0;

    BOOL OnInitDialog() override;
    // The date text checked, kept in the history, the head and options
    // sent: trigger's answer; -1 for a refused text (nothing sent).
    int execute(const char* code) override;
    // "-outyear{dates} " (no blank in front, one behind): 0; -2 for an
    // empty or blank text; -1 for a null buffer or a piece that does not
    // fit.
    int getoptions(char* buf, int size) override;
    // " -history{@a@b}": 0, or -1 when it does not fit.
    int gethistory(char* buf, int size) override;
    // The history, dates and domain of a command back; a text no longer
    // than the verb changes nothing. 0.
    int recallcmd(const char* text, int mode) override;
    int clearall() noexcept override;
    const char* getclassname() override { return "ctrnsdlg"; }
    int onand() override { return execute("a"); }
    int onor() override { return execute("o"); }
    int onnot() override { return execute("n"); }
    int onnewsheet() override { return execute("x"); }
    int onreplace() override { return execute("r"); }
    int onadddata() override { return execute("ao"); }

    // The date text cut before its first refused character, caret at the
    // end; the text's length recorded as the edit selection.
    void oneditchange();
    void onkillfocus();
    // The date text (at most kdatemax characters) into buf.
    void getdates(char* buf, int size);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnAnd() { onand(); }
    afx_msg void OnOr() { onor(); }
    afx_msg void OnNot() { onnot(); }
    afx_msg void OnNewSheet() { onnewsheet(); }
    afx_msg void OnReplace() { onreplace(); }
    afx_msg void OnAddData() { onadddata(); }
    afx_msg void OnEditChange() { oneditchange(); }
    afx_msg void OnKillFocus() { onkillfocus(); }
    DECLARE_MESSAGE_MAP()
};
