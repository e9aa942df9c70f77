// The shared dialogs on their real templates: the message window (never
// closing itself, painting at once with redraw off), the progress window
// (spinner, Stop, the owner disabled and given back, a missing animation),
// page setup (margins, immediate preview, Cancel, Print Preview, refused
// input), the calendar (today, moves under its field, a click on a day) and
// the base dialog's resizing.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "client/client_ids.h"
#include "common/common_ids.h"
#include "core/cbasedlg.h"
#include "core/ccaldlg.h"
#include "core/cmsgdlg.h"
#include "core/cpgsetupdlg.h"
#include "core/cprogressdlg.h"
#include "mfc/frame/framewnd.h"
#include "mfc/base/resources.h"
#include "mfc/base/restables.h"
#include "support/testkit.h"

extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

// Local registration of both resource sets. A test declares it first, so it is destroyed last: the
// dialogs declared after it are gone before the sets are dropped. The reset drops sets added by
// hand as well, not just these two.
struct sets {
    sets() {
        mx::add_resource_set(&res_common);
        mx::add_resource_set(&res_client);
    }
    ~sets() { mx::reset_resource_sets(); }
};

// The buffer holds 255 characters and the terminator, enough for the longest text checked here,
// 199 characters. It starts empty, so a control that yields nothing gives an empty string.
std::string text_of(HWND w, int id) {
    char buf[256] = "";
    ::GetWindowTextA(::GetDlgItem(w, id), buf, sizeof buf);
    return buf;
}

void set_text(HWND w, int id, const char* text) { ::SetWindowTextA(::GetDlgItem(w, id), text); }

