// The login dialog against the loopback stand-in: its template, caption,
// user name filter, the checks before and after the server's answer, the
// messages of each failure, the link, the keys, and the main window
// service that runs it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/cwinappex.h"
#include "client/client_ids.h"
#include "core/cglob.h"
#include "core/svc/svcmainwnd.h"
#include "linktest.h"
#include "mainwnd/clogindlg.h"
#include "mfc/base/resources.h"
#include "mfc/base/restables.h"
#include "mfc/wnd/screen.h"
#include "link/net/user.h"
#include "link/net/webtask.h"
#include "support/testkit.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "link/ui/clienthost.h"
#include "win32/ui.h"

// SetUp registers both sets because the dialog is created from its template by id, which must be
// found first.
extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

std::string text_of(HWND w) {
    // The buffer starts empty, so a control that does not exist reads as "". Text beyond 2047
    // characters is cut.
    char buf[2048] = "";
    ::GetWindowTextA(w, buf, sizeof buf);
    return buf;
}
std::string text_of(HWND dlg, int id) { return text_of(::GetDlgItem(dlg, id)); }

// One modal request as the test saw it.
struct seen {
    mx::modal_kind kind;
    int id;
    std::string caption;
    std::string text;
    // Only the icon bits of the box's flags; 0 means a box without an icon.
    UINT icon;
    bool loginvisible;  // the login dialog's visibility at that moment
};

// The notice hook is a lambda without captures, so it cannot reach the fixture and collects here.
// SetUp empties the list for each test.
std::vector<std::string> g_notices;

