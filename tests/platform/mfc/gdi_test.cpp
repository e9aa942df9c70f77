// Drawing: raster modes on bitmaps, shapes painted in WM_PAINT and probed
// in a grab, the XOR overlay of client DCs, mapping modes, saved states,
// object lifetimes and text measurement.
#include <gtest/gtest.h>

#include <functional>

#include "mfckit.h"
#include "support/testkit.h"

namespace {

using mfctest::kRed;
using mfctest::kWhite;
// Full single channels keep the raster results easy to check: combined with red, each channel
// comes out as either 0 or 255.
const COLORREF kGreen = RGB(0, 255, 0);
const COLORREF kBlue = RGB(0, 0, 255);

// A memory DC over a bitmap filled with one colour.
struct bitmap_dc {
    CDC dc;
    CBitmap bmp;
    CBitmap* old = nullptr;
    // The checks are EXPECT_ because ASSERT_ returns from its function and cannot be used in a
    // constructor. A failed creation is therefore reported, but the test goes on.
    bitmap_dc(int w, int h, COLORREF fill) {
        EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
        EXPECT_TRUE(bmp.CreateCompatibleBitmap(&dc, w, h));
        old = dc.SelectObject(&bmp);
        dc.FillSolidRect(0, 0, w, h, fill);
    }
    // This body runs before the members are destroyed, and bmp goes before dc. Selecting the old
    // bitmap back first means bmp is not deleted while the DC still holds it.
    ~bitmap_dc() { dc.SelectObject(old); }
};

TEST(GdiTest, RasterModesOfPensOnBitmaps) {
    // Each expected colour is the mode's bit operation on the pen (0,255,0) and the red pixel
    // (255,0,0). R2_NOT ignores the pen and gives (0,255,255); R2_NOTXORPEN inverts the XOR
    // (255,255,0) to (0,0,255); R2_MASKPEN ANDs to black and R2_MERGEPEN ORs to yellow.
    struct row {
        int rop2;
        COLORREF expect;
    };
    // Green pen over red.
    const row rows[] = {
        {R2_COPYPEN, kGreen},
        {R2_XORPEN, RGB(255, 255, 0)},
        {R2_NOT, RGB(0, 255, 255)},
        {R2_NOP, kRed},
        {R2_BLACK, RGB(0, 0, 0)},
        {R2_WHITE, kWhite},
        {R2_NOTXORPEN, RGB(0, 0, 255)},
        {R2_MASKPEN, RGB(0, 0, 0)},
        {R2_MERGEPEN, RGB(255, 255, 0)},
    };
    for (const row& r : rows) {
        // A fresh red bitmap for each row keeps one mode's result from becoming the next one's
        // background.
        bitmap_dc m(20, 20, kRed);
        CPen pen(PS_SOLID, 1, kGreen);
        CPen* old = m.dc.SelectObject(&pen);
        // SetROP2 answers the mode it replaces, so this also checks that a new DC starts with
        // R2_COPYPEN.
        EXPECT_EQ(m.dc.SetROP2(r.rop2), R2_COPYPEN);
        m.dc.MoveTo(2, 5);
        m.dc.LineTo(12, 5);
        EXPECT_EQ(m.dc.GetPixel(2, 5), r.expect) << "rop2 " << r.rop2;
        EXPECT_EQ(m.dc.GetPixel(11, 5), r.expect) << "rop2 " << r.rop2;
        EXPECT_EQ(m.dc.GetPixel(12, 5), kRed) << "the end point is not drawn, rop2 " << r.rop2;
        // The line covers x = 2 to 11, yet the current position moves on to the excluded end
        // point, so a following LineTo would start at 12.
        EXPECT_EQ(m.dc.GetCurrentPosition(), CPoint(12, 5));
        // Both modes undo themselves with the same pen: red XOR green XOR green is red, and NOT
        // applied twice is the identity.
        if (r.rop2 == R2_XORPEN || r.rop2 == R2_NOT) {
            m.dc.MoveTo(2, 5);
            m.dc.LineTo(12, 5);
            EXPECT_EQ(m.dc.GetPixel(5, 5), kRed) << "drawing twice restores, rop2 " << r.rop2;
        }
        // pen is destroyed before m at the end of the pass, so it has to leave the DC here.
        m.dc.SelectObject(old);
    }
}

TEST(GdiTest, BlocksAndPixelsOnBitmaps) {
    bitmap_dc src(8, 8, kBlue);
    // One odd pixel in the blue block shows where the block lands and that it is not mirrored or
    // shifted.
    src.dc.SetPixel(1, 2, kGreen);
    EXPECT_EQ(src.dc.GetPixel(1, 2), kGreen);
    // Valid columns are 0 to 7, so x = 8 is the first one outside the bitmap.
    EXPECT_EQ(src.dc.GetPixel(8, 0), CLR_INVALID);
    BITMAP info{};
    EXPECT_EQ(src.bmp.GetBitmap(&info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 8);
    EXPECT_EQ(info.bmHeight, 8);

    bitmap_dc dst(20, 20, kRed);
    EXPECT_TRUE(dst.dc.BitBlt(10, 10, 8, 8, &src.dc, 0, 0, SRCCOPY));
    // Source pixel (1,2) moves by the target offset (10,10) to (11,12). The 8 x 8 copy covers 10
    // to 17 on both axes, so (9,9) and (18,18) keep the red.
    EXPECT_EQ(dst.dc.GetPixel(11, 12), kGreen);
    EXPECT_EQ(dst.dc.GetPixel(17, 17), kBlue);
    EXPECT_EQ(dst.dc.GetPixel(18, 18), kRed);
    EXPECT_EQ(dst.dc.GetPixel(9, 9), kRed);
    // XOR twice gives the first picture back.
    EXPECT_TRUE(dst.dc.BitBlt(0, 0, 8, 8, &src.dc, 0, 0, SRCINVERT));
    // Source pixel (3,3) is blue, and red XOR blue is (255,0,255).
    EXPECT_EQ(dst.dc.GetPixel(3, 3), RGB(255, 0, 255));
    EXPECT_TRUE(dst.dc.BitBlt(0, 0, 8, 8, &src.dc, 0, 0, SRCINVERT));
    EXPECT_EQ(dst.dc.GetPixel(3, 3), kRed);
    // A DC without a bitmap source fails instead of drawing garbage.
    CDC empty;
    EXPECT_FALSE(dst.dc.BitBlt(0, 0, 4, 4, &empty, 0, 0, SRCCOPY));
    // Clipping keeps fills inside.
    dst.dc.IntersectClipRect(0, 0, 5, 5);
    dst.dc.FillSolidRect(0, 0, 20, 20, kWhite);
    // The clip's right and bottom edges are exclusive: 4 is the last painted coordinate and 5 is
    // untouched, although the fill asked for 20 x 20.
    EXPECT_EQ(dst.dc.GetPixel(4, 4), kWhite);
    EXPECT_EQ(dst.dc.GetPixel(5, 5), kRed);
    CRect box;
    EXPECT_EQ(dst.dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, 5, 5));
}

// A window that paints through CPaintDC with a drawing function.
class CPaintWnd : public CWnd {
public:
    // Optional; it runs after the white fill, so a pixel it leaves alone reads as white in a grab.
    std::function<void(CDC&)> paint;
    // Lets a test prove that WM_PAINT was really handled before it trusts the pixels.
    int paints = 0;

protected:
    // The whole client area is refilled on each paint, so nothing of an earlier picture survives
    // into the next.
    afx_msg void OnPaint() {
        CPaintDC dc(this);
        ++paints;
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(&rc, kWhite);
        if (paint) paint(dc);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPaintWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(GdiTest, PaintedShapesHaveWindowsEdges) {
    CPaintWnd w;
    w.paint = [](CDC& dc) {
        CPen red(PS_SOLID, 1, kRed);
        CBrush blue(kBlue);
        CPen* op = dc.SelectObject(&red);
        CBrush* ob = dc.SelectObject(&blue);
        // Right and bottom are exclusive: the 1-pixel outline runs along 10 and 29, and 30 is
        // already background.
        dc.Rectangle(10, 10, 30, 30);
        dc.SelectStockObject(NULL_PEN);
        CBrush green(kGreen);
        dc.SelectObject(&green);
        // Without a pen the fill also loses its last column and row: it covers 40 to 58 across,
        // leaving 59 white.
        dc.Rectangle(40, 10, 60, 30);
        // The DC's first pen and brush go back before the local ones are destroyed. The line below
        // is thus drawn with the original black pen, which its probes expect.
        dc.SelectObject(op);
        dc.SelectObject(ob);
        dc.MoveTo(0, 50);
        dc.LineTo(20, 50);
        CRect frame(70, 10, 80, 20);
        // The second colour wins the two shared corners: the right column and bottom row are blue
        // over their full length, so (79,10) and (70,19) are blue while the red left side ends at
        // (70,18).
        dc.Draw3dRect(&frame, kRed, kBlue);
    };
    ASSERT_TRUE(w.CreateEx(0, nullptr, "paint", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 80), nullptr, 0));
    mxtest::image img = mxtest::grab(w.m_hWnd);
    ASSERT_EQ(img.width, 100);
    ASSERT_GT(w.paints, 0);
    struct probe {
        int x, y;
        COLORREF c;
    };
    const probe probes[] = {
        {10, 10, kRed},        {29, 29, kRed},         {20, 20, kBlue},
        {30, 30, kWhite},      {30, 20, kWhite},  // pen outline
        {40, 10, kGreen},      {58, 28, kGreen},       {59, 29, kWhite},
        {59, 20, kWhite},                                                 // null pen: 1 px less
        {0, 50, RGB(0, 0, 0)}, {19, 50, RGB(0, 0, 0)}, {20, 50, kWhite},  // end point excluded
        {70, 10, kRed},        {70, 18, kRed},         {79, 10, kBlue},
        {70, 19, kBlue},       {75, 15, kWhite},  // 3D frame
    };
    for (const probe& p : probes) EXPECT_EQ(img.at(p.x, p.y), p.c) << p.x << "," << p.y;
}

TEST(GdiTest, ClientDcOverlayTogglesAndClearsOnInvalidate) {
    CPaintWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "overlay", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 60), nullptr, 0));
    // Each call opens and closes its own client DC, so a second call can erase the first line only
    // if the drawing is kept with the window and not with the DC.
    auto tracking_line = [&] {
        CClientDC dc(&w);
        int old = dc.SetROP2(R2_NOT);
        dc.MoveTo(50, 0);
        dc.LineTo(50, 40);
        dc.SetROP2(old);
    };
    tracking_line();
    EXPECT_EQ(mxtest::grab(w.m_hWnd).at(50, 10), RGB(0, 0, 0));
    tracking_line();
    EXPECT_EQ(mxtest::grab(w.m_hWnd).at(50, 10), kWhite) << "a line drawn twice vanishes";
    {
        CDC* dc = w.GetDC();
        ASSERT_NE(dc, nullptr);
        dc->FillSolidRect(0, 0, 5, 5, kBlue);
        EXPECT_EQ(w.ReleaseDC(dc), 1);
    }
    tracking_line();
    mxtest::image img = mxtest::grab(w.m_hWnd);
    EXPECT_EQ(img.at(2, 2), kBlue);
    EXPECT_EQ(img.at(50, 10), RGB(0, 0, 0));
    // The repaint must drop both the directly filled block and the inverted line, since OnPaint
    // here only fills white.
    w.Invalidate();
    img = mxtest::grab(w.m_hWnd);
    EXPECT_EQ(img.at(2, 2), kWhite);
    EXPECT_EQ(img.at(50, 10), kWhite);
    // After the invalidation the toggle starts again from nothing.
    tracking_line();
    // Black shows that the old line was forgotten; had it survived the invalidation, this call
    // would have toggled it back to white.
    EXPECT_EQ(mxtest::grab(w.m_hWnd).at(50, 10), RGB(0, 0, 0));
}

