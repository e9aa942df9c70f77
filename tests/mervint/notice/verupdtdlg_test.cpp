// The notification list on the fixed 1920 x 1080 screen with the real grid
// interpreter: title and table from the pieces, the plain message, the size
// and place, the links of cells and the notice the program shows.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/svc/svcmainwnd.h"
#include "mfc/wnd/controls.h"
#include "dlgtest.h"
#include "mfc/wnd/screen.h"
#include "notice/cverupdtdlg.h"
#include "support/testkit.h"
#include "tempdir.h"

inline void PrintTo(const CRect& r, std::ostream* os) {
    *os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}

namespace {

using dlgtest::text_of;
using mx::modal_kind;

// Runs dlg modally with message; check sees the dialog once it shows.
void runwith(cverupdtdlg& dlg, const std::string& message, const std::function<void(HWND)>& check) {
    dlg.setmsg(message.c_str());
    mxtest::responder resp({{modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
                                 check(w);
                                 EXPECT_TRUE(mxtest::click(w, IDOK));
                             }),
                             cverupdtdlg::IDD}});
    dlg.DoModal();
}

CRect windowrect(HWND w) {
    CRect r;
    CWnd::FromHandle(w)->GetWindowRect(&r);
    return r;
}

// Where w's client area starts inside its window.
CPoint frame(HWND w) {
    CPoint p(0, 0);
    CWnd::FromHandle(w)->ClientToScreen(&p);
    const CRect r = windowrect(w);
    return CPoint(p.x - r.left, p.y - r.top);
}

CRect childrect(HWND w, int id) {
    CRect r;
    CWnd::FromHandle(::GetDlgItem(w, id))->GetWindowRect(&r);
    CWnd::FromHandle(w)->ScreenToClient(&r);
    return r;
}

// A table of cols x rows cells of width x height pixels (no headers).
std::string table(const char* title, int cols, int rows, int width, int height) {
    const std::string range = "R0C0r" + std::to_string(rows) + "c" + std::to_string(cols);
    return std::string(title) + "|setrcnel " + range + "|setwidth " + range + " " + std::to_string(width) +
           "|setheight " + range + " " + std::to_string(height) + "|setst R0C0r1c1 Hello";
}

TEST(NotificationList, SetMessageKeepsOrCuts) {
    cverupdtdlg dlg;
    dlg.setmsg("first");
    dlg.setmsg(nullptr);
    dlg.setmsg("");
    EXPECT_STREQ(dlg.getmsg(), "first");
    const std::string longer(90000, 'm');
    dlg.setmsg(longer.c_str());
    EXPECT_EQ(std::string(dlg.getmsg()), longer.substr(0, 79999));
}

// The centred half of the screen is (480, 270)-(1440, 810). A table right
// of 3/4 of the screen (1440) or below 3/4 of its height (810) keeps that
// side of the half screen; a smaller table shrinks the window to it plus
// 10 and 70 pixels and moves it by half of what it lost. Between half and
// three quarters the window grows the same way, so grid and OK stay in it.
TEST(NotificationList, SizeAndPlaceFollowTheTable) {
    dlgtest::sets res;
    struct row {
        int cols, rows, width, height;
    } rows[] = {{2, 2, 100, 20}, {3, 40, 90, 40}, {20, 3, 100, 18}, {8, 30, 140, 25}};
    for (const row& t : rows) {
        cverupdtdlg dlg;
        runwith(dlg, table("Release 4.2", t.cols, t.rows, t.width, t.height), [&](HWND w) {
            EXPECT_EQ(text_of(w, 0), "Release 4.2");
            EXPECT_EQ(std::string(dlg.grid().GetValueRowCol(1, 1).GetString()), "Hello");
            // The native frame (m pixels on each side) lies around the
            // rectangle the dialog asks for.
            const CRect got = windowrect(w);
            const CPoint client = frame(w);
            bool placed = false;
            for (int m = 0; m <= 4 && !placed; ++m) {
                const int cright = 480 + client.x - m + t.cols * t.width;
                const int cbottom = 270 + client.y - m + t.rows * t.height;
                CRect want(480, 270, 1440, 810);
                int dx = 0, dy = 0;
                if (cright < 1440) dx = (1440 - cright + 10) / 2, want.right = cright + 10;
                if (cbottom < 810) dy = (810 - cbottom + 70) / 2, want.bottom = cbottom + 70;
                want.OffsetRect(dx, dy);
                want.InflateRect(m, m);
                placed = got == want;
            }
            EXPECT_TRUE(placed) << t.cols << "x" << t.rows << " at " << ::testing::PrintToString(got);
            // Grid from the client's corner to 5 and 30 pixels short of
            // its right and bottom, OK 5 pixels in from them.
            CRect area;
            CWnd::FromHandle(w)->GetClientRect(&area);
            const int right = area.right, bottom = area.bottom;
            EXPECT_EQ(childrect(w, cverupdtdlg::kgrid), CRect(0, 0, right - 5, bottom - 30));
            const CRect ok = childrect(w, IDOK);
            EXPECT_EQ(ok.right, right - 5);
            EXPECT_EQ(ok.bottom, bottom - 5);
        });
    }
}