// A static that counts its paints and lets the label paint itself.
class paintcount : public CStatic {
public:
    int paints = 0;

protected:
    // Default() hands the same message on to the static's own window procedure. Without it the
    // count would still rise, but the label would not draw its text and the pixel comparisons in
    // the test would fail.
    afx_msg void OnPaint() {
        ++paints;
        Default();
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(paintcount, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

// ---- message window ---------------------------------------------------------

TEST(MessageWindow, NeverClosesAndPaintsAtOnce) {
    sets s;
    cmsgdlg dlg(nullptr, nullptr);
    ASSERT_TRUE(dlg.Create(cmsgdlg::IDD));
    EXPECT_EQ(text_of(dlg.m_hWnd, cmsgdlg::kmessage), "Static")
        << "the template's text until the first setmsg";
    dlg.ShowWindow(SW_SHOW);
    paintcount label;
    // The control exists only once Create has built the dialog, so the counter can be attached no
    // earlier than this.
    ASSERT_TRUE(label.SubclassDlgItem(cmsgdlg::kmessage, &dlg));
    dlg.setmsg("Authorizing user to access resources...");
    dlg.SetRedraw(FALSE);
    // Draining the queue here takes the paints still due from showing the window out of the way,
    // so that a later rise of the counter comes from setmsg alone.
    mxtest::pump();

    // With redraw off and no return to the loop, each setmsg paints, also
    // an empty one, which keeps the text.
    struct row {
        const char* text;
        const char* shown;
    } rows[] = {
        {"Synchronizing command at server...", "Synchronizing command at server..."},
        {"", "Synchronizing command at server..."},
        {nullptr, "Synchronizing command at server..."},
        {"Loading query components...", "Loading query components..."},
    };
    for (const row& r : rows) {
        // The count is read afresh for each row, because every call must paint, even one that
        // leaves the text alone.
        int before = label.paints;
        mxtest::image old = mxtest::grab(label.m_hWnd);
        dlg.setmsg(r.text);
        EXPECT_GT(label.paints, before) << (r.text ? r.text : "null");
        EXPECT_EQ(text_of(dlg.m_hWnd, cmsgdlg::kmessage), r.shown);
        mxtest::image now = mxtest::grab(label.m_hWnd);
        // The picture must change for the first and last row and stay the same for the empty and
        // the null text. This works because each real text in the table differs from the one shown
        // before it.
        EXPECT_EQ(now.pixels != old.pixels, r.text && *r.text) << "the label shows the new text";
    }

    // Enter and Escape do not close it.
    mxtest::press_key(dlg.m_hWnd, VK_RETURN);
    mxtest::press_key(dlg.m_hWnd, VK_ESCAPE);
    mxtest::close_box(dlg.m_hWnd);
    mxtest::pump();
    EXPECT_TRUE(dlg.IsWindowVisible());
    dlg.SetRedraw(TRUE);
    dlg.DestroyWindow();
    // The C++ object outlives its window, so setmsg has to cope with being called between
    // DestroyWindow and the destructor.
    dlg.setmsg("after");  // no window: nothing

    // A text given at construction, cut to 199 characters.
    std::string longtext(300, 'x');
    cmsgdlg withtext(nullptr, longtext.c_str());
    ASSERT_TRUE(withtext.Create(cmsgdlg::IDD));
    // No setmsg is called here: the text kept from the constructor must reach the label during
    // Create. Of the 300 characters given, 199 remain.
    EXPECT_EQ(text_of(withtext.m_hWnd, cmsgdlg::kmessage), std::string(199, 'x'));
    withtext.DestroyWindow();
}

// Icon 3 is the application's: the message window shows it, and a frame
// loaded from resource 3 takes it as its icon.
TEST(ApplicationIcon, MessageWindowAndFrame) {
    sets s;
    HICON app = LoadIconA(nullptr, MAKEINTRESOURCE(IDI_APPICON));
    ASSERT_NE(app, nullptr);
    static_assert(IDI_APPICON == 3);
    int cx = 0, cy = 0;
    ASSERT_TRUE(GetIconSize(app, &cx, &cy));

    // The same icon shown by a static of our own, as the reference.
    CWnd host;
    host.CreateEx(0, nullptr, "icon", WS_POPUP | WS_VISIBLE, CRect(0, 0, 60, 60), nullptr, 0);
    CStatic reference;
    reference.Create("", WS_CHILD | WS_VISIBLE | SS_ICON, CRect(0, 0, cx, cy), &host);
    reference.SetIcon(app);
    mxtest::image want = mxtest::grab(reference.m_hWnd);

    cmsgdlg dlg;
    ASSERT_TRUE(dlg.Create(cmsgdlg::IDD));
    dlg.ShowWindow(SW_SHOW);
    HWND icon = nullptr;
    // Finds the icon control by style, as the test relies on no id for it. The class has to be
    // checked too, because the low style bits mean something else for other controls: the value of
    // SS_ICON, 3, is also BS_AUTOCHECKBOX on a button. If several controls matched, the last would
    // be taken.
    for (CWnd* c = dlg.GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT))
        if ((c->GetStyle() & SS_TYPEMASK) == SS_ICON && std::string(mx::window_class(c->m_hWnd)) == "Static")
            icon = c->m_hWnd;
    ASSERT_NE(icon, nullptr);
    mxtest::image shown = mxtest::grab(icon);
    // The template's static may be up to 4 pixels narrower than the icon, so a 32 pixel icon needs
    // at least 28. This also keeps the comparison below from passing on an empty picture.
    ASSERT_GE(shown.width, cx - 4);
    int differing = 0;
    // Compares only the area both pictures share, pixel by pixel from the top left corner. One
    // different pixel is enough to fail.
    for (int y = 0; y < cy && y < shown.height; ++y)
        for (int x = 0; x < cx && x < shown.width; ++x) differing += shown.at(x, y) != want.at(x, y);
    EXPECT_EQ(differing, 0);
    dlg.DestroyWindow();
    host.DestroyWindow();

    // A frame window deletes its own object when the window is destroyed, so it is made with new
    // and DestroyWindow takes the place of delete.
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRM));
    EXPECT_EQ(frame->GetIcon(), app);
    frame->DestroyWindow();
}

// ---- progress window ------------------------------------------------------------