// Runs the real login dialog against a local server. DoModal asks respond(), which lets drive act
// inside the dialog's loop, while message boxes and other dialogs are answered at once and
// recorded in requests.
class LoginTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so web goes before user and dl, dl before host, and
    // the server before its folders.
    mxtest::TempDir tmp, run, fix;
    std::unique_ptr<standin::Server> srv;
    linktest::testhost host;
    std::unique_ptr<cdownloader> dl;
    cuser user;
    std::unique_ptr<cwebtask> web;
    cuser* olduser = nullptr;
    cwebtask* oldweb = nullptr;
    std::vector<seen> requests;
    // Kept so that respond() can tell, when a box comes up, whether the login dialog is visible
    // behind it.
    HWND login = nullptr;
    std::function<void(HWND)> drive;  // runs inside the login dialog's loop

    void SetUp() override {
        mx::add_resource_set(&res_common);
        mx::add_resource_set(&res_client);
        mx::link::global_init();
        // The message of a user comes back in the login reply. ann serves the tests of the dialog
        // alone; cat and dan go through the whole login in LoginRoad.
        fix.write("users.ini",
                  "[ann]\npassword=Secr3tPw\nuid=U1\naddprd=1\nmessage=Welcome back\n"
                  "[bob]\npassword=Bob2Pw\nuid=U2\naddprd=1\n"
                  "[cat]\npassword=Cat3Pw\nuid=U3\naddprd=mervint\nhas_agree_lisc=Y\n"
                  "message=Welcome back\n"
                  "[dan]\npassword=Dan4Pw\nuid=U4\naddprd=mervint\nhas_agree_lisc=Y\n"
                  "msgtype=Major Update\nmessage=Version 4 is out\n");
        srv = std::make_unique<standin::Server>(standin::Options{fix.path(), run.path(), true, {}});
        ASSERT_TRUE(srv->ok()) << srv->error();
        host.temp = tmp.path();
        host.cabundle = mxtest::TempDir::read(srv->ca_path());
        host.primary = host.fallback = "127.0.0.1:" + std::to_string(srv->port("https"));
        host.loginaddr = host.curaddr = srv->url("https") + "/divuro/bin/sr.php";
        // With this off the server link shows no boxes of its own, so a recorded box comes from
        // the dialog. Two tests turn it on to see both together.
        host.messages = false;
        host.profiles = {{"Profile1", "-type{Direct}"}, {"Profile2", "-type{Direct}"}};
        dl = std::make_unique<cdownloader>(&host);
        web = std::make_unique<cwebtask>(user, *dl);
        // The earlier objects are remembered before install replaces them, and TearDown puts them
        // back, since glob outlives this fixture's members.
        olduser = glob.user();
        oldweb = glob.webtask();
        glob.install(&user);
        glob.install(web.get());
        g_notices.clear();
        svc::setnotice([](const char* text) { g_notices.emplace_back(text); });
        AfxSetModalResponder([this](const mx::modal_request& r) { return respond(r); });
    }
    void TearDown() override {
        // This flag is static and a "multiple login" reply sets it, so it would carry over into
        // the next test.
        cwebtask::multiplelogin = 0;
        svc::setnotice(nullptr);
        glob.install(olduser);
        glob.install(oldweb);
        glob.envno = 0;
        mx::reset_resource_sets();
    }

    // The login dialog runs with the test's drive; message boxes and the
    // connection dialog are answered and recorded.
    mx::modal_reply respond(const mx::modal_request& r) {
        mx::modal_reply reply;
        reply.mode = mx::modal_reply::answer;
        if (r.kind == mx::modal_kind::dialog && r.template_id == clogindlg::IDD) {
            reply.mode = mx::modal_reply::run;
            reply.drive = [this](HWND w) {
                login = w;
                // An empty drive is allowed: the dialog is then simply cancelled by the next line.
                if (drive) drive(w);
                // Ends the loop when drive left the dialog open. That is why a test whose login
                // was refused expects IDCANCEL, while after an accepted login the key is not sent.
                if (::IsWindow(w) && ::IsWindowVisible(w)) mxtest::press_key(w, VK_ESCAPE);
            };
            return reply;
        }
        // The test for login comes first because a request may arrive before any login dialog has
        // run.
        requests.push_back({r.kind, r.template_id, r.caption, r.text,
                            static_cast<UINT>(r.flags & MB_ICONMASK), login && ::IsWindowVisible(login)});
        // Boxes are answered with OK; any other dialog, such as the connection dialog, is
        // cancelled.
        reply.code = r.kind == mx::modal_kind::message_box ? IDOK : IDCANCEL;
        return reply;
    }

    // Types the two fields as the user would and presses Login.
    static void enter(HWND w, const char* name, const char* password) {
        ::SetWindowTextA(::GetDlgItem(w, clogindlg::kuser), "");
        ::SetWindowTextA(::GetDlgItem(w, clogindlg::kpassword), "");
        // The click moves the focus to the field before the keys are typed. Both fields were
        // emptied first because a drive may call enter several times on one dialog.
        mxtest::click_at(::GetDlgItem(w, clogindlg::kuser), 3, 3);
        mxtest::type_text(::GetDlgItem(w, clogindlg::kuser), name);
        mxtest::click_at(::GetDlgItem(w, clogindlg::kpassword), 3, 3);
        mxtest::type_text(::GetDlgItem(w, clogindlg::kpassword), password);
        // The check runs within this click, boxes included, so a caller can look at the dialog's
        // state on the next line.
        mxtest::click(w, IDOK);
    }

    // Only requests to the login script count here. The connection probe is left out; a test that
    // wants to see no traffic at all asks the server for its full list.
    std::vector<standin::Recorded> posts() const {
        std::vector<standin::Recorded> out;
        for (auto& r : srv->requests())
            if (r.path == "/divuro/bin/sr.php") out.push_back(r);
        return out;
    }
};