TEST(NotificationList, TitleAndBlankPieces) {
    dlgtest::sets res;
    struct row {
        const char* message;
        const char* title;
    } rows[] = {
        {" \t |setst R0C0r1c1 x", cverupdtdlg::ktitle},
        {"|setst R0C0r1c1 x", cverupdtdlg::ktitle},
        {"\t Notice \t|   |setst R0C0r1c1 x", "Notice"},
        {"", cverupdtdlg::ktitle},
    };
    for (const row& r : rows) {
        cverupdtdlg dlg;
        runwith(dlg, r.message, [&](HWND w) { EXPECT_EQ(text_of(w, 0), r.title) << r.message; });
    }
}

TEST(NotificationList, OnePieceIsAGridLineOrAPlainMessage) {
    dlgtest::sets res;
    {
        cverupdtdlg dlg;
        dlg.setmsg("  Server is busy  ");
        bool shown = false;
        mxtest::responder resp(
            {{modal_kind::dialog, "", "", mxtest::run([&](HWND w) { shown = ::IsWindow(w) != FALSE; }),
              cverupdtdlg::IDD},
             {modal_kind::message_box, "", "Server is busy", mxtest::answer(IDOK)}});
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_FALSE(shown);
    }
    cverupdtdlg dlg;
    runwith(dlg, "setst R0C0r1c1 alone", [&](HWND w) { EXPECT_EQ(text_of(w, 0), cverupdtdlg::ktitle); });
}

// 2,000 pieces leave the grid empty at the template's size; 1,999 fill it.
TEST(NotificationList, TooManyPiecesLeaveTheGridEmpty) {
    dlgtest::sets res;
    CRect plain;
    {
        cverupdtdlg dlg;
        runwith(dlg, "", [&](HWND w) { plain = windowrect(w); });
    }
    for (int count : {2000, 1999, 5000}) {
        std::string message = "Title";
        for (int i = 1; i < count; ++i) message += "|setrcnel R0C0r3c3";
        cverupdtdlg dlg;
        runwith(dlg, message, [&](HWND w) {
            EXPECT_EQ(dlg.grid().GetRowCount(), count >= 2000 ? 0u : 3u) << count;
            if (count >= 2000) {
                EXPECT_EQ(windowrect(w).Size(), plain.Size());
                EXPECT_EQ(text_of(w, 0), cverupdtdlg::ktitle);
            }
        });
    }
}

// Cells of 100 x 20 pixels from the grid's corner: (1, 1) at (50, 10).
TEST(NotificationList, DoubleClickOpensWebLinksOnly) {
    dlgtest::sets res;
    const char* denied = "The operating system denied access to the specified file";
    // A local file the shell would open: refused all the same.
    mxtest::TempDir dir;
    const std::string local = dir.write("notes.txt", "notes");
    struct row {
        const char* link;
        const char* opened;  // null: refused with the message
    } rows[] = {
        {"https://example.com/notes?v=4", "https://example.com/notes?v=4"},
        {"HTTP://example.com/", "HTTP://example.com/"},
        {"file:///etc/passwd", nullptr},
        {"/usr/bin/x", nullptr},
        {local.c_str(), nullptr},
        {"javascript:alert(1)", nullptr},
    };
    for (const row& r : rows) {
        cverupdtdlg dlg;
        const std::string message = table("Links", 2, 2, 100, 20) + "|setashyperlink R0C0r1c1 x " + r.link;
        bool open = false;
        const std::size_t before = mxtest::opened().size();
        dlg.setmsg(message.c_str());
        auto drive = mxtest::run([&](HWND w) {
            HWND grid = ::GetDlgItem(w, cverupdtdlg::kgrid);
            EXPECT_TRUE(mxtest::double_click_at(grid, 150, 30));  // no link
            EXPECT_TRUE(mxtest::double_click_at(grid, 50, 10));
            mxtest::pump();
            open = ::IsWindow(w) != FALSE;
            EXPECT_TRUE(mxtest::click(w, IDOK));
        });
        if (r.opened) {
            mxtest::responder resp({{modal_kind::dialog, "", "", drive, cverupdtdlg::IDD}});
            dlg.DoModal();
        } else {
            mxtest::responder resp({{modal_kind::dialog, "", "", drive, cverupdtdlg::IDD},
                                    {modal_kind::message_box, "", denied, mxtest::answer(IDOK)}});
            dlg.DoModal();
        }
        auto opened = mxtest::opened();
        opened.erase(opened.begin(), opened.begin() + static_cast<std::ptrdiff_t>(before));
        if (r.opened) {
            ASSERT_EQ(opened.size(), 1u) << r.link;
            EXPECT_EQ(opened[0], r.opened);
        } else {
            EXPECT_TRUE(opened.empty()) << r.link;
        }
        EXPECT_TRUE(open) << r.link;
    }
}

