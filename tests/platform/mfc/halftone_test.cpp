// The halftone brush: an 8 x 8 checker whose PATINVERT inverts the pixels
// under its white bits, on bitmaps and on a window's overlay.
#include <gtest/gtest.h>

#include "mfckit.h"
#include "support/testkit.h"

namespace {

using mfctest::kRed;
using mfctest::kWhite;
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kCyan = RGB(0, 255, 255);

// Paints plain white, so that each inverted pixel reads as black and each untouched one as white.
class WhiteWnd : public CWnd {
protected:
    afx_msg void OnPaint() {
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(&rc, kWhite);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(WhiteWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(HalftoneBrush, CheckerInvertsAndRestoresOnBitmaps) {
    CBrush* brush = CDC::GetHalftoneBrush();
    ASSERT_NE(brush, nullptr);
    // The brush is shared, so the tests only borrow it and never delete it.
    EXPECT_EQ(CDC::GetHalftoneBrush(), brush) << "one brush for the run";
    LOGBRUSH lb{};
    ASSERT_EQ(brush->GetLogBrush(&lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_PATTERN));

    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&dc, 20, 12));
    CBitmap* oldbmp = dc.SelectObject(&bmp);
    dc.FillSolidRect(0, 0, 20, 12, kRed);
    HGDIOBJ old = dc.SelectObject(static_cast<HGDIOBJ>(brush->m_hObject));
    // PATINVERT XORs the pattern into the target: white bits turn red (255,0,0) into cyan
    // (0,255,255), black bits change nothing. The band covers x 2 to 17 and y 3 to 8; at (2,3) the
    // sum 5 is odd, hence cyan.
    ASSERT_TRUE(dc.PatBlt(2, 3, 16, 6, PATINVERT));
    // The checker is laid from the DC's origin: (x + y) odd is white.
    for (int y = 3; y < 9; ++y)
        for (int x = 2; x < 18; ++x)
            EXPECT_EQ(dc.GetPixel(x, y), (x + y) % 2 ? kCyan : kRed) << x << "," << y;
    EXPECT_EQ(dc.GetPixel(1, 5), kRed) << "outside the band";
    EXPECT_EQ(dc.GetPixel(18, 5), kRed);
    ASSERT_TRUE(dc.PatBlt(2, 3, 16, 6, PATINVERT));
    for (int x = 2; x < 18; ++x) EXPECT_EQ(dc.GetPixel(x, 4), kRed) << "inverted twice, " << x;
    dc.SelectObject(old);
    // bmp is destroyed before dc, so it must be out of the DC by then.
    dc.SelectObject(oldbmp);
}

TEST(HalftoneBrush, BandOnTheOverlayOfAWindow) {
    WhiteWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "band", WS_POPUP | WS_VISIBLE, CRect(0, 0, 60, 40), nullptr, 0));
    mxtest::pump();
    // Each call uses a new DC, so the second band cancels the first only if the pattern lies at
    // the same place both times.
    auto band = [&] {
        CClientDC dc(&w);
        HGDIOBJ old = dc.SelectObject(static_cast<HGDIOBJ>(CDC::GetHalftoneBrush()->m_hObject));
        dc.PatBlt(0, 19, 60, 2, PATINVERT);
        dc.SelectObject(old);
    };
    band();
    mxtest::image img = mxtest::grab(w.m_hWnd);
    int black = 0;
    for (int x = 0; x < 60; ++x) black += img.at(x, 19) == kBlack ? 1 : 0;
    // On row 19 the sum x + 19 is odd for even x, which makes 30 of the 60 pixels black: 10 is
    // inverted, 11 is not.
    EXPECT_EQ(black, 30) << "every other pixel of the band is inverted";
    EXPECT_NE(img.at(10, 19), img.at(11, 19));
    EXPECT_EQ(img.at(10, 10), kWhite);
    band();
    img = mxtest::grab(w.m_hWnd);
    for (int x = 0; x < 60; ++x) EXPECT_EQ(img.at(x, 19), kWhite) << "drawn twice the band vanishes, " << x;
    w.DestroyWindow();
}

}  // namespace
