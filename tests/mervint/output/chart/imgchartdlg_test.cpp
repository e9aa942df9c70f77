// The chart image dialog run by the responder over a 600 x 400 chart: its
// first values, the size edits with and without the aspect kept, refused
// sizes, a cancelled save dialog, and the three picture kinds read back
// (BMP and JPEG headers, GIF through giflib).
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "chart/view/tchtchart.h"
#include "mfc/base/restables.h"
#include "output/imgchartdlg.h"
#include "support/testkit.h"
#include "tempdir.h"

extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

std::string textof(HWND dlg, int id) {
    char buf[64] = {};
    ::GetWindowTextA(::GetDlgItem(dlg, id), buf, sizeof buf);
    return buf;
}

// Types text into the edit as the user does: the edit has the focus and
// its old text is selected.
void typeinto(HWND dlg, int id, const char* text) {
    // The dialog takes the focus first, so that giving it to the edit is a real change even when
    // the edit already had it.
    CWnd* edit = CWnd::FromHandle(::GetDlgItem(dlg, id));
    ::SetFocus(dlg);
    mxtest::pump();
    edit->SetFocus();
    mxtest::pump();
    // 0 to -1 selects the whole text, so typing replaces the old size instead of adding to it.
    edit->SendMessage(EM_SETSEL, 0, -1);
    mxtest::type_text(edit->GetSafeHwnd(), text);
}

// A picture's size from its own header; 0 x 0 when it is not one.
struct picsize {
    long w = 0, h = 0;
};
picsize bmpsize(const std::string& b) {
    if (b.size() < 26 || b.compare(0, 2, "BM") != 0) return {};
    // Reads a signed little-endian 32-bit number: 88 13 00 00 is 0x1388, or 5000. The top byte is
    // made unsigned before its shift so that it cannot overflow int.
    const auto le = [&b](std::size_t at) {
        return static_cast<long>(static_cast<std::int32_t>(
            static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8 |
            static_cast<unsigned char>(b[at + 2]) << 16 |
            static_cast<unsigned>(static_cast<unsigned char>(b[at + 3])) << 24));
    };
    // A bitmap stored top row first has a negative height, so the sign is dropped.
    return {le(18), std::labs(le(22))};
}
// Walks the segments after the two-byte start mark until a frame header (C0 to C2) gives the size.
// Height comes before width there, high byte first: 07 D0 13 88 is 2000 high and 5000 wide.
picsize jpegsize(const std::string& b) {
    const auto u = [&b](std::size_t at) { return static_cast<unsigned char>(b[at]); };
    if (b.size() < 4 || u(0) != 0xFF || u(1) != 0xD8) return {};
    for (std::size_t at = 2; at + 9 < b.size();) {
        if (u(at) != 0xFF) return {};
        const unsigned marker = u(at + 1);
        const std::size_t len = u(at + 2) << 8 | u(at + 3);
        if (marker >= 0xC0 && marker <= 0xC2)
            return {static_cast<long>(u(at + 7) << 8 | u(at + 8)),
                    static_cast<long>(u(at + 5) << 8 | u(at + 6))};
        // The length counts its own two bytes but not the marker's two, so a segment at 2 with
        // length 16 is followed by one at 20. Even a zero length moves on by 2, so the loop ends.
        at += 2 + len;
    }
    return {};
}
picsize gifsize(const std::string& path) {
    int err = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &err);
    if (!gif) return {};
    picsize out;
    // The size is that of the logical screen, taken just when the file decodes whole and holds
    // exactly one image; otherwise out stays 0 x 0.
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1) out = {gif->SWidth, gif->SHeight};
    // Closing frees gif, so the size has to be copied out before this.
    DGifCloseFile(gif, &err);
    return out;
}

class ImageDialog : public ::testing::Test {
protected:
    CWnd top;
    CTCHTChart chart;
    mxtest::TempDir dir;