TEST(NotificationList, HeaderCellsOpenNothing) {
    dlgtest::sets res;
    cverupdtdlg dlg;
    runwith(dlg, table("Links", 2, 2, 100, 20), [&](HWND w) {
        crcod::range_t head;
        head.top = head.bottom = 0;
        head.left = head.right = 1;
        ASSERT_EQ(dlg.interp().setashyperlink(head, "https://example.com/head"), 0);
        head.top = head.bottom = 1;
        head.left = head.right = 0;
        ASSERT_EQ(dlg.interp().setashyperlink(head, "https://example.com/side"), 0);
        int result = 0;
        dlg.interp().exec(result, "showheaders 1 1");
        HWND grid = ::GetDlgItem(w, cverupdtdlg::kgrid);
        const int top = dlg.grid().GetRowHeight(0), left = dlg.grid().GetColWidth(0);
        EXPECT_TRUE(mxtest::double_click_at(grid, left + 50, top / 2));
        EXPECT_TRUE(mxtest::double_click_at(grid, left / 2, top + 10));
        mxtest::pump();
        EXPECT_TRUE(mxtest::opened().empty());
    });
}

TEST(NotificationList, HandOverLinkCells) {
    dlgtest::sets res;
    cverupdtdlg dlg;
    runwith(dlg, table("Links", 2, 2, 100, 20) + "|setashyperlink R0C1r1c1 x https://example.com/",
            [&](HWND w) {
                HWND grid = ::GetDlgItem(w, cverupdtdlg::kgrid);
                const HCURSOR hand = ::LoadCursor(nullptr, MAKEINTRESOURCE(cverupdtdlg::khandcursor));
                const HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW);
                ASSERT_NE(hand, arrow);
                // The pointer enters the grid below the table first.
                EXPECT_TRUE(mxtest::mouse_move(grid, 20, 60));
                struct row {
                    int x, y;
                    HCURSOR shape;
                } rows[] = {{150, 10, hand}, {50, 10, arrow}, {150, 30, arrow}, {150, 12, hand}};
                for (const row& r : rows) {
                    EXPECT_TRUE(mxtest::mouse_move(grid, r.x, r.y));
                    EXPECT_EQ(::GetCursor(), r.shape) << r.x << "," << r.y;
                }
            });
}

TEST(NotificationList, ShellErrorTexts) {
    struct row {
        int code;
        const char* text;
    } rows[] = {{0, "The operating system is out of memory or resources"},
                {2, "File Not Found"},
                {31, "There is no application associated to invoke the specified url"},
                {32, "The specified dynamic-link library was not found"},
                {1, "Unhandled Error"},
                {4, "Unhandled Error"}};
    for (const row& r : rows) EXPECT_STREQ(cverupdtdlg::shellerror(r.code), r.text) << r.code;
}

// The application's notice, as the login step and the login dialog show
// it: this dialog, not a message box.
TEST(NotificationList, IsTheProgramsNotice) {
    dlgtest::sets res;
    std::string title;
    {
        mxtest::responder resp({{modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
                                     title = text_of(w, 0);
                                     EXPECT_TRUE(mxtest::click(w, IDOK));
                                 }),
                                 cverupdtdlg::IDD}});
        svc::notice("Version 4 is out|setst R0C0r1c1 'Get it now'");
    }
    EXPECT_EQ(title, "Version 4 is out");
    mxtest::responder resp({{modal_kind::dialog, "", "", mxtest::run([](HWND) {}), cverupdtdlg::IDD},
                            {modal_kind::message_box, "", "Server is busy", mxtest::answer(IDOK)}});
    svc::notice("Server is busy");
}

}  // namespace
