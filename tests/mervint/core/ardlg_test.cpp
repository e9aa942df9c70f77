// Dialog auto-resize: the guessing rules and their ties, the table built
// for a dialog with a hidden largest button and for one without, the dump
// line by line, anchor texts, applying sizes, a captioned dialog keeping
// its controls' distance to the client area, and the list class.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cardialoglist.h"
#include "mfc/base/resources.h"
#include "mfc/base/restables.h"
#include "mfc/wnd/dialog.h"
#include "support/testkit.h"

namespace {

// Together these two bits read 50000000 in the dump's style column, and WS_BORDER makes it
// 50800000. The hidden button leaves WS_VISIBLE out and so shows 40000000.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// 200 x 100 dialog units in "MS Sans Serif" 8 (6 x 13 base units): a
// client area of 300 x 163 pixels.
const mx::dlg_item kPaneItems[] = {
    {"Button", WS_CHILD | BS_PUSHBUTTON, 0, 1100, "", 0, 0, 200, 100, nullptr, 0, 0},   // hidden, the largest
    {"Edit", kChild | WS_BORDER, 0, 1101, "", 10, 10, 80, 12, nullptr, 0, 0},           // 15,16 .. 135,36
    {"Button", kChild | BS_PUSHBUTTON, 0, 1102, "Go", 150, 80, 40, 14, nullptr, 0, 0},  // 225,130 .. 285,153
    {"ListBox", kChild | WS_BORDER, 0, 1103, "", 10, 30, 180, 40, nullptr, 0, 0},       // 15,49 .. 285,114
};
// The same controls without the hidden button, in a captioned, resizable
// dialog: the dialog itself is the reference.
const mx::dlg_item kFrameItems[] = {
    {"Edit", kChild | WS_BORDER, 0, 1101, "", 10, 10, 80, 12, nullptr, 0, 0},
    {"Button", kChild | BS_PUSHBUTTON, 0, 1102, "Go", 150, 80, 40, 14, nullptr, 0, 0},
    {"ListBox", kChild | WS_BORDER, 0, 1103, "", 10, 30, 180, 40, nullptr, 0, 0},
};
// The last number in each template is the length of its item array, so adding a control above
// means changing it here too. The first dialog has no caption or border, which makes its window
// and client area the same rectangle.
const mx::dlg_template kDialogs[] = {
    {9611, "", WS_POPUP | DS_SETFONT, 0, 0, 0, 200, 100, false, "MS Sans Serif", 8, true, kPaneItems, 4},
    {9612, "Sized", WS_POPUP | WS_CAPTION | WS_THICKFRAME | DS_SETFONT, 0, 0, 0, 200, 100, false,
     "MS Sans Serif", 8, true, kFrameItems, 3},
};
// Registered in SetUp so that Create can find 9611 and 9612 by number; the 2 is the length of
// kDialogs.
const mx::resource_set kSet = {"ardlgtest", nullptr, 0, kDialogs, 2, nullptr, 0};

// Each test opens a dialog, lets ardlginit measure its controls into entries, and then feeds new
// client sizes to ardlgonsize and reads the controls back with place. The count belongs with the
// table: ardlgonsize takes it by pointer and fills it when it is zero.
struct ArdlgTest : ::testing::Test {
    CDialog dlg;
    ardlgentry entries[20];
    int count = 0;
    void SetUp() override { mx::add_resource_set(&kSet); }
    void TearDown() override {
        // A test whose Create failed has no window, hence the check.
        if (dlg.m_hWnd) dlg.DestroyWindow();
        mx::reset_resource_sets();
    }
    void open(UINT id) {
        ASSERT_TRUE(dlg.Create(id));
        // The table holds screen coordinates, so the dump can only be compared as text if the
        // window stands at a known spot. At 100,50 the edit field's client position 15,16 becomes
        // 115,66. The size stays as the template gave it.
        dlg.SetWindowPos(nullptr, 100, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        dlg.ShowWindow(SW_SHOW);
        mxtest::pump();
    }
    // A control's rectangle in the dialog's client coordinates.
    CRect place(int id) {
        CRect r;
        ::GetWindowRect(::GetDlgItem(dlg.m_hWnd, id), &r);
        dlg.ScreenToClient(&r);
        return r;
    }
};

TEST(ArdlgGuess, NearestSideWithTiesToTheLaterChoice) {
    // Inputs are the control's edges s and e, the reference's edges rs and re, and whether the
    // control may stretch; then come the expected kind and offset of the near and far edge.
    // Offsets from a side count inward, those from the middle are signed: with a reference of 0 to
    // 200, an edge at 190 is 10 from the far side and one at 50 is -50 from the middle. For -101
    // to 0 the middle is -50, so -75 gives -25; rounding down to -51 would give -24.
    struct row {
        const char* what;
        int s, e, rs, re, stretch;
        std::int32_t nk, no, fk, fo;
    } rows[] = {
        {"near", 20, 180, 0, 200, 1, ardlgnear, 20, ardlgfar, 20},
        {"midway between near side and middle: the middle", 50, 190, 0, 200, 1, ardlgcentre, -50, ardlgfar,
         10},
        {"midway between middle and far side: the far side", 150, 190, 0, 200, 1, ardlgfar, 50, ardlgfar, 10},
        {"the middle, rounded toward zero", -75, -60, -101, 0, 1, ardlgcentre, -25, ardlgcentre, -10},
        {"not stretching: by its own middle", 90, 110, 0, 200, 0, ardlgcentre, 0, ardlgnear, 0},
        {"not stretching, near", 20, 40, 0, 200, 0, ardlgnear, 20, ardlgnear, 0},
        {"not stretching, far", 150, 190, 0, 200, 0, ardlgfar, 10, ardlgnear, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // No expected offset is -9, so an offset that ardlgguess leaves unwritten fails the row.
        std::int32_t nk = -9, no = -9, fk = -9, fo = -9;
        EXPECT_EQ(ardlgguess(&nk, &no, &fk, &fo, r.s, r.e, r.rs, r.re, r.stretch), 0);
        EXPECT_EQ(nk, r.nk);
        EXPECT_EQ(no, r.no);
        EXPECT_EQ(fk, r.fk);
        EXPECT_EQ(fo, r.fo);
    }
}

// The line is copied into a string of its own, so it does not matter what becomes of the caller's
// buffer. Returning 0 lets the dump go on.
int collect(void* data, const char* line) {
    static_cast<std::vector<std::string>*>(data)->push_back(line);
    return 0;
}

// The hidden largest button is the reference; the dialog gets no entry.
TEST_F(ArdlgTest, HiddenButtonTableAndDump) {
    open(9611);
    count = ardlginit(entries, 20, dlg.m_hWnd);
    std::vector<std::string> lines;
    cbpair sink{&collect, &lines};
    ASSERT_EQ(count, 4);
    ASSERT_EQ(ardlgdump(&sink, entries, count), 0);
    // Rectangles and centres are in screen coordinates; the reference spans 100 to 400 and 50 to
    // 213, so its centre is 250,131. The edit field's right edge at 235 lies nearest that centre
    // and is stored as 235 - 250 = -15. The list's top at 99 is 49 from the upper side but 32 from
    // the middle, giving -32. An edge stored as near with offset 0 after a fixed partner, as on
    // the second button, means the size is kept.
    const std::vector<std::string> want = {
        "seq CtID Class_______ Style___ ExStyle_ Rect________________ Size______ HC__ VC__ L__________ "
        "T__________ "
        "R__________ B__________ D L H V",
        "                                            L    T    R    B     W    H",
        "  0 1100 Button       40000000        0   100   50  400  213   300  163  250  131 <    0    0 ^    "
        "0    0 "
        ">    0    0 _    0    0 _ L H V",
        "  1 1101 Edit         50800000        0   115   66  235   86   120   20  175   76 <    0   15 ^    "
        "0   16 "
        "|    0  -15 ^    0    0 _ _ H _",
        "  2 1102 Button       50000000        0   325  180  385  203    60   23  355  191 >    0   15 _    "
        "0   10 "
        "<    0    0 ^    0    0 _ _ _ _",
        "  3 1103 ListBox      50800000        0   115   99  385  164   270   65  250  131 <    0   15 =    "
        "0  -32 "
        ">    0   15 =    0   33 _ _ H V",
        "=== ==== ============ ======== ======== ==================== ========== ==== ==== ====== ====== "
        "====== ====== "
        "= = =",
    };
    ASSERT_EQ(lines.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(lines[i], want[i]) << "line " << i;
    // The sink may stop the dump.
    auto stop = [](void* data, const char* line) {
        static_cast<std::vector<std::string>*>(data)->push_back(line);
        // The nonzero result on the third line must end the dump and come back unchanged as its
        // return value.
        return static_cast<std::vector<std::string>*>(data)->size() == 3 ? 7 : 0;
    };
    lines.clear();
    cbpair stopping{stop, &lines};
    EXPECT_EQ(ardlgdump(&stopping, entries, count), 7);
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_EQ(ardlgdump(nullptr, entries, count), 0);

    // Applied to a larger client area (the hidden button stretches too).
    count = 0;
    // With a count of zero the call first measures the controls where they stand, then places them
    // for 400 x 263. The window itself is not resized; only the size passed in matters. The edit
    // field's right edge becomes 400 / 2 - 15 = 185, and the list's top 131 - 32 = 99.
    ardlgonsize(entries, &count, 20, dlg.m_hWnd, 400, 263);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(place(1101), CRect(15, 16, 185, 36)) << "left near, right centred, height kept";
    EXPECT_EQ(place(1102), CRect(325, 230, 385, 253)) << "far side, size kept";
    EXPECT_EQ(place(1103), CRect(15, 99, 385, 164)) << "stretched; vertical edges by the middle";
    EXPECT_EQ(place(1100), CRect(0, 0, 400, 263));
}

// Anchor texts, applied at two widths.
TEST_F(ArdlgTest, AnchorTexts) {
    open(9611);
    count = ardlginit(entries, 20, dlg.m_hWnd);
    // Without a D the numbers count tenfold: +1 is 10 pixels and *1000 the full width.
    EXPECT_EQ(ardlganchorwnd(entries, count, ::GetDlgItem(dlg.m_hWnd, 1103), "L *0 +1 R *1000 -1"), 0);
    // Entries keep the template's order, so index 2 is control 1102. Under this D the numbers
    // count singly: *5000 is half the width and +3 is 3 pixels, which puts the left edge at 153
    // for a width of 300.
    EXPECT_EQ(ardlganchor(entries, count, 2, "D100000 L *5000 +3"), 0);
    EXPECT_EQ(ardlganchorwnd(entries, count, dlg.m_hWnd, "L 5"), -1) << "no entry";
    EXPECT_EQ(ardlganchorid(entries, count, 1101, "L 5"), -1) << "no dialog entry";
    for (int w : {300, 500}) {
        SCOPED_TRACE(w);
        // The count is still 4, so the anchors set above are applied and not measured afresh.
        ardlgonsize(entries, &count, 20, dlg.m_hWnd, w, 163);
        EXPECT_EQ(place(1103).left, 10);
        EXPECT_EQ(place(1103).right, w - 10);
        EXPECT_EQ(place(1102).left, w / 2 + 3);
        EXPECT_EQ(place(1102).Width(), 60) << "not stretching: its width kept";
    }
    // A right edge with a part stretches a control that did not.
    ardlganchor(entries, count, 2, "R *900");
    ardlgonsize(entries, &count, 20, dlg.m_hWnd, 400, 163);
    EXPECT_EQ(place(1102).right, 360);
    // Huge numbers are clamped, not wrapped.
    ardlganchor(entries, count, 1, "L D1 +99999999999999");
    // The limits are symmetric: the negative one is -2147483647, not the smallest 32-bit value.
    EXPECT_EQ(entries[1].l.offset, 2147483647);
    ardlganchor(entries, count, 1, "L D1 -99999999999999");
    EXPECT_EQ(entries[1].l.offset, -2147483647);
    // Small letters work, the stray x is passed over, D0 still gives the tenfold count, and a
    // number without a star is taken as a part, so 7 is stored as 70.
    ardlganchor(entries, count, 1, "t d0 *5 x b 7");
    EXPECT_EQ(entries[1].t.part, 50);
    EXPECT_EQ(entries[1].t.kind, ardlgpart);
    EXPECT_EQ(entries[1].b.part, 70);
    // Missing arguments do nothing.
    EXPECT_EQ(ardlganchor(entries, count, 9, "L 1"), 0);
    EXPECT_EQ(ardlganchor(entries, count, 1, nullptr), 0);
    EXPECT_EQ(ardlgapply(entries, nullptr, 20, dlg.m_hWnd, 1, 1, nullptr, nullptr), 0);
    EXPECT_EQ(ardlginit(entries, 0, dlg.m_hWnd), 0);
}

// In a captioned, resizable dialog the dialog is the reference: measured on
// its client area, the places it gives are client places.
TEST_F(ArdlgTest, CaptionedDialogKeepsClientDistances) {
    open(9612);
    CRect frame, client;
    dlg.GetWindowRect(&frame);
    dlg.GetClientRect(&client);
    // Entries are kept in screen coordinates, so the client rectangle must be converted before it
    // can be compared.
    dlg.ClientToScreen(&client);
    // Moved before the table is built, so that 8,8 is the distance measured. Measuring from the
    // outer frame would add border and caption to it.
    dlg.GetDlgItem(1101)->MoveWindow(8, 8, 120, 20);
    count = ardlginit(entries, 20, dlg.m_hWnd);
    // Three controls and the dialog itself, which comes last, at index 3.
    ASSERT_EQ(count, 4);
    EXPECT_EQ(entries[3].isdialog, 1);
    EXPECT_EQ(entries[3].isref, 1);
    EXPECT_EQ(CRect(entries[3].left, entries[3].top, entries[3].right, entries[3].bottom), client);
    ardlgonsize(entries, &count, 20, dlg.m_hWnd, 500, 300);
    EXPECT_EQ(place(1101).TopLeft(), CPoint(8, 8));
    // In the template's 300 x 163 client area the button ends at 285,153, leaving 15 and 10 pixels
    // to the far sides.
    EXPECT_EQ(place(1102).BottomRight(), CPoint(500 - 15, 300 - 10));
}

class resizable : public CDialog {
public:
    // Passing this is possible because the CDialog base is constructed before the members.
    tardialoglist<200> layout{this};
    resizable() : CDialog(9612u) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // The table has to exist before an anchor is set, since setanchor looks the control up in
        // it and gives -1 for one it lacks.
        layout.relayout();
        layout.setanchor(1103, "L *0 +1 R *1000 -1");
        return TRUE;
    }

protected:
    afx_msg void OnSize(UINT type, int cx, int cy) {
        CDialog::OnSize(type, cx, cy);
        // Only this handler connects the window to the list: without the message map entry below,
        // the controls would stay put when the frame is resized.
        layout.resize();
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(resizable, CDialog)
    ON_WM_SIZE()
END_MESSAGE_MAP()

TEST_F(ArdlgTest, ListClassFollowsSizeMessages) {
    resizable r;
    ASSERT_TRUE(r.Create(9612u));
    r.ShowWindow(SW_SHOW);
    mxtest::pump();
    EXPECT_EQ(*r.layout.pcount(), 4);
    EXPECT_EQ(r.layout.capacity(), 200);
    CRect frame;
    r.GetWindowRect(&frame);
    // The measured guess alone would leave the list's left edge at 15. Finding it at 10 shows that
    // the text set in OnInitDialog is what the size message applied.
    r.MoveWindow(frame.left, frame.top, frame.Width() + 100, frame.Height() + 40);
    mxtest::pump();
    CRect client;
    r.GetClientRect(&client);
    CRect list;
    ::GetWindowRect(::GetDlgItem(r.m_hWnd, 1103), &list);
    r.ScreenToClient(&list);
    EXPECT_EQ(list.left, 10);
    EXPECT_EQ(list.right, client.right - 10);
    std::vector<std::string> lines;
    cbpair sink{&collect, &lines};
    EXPECT_EQ(r.layout.dump(&sink), 0);
    // Two heading lines, four entries and a closing rule; index 5 is therefore the fourth entry,
    // the dialog's own.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[5].substr(0, 21), "  3    0 d i a l o g ");
    EXPECT_EQ(lines[5].substr(lines[5].size() - 7), "D L H V");
    EXPECT_EQ(r.layout.setanchor(4242, "L 1"), -1);
    EXPECT_EQ(r.layout.setcount(0), 0);
    // A bare base object has no table behind it: a nonzero count is refused, and a size message is
    // accepted without effect.
    cardialoglist plain;
    EXPECT_EQ(plain.setcount(3), -1);
    EXPECT_EQ(plain.onsize(10, 10), 0);
    r.DestroyWindow();
}

}  // namespace
