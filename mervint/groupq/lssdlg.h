#pragma once
// lssdlg (pre-defined company sets dialog, clssdlg): the query dialog
// "Select Companies in Pre-defined Sets" (template 5084). The set-picking
// screen is the user company-set editor; this leaf sets it up for the
// industry-organised sets ("-indproj", files ".psc" under the sets folder
// and ".psu" under the user's), names each company of a shown set from the
// run's shared company master ("-commast") and writes the command
//   SelectCompaniesByClassification <head> -zantsets{0101|02*}
//   -usersets{usersets/f1/a.psu}
// Either list may be empty, not both (query message 6 "set"); a command
// that does not fit shows message 8. The shared company master is made
// and loaded by the first dialog that names it and outlives the dialog.
// UI thread only; nothing throws.
#include "query/sets/cssdialog.h"

class clssdlg : public cssdialog {
public:
    static constexpr UINT kidd = 5084;
    static constexpr char kverb[] = "SelectCompaniesByClassification";
    static constexpr int kwork = 20000;  // the set lists and the command
    static constexpr char kword[] = "set";

    clssdlg();
    ~clssdlg() override;

    // Numbers in the shared company master, -1 until found.
    int cokey = -1;   // index "cobkgk1"
    int cocode = -1;  // column "cocode"
    int coname = -1;  // column "company_name"

    BOOL OnInitDialog() override;
    // "-zantsets" then " -usersets": 0; -1 when the text does not fit size-1.
    int getoptions(char* buf, int size) override;
    int validate(const char* code) override;
    // The base's options, then the recalled sets checked. 0.
    int recallcmd(const char* text, int mode) override;
    // "-commast": the shared company master made and loaded when there is
    // none, its numbers looked up; then the base's masters.
    void setmasters(const char* opt) override;
    // "candelrows" (0 with a selected row in 1753, else -1), "delrows",
    // "ongo"; other verbs to the base.
    int exec(void* result, const char* verb, cvu::argcur& args) noexcept override;
    const char* getclassname() override { return "clssdlg"; }

    // ---- the company hooks ----
    int initcolumns() override;
    int showcount() override;
    int opencompanies() override;
    // The company of a set-file line: "name~line" into buf and its code;
    // -1 when it is unknown or its name does not fit buf.
    int parsecompany(char* buf, int size, long* code, const char* line) override;
    int closecompanies() override;
    int oncompanysel() override;

protected:
    afx_msg void OnAnd() { onand(); }
    afx_msg void OnOr() { onor(); }
    afx_msg void OnNot() { onnot(); }
    afx_msg void OnNewSheet() { onnewsheet(); }
    afx_msg void OnReplace() { onreplace(); }
    afx_msg void OnAddData() { onadddata(); }
    DECLARE_MESSAGE_MAP()
};
