#pragma once
// caggitmdlg (aggregate interim query dialog, template 446): "Aggregate
// Interim Financial Statements". The annual aggregate dialog (caggfindlg)
// over interim statements (type "QS"): the interim verbs, a financial type
// (1123: "Annual Interim Standalone" or "Quarterly Interim Standalone")
// that also limits the shadow months and sends -refmths, a year range
// ending at the last quarter end, the interim vocabulary and files of the
// indicators page. "Check Availability" only hides a shown sheet. Adds no
// data of its own; everything else is the annual dialog's.
#include "aggregate/aggfindlg.h"

class caggitmdlg : public caggfindlg {
public:
    static constexpr char ktitle[] = "Aggregate Interim Financial Statements";
    static constexpr char kavailverb[] = "QueryOnInterimDataAvailability";
    static constexpr char kaggverb[] = "QueryOnInterimAggregate";
    static constexpr char kannual[] = "Annual Interim Standalone";
    static constexpr char kquarterly[] = "Quarterly Interim Standalone";

    caggitmdlg();
    ~caggitmdlg() override;

    BOOL OnInitDialog() override;
    // "%s -refmths{%s}": the annual command and the financial type; -1 as
    // the annual one, and when the whole reaches 20000 characters.
    int getoptions(char* buf, int size) override;
    // The annual recall (its result), then the financial type (the first
    // entry beginning with the recalled text) and the shadow month.
    int recallcmd(const char* text, int mode) override;
    const char* getclassname() override { return "aggitmdlg"; }

    // "%d%02d - %d%02d": from one year before the end to the last quarter
    // end not after the aggregation date's month (today's without a date;
    // January and February end in December of the year before). -1 without
    // a buffer or for a size of 0 or less.
    int getyearrange(char* buf, int size) override;
    int checkavail() override;
    int genagg() override;
    // The shadow months for the financial type: "1" to "12" and Months
    // Pulled enabled for the first entry, else "1" to "3" and Months Pulled
    // disabled (no -pullingmnth); the first month selected.
    int onfintypechange();
    int fillshadowmonths(int last);

    // The interim range of a reference year and month into buf (cut to
    // size): the rule of getyearrange.
    static void yearrange(char* buf, int size, int year, int month);

protected:
    afx_msg void OnFinType() { onfintypechange(); }
    DECLARE_MESSAGE_MAP()

    const char* pasteverb(int which) const override { return which == 0 ? kavailverb : kaggverb; }
    void indfiles(cagginddlg& page) override;
};
