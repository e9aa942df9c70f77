// The clipboard over the null backend: the two text formats share one
// text, CF_DIB keeps its bytes exactly, EmptyClipboard clears both and
// each format is set without disturbing the other.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "clipboard.h"
#include "win32/ui.h"

namespace {

using mxtest::clipboard_block;
using mxtest::clipboard_get;
using mxtest::clipboard_put;

TEST(NullClipboard, FormatsRoundTrip) {
    win32::set_ui_table(nullptr);
    win32::reset_null_backend();
    const std::string dib("\x28\0\0\0binary\0bytes\xff", 18);
    struct row {
        UINT set_as;
        std::string bytes;
        UINT read_as;
        bool readable;
    };
    const row rows[] = {
        {CF_TEXT, "plain \xe9 text", CF_TEXT, true},
        {CF_TEXT, "to oem", CF_OEMTEXT, true},
        {CF_OEMTEXT, "from oem", CF_TEXT, true},
        {CF_DIB, dib, CF_DIB, true},
        {CF_DIB, dib, CF_TEXT, false},
        {CF_TEXT, "no image", CF_DIB, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.bytes);
        win32::reset_null_backend();
        ASSERT_TRUE(clipboard_put(r.set_as, r.bytes));
        EXPECT_EQ(IsClipboardFormatAvailable(r.read_as) != FALSE, r.readable);
        std::string back;
        EXPECT_EQ(clipboard_get(r.read_as, &back), r.readable);
        if (r.readable) {
            EXPECT_EQ(back, r.bytes);
        }
    }
    // A format the clipboard does not keep is refused and the block stays
    // the caller's.
    ASSERT_TRUE(OpenClipboard(nullptr));
    HGLOBAL g = clipboard_block("x", true);
    EXPECT_EQ(SetClipboardData(CF_BITMAP, g), nullptr);
    EXPECT_EQ(GlobalFree(g), nullptr);
    EXPECT_TRUE(CloseClipboard());
}

TEST(NullClipboard, TextAndImageLiveSideBySideUntilEmptied) {
    win32::set_ui_table(nullptr);
    win32::reset_null_backend();
    ASSERT_TRUE(clipboard_put(CF_DIB, std::string(40, '\x01')));
    ASSERT_TRUE(clipboard_put(CF_TEXT, "caption"));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_OEMTEXT));
}

}  // namespace
