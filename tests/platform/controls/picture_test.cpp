// Pictures of the item controls under the offscreen platform, probed by
// pixels: header images right of the title, selection and drop highlight,
// background colours, tree state images, and image lists cut from bitmaps
// with a mask colour.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host.h"
#include "mfc/wnd/listctrl.h"
#include "mfc/wnd/treectrl.h"
#include "support/testkit.h"

namespace {

using ctltest::host;

constexpr COLORREF kRed = RGB(220, 0, 0);
constexpr COLORREF kGreen = RGB(0, 200, 0);
constexpr COLORREF kBlue = RGB(0, 0, 230);
constexpr COLORREF kMask = RGB(255, 0, 255);
constexpr COLORREF kHighlight = RGB(0, 120, 215);

// A 32-bit bitmap of w x h whose pixel colours come from fn(x, y).
template <class F>
void make_bitmap(CBitmap& b, int w, int h, F fn) {
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            COLORREF c = fn(x, y);
            std::uint8_t* p = &bits[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
            p[3] = 255;
        }
    ASSERT_TRUE(b.CreateBitmap(w, h, 1, 32, bits.data()));
}

// Two 16 x 16 images from a 32 x 18 strip: red with a mask-coloured left
// half, and green; the strip's two extra rows are blue and must not show.
void make_images(CImageList& list) {
    CBitmap strip;
    make_bitmap(strip, 32, 18, [](int x, int y) {
        if (y >= 16) return kBlue;
        if (x < 16) return x < 8 ? kMask : kRed;
        return kGreen;
    });
    ASSERT_TRUE(list.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 0));
    ASSERT_EQ(list.Add(&strip, kMask), 0);
    ASSERT_EQ(list.GetImageCount(), 2);
}

TEST(Pictures, ReportWithHeaderImagesAndHighlights) {
    host parent;
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, 300, 200),
                            &parent, 5));
    CImageList images;
    make_images(images);
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 120);
    list.InsertColumn(1, "City", LVCFMT_LEFT, 100);
    list.GetHeaderCtrl()->SetImageList(&images);
    HDITEMA hd{};
    hd.mask = HDI_IMAGE | HDI_FORMAT;
    hd.fmt = HDF_STRING | HDF_IMAGE | HDF_BITMAP_ON_RIGHT;
    hd.iImage = 1;
    ASSERT_TRUE(list.GetHeaderCtrl()->SetItem(0, &hd));
    for (int i = 0; i < 4; ++i) list.InsertItem(i, "row");
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(3, LVIS_DROPHILITED, LVIS_DROPHILITED);
    list.SetBkColor(RGB(255, 255, 0));
    list.SetTextBkColor(RGB(255, 255, 0));
    RECT head{};
    ASSERT_TRUE(list.GetHeaderCtrl()->GetItemRect(0, &head));
    RECT r1{}, r2{}, r3{};
    list.GetItemRect(1, &r1, LVIR_LABEL);
    list.GetItemRect(2, &r2, LVIR_LABEL);
    list.GetItemRect(3, &r3, LVIR_LABEL);

    mxtest::image img = mxtest::grab(list.m_hWnd);
    ASSERT_GT(img.width, 0);
    int hy = (head.top + head.bottom) / 2;
    int image_x = 6 + list.GetStringWidth("Name") + 4;  // right of the title
    EXPECT_EQ(img.at(image_x + 8, hy), kGreen);
    EXPECT_NE(img.at(image_x - 6, hy), kGreen);
    // Selected and drop-highlighted rows, a plain row on its text colour,
    // and the background below the rows.
    EXPECT_EQ(img.at(100, (r1.top + r1.bottom) / 2), kHighlight);
    EXPECT_EQ(img.at(100, (r3.top + r3.bottom) / 2), kHighlight);
    EXPECT_EQ(img.at(100, (r2.top + r2.bottom) / 2), RGB(255, 255, 0));
    EXPECT_EQ(img.at(150, 190), RGB(255, 255, 0));
    list.GetHeaderCtrl()->SetImageList(nullptr);
}

TEST(Pictures, TreeStateImagesAndMaskedCells) {
    host parent;
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 200, 120),
                            &parent, 6));
    CImageList states;
    make_images(states);
    tree.SetImageList(&states, TVSIL_STATE);
    HTREEITEM red = tree.InsertItem("red");
    HTREEITEM green = tree.InsertItem("green");
    tree.SetItemState(red, INDEXTOSTATEIMAGEMASK(0), TVIS_STATEIMAGEMASK);
    tree.SetItemState(green, INDEXTOSTATEIMAGEMASK(1), TVIS_STATEIMAGEMASK);
    tree.SetBkColor(RGB(255, 255, 255));
    // State image 0 means none; 1 is the list's second image (green).
    RECT rr{}, rg{};
    tree.GetItemRect(red, &rr, TRUE);
    tree.GetItemRect(green, &rg, TRUE);
    int indent = static_cast<int>(tree.GetIndent());
    mxtest::image img = mxtest::grab(tree.m_hWnd);
    int gy = (rg.top + rg.bottom) / 2;
    EXPECT_EQ(img.at(indent + 8, gy), kGreen);
    EXPECT_GT(rg.left, rr.left);  // the state image pushes the label right
    // The same list in a row as the normal image: the masked left half is
    // transparent, the right half red, and the strip's blue rows never show.
    tree.SetImageList(&states, TVSIL_NORMAL);
    tree.SetImageList(nullptr, TVSIL_STATE);
    tree.GetItemRect(red, &rr, TRUE);
    img = mxtest::grab(tree.m_hWnd);
    int ry = (rr.top + rr.bottom) / 2;
    EXPECT_EQ(img.at(indent + 3, ry), RGB(255, 255, 255));
    EXPECT_EQ(img.at(indent + 12, ry), kRed);
    for (int y = rr.top; y < rr.bottom; ++y) EXPECT_NE(img.at(indent + 12, y), kBlue) << y;
    tree.SetImageList(nullptr, TVSIL_NORMAL);
}

}  // namespace
