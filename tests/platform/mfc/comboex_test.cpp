// The extended combo box: items with images and item data, the combo
// box's members on it, selection by program (no notification) and by the
// user (CBN_SELCHANGE), a template's control and rcgen's "comboex" kind.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "mfc/base/resources.h"
#include "mfc/base/restables.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/dialog.h"
#include "mfc/wnd/imagelist.h"
#include "pdftools.h"
#include "support/testkit.h"
#include "tempdir.h"

namespace {

constexpr int kDialog = 9310;
constexpr int kChartType = 1316;
// The position ties everything together: entry i has the text kTypes[i], the image coloured
// kColours[i] and the item data 100 + i. Both arrays must keep six entries in step with the loops
// below.
const char* const kTypes[] = {"Line", "Bars", "Candle", "Area", "Points", "Histogram"};
const COLORREF kColours[] = {RGB(255, 0, 0),   RGB(0, 160, 0),   RGB(0, 0, 255),
                             RGB(255, 160, 0), RGB(160, 0, 160), RGB(0, 160, 160)};

const mx::dlg_item kItems[] = {
    {"ComboBoxEx32", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0, kChartType, "", 7, 7, 120, 90,
     nullptr, 0, 0},
};
const mx::dlg_template kDialogs[] = {
    {kDialog, "chart", WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 160, 60, false, "MS Shell Dlg", 8, true,
     kItems, 1},
};
const mx::resource_set kSet = {"comboex-test", nullptr, 0, kDialogs, 1, nullptr, 0};

// Logs its combo's notifications other than the focus's.
class CChartDlg : public CDialog {
public:
    CChartDlg() : CDialog(kDialog) {}
    std::vector<int> codes;

protected:
    // A control's notification carries its id in the low word of wp and the code in the high word.
    // Focus codes are left out so that codes can be compared exactly with the selection notices.
    // The base class still gets every command.
    BOOL OnCommand(WPARAM wp, LPARAM lp) override {
        const int code = HIWORD(wp);
        if (LOWORD(wp) == kChartType && code != CBN_SETFOCUS && code != CBN_KILLFOCUS) codes.push_back(code);
        return CDialog::OnCommand(wp, lp);
    }
};

// Six 16 x 16 images of the colours above.
void make_images(CImageList& list) {
    ASSERT_TRUE(list.Create(16, 16, ILC_COLOR32, 6, 0));
    // One strip, 96 pixels wide, holds the six images side by side.
    std::vector<std::uint32_t> bits(96 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 96; ++x) {
            // Each 16 columns take the next colour: x = 40 gives index 2, blue.
            const COLORREF c = kColours[x / 16];
            // A COLORREF has red in its lowest byte, but these pixels want 0xAARRGGBB, so the
            // channels are placed anew with full alpha: RGB(255, 0, 0) becomes 0xFFFF0000.
            bits[static_cast<std::size_t>(y * 96 + x)] =
                0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
    CBitmap strip;
    ASSERT_TRUE(strip.CreateBitmap(96, 16, 1, 32, bits.data()));
    // The mask colour, magenta, is none of the six, so no image loses pixels to it. Add returns
    // the index of the first new image, and the strip's width makes it six.
    ASSERT_EQ(list.Add(&strip, RGB(255, 0, 255)), 0);
    ASSERT_EQ(list.GetImageCount(), 6);
}

class ComboEx : public ::testing::Test {
protected:
    void SetUp() override {
        // The template must be registered before Create can find it by its id.
        mx::add_resource_set(&kSet);
        ASSERT_TRUE(dlg.Create(kDialog, nullptr));
        dlg.ShowWindow(SW_SHOW);
        // The control comes from the template alone, so this cast also checks that its class name
        // yielded a CComboBoxEx object.
        combo = DYNAMIC_DOWNCAST(CComboBoxEx, dlg.GetDlgItem(kChartType));
        ASSERT_NE(combo, nullptr);
        make_images(images);
        // The return value is the list set before, here none.
        EXPECT_EQ(combo->SetImageList(&images), nullptr);
        EXPECT_EQ(combo->GetImageList()->GetSafeHandle(), images.GetSafeHandle());
        for (int i = 0; i < 6; ++i) {
            COMBOBOXEXITEM item{};
            // The mask names the fields that count; one left out of it would be ignored.
            item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_LPARAM;
            item.iItem = i;
            item.pszText = const_cast<char*>(kTypes[i]);
            item.iImage = item.iSelectedImage = i;
            // Offset by 100, so item data can't be mistaken for the index.
            item.lParam = 100 + i;
            ASSERT_EQ(combo->InsertItem(&item), i);
        }
        mxtest::pump();
    }
    // The window goes first, while the image list it uses and its template are still there.
    void TearDown() override {
        dlg.DestroyWindow();
        mx::reset_resource_sets();
    }
    CChartDlg dlg;
    CComboBoxEx* combo = nullptr;
    CImageList images;
};

TEST_F(ComboEx, ItemsCarryTextImageAndData) {
    char name[32];
    ::GetClassNameA(combo->m_hWnd, name, sizeof name);
    EXPECT_STREQ(name, "ComboBoxEx32");
    CRect rc;
    combo->GetWindowRect(&rc);
    EXPECT_EQ(rc.Height(), 21) << "a closed combo's height";
    ASSERT_EQ(combo->GetCount(), 6);
    for (int i = 0; i < 6; ++i) {
        CString text;
        combo->GetLBText(i, text);
        EXPECT_EQ(text, kTypes[i]);
        EXPECT_EQ(combo->GetItemData(i), static_cast<DWORD_PTR>(100 + i));
        // Room for three characters and the terminator, so "Candle" must come back as "Can".
        char buf[4] = "";
        COMBOBOXEXITEM got{};
        got.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_LPARAM;
        got.iItem = i;
        got.pszText = buf;
        got.cchTextMax = sizeof buf;
        ASSERT_TRUE(combo->GetItem(&got));
        EXPECT_EQ(std::string(buf), std::string(kTypes[i]).substr(0, 3)) << "cut to the buffer";
        EXPECT_EQ(got.iImage, i);
        EXPECT_EQ(got.iSelectedImage, i);
        EXPECT_EQ(got.lParam, 100 + i);
    }
    COMBOBOXEXITEM bad{};
    // One past the last valid index, 5.
    bad.iItem = 6;
    EXPECT_FALSE(combo->GetItem(&bad));
    // DeleteItem returns the number of items left. The rest move up, so index 0 now has the data
    // 101.
    EXPECT_EQ(combo->DeleteItem(0), 5);
    EXPECT_EQ(combo->GetItemData(0), static_cast<DWORD_PTR>(101));
}

TEST_F(ComboEx, ProgramSelectsQuietlyTheUserWithANotice) {
    EXPECT_EQ(combo->SetCurSel(2), 2);
    mxtest::pump();
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_TRUE(dlg.codes.empty());
    // The current item's image shows beside its text.
    const mxtest::image img = mxtest::grab(combo->m_hWnd);
    // Counts pure blue in the leftmost 30 columns, where the image is drawn. A full 16 x 16 image
    // has 256 such pixels; asking for over 100 doesn't tie the test to its exact placing.
    int blue = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < 30; ++x) blue += img.at(x, y) == kColours[2];
    EXPECT_GT(blue, 100);

    ASSERT_TRUE(mxtest::press_key(combo->m_hWnd, VK_DOWN));
    mxtest::pump();
    EXPECT_EQ(combo->GetCurSel(), 3);
    // Exactly one code: the earlier SetCurSel added none, and the key press must not report twice.
    EXPECT_EQ(dlg.codes, std::vector<int>{CBN_SELCHANGE});
    EXPECT_EQ(combo->GetItemData(combo->GetCurSel()), static_cast<DWORD_PTR>(103));
}

TEST(ComboExSource, RcgenKindTakesTheComboFlags) {
    mxtest::TempDir dir;
    const std::string rcl = dir.write("t.rcl",
                                      "dialog D=5 \"a\" 100x50\n"
                                      "  comboex 1316 \"\" 1,2,3,40\n"
                                      "  comboex 1317 \"\" 1,2,3,40 dropdown items=\"a|b\"\n"
                                      "end\n");
    // The output isn't examined here; the generated source read next decides the result.
    mxtest::command_output(std::string(MX_RCGEN) + " --set t --out " + dir.path() + " " + rcl + " 2>&1");
    const std::string cpp = mxtest::TempDir::read(dir.file("t_resources.cpp"));
    // WS_CHILD|WS_VISIBLE|WS_TABSTOP with CBS_DROPDOWNLIST, then CBS_DROPDOWN.
    EXPECT_NE(cpp.find("{\"ComboBoxEx32\", 0x50010003U"), std::string::npos) << cpp;
    // 0x50010000 is child, visible and tab stop together; the last digit is the combo style, 3 for
    // the default kind and 2 for dropdown.
    EXPECT_NE(cpp.find("{\"ComboBoxEx32\", 0x50010002U"), std::string::npos) << cpp;
    // The | between items is written as a newline, octal 012.
    EXPECT_NE(cpp.find("\"a\\012b\""), std::string::npos) << cpp;
}

}  // namespace
