// The list view's background picture: the program's own bitmap named by
// its "res://" address is drawn centred behind the rows; every other
// address is refused and leaves the picture as it was.
#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <gtest/gtest.h>

#include <string>

#include "mfc/base/resources.h"
#include "mfc/base/restables.h"
#include "mfc/wnd/listctrl.h"
#include "support/testkit.h"
#include "win32/module.h"

namespace {

// Registers a small blue PNG as an in-memory bitmap resource, shows a report list in a popup
// window, and passes addresses to SetBkImage. Outcomes are checked by the address that GetBkImage
// reads back and by the pixel at the middle of the row area, where white means no picture and blue
// means it is drawn. The steps of the test build on one another: the refusals are measured against
// the picture set before them, so their order matters.
constexpr int kWatermark = 9375;
constexpr int kList = 1101;

std::string png(int w, int h, QRgb fill) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return std::string(out.constData(), static_cast<std::size_t>(out.size()));
}

std::string self_path() {
    char buf[4096];
    // The return value is the path's length without its terminator, so the string is built from
    // that count.
    const DWORD n = GetModuleFileNameA(nullptr, buf, sizeof buf);
    return std::string(buf, n);
}

// As the entity list builds it.
std::string own_address(int type, int id) {
    // Room for the longest path plus the rest: 4095 characters, 6 for the scheme and 9 for
    // "/#2/#9375" make 4110, below 4200.
    char url[4200];
    std::snprintf(url, sizeof url, "res://%s/#%d/#%d", self_path().c_str(), type, id);
    return url;
}

bool set_url(CListCtrl& list, const std::string& url) {
    LVBKIMAGE bk{};
    bk.ulFlags = LVBKIF_SOURCE_URL | LVBKIF_STYLE_NORMAL;
    // The structure wants a non-const pointer, and it points into the caller's string, which must
    // live through the call.
    bk.pszImage = const_cast<char*>(url.c_str());
    bk.xOffsetPercent = 50;
    bk.yOffsetPercent = 50;
    return list.SetBkImage(&bk) != FALSE;
}

std::string current_url(CListCtrl& list) {
    char buf[4200] = "";
    LVBKIMAGE bk{};
    bk.pszImage = buf;
    bk.cchImageMax = sizeof buf;
    EXPECT_TRUE(list.GetBkImage(&bk));
    // The flags also carry style bits, so the source is masked out before it is compared.
    return (bk.ulFlags & LVBKIF_SOURCE_MASK) == LVBKIF_SOURCE_URL ? std::string(buf) : std::string("(none)");
}

class Watermark : public ::testing::Test {
protected:
    void SetUp() override {
        // Static, because the asset table keeps a raw pointer into these bytes and the set points
        // to the table. At 40 by 30 in a 300 by 200 list, a picture left in the top left corner
        // would miss the sampled pixel.
        static const std::string picture = png(40, 30, qRgb(0, 0, 255));
        static const mx::asset_res assets[] = {
            {"BITMAP", kWatermark, nullptr, reinterpret_cast<const unsigned char*>(picture.data()),
             picture.size(), 0xFFFFFFFFu},
        };
        static const mx::resource_set set = {"watermark-test", nullptr, 0, nullptr, 0, assets, 1};
        mx::add_resource_set(&set);
        ASSERT_TRUE(top.CreateEx(0, nullptr, "entities", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &top, kList));
        list.InsertColumn(0, "Name", LVCFMT_LEFT, 120);
        top.ShowWindow(SW_SHOW);
        mxtest::pump();
    }
    void TearDown() override {
        top.DestroyWindow();
        mx::reset_resource_sets();
    }
    // The colour at the list's middle below the header.
    COLORREF centre() {
        CRect rc;
        list.GetClientRect(&rc);
        CRect head;
        list.GetHeaderCtrl()->GetWindowRect(&head);
        const mxtest::image img = mxtest::grab(list.m_hWnd);
        // With a header 20 high in a 300 by 200 client area this samples x = 150, y = 20 + 180 / 2
        // = 110.
        return img.at(rc.Width() / 2, head.Height() + (rc.Height() - head.Height()) / 2);
    }
    CWnd top;
    CListCtrl list;
};

TEST_F(Watermark, OwnBitmapIsDrawnAndOtherAddressesAreRefused) {
    const COLORREF blue = RGB(0, 0, 255), white = RGB(255, 255, 255);
    EXPECT_EQ(centre(), white);
    const std::string own = own_address(2, kWatermark);
    ASSERT_TRUE(set_url(list, own));
    mxtest::pump();
    EXPECT_EQ(centre(), blue);
    EXPECT_EQ(current_url(list), own);

    const std::string refused[] = {
        "file:///etc/hosts",
        "http://example.com/watermark.bmp",
        "res://C:\\Windows\\explorer.exe/#2/#" + std::to_string(kWatermark),
        "res://" + self_path() + "x/#2/#" + std::to_string(kWatermark),  // another module
        own_address(3, kWatermark),                                      // not the bitmap type
        own_address(2, kWatermark + 1),                                  // no such bitmap
        "res://" + self_path() + "/2/" + std::to_string(kWatermark),     // no "#"
        "res://" + self_path() + "/#2/#" + std::to_string(kWatermark) + "/#2",
        self_path(),
        "",
    };
    for (const std::string& url : refused) {
        EXPECT_FALSE(set_url(list, url)) << url;
        EXPECT_EQ(current_url(list), own) << url;
    }
    LVBKIMAGE null_address{};
    // The flags promise an address while pszImage is still null from the initialisation.
    null_address.ulFlags = LVBKIF_SOURCE_URL;
    EXPECT_FALSE(list.SetBkImage(&null_address));
    mxtest::pump();
    EXPECT_EQ(centre(), blue) << "the picture stays";

    // Rows are drawn over it; no source removes it.
    list.InsertItem(0, "Entity");
    LVBKIMAGE none{};
    none.ulFlags = LVBKIF_SOURCE_NONE;
    ASSERT_TRUE(list.SetBkImage(&none));
    mxtest::pump();
    EXPECT_EQ(centre(), white);
    EXPECT_EQ(current_url(list), "(none)");
}

}  // namespace
