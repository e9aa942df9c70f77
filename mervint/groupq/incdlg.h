#pragma once
// incdlg (year of incorporation dialog, cincdlg): the query dialog "Year
// of Incorporation" (template 5053). Companies are asked for by the years
// of their incorporation (radio 1023, From 1271 and To 1273, digits only)
// or by age groups (radio 1026): the entries of the category master
// ("-incmast") whose codes begin "04", marked in list 1025:
//   <head> -incorpyr{From,To} -awstmpl{spec}     (QueryOnIncorporationYear)
//   <head> -agecode{0401|0403} -awstmpl{spec}    (QueryOnAgeCode)
//
// The dialog owns its master, list, image list and callback. Refusals show
// numbered query messages (7 no year under "All Companies" or "n", 27 a
// year outside 1753-2740, 99 From after To, 13 no age group under "All
// Companies", 8 options that do not fit, also age codes of more than 2000
// characters) and send nothing. UI thread only; nothing throws.
#include "core/clistctrl.h"
#include "groupq/dlgkit.h"
#include "mfc/wnd/imagelist.h"
#include "query/cqdialog.h"
#include "recol/master.h"

class cincdlg : public cqdialog {
public:
    enum : int {
        kidd = 5053,
        kframe = 30064,
        kyears = 1023,
        kages = 1026,
        kfromlabel = 1028,
        kfrom = 1271,
        ktolabel = 1029,
        kto = 1273,
        klist = 1025,
    };
    enum : UINT { kiconoff = 151, kiconon = 156 };
    static constexpr char kyearverb[] = "QueryOnIncorporationYear";
    static constexpr char kageverb[] = "QueryOnAgeCode";
    static constexpr char kgroup[] = "04";   // the codes of the age groups begin so
    static constexpr int kyearsize = 5;      // a year box: 4 digits
    static constexpr int kvaluesize = 200;   // a recalled value, a name, a code
    static constexpr int kcodessize = 2000;  // the joined age codes

    // The list's callback: a click on a row's icon toggles its mark, and
    // the list is repainted.
    using clcb = groupq::cmarkcb;

    cincdlg();
    ~cincdlg() override;

    clcb cb{&list, 1};
    clistctrl list{&cb, this, -1};
    CImageList images;
    crecol::cmaster master;
    int ndx = -1, codecol = -1, namecol = -1;
    int mode = -1;  // 1 years, 0 age groups, -1 before the first switch

    // The radio that is on decides the verb, the list's state and the year
    // boxes'; neither on: nothing.
    void setyearmode();
    // The age groups from the master's index, until the first code not
    // beginning "04". 0, or -1 without the index or columns.
    int fillagegroups();
    // The box keeps only its leading digits (at most 4).
    void filteryear(int id);

    BOOL OnInitDialog() override;
    void setmasters(const char* opt) override;
    int getoptions(char* buf, int size) override;
    int validate(const char* code) override;
    int recallcmd(const char* text, int mode) override;
    // A first clipboard line of either verb (case ignored) clears and
    // recalls; another line changes nothing and answers 0; -1 for an
    // unreadable clipboard.
    int paste() override;
    int clearall() noexcept override;
    const char* getclassname() override { return "cincdlg"; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnAnd() { onand(); }
    afx_msg void OnOr() { onor(); }
    afx_msg void OnNot() { onnot(); }
    afx_msg void OnNewSheet() { onnewsheet(); }
    afx_msg void OnReplace() { onreplace(); }
    afx_msg void OnAddData() { onadddata(); }
    afx_msg void OnMode() { setyearmode(); }
    afx_msg void OnFromChange() { filteryear(kfrom); }
    afx_msg void OnToChange() { filteryear(kto); }
    DECLARE_MESSAGE_MAP()

private:
    int yearsmode() const;
};
