// The upper-case edit of a drop-down combo (CBS_UPPERCASE): typed text is
// converted as an ES_UPPERCASE edit converts it, the caret stays where it
// was, and the combo reports the converted text; text set by the program
// and combos without the style keep their case.
#include <gtest/gtest.h>

#include <string>

#include <QComboBox>
#include <QLineEdit>

#include "mfc/wnd/controls.h"
#include "mfc/wnd/qtbridge.h"
#include "support/testkit.h"

namespace {

struct host {
    CWnd parent;
    CEdit edit;  // the reference: an ES_UPPERCASE edit
    CComboBox upper, plain;
    host() {
        parent.CreateEx(0, nullptr, "combos", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0);
        edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_UPPERCASE, CRect(5, 5, 150, 25), &parent, 101);
        upper.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_UPPERCASE, CRect(5, 35, 150, 135), &parent,
                     102);
        plain.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(155, 35, 295, 135), &parent, 103);
    }
    ~host() { parent.DestroyWindow(); }
    static std::string text(CWnd& w) {
        char b[200] = "";
        w.GetWindowText(b, static_cast<int>(sizeof b));
        return b;
    }
};

TEST(ComboUppercase, TypedTextAsAnUppercaseEditTakesIt) {
    const char* const typed[] = {"l", "ap", "d15", "l1-l3", "Exact_date", "19a5,x"};
    for (const char* t : typed) {
        host h;
        for (CWnd* w :
             {static_cast<CWnd*>(&h.edit), static_cast<CWnd*>(&h.upper), static_cast<CWnd*>(&h.plain)}) {
            w->SetFocus();
            ASSERT_TRUE(mxtest::type_text(w->m_hWnd, t)) << t;
        }
        EXPECT_EQ(host::text(h.upper), host::text(h.edit)) << t;
        EXPECT_EQ(host::text(h.plain), t);
    }
}

TEST(ComboUppercase, CaretStaysAndProgramTextKeepsItsCase) {
    host h;
    h.upper.SetFocus();
    ASSERT_TRUE(mxtest::type_text(h.upper.m_hWnd, "ab"));
    ASSERT_TRUE(mxtest::press_key(h.upper.m_hWnd, VK_LEFT));
    ASSERT_TRUE(mxtest::type_text(h.upper.m_hWnd, "x"));
    EXPECT_EQ(host::text(h.upper), "AXB");
    h.upper.SetWindowText("latest");
    EXPECT_EQ(host::text(h.upper), "latest");
}

// Strings added to a drop-down combo with no selection (the query
// dialogs fill their date boxes' lists after setting their texts) leave the
// box showing what it showed, as the window text says.
TEST(ComboUppercase, AddingStringsLeavesTheBoxsText) {
    host h;
    auto* combo = qobject_cast<QComboBox*>(mx::table_get(h.plain.m_hWnd)->widget.data());
    ASSERT_TRUE(combo && combo->lineEdit());
    h.plain.SetWindowText("L");
    h.plain.AddString("AP");
    h.plain.InsertString(0, "L1");
    h.plain.AddString("D15");
    EXPECT_EQ(combo->lineEdit()->text().toStdString(), "L");
    EXPECT_EQ(host::text(h.plain), "L");
    EXPECT_EQ(h.plain.GetCurSel(), CB_ERR);
    EXPECT_EQ(h.plain.GetCount(), 3);
}

}  // namespace