// A top-level window that counts a posted message.
class ownerwnd : public CWnd {
public:
    int pings = 0;
    // The window exists as soon as the object does, so it can be passed as an owner right away.
    ownerwnd() { CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0); }

protected:
    // Counts the message on arrival and still passes it on, so the window otherwise behaves like a
    // plain CWnd.
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == WM_USER + 7) ++pings;
        return CWnd::WindowProc(msg, wp, lp);
    }
};

TEST(ProgressWindow, SpinsStopsAndGivesTheOwnerBack) {
    sets s;
    ownerwnd owner;
    {
        // The progress window lives in an inner block so that its destructor runs while the owner
        // still exists. The check after the block then shows that destruction alone enables the
        // owner.
        cprogressdlg p(0);
        ASSERT_EQ(p.create(&owner), 1);
        EXPECT_FALSE(owner.IsWindowEnabled());
        EXPECT_TRUE(p.IsWindowVisible());
        char caption[64] = "";
        p.GetWindowText(caption, sizeof caption);
        EXPECT_STREQ(caption, "Search Progress");
        int lower = -1, upper = -1;
        p.bar.GetRange(lower, upper);
        EXPECT_EQ(lower, 0);
        EXPECT_EQ(upper, 100);
        p.bar.StepIt();
        EXPECT_EQ(p.bar.GetPos(), 10) << "step 10";
        std::string seen;
        // Each spin shows one character, so four calls collect a slash, a dash, a backslash and a
        // bar. The backslash is doubled in the expected string only because of C++ escaping.
        for (int i = 0; i < 4; ++i) {
            p.spin();
            seen += text_of(p.m_hWnd, cprogressdlg::kspinner);
        }
        EXPECT_EQ(seen, "/-\\|");
        EXPECT_EQ(p.spinchar, '|');

        // Pending messages go through before the text is set.
        owner.PostMessage(WM_USER + 7);
        p.setmsg("Fetching outputs...");
        EXPECT_EQ(owner.pings, 1);
        EXPECT_EQ(text_of(p.m_hWnd, cprogressdlg::kmessage), "Fetching outputs...");

        // Stop: the flag, and the window stays.
        ASSERT_TRUE(mxtest::click(p.m_hWnd, IDCANCEL));
        mxtest::pump();
        // Stop only sets a flag for the running work to look at. The window stays up and the owner
        // stays disabled until the progress object is destroyed.
        EXPECT_EQ(p.cancelled, 1);
        EXPECT_TRUE(::IsWindow(p.m_hWnd));
        EXPECT_TRUE(p.IsWindowVisible());
        EXPECT_FALSE(owner.IsWindowEnabled());
    }
    EXPECT_TRUE(owner.IsWindowEnabled()) << "given back on destruction";

    // An owner that was disabled stays so.
    owner.EnableWindow(FALSE);
    {
        cprogressdlg p(IDS_SEARCH_PROGRESS);
        ASSERT_EQ(p.create(&owner), 1);
        // Zero records that this window did not disable the owner itself, so the destructor must
        // not enable it. Otherwise a nested use would unlock a window that somebody else had
        // locked.
        EXPECT_EQ(p.ownerdisabled, 0);
    }
    EXPECT_FALSE(owner.IsWindowEnabled());
    owner.EnableWindow(TRUE);
    owner.DestroyWindow();
}