    void SetUp() override {
        mx::add_resource_set(&res_common);
        mx::add_resource_set(&res_client);
        ASSERT_TRUE(top.CreateEx(0, nullptr, "charts", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 CRect(0, 0, 640, 440), nullptr, 0));
        // This 3 to 2 size is the base of the numbers the tests expect: 900 wide goes with 600
        // high.
        ASSERT_TRUE(chart.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &top, 1431));
        tchart::Chart& c = chart.chart();
        tchart::Series& s = c.series(c.addSeries(1));
        for (int i = 0; i < 8; ++i) s.addXY(i, i % 5 + 1);
    }
    void TearDown() override {
        chart.DestroyWindow();
        top.DestroyWindow();
    }
    // The dialog's request, driven by drive inside its loop.
    static mxtest::expect dialog(const std::function<void(HWND)>& drive) {
        // drive has to bring the dialog to its end itself, by the close box or an accepted OK, or
        // DoModal would not return.
        return {mx::modal_kind::dialog, "Export Chart As Image", "", mxtest::run(drive), cimgchartdlg::IDD};
    }
    int domodal() {
        cimgchartdlg dlg(&chart, &top);
        return static_cast<int>(dlg.DoModal());
    }
    static mx::modal_reply savesto(const std::string& path) {
        mx::modal_reply r = mxtest::answer(IDOK);
        r.paths = {path};
        return r;
    }
};