TEST(GdiTest, MappingModesAndSavedStates) {
    CClientDC dc(nullptr);
    struct row {
        int mode;
        CSize wext, vext;
        CPoint worg, vorg;
        CPoint logical, device;
    };
    // Device = (logical - window origin) * viewport extent / window extent + viewport origin: in
    // the second row x is 50 * 200 / 100 + 10 = 110. MM_ISOTROPIC takes the smaller scale, 0.5,
    // for both axes. In the metric and English modes y points up, and 254 tenths of a millimetre
    // are one inch, 96 pixels at the expected resolution.
    const row rows[] = {
        {MM_TEXT, {0, 0}, {0, 0}, {5, 5}, {0, 0}, {10, 10}, {5, 5}},
        {MM_ANISOTROPIC, {100, 100}, {200, 50}, {0, 0}, {10, 10}, {50, 50}, {110, 35}},
        {MM_ISOTROPIC, {100, 100}, {200, 50}, {0, 0}, {0, 0}, {100, 100}, {50, 50}},
        {MM_ANISOTROPIC, {100, -100}, {100, 100}, {0, 0}, {0, 100}, {10, 10}, {10, 90}},
        {MM_LOMETRIC, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {254, -254}, {96, 96}},
        {MM_LOENGLISH, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, -50}, {96, 48}},
    };
    for (const row& r : rows) {
        int saved = dc.SaveDC();
        dc.SetMapMode(r.mode);
        // A zero extent marks the rows whose mode has fixed extents. For MM_ISOTROPIC the window
        // extent must be set before the viewport extent, which is fitted to it.
        if (r.wext.cx) {
            dc.SetWindowExt(r.wext);
            dc.SetViewportExt(r.vext);
        }
        dc.SetWindowOrg(r.worg);
        dc.SetViewportOrg(r.vorg);
        CPoint p = r.logical;
        dc.LPtoDP(&p);
        EXPECT_EQ(p, r.device) << "mode " << r.mode;
        dc.DPtoLP(&p);
        EXPECT_EQ(p, r.logical) << "mode " << r.mode;
        EXPECT_TRUE(dc.RestoreDC(saved));
        EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    }
    // Extents change only in the scalable modes.
    dc.SetWindowExt(7, 7);
    EXPECT_EQ(dc.GetWindowExt(), CSize(1, 1));

    dc.SetTextColor(kRed);
    // Level 1 again: each RestoreDC in the loop also removed the state it restored.
    EXPECT_EQ(dc.SaveDC(), 1);
    dc.SetTextColor(kGreen);
    EXPECT_EQ(dc.SaveDC(), 2);
    dc.SetTextColor(kBlue);
    // -1 means the latest state, the one saved with green; the positive number below names a
    // level.
    EXPECT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(dc.GetTextColor(), kGreen);
    EXPECT_TRUE(dc.RestoreDC(1));
    EXPECT_EQ(dc.GetTextColor(), kRed);
    EXPECT_FALSE(dc.RestoreDC(1)) << "that state was used up";
    EXPECT_FALSE(dc.RestoreDC(0));
}