TEST(ProgressWindow, MissingAnimationAndFailedCreation) {
    // Only the template: no clip 134, no caption string.
    const mx::dlg_template* t = nullptr;
    {
        sets s;
        // The pointer is read again after the sets have been dropped, so the test relies on it
        // leading into the static resource tables and not into the registry.
        t = mx::find_dialog(cprogressdlg::IDD);
    }
    ASSERT_NE(t, nullptr);
    static mx::dlg_template only[1];
    // A shallow copy: its pointers still lead to the original item table. The array is static
    // because the static set below keeps its address.
    only[0] = *t;
    static const mx::resource_set bare = {"bare", nullptr, 0, only, 1, nullptr, 0};
    mx::add_resource_set(&bare);
    ownerwnd owner;
    {
        // The message box comes up inside create, so the answer has to be in place before that
        // call.
        mxtest::responder r(
            {{mx::modal_kind::message_box, "", "Failed to open the .avi file", mxtest::answer(IDOK)}});
        cprogressdlg p;
        // A clip that cannot be opened is reported but is not fatal: create still returns 1, and
        // spin must work without the animation.
        EXPECT_EQ(p.create(&owner), 1);
        p.spin();
    }
    EXPECT_TRUE(owner.IsWindowEnabled());
    // Dropping the bare set as well leaves no template to find, which forces the failure tested
    // next.
    mx::reset_resource_sets();
    // No template: not created, the owner enabled again at once.
    {
        cprogressdlg p;
        EXPECT_EQ(p.create(&owner), 0);
        // Checked while the progress object is still alive, so it is the failed create that gave
        // the owner back and not the destructor.
        EXPECT_TRUE(owner.IsWindowEnabled());
    }
    owner.DestroyWindow();
}

// ---- page setup -------------------------------------------------------------------

// Clicks a check box on its box (a click right of its text does nothing).
void tick(HWND dlg, int id) { mxtest::click_at(::GetDlgItem(dlg, id), 6, 6); }

// The sets come first because members are built in order and destroyed in reverse, so the
// resources are registered before the grid objects exist and dropped after them.
struct pagesetup {
    sets s;
    CGXProperties props;
    CGXStylesMap styles;
};

TEST(PageSetup, MarginsInPointsBothWays) {
    struct row {
        const char* typed;  // into the four margin edits
        int points;
    } rows[] = {{"0.75", 54}, {"0.1", 7}, {"1", 72}, {"0", 0}, {"-0.5", -36}, {"1e300", 2147483647}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.typed);
        pagesetup t;
        t.props.SetMargins(54, 54, 54, 54);
        cpgsetupdlg dlg(&t.props, &t.styles);
        std::string shown;
        // DoModal does not return until the dialog ends, so everything done inside it is handed
        // over beforehand as a function. The responder must therefore be set up before the DoModal
        // call.
        mxtest::responder resp({{mx::modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
                                     shown = text_of(w, 1212);
                                     for (int id : {1210, 1211, 1212, 1213}) set_text(w, id, r.typed);
                                     mxtest::click(w, IDOK);
                                 }),
                                 cpgsetupdlg::IDD}});
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(shown, "0.75") << "54 points read back";
        int top = 0, left = 0, bottom = 0, right = 0;
        t.props.GetMargins(top, left, bottom, right);
        EXPECT_EQ(top, r.points);
        EXPECT_EQ(left, r.points);
        EXPECT_EQ(bottom, r.points);
        EXPECT_EQ(right, r.points);
    }
}

TEST(PageSetup, SwitchesReachThePreviewAtOnceHeadersOnOk) {
    pagesetup t;
    cpgsetupdlg dlg(&t.props, &t.styles);
    // Each flag starts at the opposite of what is expected, so the test also fails if the function
    // never runs.
    bool during_bw = false, during_rows = true, display_off = false;
    mxtest::responder resp({{mx::modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
                                 // Read before the first click, so the lines were switched off by
                                 // opening the dialog and not by one of its controls.
                                 display_off =
                                     !t.props.GetDisplayVertLines() && !t.props.GetDisplayHorzLines();
                                 tick(w, 1217);  // Only Black and White
                                 during_bw = t.props.GetBlackWhite() != FALSE;
                                 tick(w, 1233);  // Row Header
                                 during_rows = t.props.GetPrintRowHeaders() != FALSE;
                                 tick(w, 1214);  // Print Frame
                                 mxtest::click(w, IDOK);
                             }),
                             cpgsetupdlg::IDD}});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(display_off) << "the display lines are off while the preview shows";
    EXPECT_TRUE(during_bw) << "black and white at once";
    EXPECT_FALSE(during_rows) << "row headers wait for OK";
    EXPECT_TRUE(t.props.GetPrintRowHeaders());
    EXPECT_TRUE(t.props.GetPrintFrame());
    // The lines are off only for the time of the dialog. They must be on again after OK, just as
    // after Cancel in the next test.
    EXPECT_TRUE(t.props.GetDisplayVertLines());
    EXPECT_TRUE(t.props.GetDisplayHorzLines());
    EXPECT_EQ(dlg.previewrequested, 0);
}