TEST_F(ImageDialog, OpensWithTheCanvasSizeAndBitmapChecked) {
    std::string w, h;
    UINT bitmap = 0, aspect = 0;
    // The lambda runs inside DoModal and fills the locals by reference, as the edits are gone once
    // the dialog has closed.
    mxtest::responder script{dialog([&](HWND d) {
        w = textof(d, cimgchartdlg::kwidth);
        h = textof(d, cimgchartdlg::kheight);
        bitmap = CWnd::FromHandle(d)->IsDlgButtonChecked(cimgchartdlg::kbitmap);
        aspect = CWnd::FromHandle(d)->IsDlgButtonChecked(cimgchartdlg::kaspect);
        // F1 shows nothing.
        mxtest::press_key(d, VK_F1);
        mxtest::close_box(d);
    })};
    EXPECT_EQ(domodal(), IDCANCEL);
    EXPECT_EQ(w, "600");
    EXPECT_EQ(h, "400");
    EXPECT_EQ(bitmap, static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(aspect, static_cast<UINT>(BST_CHECKED));
}

TEST_F(ImageDialog, TypedSizesFollowTheProportion) {
    struct row {
        int edit;
        const char* typed;
        bool aspect;
        // Id of the timer that updates the other edit: 2 after typing a width, 1 after a height, 0
        // where nothing is to follow.
        UINT_PTR timer;
        const char* width;  // both edits afterwards
        const char* height;
    };
    // 300 high gives 300 * 600 / 400 = 450 wide. In "12a4" the letter is dropped, and 124 * 400 /
    // 600 = 82.67 is cut to 82. With the aspect unchecked the height stays at 400.
    const row rows[] = {
        {cimgchartdlg::kwidth, "900", true, 2, "900", "600"},
        {cimgchartdlg::kheight, "300", true, 1, "450", "300"},
        {cimgchartdlg::kwidth, "12a4", true, 2, "124", "82"},
        {cimgchartdlg::kwidth, "5000", true, 2, "5000", "2000"},  // computed from 3000
        {cimgchartdlg::kwidth, "900", false, 0, "900", "400"},
    };
    for (const row& r : rows) {
        std::string w, h;
        mxtest::responder script{dialog([&](HWND d) {
            if (!r.aspect) CWnd::FromHandle(d)->CheckDlgButton(cimgchartdlg::kaspect, BST_UNCHECKED);
            typeinto(d, r.edit, r.typed);
            if (r.timer) {
                // The timer is fired by its id, so the test need not wait for it to run out.
                EXPECT_TRUE(mxtest::fire_timer(d, r.timer)) << r.typed;
            }
            mxtest::pump();
            w = textof(d, cimgchartdlg::kwidth);
            h = textof(d, cimgchartdlg::kheight);
            mxtest::close_box(d);
        })};
        EXPECT_EQ(domodal(), IDCANCEL);
        EXPECT_EQ(w, r.width) << r.typed;
        EXPECT_EQ(h, r.height) << r.typed;
    }
}

TEST_F(ImageDialog, CounterpartOfACanvasWithoutSizeIsNone) {
    EXPECT_EQ(cimgchartdlg::counterpart(900, 600, 400, 1), 600);
    // A zero on either side of the canvas leaves no proportion to compute with, and -1 says so.
    EXPECT_EQ(cimgchartdlg::counterpart(900, 600, 0, 1), -1);
    EXPECT_EQ(cimgchartdlg::counterpart(900, 0, 400, 0), -1);
    // Twenty digits do not fit a long long, so the result stops at its largest value instead of
    // wrapping round.
    EXPECT_EQ(cimgchartdlg::sizeof_text("99999999999999999999"), LLONG_MAX);
}

TEST_F(ImageDialog, SavesEachKindAtTheTypedSize) {
    struct row {
        int kind;
        const char* file;
        const char* filter;
        std::function<picsize(const std::string&)> size;
    };
    const row rows[] = {
        {cimgchartdlg::kbitmap, "c.bmp", "Bitmap Files(*.bmp)",
         [](const std::string& p) { return bmpsize(mxtest::TempDir::read(p)); }},
        {cimgchartdlg::kjpeg, "c.jpg", "JPEG Files(*.jpg)",
         [](const std::string& p) { return jpegsize(mxtest::TempDir::read(p)); }},
        {cimgchartdlg::kgif, "c.gif", "GIF Files(*.gif)", gifsize},
    };
    for (const row& r : rows) {
        const std::string path = dir.file(r.file);
        {
            mxtest::responder script{dialog([&](HWND d) {
                                         // Clears each button in the id range before checking one,
                                         // so the three kinds must lie between kbitmap and kgif.
                                         CWnd::FromHandle(d)->CheckRadioButton(cimgchartdlg::kbitmap,
                                                                               cimgchartdlg::kgif, r.kind);
                                         typeinto(d, cimgchartdlg::kwidth, "5000");
                                         // Fired before OK, so that the height already stands at
                                         // 2000 when the picture is made.
                                         mxtest::fire_timer(d, 2);
                                         mxtest::click(d, IDOK);
                                     }),
                                     {mx::modal_kind::file_dialog, "", "", savesto(path)}};
            EXPECT_EQ(domodal(), IDOK) << r.file;
        }
        const picsize got = r.size(path);
        // 5000 x 2000 is no longer the chart's 3 to 2, which shows that the picture takes both
        // edits as they stand.
        EXPECT_EQ(got.w, 5000) << r.file;
        EXPECT_EQ(got.h, 2000) << r.file;
    }
}

TEST_F(ImageDialog, RefusedSizesAndACancelledSaveKeepTheDialog) {
    const std::string path = dir.file("kept.bmp");
    const char* refused = "Image size must be between 1 and 16384 pixels.";
    std::string after;
    // Each OK click raises the next request in the list: 0 and 99999 one message box each, 640 the
    // save dialog.
    mxtest::responder script{dialog([&](HWND d) {
                                 ::SetWindowTextA(::GetDlgItem(d, cimgchartdlg::kwidth), "0");
                                 mxtest::click(d, IDOK);
                                 ::SetWindowTextA(::GetDlgItem(d, cimgchartdlg::kwidth), "99999");
                                 mxtest::click(d, IDOK);
                                 ::SetWindowTextA(::GetDlgItem(d, cimgchartdlg::kwidth), "640");
                                 mxtest::click(d, IDOK);  // the save dialog is cancelled
                                 // Read after the cancelled save: the edit can still answer
                                 // because the dialog has stayed open with its size.
                                 after = textof(d, cimgchartdlg::kwidth);
                                 mxtest::close_box(d);
                             }),
                             {mx::modal_kind::message_box, "", refused, mxtest::answer(IDOK)},
                             {mx::modal_kind::message_box, "", refused, mxtest::answer(IDOK)},
                             {mx::modal_kind::file_dialog, "", "", mxtest::answer(IDCANCEL)}};
    EXPECT_EQ(domodal(), IDCANCEL);
    EXPECT_EQ(after, "640");
    EXPECT_TRUE(mxtest::TempDir::read(path).empty());
}

}  // namespace