TEST_F(LoginTest, TemplateCaptionAndLinks) {
    // Positions and sizes are in dialog units, as in the template, and are turned into pixels
    // where they are compared.
    struct place {
        int id, x, y, w, h;
        bool visible, enabled;
    } places[] = {
        {clogindlg::kuser, 54, 28, 158, 16, true, true},
        {clogindlg::kpassword, 54, 55, 97, 17, true, true},
        {IDOK, 163, 55, 49, 17, true, true},
        {clogindlg::kforgot, 129, 90, 82, 16, true, false},
        {clogindlg::kconnection, 1, 0, 126, 16, true, true},
        {clogindlg::kregister, 18, 90, 82, 16, false, false},
        {clogindlg::kvozure, 128, 0, 64, 16, false, true},
        {1038, 169, 0, 50, 16, false, true},
    };
    // Indexed by glob.envno, which the loop sets before each dialog is made.
    const char* captions[] = {"Merovanix", "Merovanix[Beta]", "Merovanix[Development]", "Merovanix[WebTest]"};
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        glob.envno = row;
        clogindlg dlg;
        ASSERT_TRUE(dlg.Create(clogindlg::IDD));
        EXPECT_EQ(text_of(dlg.m_hWnd), captions[row]);
        // The environment changes the caption only as far as this test goes, so the layout is
        // measured once, for row 0.
        if (row > 0) {
            dlg.DestroyWindow();
            continue;
        }
        CRect client;
        dlg.GetClientRect(&client);
        // A unit is 6/4 pixels across and 13/8 down, so 220 units give 330 pixels.
        EXPECT_EQ(client.Width(), mx::mul_div(220, 6, 4));
        EXPECT_EQ(client.Height(), mx::mul_div(114, 13, 8));
        for (const place& p : places) {
            SCOPED_TRACE(p.id);
            HWND c = ::GetDlgItem(dlg.m_hWnd, p.id);
            ASSERT_NE(c, nullptr);
            CRect r;
            ::GetWindowRect(c, &r);
            dlg.ScreenToClient(&r);
            // The far edges are converted from x + w and y + h, not added up from converted sizes.
            // For the Login button 163 + 49 = 212 units give exactly 318 pixels, while 244.5 and
            // 73.5 rounded apart would give 319 or 317.
            EXPECT_EQ(r, CRect(mx::mul_div(p.x, 6, 4), mx::mul_div(p.y, 13, 8), mx::mul_div(p.x + p.w, 6, 4),
                               mx::mul_div(p.y + p.h, 13, 8)));
            // The style bit is read because IsWindowVisible also depends on the parent, and this
            // dialog was created without being shown by the test.
            EXPECT_EQ(::GetWindowLong(c, GWL_STYLE) & WS_VISIBLE ? true : false, p.visible);
            EXPECT_EQ(::IsWindowEnabled(c) != FALSE, p.enabled);
        }
        EXPECT_EQ(text_of(dlg.m_hWnd, clogindlg::kforgot), "Forgot Password ?");
        EXPECT_EQ(text_of(dlg.m_hWnd, clogindlg::kregister), "Register New User");
        EXPECT_TRUE(::GetWindowLong(::GetDlgItem(dlg.m_hWnd, clogindlg::kpassword), GWL_STYLE) & ES_PASSWORD);
        EXPECT_NE(dlg.m_hIcon, nullptr);
        EXPECT_EQ(dlg.m_hIcon, LoadIconA(nullptr, MAKEINTRESOURCE(3)));
        dlg.DestroyWindow();
    }
}