TEST(PageSetup, CancelPreviewAndRefusedMargins) {
    {
        pagesetup t;
        cpgsetupdlg dlg(&t.props, &t.styles);
        mxtest::responder resp({{mx::modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
                                     tick(w, 1217);
                                     mxtest::click(w, IDCANCEL);
                                 }),
                                 cpgsetupdlg::IDD}});
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(t.props.GetDisplayVertLines()) << "switched on again";
        EXPECT_TRUE(t.props.GetDisplayHorzLines());
        EXPECT_TRUE(t.props.GetBlackWhite()) << "the preview had written it";
    }
    {
        pagesetup t;
        cpgsetupdlg dlg(&t.props, &t.styles);
        mxtest::responder resp(
            {{mx::modal_kind::dialog, "", "",
              mxtest::run([&](HWND w) { mxtest::click(w, cpgsetupdlg::kprintpreview); }), cpgsetupdlg::IDD}});
        EXPECT_EQ(dlg.DoModal(), IDOK);
        // Print Preview ends the dialog with IDOK like the OK button, so this flag is the only
        // thing by which a caller can tell the two apart.
        EXPECT_EQ(dlg.previewrequested, 1);
    }
    {
        // A margin that is no number: the framework's message, the dialog
        // stays open (Print Preview too asks for nothing), F1 does nothing.
        pagesetup t;
        cpgsetupdlg dlg(&t.props, &t.styles);
        bool open_after = false;
        mxtest::responder resp(
            {{mx::modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
                  // OK and Print Preview both check the input, so one bad margin brings two
                  // message boxes, and the responder has exactly two answers ready. Once the field
                  // holds 2, OK goes through and the top margin becomes 2 * 72 = 144 points.
                  set_text(w, 1212, "one inch");
                  mxtest::click(w, IDOK);
                  mxtest::click(w, cpgsetupdlg::kprintpreview);
                  mxtest::press_key(w, VK_F1);
                  mxtest::pump();
                  open_after = ::IsWindowVisible(w) != FALSE;
                  set_text(w, 1212, "2");
                  mxtest::click(w, IDOK);
              }),
              cpgsetupdlg::IDD},
             {mx::modal_kind::message_box, "", "Please enter a number.", mxtest::answer(IDOK)},
             {mx::modal_kind::message_box, "", "Please enter a number.", mxtest::answer(IDOK)}});
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_TRUE(open_after);
        EXPECT_EQ(dlg.previewrequested, 0);
        int top = 0, left = 0, bottom = 0, right = 0;
        t.props.GetMargins(top, left, bottom, right);
        EXPECT_EQ(top, 144);
    }
    {
        // Without properties: ends at once with Cancel.
        sets s;
        CGXStylesMap styles;
        cpgsetupdlg dlg(nullptr, &styles);
        // The function leaves the dialog alone, so the IDCANCEL below has to come from the dialog
        // itself.
        mxtest::responder resp(
            {{mx::modal_kind::dialog, "", "", mxtest::run([](HWND) {}), cpgsetupdlg::IDD}});
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
}

// ---- calendar ----------------------------------------------------------------------

struct datefield {
    CWnd host;
    CEdit field;
    datefield() {
        // The host lies away from the screen's corner, so screen and client coordinates differ.
        // The field's lower left corner is at 200 + 40 = 240 and 150 + 52 = 202 on the screen,
        // which is where the calendar has to open.
        host.CreateEx(0, nullptr, "form", WS_POPUP | WS_VISIBLE, CRect(200, 150, 600, 450), nullptr, 0);
        field.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(40, 30, 160, 52), &host, 77);
    }
    // Destroying the host also destroys the edit's window, while both C++ members still exist.
    ~datefield() { host.DestroyWindow(); }
    std::string text() const {
        char buf[64] = "";
        field.GetWindowText(buf, sizeof buf);
        return buf;
    }
};

