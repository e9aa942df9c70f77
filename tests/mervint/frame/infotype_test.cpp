// The information type dialog: preselection from presets, the lists' fixed
// order, OK and Cancel, and the conversions between names and codes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frame/cinfotypdlg.h"
#include "kittest.h"
#include "support/testkit.h"

namespace {

using kittest::combo_items;
using kittest::combo_selection;

// Both lists are written the way combo_items returns them, joined by "|", so an item's place here
// is also its combo index: 1 is Annual Finance Consolidated.
constexpr const char* kfinances = "Annual Finance Standalone|Annual Finance Consolidated";
// The order is not alphabetical: Annual Interim Consolidated would sort first but stands last, at
// index 3. UserChoiceAndCancel selects by these indices.
constexpr const char* kinterims =
    "Quarterly Interim Standalone|Quarterly Interim Consolidated|Annual Interim Standalone|Annual Interim "
    "Consolidated";

// Each row opens a dialog of its own, so no selection carries over. The two codes are looked up
// separately: with F-XX, I-QS the finance list stays unselected while the interim list still gets
// its item. With one code or three, neither list is preselected.
TEST(InfoType, PresetsPreselectAndOkCopiesTheSelection) {
    kittest::sets s;
    struct row {
        const char* preset;
        const char* finance;  // preselected ("" none)
        const char* interim;
    } rows[] = {
        {"F-AS, I-QC", "Annual Finance Standalone", "Quarterly Interim Consolidated"},
        {" F-AC,I-AS", "Annual Finance Consolidated", "Annual Interim Standalone"},
        {"F-AC , I-AC ", "Annual Finance Consolidated", "Annual Interim Consolidated"},
        {"F-AS", "", ""},              // one code
        {"F-AS, I-QS, I-AC", "", ""},  // three codes
        {"f-as, i-qs", "", ""},        // codes compare exactly
        {"F-XX, I-QS", "", "Quarterly Interim Standalone"},
        {"\tF-AS, I-QS", "", "Quarterly Interim Standalone"},  // only blanks are trimmed
        {"", "", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.preset);
        cinfotypdlg dlg;
        dlg.setcodes(r.preset);
        // Filled by the script while DoModal runs. The controls are gone once it returns, so what
        // they showed has to be copied out before that.
        std::string fin, itm, order;
        mxtest::responder script{{mx::modal_kind::dialog, "Select Information Type", "",
                                  mxtest::run([&](HWND w) {
                                      fin = combo_selection(w, cinfotypdlg::kfinance);
                                      itm = combo_selection(w, cinfotypdlg::kinterim);
                                      order = combo_items(::GetDlgItem(w, cinfotypdlg::kfinance)) + "/" +
                                              combo_items(::GetDlgItem(w, cinfotypdlg::kinterim));
                                      // OK comes after the lists are read, because it ends the
                                      // dialog and lets DoModal return.
                                      mxtest::click(w, IDOK);
                                  }),
                                  cinfotypdlg::IDD}};
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(fin, r.finance);
        EXPECT_EQ(itm, r.interim);
        EXPECT_EQ(order, std::string(kfinances) + "/" + kinterims) << "the table's order in sorted lists";
        // A list without a selection leaves its field as it was (empty).
        EXPECT_STREQ(dlg.finance(), r.finance);
        EXPECT_STREQ(dlg.interim(), r.interim);
    }
}

// The second block starts from the text the first one wrote: F-AS, I-QS becomes F-AS, I-AC, and
// the cancelled dialog must leave it at that.
TEST(InfoType, UserChoiceAndCancel) {
    kittest::sets s;
    char caption[20] = "F-AS, I-QS";
    {
        cinfotypdlg dlg;
        dlg.setpreset(caption);
        mxtest::responder script{
            {mx::modal_kind::dialog, "Select Information Type", "", mxtest::run([&](HWND w) {
                 ::SendMessageA(::GetDlgItem(w, cinfotypdlg::kinterim), CB_SETCURSEL, 3, 0);
                 // CB_SETCURSEL sends the dialog no CBN_SELCHANGE, so OK has to take the choice
                 // from the list itself.
                 mxtest::click(w, IDOK);
             }),
             cinfotypdlg::IDD}};
        ASSERT_EQ(dlg.DoModal(), IDOK);
        // The finance half comes from the preset, whose selection the script left alone, the
        // interim half from index 3.
        EXPECT_EQ(dlg.getcodes(caption, sizeof caption), 0);
        EXPECT_STREQ(caption, "F-AS, I-AC");
    }
    {
        cinfotypdlg dlg;
        dlg.setpreset(caption);
        dlg.setpreset("");  // an empty text keeps the preset
        EXPECT_STREQ(dlg.preset(), "F-AS, I-AC");
        mxtest::responder script{
            {mx::modal_kind::dialog, "Select Information Type", "", mxtest::run([&](HWND w) {
                 ::SendMessageA(::GetDlgItem(w, cinfotypdlg::kfinance), CB_SETCURSEL, 1, 0);
                 // The finance selection was changed just before, so a cancel that copied the
                 // lists would show in finance() below.
                 mxtest::press_key(w, VK_ESCAPE);
             }),
             cinfotypdlg::IDD}};
        ASSERT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_STREQ(dlg.finance(), "");
        // After the cancel there are no stored names to convert, so the call fails although the
        // dialog was given a valid preset.
        EXPECT_EQ(dlg.getcodes(caption, sizeof caption), -1);
        EXPECT_STREQ(caption, "F-AS, I-AC") << "cancel leaves the caller's code text";
    }
}

// No window is opened here, so no resource sets are registered. Names match whole but without
// regard to case: ANNUAL INTERIM CONSOLIDATED gives I-AC, while Quarterly alone matches nothing.
// One bad name fails the pair, and the good half is not written either.
TEST(InfoType, CodesFromNames) {
    struct row {
        const char* finance;
        const char* interim;
        const char* codes;  // null: buffer unchanged
    } rows[] = {
        {"Annual Finance Standalone", "Quarterly Interim Standalone", "F-AS, I-QS"},
        {"annual finance consolidated", "ANNUAL INTERIM CONSOLIDATED", "F-AC, I-AC"},
        {"Annual Finance Standalone", "Quarterly", nullptr},
        {"Finance", "Annual Interim Standalone", nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.finance);
        cinfotypdlg dlg;
        char buf[40] = "unchanged";
        EXPECT_EQ(dlg.getcodes(buf, sizeof buf, r.finance, r.interim), r.codes ? 0 : -1);
        EXPECT_STREQ(buf, r.codes ? r.codes : "unchanged");
        // Both names given and converted: they are stored too, and a call
        // without names works from them.
        char again[40] = "unchanged";
        dlg.getcodes(again, sizeof again);
        EXPECT_STREQ(again, r.codes ? r.codes : "unchanged");
        if (r.codes) {
            // The name is stored in the caller's spelling: given in lower case, it comes back in
            // lower case and not with the table's capitals.
            EXPECT_STREQ(dlg.finance(), r.finance);
        }
    }
    cinfotypdlg dlg;
    dlg.setnames("Annual Finance Consolidated", "Quarterly Interim Consolidated");
    char buf[40] = "x";
    // An empty name and a null one both count as not given, so the names from setnames are used.
    EXPECT_EQ(dlg.getcodes(buf, sizeof buf, "", nullptr), 0);
    EXPECT_STREQ(buf, "F-AC, I-QC");
    char small[5] = "x";
    // A short buffer is no failure: F-AC, I-QC is cut to four characters and the terminating null,
    // and the answer is still 0.
    EXPECT_EQ(dlg.getcodes(small, sizeof small), 0);
    EXPECT_STREQ(small, "F-AC");
    EXPECT_EQ(dlg.getcodes(nullptr, 10), -1);
    EXPECT_EQ(dlg.getcodes(buf, 0), -1);
}

// Each half converts for itself: F-AS, i-qs gives a finance name but no interim name. The text
// must still hold exactly two codes, or both fail. A leading blank makes the finance code fail
// here, though the same text preselects it in the dialog.
TEST(InfoType, NamesFromCodes) {
    struct row {
        const char* codes;
        const char* finance;  // null: nothing written
        const char* interim;
    } rows[] = {
        {"F-AS, I-QC", "Annual Finance Standalone", "Quarterly Interim Consolidated"},
        {" F-AC,I-AS", nullptr, "Annual Interim Standalone"},  // the first word keeps its blank
        {"F-AC,\tI-AC\t", "Annual Finance Consolidated", "Annual Interim Consolidated"},
        {"F-AS", nullptr, nullptr},
        {"F-AS, I-QS, I-AC", nullptr, nullptr},
        {"F-AS, i-qs", "Annual Finance Standalone", nullptr},
        {"", nullptr, nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.codes);
        // Known texts to start from, so that a failed conversion that wrote anything would show.
        char fin[100] = "kept", itm[100] = "kept";
        EXPECT_EQ(cinfotypdlg::finname(fin, sizeof fin, r.codes), r.finance ? 0 : -1);
        EXPECT_EQ(cinfotypdlg::itmname(itm, sizeof itm, r.codes), r.interim ? 0 : -1);
        EXPECT_STREQ(fin, r.finance ? r.finance : "kept");
        EXPECT_STREQ(itm, r.interim ? r.interim : "kept");
    }
    char cut[7];
    // Seven bytes hold Annual and the null, so the name is cut there and the call still succeeds.
    EXPECT_EQ(cinfotypdlg::financefromcodes(cut, sizeof cut, "F-AS, I-QS"), 0);
    EXPECT_STREQ(cut, "Annual");
    EXPECT_EQ(cinfotypdlg::financefromcodes(cut, sizeof cut, nullptr), -1);
}

}  // namespace