// Checks the filter first as a plain function and then through the edit control, where the caret
// must survive the rewriting of the text.
TEST_F(LoginTest, UserNameFilter) {
    struct row {
        const char* text;
        const char* filtered;
        // Each kind of character is taken out of the whole text before the next. In "Ab-C d,e" the
        // "-" goes from 2, the blank then from 3 and the "," from 4, which gives 4. For a repeated
        // kind the first place counts: "x-y-z" gives 1.
        int caret;  // where the last removed kind was; -1 none
    } rows[] = {
        {"Ab-C d,e", "abcde", 4},  // "," after "-" and " " went
        {"ann.lee@x_y", "ann.lee@x_y", -1},
        {"a\tb", "a\tb", -1},
        {"a!b\"c#d$e%f&g'h(i)j*k+l", "abcdefghijkl", 11},
        {"x-y-z", "xyz", 1},
        {"Q/:;<=>?[\\]^`{|}~r\r\n\fs", "qrs", 2},
        {"", "", -1},
    };
    for (const auto& r : rows) {
        // Neither a position nor the -1 for "none", so a call that leaves the caret unset is
        // noticed.
        int caret = -2;
        EXPECT_EQ(std::string(clogindlg::filtername(r.text, &caret).GetString()), r.filtered) << r.text;
        EXPECT_EQ(caret, r.caret) << r.text;
    }
    // By user simulation: each key is filtered at once, the caret stays
    // between the letters; a pasted tab stays.
    std::vector<std::string> shown;
    std::vector<int> carets;
    drive = [&](HWND w) {
        HWND edit = ::GetDlgItem(w, clogindlg::kuser);
        mxtest::click_at(edit, 3, 3);
        // Records the text and the caret after each step; the two lists are compared once the
        // dialog has ended.
        auto note = [&] {
            shown.push_back(text_of(edit));
            DWORD start = 0, end = 0;
            ::SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
            carets.push_back(static_cast<int>(end));
        };
        // The single "-" must leave "ab" with the caret at 2. The last piece has a blank and a
        // comma among its letters and must still end as "abcde" with the caret at 5.
        for (const char* piece : {"Ab", "-", "C", " d,e"}) {
            mxtest::type_text(edit, piece);
            note();
        }
        ::SendMessageA(edit, EM_SETSEL, 2, 2);
        // Typed between "ab" and "cde". The comma is refused and the caret must stay at 2, not
        // jump to the end of the rewritten text.
        mxtest::type_text(edit, ",");
        note();
        ASSERT_TRUE(::OpenClipboard(nullptr));
        ::EmptyClipboard();
        // Four bytes hold the three characters and the null that CF_TEXT needs. Once
        // SetClipboardData has taken the block it belongs to the clipboard, so it is not freed
        // here.
        HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, 4);
        std::memcpy(::GlobalLock(block), "\tX.", 4);
        ::GlobalUnlock(block);
        ::SetClipboardData(CF_TEXT, block);
        ::CloseClipboard();
        ::SendMessageA(edit, EM_SETSEL, 5, 5);
        // Pasted at the end, "\tX." becomes "\tx." with the caret at 8: the tab is kept and the
        // capital is folded as with typed keys.
        mxtest::press_key(edit, 'V', MK_CONTROL);
        note();
    };
    clogindlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(shown, (std::vector<std::string>{"ab", "ab", "abc", "abcde", "abcde", "abcde\tx."}));
    EXPECT_EQ(carets, (std::vector<int>{2, 2, 3, 5, 2, 8}));
    EXPECT_TRUE(requests.empty());
}

TEST_F(LoginTest, EmptyFieldsSendNothing) {
    struct row {
        const char* name;
        const char* password;
        const char* message;
    } rows[] = {
        {"", "", "Please Enter Username & password."},
        {"", "pw", "Please Enter Username."},
        {"ann", "", "Please Enter Password."},
    };
    drive = [&](HWND w) {
        // All rows run in one dialog, so each refusal must leave it usable for the next attempt.
        for (const auto& r : rows) enter(w, r.name, r.password);
        // A user name of tabs only is trimmed to nothing.
        ::SetWindowTextA(::GetDlgItem(w, clogindlg::kuser), "\t\t");
        ::SetWindowTextA(::GetDlgItem(w, clogindlg::kpassword), "pw");
        mxtest::click(w, IDOK);
        EXPECT_TRUE(::IsWindowVisible(w)) << "shown again";
        // The trimmed name is used for the check alone and is not written back to the field.
        EXPECT_EQ(text_of(w, clogindlg::kuser), "\t\t") << "the fields as they were";
        EXPECT_EQ(text_of(w, clogindlg::kpassword), "pw");
    };
    clogindlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Three boxes from the table and one for the name made of tabs, which gets the text of an
    // empty name.
    ASSERT_EQ(requests.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(requests[i].kind, mx::modal_kind::message_box);
        EXPECT_EQ(requests[i].text, i < 3 ? rows[i].message : "Please Enter Username.");
        EXPECT_FALSE(requests[i].loginvisible) << "hidden while the check runs";
    }
    EXPECT_TRUE(srv->requests().empty()) << "nothing sent, not even the probe";
}