TEST(GdiTest, ObjectsSelectionAndLifetime) {
    CClientDC dc(nullptr);
    HGDIOBJ pen;
    {
        CPen red(PS_SOLID, 2, kRed);
        // The raw handle is kept so that it can be tried after the wrapper is gone.
        pen = red.m_hObject;
        CPen* old = dc.SelectObject(&red);
        ASSERT_NE(old, nullptr);
        EXPECT_EQ(old->m_hObject, GetStockObject(BLACK_PEN));
        EXPECT_EQ(dc.GetCurrentPen()->m_hObject, pen);
        LOGPEN lp{};
        EXPECT_EQ(red.GetLogPen(&lp), static_cast<int>(sizeof lp));
        EXPECT_EQ(lp.lopnColor, kRed);
        EXPECT_EQ(lp.lopnWidth.x, 2);
        dc.SelectObject(old);
    }
    // The wrapper deleted its pen: the handle names nothing now.
    EXPECT_EQ(CGdiObject::FromHandle(pen), nullptr);
    EXPECT_EQ(GetObject(pen, 0, nullptr), 0);
    EXPECT_FALSE(DeleteObject(pen));
    // Stock objects outlive deletion.
    HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    EXPECT_TRUE(DeleteObject(white));
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), white);
    EXPECT_NE(CBrush::FromHandle(static_cast<HBRUSH>(white)), nullptr);
    EXPECT_EQ(CPen::FromHandle(static_cast<HPEN>(white)), nullptr) << "a brush is no pen";

    struct row {
        int tenths;
        const char* face;
        LONG height;
    };
    // The height is tenths * 96 / 720, rounded and negated: 80 gives 10.67, so -11, and 100 gives
    // 13.33, so -13. A negative height asks for character height without internal leading.
    const row fonts[] = {{80, "MS Sans Serif", -11}, {100, "Arial", -13}, {120, "Courier New", -16}};
    for (const row& r : fonts) {
        CFont f;
        ASSERT_TRUE(f.CreatePointFont(r.tenths, r.face));
        LOGFONT lf{};
        f.GetLogFont(&lf);
        EXPECT_EQ(lf.lfHeight, r.height) << r.face;
        EXPECT_STREQ(lf.lfFaceName, r.face);
    }
    // A face longer than the field is cut, terminated.
    CFont longer;
    ASSERT_TRUE(longer.CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                                  "A face name far longer than thirty-one bytes"));
    LOGFONT lf{};
    longer.GetLogFont(&lf);
    // lfFaceName holds 32 characters, so 31 remain beside the terminator.
    EXPECT_EQ(std::string(lf.lfFaceName), std::string("A face name far longer than thi"));
}

