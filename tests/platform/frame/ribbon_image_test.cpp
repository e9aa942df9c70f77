// The ribbon draws its buttons' pictures from the category's image strips:
// a large picture above the label in a column of its own, a small one
// before the label, only the picture inside a group of buttons, and the
// picture greyed while the button is disabled.
#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include "client/client_ids.h"
#include "mfc/base/restables.h"
#include "mfc/frame/framewnd.h"
#include "mfc/frame/ribbon.h"
#include "support/testkit.h"

extern const mx::resource_set res_client;

namespace {

// Strips of plain squares: small red and blue, large green.
QByteArray strip_png(int size, std::initializer_list<QColor> cells) {
    QImage img(size * static_cast<int>(cells.size()), size, QImage::Format_ARGB32);
    int x = 0;
    for (const QColor& c : cells) {
        for (int y = 0; y < size; ++y)
            for (int i = 0; i < size; ++i) img.setPixelColor(x + i, y, c);
        x += size;
    }
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    img.save(&out, "PNG");
    return bytes;
}

constexpr UINT kSmall = 41100, kLarge = 41101;
enum : UINT { kLargeButton = 41201, kSmallButton, kGrouped };

struct Strips {
    QByteArray small = strip_png(16, {Qt::red, Qt::blue});
    QByteArray large = strip_png(32, {Qt::green});
    mx::asset_res assets[2] = {
        {"BITMAP", kSmall, nullptr, reinterpret_cast<const unsigned char*>(small.constData()),
         static_cast<std::size_t>(small.size()), 0xFFFFFFFFu},
        {"BITMAP", kLarge, nullptr, reinterpret_cast<const unsigned char*>(large.constData()),
         static_cast<std::size_t>(large.size()), 0xFFFFFFFFu},
    };
    mx::resource_set set = {"strips", nullptr, 0, nullptr, 0, assets, 2, nullptr};
};

class PictureFrame : public CMDIFrameWndEx {
public:
    CMFCRibbonBar ribbon;
    afx_msg int OnCreate(LPCREATESTRUCT cs) {
        if (CMDIFrameWndEx::OnCreate(cs) == -1 || !ribbon.Create(this)) return -1;
        CMFCRibbonPanel* p = ribbon.AddCategory("Pictures", kSmall, kLarge)->AddPanel("Panel");
        p->Add(new CMFCRibbonButton(kLargeButton, "Large", 1, 0));
        p->Add(new CMFCRibbonButton(kSmallButton, "Small", 1));  // no handler: disabled
        p->Add(new CMFCRibbonButtonsGroup(new CMFCRibbonButton(kGrouped, "Grouped", 0)));
        return 0;
    }
    void OnCommand() {}
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(PictureFrame, CMDIFrameWndEx)
    ON_WM_CREATE()
    ON_COMMAND(kLargeButton, &PictureFrame::OnCommand)
    ON_COMMAND(kGrouped, &PictureFrame::OnCommand)
END_MESSAGE_MAP()

// Pixels of r whose colour is near c, and the lowest row holding one.
struct found {
    int count = 0;
    int bottom = -1;
};
found near(const mxtest::image& img, const CRect& r, COLORREF c) {
    found f;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            COLORREF p = img.at(x, y);
            if (std::abs(GetRValue(p) - GetRValue(c)) + std::abs(GetGValue(p) - GetGValue(c)) +
                    std::abs(GetBValue(p) - GetBValue(c)) <
                60) {
                ++f.count;
                f.bottom = y;
            }
        }
    return f;
}

TEST(RibbonPictures, LargeSmallGroupedAndGreyed) {
    static Strips strips;
    mx::add_resource_set(&res_client);
    mx::add_resource_set(&strips.set);
    auto* frame = new PictureFrame;
    ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRM));
    frame->MoveWindow(0, 0, 800, 400);
    frame->ShowWindow(SW_SHOW);
    frame->RecalcLayout();
    mx::update_command_ui();
    mxtest::pump();
    mxtest::image img = mxtest::grab(frame->ribbon.m_hWnd);
    CMFCRibbonCategory* c = frame->ribbon.GetCategory(0);
    CRect large = c->FindByID(kLargeButton)->GetRect(), small = c->FindByID(kSmallButton)->GetRect(),
          grouped = c->FindByID(kGrouped)->GetRect();
    // The large button spans the panel's rows; its picture (all 32 x 32
    // of it) stands above the label's dark text.
    EXPECT_GE(large.Height(), 60);
    found green = near(img, large, RGB(0, 255, 0));
    EXPECT_EQ(green.count, 32 * 32);
    EXPECT_GT(near(img, CRect(large.left, green.bottom + 1, large.right, large.bottom), RGB(0, 0, 0)).count,
              10);
    // The small button comes in the next column, its picture greyed: no
    // blue, a faded grey square.
    EXPECT_GE(small.left, large.right);
    EXPECT_EQ(near(img, small, RGB(0, 0, 255)).count, 0);
    EXPECT_GT(near(img, small, RGB(200, 200, 210)).count, 100);
    // In a group only the red picture shows.
    EXPECT_EQ(near(img, grouped, RGB(255, 0, 0)).count, 16 * 16);
    EXPECT_LT(grouped.Width(), 40);
    frame->DestroyWindow();
}

}  // namespace