// The dialog ends with OK and leaves the login reply's message in the
// record: the login step shows it once the whole login succeeded
// (LoginRoad below), never before a failure of a later step.
TEST_F(LoginTest, AcceptedEndsWithOkAndKeepsTheMessage) {
    int result = 0;
    // Typed in capitals on purpose: the field folds the name, so the record and the post both hold
    // "ann".
    drive = [&](HWND w) { enter(w, "ANN", "Secr3tPw"); };
    clogindlg dlg;
    result = static_cast<int>(dlg.DoModal());
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(g_notices.empty());
    EXPECT_STREQ(user.getmessage(), "Welcome back");
    EXPECT_STREQ(user.getloginid(), "ann");
    auto got = posts();
    // One post is the whole exchange with the login script: the dialog itself does not go on to
    // the worker step.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].field("loginid"), "ann");
}

// Whatever the failure, exactly one box appears while the dialog is hidden, and the dialog then
// returns with both fields unchanged. An error title in the reply adds the caption "Merovanix -
// Login" and the stop icon; its blanks are trimmed.
TEST_F(LoginTest, FailuresAreShownAndTheDialogComesBack) {
    struct row {
        const char* name;
        const char* rule;     // "" : the brain answers; "stop": the stand-in is stopped
        const char* caption;  // "" : a plain box (the application's title)
        const char* text;
        UINT icon;
    } rows[] = {
        {"refused with an error title",
         "rule\nfield work lg\nbody DATA0\\nSTATUS=FAILED\\nerrtitle= Login \\nmessage=Unknown "
         "user\\nDATA2\\n",
         "Merovanix - Login", "Unknown user", MB_ICONSTOP},
        {"refused without one",
         "rule\nfield work lg\nbody DATA0\\nSTATUS=FAILED\\nmessage=Unknown user\\nDATA2\\n", "",
         "Unknown user", 0},
        {"no markers", "rule\nfield work lg\nbody STATUS=OK\\n", "",
         "Authentication failure because of unexpected response on login!", 0},
        {"an empty reply", "rule\nfield work lg\nbody \n", "",
         "Authentication failure because of unexpected response on login!", 0},
        {"refused without a message", "rule\nfield work lg\nbody DATA0\\nSTATUS=FAILED\\nDATA2\\n", "",
         "Authentication failure because of unexpected response on login!", 0},
        {"an error reply: its message, not a connection failure",
         "rule\nfield work lg\ntype text/error\nbody DATA0\\nmessage=multiple login\\nDATA2\\n", "",
         "multiple login", 0},
        {"the stand-in stopped", "stop", "",
         "User Validation failed. Unable to connect to Merovanix Servers!\nPlease edit and test your "
         "connection "
         "settings and retry to login",
         0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        requests.clear();
        // The record keeps the error title of an earlier reply, and that title changes the
        // caption, icon and text of the next box, so each row starts from an empty one.
        user.clear();
        srv->clear_rules();
        // The row that stops the server has to stay last: after it srv is null, and the top of the
        // loop uses srv.
        if (std::string(r.rule) == "stop")
            srv.reset();
        else if (*r.rule) {
            std::string err;
            ASSERT_TRUE(srv->add_rules_text(r.rule, &err)) << err;
        }
        bool again = false;
        std::string kept;
        drive = [&](HWND w) {
            enter(w, "ann", "Secr3tPw");
            // Read after the check but before respond() sends Escape, which would close the
            // dialog.
            again = ::IsWindowVisible(w) != FALSE;
            kept = text_of(w, clogindlg::kuser) + "/" + text_of(w, clogindlg::kpassword);
        };
        clogindlg dlg;
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(again);
        EXPECT_EQ(kept, "ann/Secr3tPw");
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].kind, mx::modal_kind::message_box);
        EXPECT_EQ(requests[0].text, r.text);
        // For a plain box only the absence of the "Merovanix - " prefix is checked, not the exact
        // title.
        if (*r.caption)
            EXPECT_EQ(requests[0].caption, r.caption);
        else
            EXPECT_EQ(requests[0].caption.find("Merovanix - "), std::string::npos) << requests[0].caption;
        EXPECT_EQ(requests[0].icon, r.icon);
        EXPECT_FALSE(requests[0].loginvisible);
        EXPECT_TRUE(g_notices.empty());
    }
}