// Day and month are padded with zeros, so the result always has ten characters, such as
// 05/03/2024, the form the calendar writes into its field.
std::string today_ddmmyyyy() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%d/%m/%Y", &tm);
    return buf;
}

TEST(Calendar, TodayUnderTheFieldThenAClickedDay) {
    sets s;
    datefield f;
    ccaldlg dlg(&f.field, "Pick a date", &f.host);
    std::string at_open, after_program;
    CRect self, field;
    COLORREF title = 0;
    char caption[64] = "";
    mxtest::responder resp({{mx::modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
                                 // Read before any pumping: today's date must already be in the
                                 // field when the dialog appears.
                                 at_open = f.text();
                                 mxtest::pump();
                                 ::GetWindowRect(w, &self);
                                 f.field.GetWindowRect(&field);
                                 ::GetWindowTextA(w, caption, sizeof caption);
                                 auto* cal = static_cast<CMonthCalCtrl*>(
                                     CWnd::FromHandle(::GetDlgItem(w, ccaldlg::kcalendar)));
                                 // SetColor returns the colour that was set before. Passing the
                                 // expected colour therefore reads it without changing the
                                 // control.
                                 title = cal->SetColor(MCSC_TITLEBK, RGB(0, 150, 255));
                                 SYSTEMTIME day{};
                                 day.wYear = 2024;
                                 day.wMonth = 5;
                                 day.wDay = 15;
                                 // Moves the calendar to a fixed month, so the click below hits a
                                 // known page whatever today is.
                                 cal->SetCurSel(&day);  // a program change: nothing written
                                 after_program = f.text();
                                 CRect r;
                                 cal->GetClientRect(&r);
                                 // The point lies in the middle of the day grid. Which day it hits
                                 // depends on the control's layout, so only month and year are
                                 // checked afterwards. The click also ends the dialog with IDOK.
                                 mxtest::click_inside(cal->m_hWnd, r.Width() / 2, r.Height() * 3 / 5);
                             }),
                             ccaldlg::IDD}});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(at_open, today_ddmmyyyy());
    EXPECT_EQ(after_program, at_open);
    EXPECT_STREQ(caption, "Pick a date");
    EXPECT_EQ(title, RGB(0, 150, 255));
    EXPECT_EQ(self.TopLeft(), CPoint(field.left, field.bottom));
    std::string picked = f.text();
    // Has to stop the test on a wrong length, because substr(2) throws on a string shorter than
    // two characters.
    ASSERT_EQ(picked.size(), 10u);
    EXPECT_EQ(picked.substr(2), "/05/2024") << picked;
    EXPECT_EQ(std::string(dlg.lastdate()), picked);
}

TEST(Calendar, CloseBoxCancelsAndKeepsTheLastDate) {
    sets s;
    datefield f;
    ccaldlg dlg(&f.field, nullptr, &f.host);
    mxtest::responder resp(
        {{mx::modal_kind::dialog, "", "", mxtest::run([&](HWND w) { mxtest::close_box(w); }), ccaldlg::IDD}});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Cancel does not take back the date written on opening.
    EXPECT_EQ(f.text(), today_ddmmyyyy());
    // Without a field it still opens on today.
    ccaldlg alone(nullptr, nullptr);
    // A null title leaves the dialog with the caption Calendar, which the responder is told to
    // expect here.
    mxtest::responder again({{mx::modal_kind::dialog, "Calendar", "",
                              mxtest::run([&](HWND w) { mxtest::close_box(w); }), ccaldlg::IDD}});
    EXPECT_EQ(alone.DoModal(), IDCANCEL);
    EXPECT_EQ(std::string(alone.lastdate()), today_ddmmyyyy());
}

// ---- base dialog -------------------------------------------------------------------

