// The import confirmation: rows, duplicates beside their rows, the locked
// divider without duplicates, the twenty-name limit, the import texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mfc/wnd/controls.h"
#include "dlgtest.h"
#include "udexpr/cmacdepdlg.h"

namespace {

using mx::modal_kind;

// What runconfirm reads off the open dialog. The texts are copied here because the controls are
// gone once DoModal has returned.
struct seen {
    std::vector<std::pair<std::string, std::string>> rows;
    std::string following, duplicates, button;
    bool locked = false;
};

// The responder is set up before DoModal, and its callback then runs inside the modal loop,
// filling s by reference. The answer is both the button clicked and the expected result of
// DoModal.
seen runconfirm(const char* exprs, const char* dups, const char* mode, int answer) {
    seen s;
    cmacdepdlg dlg(exprs, dups, mode);
    mxtest::responder r({{modal_kind::dialog, "Import User-Defined Expressions", "", mxtest::run([&](HWND w) {
                              for (int i = 0; i < dlg.list.GetItemCount(); ++i) {
                                  char a[200], b[200];
                                  s.rows.emplace_back(dlg.list.getitemtext(a, i, 0),
                                                      dlg.list.getitemtext(b, i, 1));
                              }
                              s.following = dlgtest::text_of(w, cmacdepdlg::kfollowing);
                              s.duplicates = dlgtest::text_of(w, cmacdepdlg::kduplicates);
                              s.button = dlgtest::text_of(w, IDOK);
                              HDITEMA hd{};
                              // With this mask the header fills in lParam alone, which is where
                              // the dialog marks a locked column: 1 on column 1 means its divider
                              // cannot be dragged.
                              hd.mask = HDI_LPARAM;
                              dlg.list.GetHeaderCtrl()->GetItem(1, &hd);
                              s.locked = hd.lParam == 1;
                              mxtest::press_key(w, VK_F1);  // swallowed: nothing opens
                              // This click has to come last, since it ends the dialog and with it
                              // the controls read above.
                              mxtest::click(w, answer);
                          }),
                          cmacdepdlg::IDD}});
    EXPECT_EQ(dlg.DoModal(), answer);
    return s;
}

TEST(ImportConfirmation, Cases) {
    dlgtest::sets res;
    std::string many;
    // Gives "|n25|n24" and so on down to "|n01". The padding zero makes text order agree with
    // number order.
    for (int i = 25; i >= 1; --i) many += "|n" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    struct row {
        const char* exprs;
        const char* dups;
        const char* mode;
        std::vector<std::pair<std::string, std::string>> rows;
        bool warned;
        bool locked;
    };
    // Row one pairs "b" with "B", so case is ignored and the duplicate shows in its own spelling.
    // Row two drops the repeated "b" and sorts the rest. Rows two and three expect the same for
    // empty and null duplicates: no warning and a locked divider. The last row warns although "zz"
    // has no row to stand beside.
    const row rows[] = {
        {"|a|b", "|B", "IMPORT_MODE", {{"a", ""}, {"b", "B"}}, true, false},
        {"|b|a|b", "", "IMPORT_MODE", {{"a", ""}, {"b", ""}}, false, true},
        {"|b|a", nullptr, "IMPORT_MODE", {{"a", ""}, {"b", ""}}, false, true},
        {"|a", "|zz", "IMPORT_MODE", {{"a", ""}}, true, false},  // a duplicate without its row
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.exprs);
        seen s = runconfirm(r.exprs, r.dups, r.mode, IDOK);
        EXPECT_EQ(s.rows, r.rows);
        EXPECT_EQ(s.following, "Following Expression's will be imported to file");
        EXPECT_EQ(s.duplicates, r.warned ? "Duplicates Found, will overwrite existing Expression's" : "");
        EXPECT_EQ(s.button, "Proceed to Import");
        EXPECT_EQ(s.locked, r.locked);
    }
    // 25 names, given in descending order: the first twenty given, sorted.
    seen s = runconfirm(many.c_str(), "", "IMPORT_MODE", IDCANCEL);
    // An assertion that stops the test, because front and back on an empty vector are undefined.
    // The limit applies before the sort: n25 down to n06 are kept, where sorting first would have
    // left n01 to n20.
    ASSERT_EQ(s.rows.size(), 20u);
    EXPECT_EQ(s.rows.front().first, "n06");
    EXPECT_EQ(s.rows.back().first, "n25");
    // Another mode keeps the template's texts.
    s = runconfirm("|a", "|a", "", IDCANCEL);
    EXPECT_EQ(s.button, "Proceed to Export");
    EXPECT_EQ(s.following, "");
}

}  // namespace