// An error reply the server link showed in its box is not shown again by
// the dialog.
TEST_F(LoginTest, ErrorReplyShownOnce) {
    // Now the server link shows the box itself. With this off, the same kind of reply is shown by
    // the dialog, as in the table above; in both cases one box is right.
    host.messages = true;
    std::string err;
    ASSERT_TRUE(
        srv->add_rules_text("rule\nfield work lg\ntype text/error\n"
                            "body DATA0\\nmessage=multiple login\\nerrtitle=Login\\nDATA2\\n\n",
                            &err))
        << err;
    drive = [&](HWND w) { enter(w, "ann", "Secr3tPw"); };
    clogindlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, mx::modal_kind::message_box);
    EXPECT_EQ(requests[0].text, "multiple login");
    EXPECT_EQ(requests[0].caption, "Merovanix - Login");
    // The reply's text also sets the flag, which TearDown clears again.
    EXPECT_EQ(cwebtask::multiplelogin, 1);
    EXPECT_TRUE(g_notices.empty());
}

TEST_F(LoginTest, NoConnectionWithAnEarlierTitle) {
    // A title already in the record is trimmed of its tab and line end and used for the caption.
    // The text then lacks the advice on connection settings that the untitled failure carries.
    user.seterrtitle("\tServers\r\n");
    srv.reset();
    drive = [&](HWND w) { enter(w, "ann", "pw"); };
    clogindlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].text, "User Validation failed. Unable to connect to Merovanix Servers!");
    EXPECT_EQ(requests[0].caption, "Merovanix - Servers");
    EXPECT_EQ(requests[0].icon, static_cast<UINT>(MB_ICONSTOP));
}

// The dialog's password buffer is wiped when the check returns, whatever
// its result.
class heldprobe : public clogindlg {
public:
    bool wiped() const {
        const char* p = heldpassword();
        // Looks at the whole buffer and does not stop at the first null, since clearing just the
        // first character would leave the rest of the password readable.
        for (int i = 0; i < kbuffer; ++i)
            if (p[i]) return false;
        return true;
    }
};

// Covers three ways out of the check: refused by the server, stopped before sending because the
// name is empty, and accepted. dlg is an object of the test, so its buffer can still be read after
// the accepted login.
TEST_F(LoginTest, PasswordBufferWiped) {
    heldprobe dlg;
    std::vector<bool> wiped;
    drive = [&](HWND w) {
        enter(w, "ann", "Wr0ngSecret");
        wiped.push_back(dlg.wiped());
        enter(w, "", "Secr3tPw");
        wiped.push_back(dlg.wiped());
        enter(w, "ann", "Secr3tPw");
        wiped.push_back(dlg.wiped());
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(wiped, (std::vector<bool>{true, true, true}));
    // One box for the wrong password and one for the empty name; the accepted login shows none.
    EXPECT_EQ(requests.size(), 2u);
}

TEST_F(LoginTest, PasswordNeverLogged) {
    const std::string log = tmp.file("debug.log");
    // Starts from a clean log state before the log is directed to a file in the test's own folder.
    tu::dlog_reset();
    dlogctl("+w%s", log.c_str());
    drive = [&](HWND w) {
        enter(w, "ann", "Wr0ngSecret");
        enter(w, "ann", "Secr3tPw");
    };
    clogindlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    tu::dlog_reset();
    const std::string text = mxtest::TempDir::read(log);
    // Proves that the log was written at all; with an empty file the two searches below would pass
    // without showing anything.
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find("Wr0ngSecret"), std::string::npos) << text;
    EXPECT_EQ(text.find("Secr3tPw"), std::string::npos) << text;
    // The wrong password must not be quoted back in a message box either.
    for (const seen& s : requests) EXPECT_EQ(s.text.find("Wr0ngSecret"), std::string::npos);
}

