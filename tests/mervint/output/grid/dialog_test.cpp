// The advanced sort dialog: its candidates, the 50-key limit, the
// direction images and the two result lists.
#include <functional>

#include "gridtest.h"
#include "output/cosmultidlg.h"
#include "textutil/strwarn.h"

namespace gridtest {
namespace {

using DialogTest = GridTest;
using mx::modal_kind;

// Works on the modal advanced sort dialog from inside while it is up. rundialog gives a responder
// the work to do on the live window, has it press the closing button and returns what DoModal
// answers. The tests build the dialog from a bar-separated candidate list, read its rows before it
// closes, and check the key list and the by list afterwards. candidatetexts copies the texts out,
// so they can still be compared once the window is gone.
std::vector<std::string> candidatetexts(cosmultidlg* d) {
    std::vector<std::string> out;
    for (int i = 0; i < d->candidates.GetCount(); ++i) {
        CString t;
        d->candidates.GetText(i, t);
        out.push_back(t.GetString());
    }
    return out;
}

// Runs the dialog; drive works on it, then the button is pressed.
int rundialog(cosmultidlg& dlg, const std::function<void(cosmultidlg*)>& drive, int button = IDOK) {
    // The responder has to stand ready before DoModal, which returns only after the button is
    // pressed.
    mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([&](HWND h) {
                              auto* d = dynamic_cast<cosmultidlg*>(CWnd::FromHandle(h));
                              ASSERT_NE(d, nullptr);
                              drive(d);
                              mxtest::click(h, button);
                          }),
                          cosmultidlg::IDD}});
    return static_cast<int>(dlg.DoModal());
}

TEST_F(DialogTest, CandidatesFromTheList) {
    using V = std::vector<std::string>;
    struct row {
        const char* list;
        V offered;
    };
    // An item counts only with its closing bar, so "B ~4" is not offered. Blank items take no
    // number, which makes Net the second, and blanks and tabs around a title are dropped.
    for (const row& r : {row{"A ~3|B ~4", V{"1. A"}}, row{"Sales ~5|  |Net ~7|", V{"1. Sales", "2. Net"}},
                         row{"  padded \t~1|a~b~c|", V{"1. padded"}}, row{"", V{}}}) {
        cosmultidlg dlg("Advance sort on rows", r.list, sheet, 0);
        V seen;
        rundialog(
            dlg, [&](cosmultidlg* d) { seen = candidatetexts(d); }, IDCANCEL);
        EXPECT_EQ(seen, r.offered) << r.list;
    }
}

TEST_F(DialogTest, AtMostFiftyKeys) {
    std::string list;
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    for (int i = 0; i < 60; ++i) list += "H" + std::to_string(i) + " ~" + std::to_string(i) + "|";
    MX_STRING_WARNINGS_ON
    cosmultidlg dlg("Advance sort on rows", list.c_str(), sheet, 0);
    int rows = 0, after = 0;
    ASSERT_EQ(rundialog(dlg,
                        [&](cosmultidlg* d) {
                            // Of 60 candidates addall may take only 50, and a further single add
                            // must leave the count there.
                            d->addall();
                            rows = d->chosen.GetItemCount();
                            d->candidates.SetCurSel(55);
                            d->addselected();
                            after = d->chosen.GetItemCount();
                        }),
              IDOK);
    EXPECT_EQ(rows, 50);
    EXPECT_EQ(after, 50);
    EXPECT_EQ(std::string(dlg.getlist(nullptr, 0)).substr(0, 10), "0 + |1 + |");
}

TEST_F(DialogTest, ImagesGiveTheDirections) {
    // Two unlike values, so that the titles give different by lists: the row sort turns 5 and 3
    // into 4 and 2, the column sort keeps 5 and 3.
    sheet->HC = 2;
    sheet->HR = 1;
    struct row {
        const char* title;
        int flips;  // of the second key
        const char* keys;
        const char* by;
    };
    // One flip turns plus into minus and a second turns it back. An empty title brings the default
    // caption and a by list of a bar alone.
    for (const row& r :
         {row{"Advance sort on rows", 1, "5 + |3 -", "asc 4|dsc 2"},
          row{"Advance sort on rows", 2, "5 + |3 + ", "asc 4|asc 2"},
          row{"Advance sort on columns", 1, "5 + |3 -", "asc 5|dsc 3"}, row{"", 0, "5 + |3 + ", "|"}}) {
        cosmultidlg dlg(r.title, "Sales ~5|Net ~3|", sheet, 0);
        std::string caption;
        ASSERT_EQ(rundialog(dlg,
                            [&](cosmultidlg* d) {
                                d->addselected();
                                d->addselected();
                                for (int i = 0; i < r.flips; ++i) d->flip(1);
                                CString t;
                                d->GetWindowText(t);
                                caption = t.GetString();
                            }),
                  IDOK);
        EXPECT_STREQ(dlg.getlist(nullptr, 0), r.keys) << r.title;
        EXPECT_STREQ(dlg.getbylist(nullptr, 0), r.by) << r.title;
        EXPECT_EQ(caption, *r.title ? r.title : "Advanced sorting");
        // Four bytes hold "5 +" and the terminator; the returned text is still the whole list.
        char small[4];
        EXPECT_STREQ(dlg.getlist(small, sizeof small), r.keys);
        EXPECT_STREQ(small, "5 +");
    }
}

TEST_F(DialogTest, OkNeedsAKeyAndCancelGivesNothing) {
    cosmultidlg dlg("Advance sort on rows", "Sales ~5|", sheet, 0);
    bool enabled = true;
    EXPECT_EQ(rundialog(
                  dlg, [&](cosmultidlg* d) { enabled = d->GetDlgItem(IDOK)->IsWindowEnabled(); }, IDCANCEL),
              IDCANCEL);
    EXPECT_FALSE(enabled);
    EXPECT_STREQ(dlg.getlist(nullptr, 0), "");
}

}  // namespace
}  // namespace gridtest