// 70 push buttons down a dialog of 300 x 200 units, and one far in the
// bottom-right corner first.
std::vector<mx::dlg_item> many_items() {
    std::vector<mx::dlg_item> v;
    // First in the list, so that it is sure of a place in the dialog's table of 59 children. The
    // 58 places left go to ids 2001 to 2058.
    v.push_back({"Button", WS_CHILD | WS_VISIBLE, 0, 2000, "corner", 250, 180, 40, 14, nullptr, 0, 0});
    // Ten buttons to a row, 20 units apart. Number 57 sits in column 7 of row 5, at 150, 110,
    // close to the middle of the 300 x 200 dialog, and number 58 is its right neighbour.
    for (int i = 0; i < 70; ++i)
        v.push_back({"Button", WS_CHILD | WS_VISIBLE, 0, 2001 + i, "", static_cast<short>(10 + (i % 10) * 20),
                     static_cast<short>(10 + (i / 10) * 20), 12, 10, nullptr, 0, 0});
    return v;
}

TEST(BaseDialog, KeepsTheFirstChildrenAnchored) {
    // The template keeps a bare pointer into this vector, so the vector has to be static like the
    // template itself.
    static const std::vector<mx::dlg_item> items = many_items();
    static const mx::dlg_template dialogs[] = {
        {9621, "Pane", WS_POPUP | WS_CAPTION | WS_THICKFRAME | DS_SETFONT, 0, 0, 0, 300, 200, false,
         "MS Sans Serif", 8, true, items.data(), items.size()}};
    static const mx::resource_set set = {"basetest", nullptr, 0, dialogs, 1, nullptr, 0};
    mx::add_resource_set(&set);
    cbasedlg dlg(9621u);
    ASSERT_TRUE(dlg.Create(9621u));
    dlg.ShowWindow(SW_SHOW);
    mxtest::pump();
    EXPECT_EQ(*dlg.getcountptr(), 60) << "59 children and the dialog";
    auto place = [&](int id) {
        CRect r;
        ::GetWindowRect(::GetDlgItem(dlg.m_hWnd, id), &r);
        // Client coordinates keep the places comparable when the dialog's frame moves or grows.
        dlg.ScreenToClient(&r);
        return r;
    };
    CRect corner = place(2000), first_in = place(2001), last_in = place(2001 + 57),
          first_out = place(2001 + 58);
    CRect client;
    dlg.GetClientRect(&client);
    const CSize from_centre = last_in.CenterPoint() - client.CenterPoint();
    // The corner button ends at 290 of 300 units across and 194 of 200 down. The gaps of 10 and 6
    // units come to 15 and 10 pixels in the dialog's font.
    EXPECT_EQ(client.right - corner.right, 15) << "placed by the first size message";
    CRect frame;
    dlg.GetWindowRect(&frame);
    // The growth moves the centre by 60 and 30 pixels. The middle button has to move along with
    // it, and the one pixel allowed below covers halves lost in rounding.
    dlg.MoveWindow(frame.left, frame.top, frame.Width() + 120, frame.Height() + 60);
    mxtest::pump();
    dlg.GetClientRect(&client);
    EXPECT_EQ(client.right - place(2000).right, 15) << "the far corner follows";
    EXPECT_EQ(client.bottom - place(2000).bottom, 10);
    EXPECT_EQ(place(2001).TopLeft(), first_in.TopLeft()) << "near the top left: stays";
    const CSize now_from_centre = place(2001 + 57).CenterPoint() - client.CenterPoint();
    EXPECT_NEAR(now_from_centre.cx, from_centre.cx, 1) << "in the middle: keeps its place to the centre";
    EXPECT_NEAR(now_from_centre.cy, from_centre.cy, 1);
    EXPECT_NE(place(2001 + 57).TopLeft(), last_in.TopLeft()) << "the last entry of the table moves";
    EXPECT_EQ(place(2001 + 58), first_out) << "beyond the table: untouched";
    dlg.DestroyWindow();
    mx::reset_resource_sets();
}

}  // namespace