TEST_F(LoginTest, KeysLinkAndConnectionButton) {
    const std::string forgot = std::string(glob.deploy.homepage) + "/divuro/bin/sr.php?kall=wuforgtpwd";
    int capture_over = 0, capture_away = 0, shape = -1;
    bool visible_after_f1 = false, visible_after_conn = false;
    drive = [&](HWND w) {
        ::SendMessageA(w, WM_HELP, 0, 0);
        mxtest::press_key(w, VK_F1);
        visible_after_f1 = ::IsWindowVisible(w) != FALSE;
        HWND link = ::GetDlgItem(w, clogindlg::kforgot);
        CRect r;
        ::GetWindowRect(link, &r);
        // The link's rectangle comes in screen coordinates, while the mouse messages below are
        // sent in the dialog's client coordinates.
        CWnd::FromHandle(w)->ScreenToClient(&r);
        // Hover moves as the platform hands them on from the disabled link:
        // to the dialog, in its client coordinates.
        ::SendMessageA(w, WM_MOUSEMOVE, 0, MAKELPARAM(r.CenterPoint().x, r.CenterPoint().y));
        // Over the link the dialog takes the mouse capture, so that it also hears of the move that
        // leaves the link; that move must release the capture.
        capture_over = CWnd::GetCapture() && CWnd::GetCapture()->m_hWnd == w;
        shape = mx::cursor_shape(::GetCursor());
        ::SendMessageA(w, WM_MOUSEMOVE, 0, MAKELPARAM(2, r.bottom + 5));
        capture_away = CWnd::GetCapture() && CWnd::GetCapture()->m_hWnd == w;
        // The press and the release together must open the address once, as the list of opened
        // addresses shows.
        mxtest::mouse_press(link, 5, 5);
        mxtest::mouse_release(link, 5, 5);
        mxtest::click(w, clogindlg::kconnection);
        // respond() cancels the connection dialog, and the login dialog has to be visible again
        // after that.
        visible_after_conn = ::IsWindowVisible(w) != FALSE;
    };
    clogindlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(visible_after_f1);
    EXPECT_TRUE(capture_over);
    EXPECT_FALSE(capture_away);
    EXPECT_EQ(shape, mx::cursor_shape(LoadCursor(nullptr, IDC_HAND)));
    EXPECT_EQ(mxtest::opened(), std::vector<std::string>{forgot});
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, mx::modal_kind::dialog);
    EXPECT_EQ(requests[0].id, 417) << "the connection dialog";
    EXPECT_TRUE(visible_after_conn);
    // The close box cancels too.
    drive = [&](HWND w) { mxtest::close_box(w); };
    clogindlg closed;
    EXPECT_EQ(closed.DoModal(), IDCANCEL);
}

TEST_F(LoginTest, ShellFailureNamesTheAddress) {
    // The table is copied so that a single entry can be replaced and the original put back after
    // the dialog has ended.
    win32::ui_table saved = win32::ui();
    win32::ui_table t = saved;
    t.shell_open = [](const char*) { return false; };
    win32::set_ui_table(&t);
    // A press without a release is enough: the link acts on the button going down.
    drive = [&](HWND w) { mxtest::mouse_press(::GetDlgItem(w, clogindlg::kforgot), 5, 5); };
    clogindlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    win32::set_ui_table(&saved);
    // The box names the home page alone, without the script and its query that the link would have
    // opened.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].text,
              std::string("There is no application associated to invoke '") + glob.deploy.homepage + "'");
    struct row {
        int code;
        const char* text;
    } rows[] = {
        {2, "File Not Found"},
        {5, "The operating system denied access to the specified file"},
        {30,
         "The DDE transaction could not be completed because other DDE transactions were being processed."},
        {4, "Unhandled Error"}};
    // A code without a text of its own, such as 4, gives "Unhandled Error".
    for (const auto& r : rows) EXPECT_EQ(std::string(clogindlg::shelltext(r.code).GetString()), r.text);
}

// The application's whole login step with the real dialog: the login
// reply's message comes once the login succeeded (once, when the worker's
// update notice says the same), never before the failure of the worker
// step; an error reply that the server link showed is not shown again.
class LoginRoad : public LoginTest {
protected:
    cwinappex& app = theapp;
    // Copies of the global folder names. SetUp changes only workdir, but all six are kept and
    // restored so that nothing the login step puts there reaches other tests.
    char workdir[cglob::kfolder] = {}, usersdir[cglob::kfolder] = {}, userdir[cglob::kfolder] = {};
    char profiledir[cglob::kfolder] = {}, tmpdir[cglob::kfolder] = {}, noqtask[cglob::kfolder] = {};

