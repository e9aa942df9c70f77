// The rich edit's Copy: the selection reaches the clipboard with its line
// ends as "\r\n"; without a selection the clipboard keeps what it held.
#include <gtest/gtest.h>

#include <string>

#include "clipboard.h"
#include "mfc/base/resources.h"
#include "mfc/base/restables.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/dialog.h"
#include "support/testkit.h"

namespace {

// Copies selections from a rich edit inside a small dialog built from the resource tables below,
// then reads the clipboard back. The resource set must be registered before the dialog is created,
// and the control is attached to its wrapper before any text is set.
constexpr int kCopyDialog = 9320;
constexpr int kRich = 1117;

const mx::dlg_item kCopyItems[] = {
    {"RichEdit20A", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY, 0, kRich, "", 7, 7, 150, 60, nullptr,
     0, 0},
};
const mx::dlg_template kCopyDialogs[] = {
    {kCopyDialog, "rich", WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 170, 80, false, "MS Shell Dlg", 8,
     true, kCopyItems, 1},
};
const mx::resource_set kCopySet = {"richedit-copy-test", nullptr, 0, kCopyDialogs, 1, nullptr, 0};

TEST(RichEditCopy, SelectionReachesTheClipboard) {
    mx::add_resource_set(&kCopySet);
    CDialog dlg(kCopyDialog);
    ASSERT_TRUE(dlg.Create(kCopyDialog, nullptr));
    CRichEditCtrl rich;
    ASSERT_TRUE(rich.SubclassDlgItem(kRich, &dlg));
    rich.SetWindowText("sales + cost\nnet_sales");

    // End -1 selects to the end of the text. The line break counts as one position although it is
    // copied as two characters: "cost" is 8 to 12, the break is 12, and "net" starts at 13.
    const struct {
        int start, end;
        const char* expect;
    } cases[] = {
        {0, -1, "sales + cost\r\nnet_sales"},
        {8, 12, "cost"},
        {13, 16, "net"},
    };
    for (const auto& c : cases) {
        // Known old content makes a Copy that did nothing show up as "before".
        ASSERT_TRUE(mxtest::clipboard_put(CF_TEXT, "before"));
        rich.SetSel(c.start, c.end);
        rich.Copy();
        std::string got;
        EXPECT_TRUE(mxtest::clipboard_get(CF_TEXT, &got));
        EXPECT_EQ(got, c.expect) << c.start;
    }
    // An empty selection copies nothing.
    ASSERT_TRUE(mxtest::clipboard_put(CF_TEXT, "kept"));
    rich.SetSel(3, 3);
    rich.Copy();
    std::string got;
    EXPECT_TRUE(mxtest::clipboard_get(CF_TEXT, &got));
    EXPECT_EQ(got, "kept");
    dlg.DestroyWindow();
    // Registered sets are global, so this one is removed for later tests.
    mx::reset_resource_sets();
}

}  // namespace