TEST(GdiTest, WindowFontAndTextMeasures) {
    CWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "fonts", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    EXPECT_EQ(w.GetFont(), nullptr);
    // On the heap, so that it can be deleted while the window still refers to it.
    auto* font = new CFont;
    ASSERT_TRUE(
        font->CreateFont(-25, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif"));
    w.SetFont(font);
    ASSERT_NE(w.GetFont(), nullptr);
    EXPECT_EQ(w.GetFont()->m_hObject, font->m_hObject);
    {
        // A window DC starts with the window's font.
        CClientDC big(&w);
        CClientDC small(nullptr);
        CSize a = big.GetTextExtent("Merovanix");
        CSize b = small.GetTextExtent("Merovanix");
        EXPECT_GT(a.cx, b.cx);
        EXPECT_GT(a.cy, b.cy);
        TEXTMETRIC tm{};
        ASSERT_TRUE(big.GetTextMetrics(&tm));
        EXPECT_EQ(tm.tmHeight, a.cy);
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        EXPECT_EQ(tm.tmWeight, FW_BOLD);
        // An empty text has no width but still the height of a line.
        EXPECT_EQ(big.GetTextExtent("", 0), CSize(0, a.cy));
        // Counted texts stop at the count.
        EXPECT_EQ(big.GetTextExtent("Merovanix!!!", 9), a);
    }
    // The DCs that used the font are closed by the end of the block above, so only the window's
    // reference is left to test.
    delete font;
    EXPECT_EQ(w.GetFont(), nullptr) << "a deleted font is no longer answered";
}

TEST(GdiTest, DrawTextCalcRectAndPrefixes) {
    CClientDC dc(nullptr);
    auto width = [&](const char* text, UINT fmt) {
        // The rectangle starts empty and away from the origin, so that a change to left or top
        // would show.
        CRect r(10, 20, 10, 20);
        int h = dc.DrawText(text, -1, &r, fmt | DT_CALCRECT | DT_SINGLELINE);
        EXPECT_EQ(r.Height(), h);
        EXPECT_EQ(r.TopLeft(), CPoint(10, 20)) << "only right and bottom move";
        return r.Width();
    };
    EXPECT_EQ(width("Save", 0), dc.GetTextExtent("Save").cx);
    EXPECT_EQ(width("&Save", 0), width("Save", DT_NOPREFIX)) << "& marks the mnemonic";
    EXPECT_EQ(width("M&&A", 0), width("M&A", DT_NOPREFIX)) << "&& shows one &";
    EXPECT_GT(width("&Save", DT_NOPREFIX), width("Save", DT_NOPREFIX));
    // Word breaks make more lines within the width.
    CRect narrow(0, 0, dc.GetTextExtent("word").cx + 2, 0);
    int h = dc.DrawText("word word word", -1, &narrow, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(h, 3 * dc.GetTextExtent("word").cy);
}

}  // namespace