    void SetUp() override {
        LoginTest::SetUp();
        strncpyz(workdir, glob.workdir);
        strncpyz(usersdir, glob.usersdir);
        strncpyz(userdir, glob.userdir);
        strncpyz(profiledir, glob.profiledir);
        strncpyz(tmpdir, glob.tmpdir);
        strncpyz(noqtask, glob.noqtaskfile);
        // The login step then works below the test's own temporary folder.
        strncpyz(glob.workdir, tmp.path().c_str());
    }
    void TearDown() override {
        // getclientuser() is the program's own record, apart from the fixture's user, so its name
        // has to be cleared separately.
        getclientuser().setloginid("");
        strncpyz(glob.workdir, workdir);
        strncpyz(glob.usersdir, usersdir);
        strncpyz(glob.userdir, userdir);
        strncpyz(glob.profiledir, profiledir);
        strncpyz(glob.tmpdir, tmpdir);
        strncpyz(glob.noqtaskfile, noqtask);
        LoginTest::TearDown();
    }
    // The login step with the dialog filled in; the user's folders are
    // named by the client's session record, as in the program.
    int login(const char* name, const char* password) {
        // The name of this method hides the window handle login of the base class; respond() is a
        // member of the base and still uses the handle.
        getclientuser().setloginid(name);
        drive = [=](HWND w) { enter(w, name, password); };
        // Gives 1 when the whole login succeeded and 0 when a step failed, as the table below
        // expects.
        return app.login();
    }
};

// notices holds what went through the notice hook and shown the message boxes. For dan the reply's
// message and the update notice have the same text, which must appear once. When the worker step
// fails, cat's "Welcome back" must not appear at all.
TEST_F(LoginRoad, WelcomeOnlyAfterTheWholeLogin) {
    struct row {
        const char* what;
        const char* name;
        const char* password;
        const char* rule;  // on the worker step
        bool boxes;        // the server link may show its boxes
        int result;
        std::vector<std::string> notices;
        std::vector<std::string> shown;  // message boxes
    } rows[] = {
        {"accepted", "cat", "Cat3Pw", "", false, 1, {"Welcome back"}, {}},
        {"the update notice says the same", "dan", "Dan4Pw", "", false, 1, {"Version 4 is out"}, {}},
        {"the worker refuses",
         "cat",
         "Cat3Pw",
         "rule\nfield work lgwr\nbody DATA0\\nSTATUS=FAILED\\nmessage=Server is busy\\nDATA2\\n\n",
         false,
         0,
         {"Server is busy"},
         {}},
        {"multiple login at the worker step",
         "cat",
         "Cat3Pw",
         "rule\nfield work lgwr\ntype text/error\nbody DATA0\\nmessage=multiple login\\nDATA2\\n\n",
         true,
         0,
         {},
         {"multiple login"}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        srv->clear_rules();
        if (*r.rule) {
            std::string err;
            ASSERT_TRUE(srv->add_rules_text(r.rule, &err)) << err;
        }
        host.messages = r.boxes;
        g_notices.clear();
        requests.clear();
        // Without this the message and login name of the row before would still be in the record.
        user.clear();
        EXPECT_EQ(login(r.name, r.password), r.result);
        EXPECT_EQ(g_notices, r.notices);
        std::vector<std::string> shown;
        // Other dialogs are recorded in requests as well, so only the message boxes are compared.
        for (const seen& q : requests)
            if (q.kind == mx::modal_kind::message_box) shown.push_back(q.text);
        EXPECT_EQ(shown, r.shown);
    }
}

TEST_F(LoginTest, ThroughTheMainWindowService) {
    drive = [&](HWND w) { enter(w, "ann", "Secr3tPw"); };
    EXPECT_EQ(svc::mainwnd().logindialog(nullptr), IDOK);
    // With no drive the dialog is only sent Escape, so the service must hand back the dialog's
    // IDCANCEL as it did its IDOK.
    drive = nullptr;
    EXPECT_EQ(svc::mainwnd().logindialog(nullptr), IDCANCEL);
}

}  // namespace
