// The history combo in a test dialog: one entry for a text entered twice,
// the last five of six texts newest first in list and array, the history
// shared by a second dialog of the class, and the caret restored when the
// focus comes back.
#include <gtest/gtest.h>

#include <string>
#include <functional>
#include <vector>

#include "mfc/wnd/controls.h"
#include "mfc/wnd/dialog.h"
#include "dlgtest.h"
#include "query/crcombo.h"

namespace {

using mx::modal_kind;

// A dialog class with its own history that outlives each dialog.
class historydlg : public CDialogEx {
public:
    static constexpr int kcombo = 2001;
    static CRCombo::history_t history;
    CRCombo combo{&history};
    historydlg() : CDialogEx(static_cast<UINT>(IDD_QUERYNAMES)) {}
    BOOL OnInitDialog() override {
        CDialogEx::OnInitDialog();
        combo.Create(CBS_DROPDOWN | WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 200, 210, 300), this,
                     kcombo);
        combo.fillhistory();
        return TRUE;
    }
    std::vector<std::string> items() const {
        std::vector<std::string> out;
        for (int i = 0; i < combo.GetCount(); ++i) {
            CString t;
            combo.GetLBText(i, t);
            out.emplace_back(t.GetString());
        }
        return out;
    }
    void enter(const char* text) {
        combo.SetWindowText(text);
        combo.addhistory();
    }
};
CRCombo::history_t historydlg::history;

void rundlg(historydlg& dlg, std::function<void(HWND)> fn) {
    mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
                              fn(w);
                              mxtest::click(w, IDCANCEL);
                          }),
                          IDD_QUERYNAMES}});
    dlg.DoModal();
}

TEST(HistoryCombo, KeepsTheLastTextsNewestFirst) {
    dlgtest::sets res;
    historydlg::history.clear();
    using v = std::vector<std::string>;
    historydlg first;
    rundlg(first, [&](HWND) {
        first.enter("alpha");
        first.enter("alpha");
        EXPECT_EQ(first.items(), v{"alpha"});
        first.enter("");
        EXPECT_EQ(first.items(), v{"alpha"});
        for (const char* t : {"b", "c", "d", "e", "f"}) first.enter(t);
        EXPECT_EQ(first.items(), (v{"f", "e", "d", "c", "b"}));
        // An older duplicate is added again at the top.
        first.enter("c");
        EXPECT_EQ(first.items(), (v{"c", "f", "e", "d", "c"}));
    });
    EXPECT_EQ(historydlg::history, (v{"c", "f", "e", "d", "c"}));
    // A second dialog of the class starts with the first one's entries; a
    // lower limit shows fewer.
    historydlg second;
    rundlg(second, [&](HWND) { EXPECT_EQ(second.items(), (v{"c", "f", "e", "d", "c"})); });
    historydlg third;
    third.combo.setlimit(2);
    rundlg(third, [&](HWND) {
        EXPECT_EQ(third.items(), (v{"c", "f"}));
        third.enter("g");
        EXPECT_EQ(third.items(), (v{"g", "c"}));
    });
    EXPECT_EQ(historydlg::history, (v{"g", "c", "f", "e", "d"}));
    historydlg::history.clear();
}

// A long edit text is read as its first 199 characters.
TEST(HistoryCombo, ReadsAtMost199Characters) {
    dlgtest::sets res;
    historydlg::history.clear();
    historydlg dlg;
    rundlg(dlg, [&](HWND) { dlg.enter(std::string(300, 'z').c_str()); });
    ASSERT_EQ(historydlg::history.size(), 1u);
    EXPECT_EQ(historydlg::history[0], std::string(199, 'z'));
    historydlg::history.clear();
}

TEST(HistoryCombo, CaretComesBack) {
    dlgtest::sets res;
    historydlg dlg;
    rundlg(dlg, [&](HWND w) {
        dlg.combo.SetWindowText("hello world");
        dlg.combo.SetFocus();
        dlg.combo.SetEditSel(2, 5);
        mxtest::mouse_release(dlg.combo.GetSafeHwnd(), 5, 5);
        EXPECT_EQ(dlg.combo.selection(), static_cast<DWORD>(MAKELONG(2, 5)));
        CWnd::FromHandle(w)->GetDlgItem(IDOK)->SetFocus();
        mxtest::pump();
        dlg.combo.SetEditSel(0, 0);
        dlg.combo.SetFocus();
        mxtest::pump();
        EXPECT_EQ(dlg.combo.GetEditSel(), static_cast<DWORD>(MAKELONG(2, 5)));
    });
}

}  // namespace
