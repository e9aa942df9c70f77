// The index selection box run modally under the responder: the sorted
// names with their codes, OK only with a selection, Escape keeping the
// last selected code, and the masters without rows or not loaded.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/appobjects.h"
#include "fixture.h"
#include "dlgtest.h"
#include "groupq/indicedlg.h"
#include "support/testkit.h"
#include "tempdir.h"

namespace {

using mx::modal_kind;

class IndexBox : public ::testing::Test {
protected:
    dlgtest::sets res;
    mxtest::TempDir dir;
    void load(bool noname) {
        ASSERT_EQ(mindbkgrd.reset(dir.write("indbkgrd.dt", groupqfix::indmaster(noname)).c_str()), 0);
        ASSERT_EQ(mindbkgrd.load(), 0);
        ASSERT_TRUE(mindbkgrd.isloaded());
    }
    void TearDown() override { mindbkgrd.reset(""); }
    // Row `row` of the box's list chosen with the keys, as the user does.
    static void pick(cindicedlg& d, int row) {
        ASSERT_TRUE(mxtest::press_key(d.list.m_hWnd, VK_HOME));
        for (int i = 0; i < row; ++i) ASSERT_TRUE(mxtest::press_key(d.list.m_hWnd, VK_DOWN));
        mxtest::pump();
        ASSERT_EQ(d.list.GetCurSel(), row);
    }
    static mxtest::expect box(std::function<void(HWND)> drive) {
        return {modal_kind::dialog, "", "", mxtest::run(std::move(drive)), cindicedlg::kidd};
    }
};

TEST_F(IndexBox, SortedNamesAndTheChosenCode) {
    load(false);
    cindicedlg d;
    mxtest::responder r({box([&](HWND w) {
        ASSERT_EQ(d.list.GetCount(), 4);
        CString name;
        std::set<long> banks;
        for (int i = 0; i < 2; ++i) {
            d.list.GetText(i, name);
            EXPECT_STREQ(name.GetString(), "Bank Index");
            banks.insert(static_cast<long>(d.list.GetItemData(i)));
        }
        EXPECT_EQ(banks, (std::set<long>{7, 9}));
        d.list.GetText(3, name);
        EXPECT_STREQ(name.GetString(), "Sensex");
        EXPECT_EQ(static_cast<long>(d.list.GetItemData(3)), 1);
        ASSERT_TRUE(mxtest::click(w, IDOK));  // nothing selected: stays open
        mxtest::pump();
        ASSERT_TRUE(::IsWindow(w));
        EXPECT_EQ(d.code, -1);
        pick(d, 2);
        ASSERT_TRUE(mxtest::click(w, IDOK));
    })});
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(d.code, 2);
}

TEST_F(IndexBox, EscapeKeepsTheLastSelection) {
    load(false);
    cindicedlg d;
    mxtest::responder r({box([&](HWND w) {
        pick(d, 3);
        ASSERT_TRUE(mxtest::press_key(w, VK_ESCAPE));
    })});
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_EQ(d.code, 1);
}

// A loaded master without the name column lists nothing.
TEST_F(IndexBox, MasterWithoutNames) {
    load(true);
    cindicedlg d;
    mxtest::responder r({box([](HWND w) {
                             if (::IsWindow(w)) mxtest::press_key(w, VK_ESCAPE);
                         }),
                         {modal_kind::message_box, "", cindicedlg::knone, mxtest::answer(IDOK)}});
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_EQ(d.code, -1);
}

TEST_F(IndexBox, MasterNotLoadedGivesAnEmptyList) {
    mindbkgrd.reset("");
    cindicedlg d;
    mxtest::responder r({box([&](HWND w) {
        EXPECT_EQ(d.list.GetCount(), 0);
        ASSERT_TRUE(mxtest::close_box(w));
    })});
    EXPECT_EQ(d.DoModal(), IDCANCEL);
}

}  // namespace
