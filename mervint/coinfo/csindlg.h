#pragma once
// csindlg (stock index dialog): the query dialog "Index Numbers". The
// analyst ticks index indicators with their ranges (Query tab) or writes
// expressions (Advanced Query tab), picks the interval and the date
// proximity of both dates and sends "QueryOnIndexNumbers" over all indices
// or the indices of the current output sheet.
//
// The dialog owns its pages. Refusals show one message each and send
// nothing; options that do not fit fail whole (query message 8). UI
// thread only.
#include <string>

#include "idialog/cqtedialog.h"
#include "idialog/cqtidialog.h"
#include "pwrp/cidialogex.h"

class csindlg : public cidialogex {
public:
    enum : int { kidd = 5069 };
    static constexpr char ktitle[] = "Index Numbers";
    static constexpr char kverb[] = "QueryOnIndexNumbers";
    static constexpr char kreduce[] = "Please reduce some selections";

    explicit csindlg(CWnd* parent = nullptr);
    ~csindlg() override;

    cqtidialog qpage;
    cqtedialog exprpage;

    // cidialogex's; the lists filled, the domain captions, the dates "T"
    // and "AP", the help key. 1.
    BOOL OnInitDialog() override;
    // "-sinc", "-asinc", "-expsinc" to the pages; then cidialogex's.
    void setmasters(const char* opt) override;
    // The tab's selection, intervals, proximities, dates, output options,
    // common options "ace": 0, or -1.
    int getoptions(char* buf, int size) override;
    // Query tab: ranges, ticked rows (31; above 200 14), a list (the box
    // "Please reduce some selections"; when the indicator list is not of
    // the page's kind "mac", the box wrongkind names the list and its
    // kind instead); Advanced Query tab: checkadvanced. Then cqdialog's.
    int validate(const char* code) override;
    // What the user is told of ticked indicators of a list of another kind
    // than "mac" (the list's file name from path, and its kind).
    static std::string wrongkind(const char* path, const char* kind);
    // cqdialog's, the tab, the options back into the controls; in the
    // description mode "companies" of what the recall described becomes
    // "indices". 0.
    int recallcmd(const char* text, int mode) override;
    // The base's, the lists on their first entries, cidialogex's, then
    // the dates "T" and "AP". 0.
    int clearall() noexcept override;
    const char* getclassname() override { return "csindlg"; }
    // "Idx".
    const char* getdimension() override { return "Idx"; }

    // The lists' texts (0, or -1 without a list or buffer) and setters
    // (the first entry beginning with the text, case ignored; none: no
    // selection).
    int getreffreq(char* buf, int size);
    int getoutfreq(char* buf, int size);
    int getrefprox(char* buf, int size);
    int getoutprox(char* buf, int size);
    int setreffreq(const char* text);
    int setoutfreq(const char* text);
    int setrefprox(const char* text);
    int setoutprox(const char* text);
};
