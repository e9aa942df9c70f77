// The pages of "Address" on their own. The pincode page: the input filter
// as the user types (caret moved with the arrow keys), the entry checks
// with the boxes the user sees, and recall with the description mode. The
// state and district picker before any master: nothing to tick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coinfo/caddrdistdlg.h"
#include "coinfo/caddrpindlg.h"
#include "dlgtest.h"
#include "query/qdesc.h"
#include "support/testkit.h"
#include "textutil/strwarn.h"

namespace {

using mx::modal_kind;

class PincodePage : public ::testing::Test {
protected:
    dlgtest::sets res;
    CWnd parent;
    caddrpindlg page;
    void SetUp() override {
        ASSERT_TRUE(
            parent.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 300), nullptr, 0));
        ASSERT_TRUE(page.Create(caddrpindlg::kidd, &parent));
        page.ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        page.DestroyWindow();
        parent.DestroyWindow();
        qdesc::stop();
    }
    HWND edit() const { return ::GetDlgItem(page.m_hWnd, caddrpindlg::kpins); }
    std::string field() const { return dlgtest::text_of(page.m_hWnd, caddrpindlg::kpins); }
    void settext(const char* text) { page.SetDlgItemText(caddrpindlg::kpins, text); }
};

// Typed keys, with "<" for the left arrow and ">" for the right arrow.
void typekeys(HWND w, const std::string& keys) {
    for (char c : keys) {
        if (c == '<')
            mxtest::press_key(w, VK_LEFT);
        else if (c == '>')
            mxtest::press_key(w, VK_RIGHT);
        else
            mxtest::type_text(w, std::string(1, c).c_str());
    }
}

TEST_F(PincodePage, FilterKeepsTheFieldToDigitsCommasAndDashes) {
    const struct {
        const char* keys;
        const char* field;
    } cases[] = {
        {"400001", "400001"},
        {"4000a01", "400001"},   // a letter in the middle goes at once
        {"400001 ", "400001 "},  // a blank at the caret stays
        {"400001 x", "400001"},  // a letter after it takes the blank too
        {"400001,400050-400099", "400001,400050-400099"},
        {"400001<<<x", "400001"},  // typed before the caret, the tail untouched
        {"4000 1", "40001"},       // an inner blank goes with the next key
        {"abc", ""},
        {"400001,400002<<<<<<<;", "400001,400002"},
    };
    for (const auto& c : cases) {
        settext("");
        ::SetFocus(edit());
        typekeys(edit(), c.keys);
        EXPECT_EQ(field(), c.field) << c.keys;
    }
    // The field takes at most 200 characters from the keyboard.
    settext("");
    typekeys(edit(), std::string(205, '1'));
    EXPECT_EQ(field().size(), 200u);
}

TEST_F(PincodePage, ChecksEveryEntryWithItsOwnBox) {
    const char* six = "Pincode should not be more or less than 6 digits.";
    const char* range = "Invalid Range of pincodes.";
    std::string thousand;
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    for (int i = 0; i < 1000; ++i) thousand += (i ? "," : "") + std::to_string(400000 + i);
    MX_STRING_WARNINGS_ON
    std::string many;
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    for (int i = 0; i < 999; ++i) many += (i ? "," : "") + std::to_string(400000 + i);
    MX_STRING_WARNINGS_ON
    const struct {
        std::string text;
        int rc;
        std::vector<const char*> boxes;
    } cases[] = {
        {"400001", 0, {}},
        {"400001-400099", 0, {}},
        {"400099-400001", 0, {}},  // order is not checked
        {"40001", -1, {six}},
        {"400001-400002-400003", -1, {range}},
        {"400001,12,34", -1, {six, six}},
        {"400001-", -1, {six}},
        {"", -2, {}},
        {thousand, -1, {"Please reduce the number of pincodes."}},
        {many, 0, {}},
    };
    for (const auto& c : cases) {
        page.SetDlgItemText(caddrpindlg::kpins, c.text.c_str());
        const auto box = [](const char* text) {
            return mxtest::expect{modal_kind::message_box, "", text, mxtest::answer(IDOK)};
        };
        int rc;
        if (c.boxes.empty()) {
            rc = page.validate("x");
        } else if (c.boxes.size() == 1) {
            mxtest::responder r({box(c.boxes[0])});
            rc = page.validate("x");
        } else {
            mxtest::responder r({box(c.boxes[0]), box(c.boxes[1])});
            rc = page.validate("x");
        }
        EXPECT_EQ(rc, c.rc) << c.text.substr(0, 40);
    }
}

TEST_F(PincodePage, RecallTakesTheLastNonEmptyPin) {
    const struct {
        const char* command;
        const char* field;
        const char* described;
    } cases[] = {
        {"QueryOnAddressByPincode -l{o} -pin{400001,400002-400009} -address{}", "400001,400002-400009",
         " for the stated pincode/s"},
        {"QueryOnAddressByPincode -pin{1} -pin{400010}", "400010", " for the stated pincode/s"},
        {"QueryOnAddressByPincode -pin{}", "123456", ""},  // empty braces leave the field
        {"QueryOnAddressByDistcode -sdcodes{27*}", "123456", ""},
    };
    for (const auto& c : cases) {
        settext("123456");
        qdesc::start();
        EXPECT_EQ(page.recall(c.command, 0), 0);
        EXPECT_EQ(field(), c.field) << c.command;
        EXPECT_STREQ(qdesc::text, c.described) << c.command;
        qdesc::stop();
    }
    EXPECT_EQ(page.clear(), 0);
    EXPECT_EQ(field(), "");
}

// Without a master (and without a host dialog to find one) the picker
// stays empty: recall ticks nothing, the code list is empty, validation
// fails, the menus and the search do nothing.
TEST(PickerPage, NothingBeforeTheMaster) {
    dlgtest::sets res;
    CWnd parent;
    ASSERT_TRUE(
        parent.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 900), nullptr, 0));
    caddrdistdlg page;
    ASSERT_TRUE(page.Create(caddrdistdlg::kidd, &parent));
    page.setmasters("-addmast{|masters~mrdist.dt}");
    EXPECT_EQ(page.manager(), nullptr);
    EXPECT_FALSE(page.tree.IsWindowVisible());
    EXPECT_EQ(page.recall("QueryOnAddressByDistcode -sdcodes{27*|0705}", 0), 0);
    char codes[100] = "x";
    EXPECT_EQ(page.getcodes(codes, sizeof codes), 0);
    EXPECT_STREQ(codes, "");
    EXPECT_EQ(page.validate("x"), -1);
    for (UINT id : {32887u, 32983u, 32966u, 33051u}) EXPECT_EQ(page.runcommand(id), 1) << id;
    EXPECT_EQ(page.runcommand(1234), 0);
    page.treemenu(CPoint(10, 10));  // no items: no menu (the strict responder would fail)
    page.SetDlgItemText(caddrdistdlg::ksearchtext, "Pune");
    EXPECT_EQ(page.search(), -1);
    EXPECT_TRUE(mxtest::beeps().empty());
    page.DestroyWindow();
    parent.DestroyWindow();
}

}  // namespace
