// The profile page: fields by type, the profile text, validation, loading
// a stored profile, discovery of the system's proxy and the bounded proxy
// probe.
#include <gtest/gtest.h>

#include <string>

#include "support/testkit.h"
#include "link/ui/cconndlg.h"
#include "core/cproxyoptions.h"
#include "link/ui/cconsetdlg.h"
#include "uitest.h"

namespace {

using mx::modal_kind;

// Tests a single profile page inside a modeless connection dialog, so no modal loop is needed. A
// test calls open, which creates the dialog and points page at its first page, then sets the type
// and the fields through the controls and reads back their state or the profile text. page may be
// used only between open and TearDown, and what the page is to load has to be stored before open.
// The probe test calls a static method and opens no page.
class ProfilePage : public uitest::LinkUi {
protected:
    std::unique_ptr<cconndlg> host;
    cconsetdlg* page = nullptr;

    // A modeless connection dialog holds the pages; page 1 is tested.
    void open() {
        host = std::make_unique<cconndlg>(0);
        ASSERT_TRUE(host->Create(cconndlg::IDD, nullptr));
        page = host->page(0);
        ASSERT_NE(page, nullptr);
    }
    void TearDown() override {
        // The window is destroyed while its object still exists, and the object is released after
        // that. Tests that did not call open skip this step.
        if (host && host->GetSafeHwnd()) host->DestroyWindow();
        host.reset();
        LinkUi::TearDown();
    }
    bool on(int id) const { return ::IsWindowEnabled(::GetDlgItem(page->m_hWnd, id)) != FALSE; }
    // Writes the text even when the control is disabled, which lets a test fill fields that the
    // chosen type does not use.
    void set(int id, const char* text) { page->SetDlgItemText(id, text); }
    // CheckDlgButton sets the mark without sending a click, so the page does not react by itself.
    // Callers follow it with selecttype, or send BM_CLICK when the reaction is what they test.
    void check(bool b) { page->CheckDlgButton(cconsetdlg::kscriptauth, b ? BST_CHECKED : BST_UNCHECKED); }
    // Turns a failed getsettings into "<refused>", which no profile text equals. The "?" put in
    // beforehand would show if the call reported success without writing.
    std::string settings() {
        char buf[2000] = "?";
        return page->getsettings(buf, sizeof buf) == 0 ? buf : "<refused>";
    }
    void proxymode(standin::ProxyAuth m) {
        standin::ProxyConfig c;
        c.mode = m;
        c.user = "puser";
        c.password = "ppass";
        srv->set_proxy(c);
    }
};

TEST_F(ProfilePage, FieldsEnabledByType) {
    open();
    struct row {
        // The index into ktypes: 0 Not Defined, 1 Direct, 2 Authenticated, 3 Non-Authenticated, 4
        // Auto-Config Script.
        int type;
        bool scriptchecked;
        bool script, host, port, user, pass, box;
    } rows[] = {
        {0, false, false, false, false, false, false, false},
        {1, false, false, false, false, false, false, false},
        {2, false, false, true, true, true, true, false},
        {3, false, false, true, true, false, false, false},
        {4, false, true, false, false, false, false, true},
        {4, true, true, false, false, true, true, true},
    };
    for (const row& r : rows) {
        // Comes before selecttype, which reads the mark to decide on the user and password fields:
        // type 4 enables them only when the box is ticked.
        check(r.scriptchecked);
        page->selecttype(r.type);
        const std::string at = std::to_string(r.type) + (r.scriptchecked ? " checked" : "");
        EXPECT_EQ(on(cconsetdlg::kscript), r.script) << at;
        EXPECT_EQ(on(cconsetdlg::khost), r.host) << at;
        EXPECT_EQ(on(cconsetdlg::kport), r.port) << at;
        EXPECT_EQ(on(cconsetdlg::kuser), r.user) << at;
        EXPECT_EQ(on(cconsetdlg::kpass), r.pass) << at;
        EXPECT_EQ(on(cconsetdlg::kscriptauth), r.box) << at;
    }
    // The check box alone switches the credentials of a script.
    page->selecttype(4);
    // Clears the mark silently, so that the click sent next is the one that ticks it.
    check(false);
    ::SendMessageA(::GetDlgItem(page->m_hWnd, cconsetdlg::kscriptauth), BM_CLICK, 0, 0);
    EXPECT_TRUE(on(cconsetdlg::kuser));
    EXPECT_TRUE(on(cconsetdlg::kpass));
}

// Every field holds a value; the text takes what the type uses.
TEST_F(ProfilePage, SettingsTextByType) {
    open();
    struct row {
        int type;
        bool checked;
        // Unused fields are left empty here, whereas the text the dialog stores has 0 for port and
        // auth. -auth is filled for a script alone, with 1 or 0 from the box. The -uname and
        // -upass parts are absent for types 0 and 1 and present, if need be empty, for the others.
        const char* want;
    } rows[] = {
        {0, false, "-type{Not Defined} -ip{} -port{} -script{} -auth{} -proxyauthtype{}"},
        {1, false, "-type{Direct} -ip{} -port{} -script{} -auth{} -proxyauthtype{}"},
        {2, false,
         "-type{Authenticated} -ip{proxy.lan} -port{3128} -script{} -auth{} -proxyauthtype{NTLM} -uname{u1} "
         "-upass{p w}"},
        {3, false,
         "-type{Non-Authenticated} -ip{proxy.lan} -port{3128} -script{} -auth{} -proxyauthtype{} -uname{} "
         "-upass{}"},
        {4, true,
         "-type{Auto-Config Script} -ip{} -port{} -script{http://cfg/p.pac} -auth{1} -proxyauthtype{NTLM} "
         "-uname{u1} -upass{p w}"},
        {4, false,
         "-type{Auto-Config Script} -ip{} -port{} -script{http://cfg/p.pac} -auth{0} -proxyauthtype{} "
         "-uname{} "
         "-upass{}"},
    };
    set(cconsetdlg::khost, "proxy.lan");
    set(cconsetdlg::kport, "3128");
    set(cconsetdlg::kscript, "http://cfg/p.pac");
    set(cconsetdlg::kuser, "u1");
    set(cconsetdlg::kpass, "p w");
    set(cconsetdlg::kmethod, "NTLM");
    // The fields are filled once, before the loop. Since the rows change just the type and the
    // box, a value that belongs to another type would show up in the text.
    for (const row& r : rows) {
        check(r.checked);
        page->selecttype(r.type);
        EXPECT_EQ(settings(), r.want) << r.type;
        // Type 0 is the one type that counts as undefined; Direct is defined although it has no
        // fields.
        EXPECT_EQ(page->isdefined(), r.type != 0);
    }
}

TEST_F(ProfilePage, ValidationNamesWhatIsMissing) {
    open();
    struct row {
        int type;
        const char* host;
        const char* port;
        const char* script;
        // With host and port both empty a single message covers the two; with one of them empty
        // the message names that one.
        const char* message;  // null: valid
    } rows[] = {
        {2, "", "", "", "Please Provide Proxy Information"},
        {3, "", "8080", "", "Please Provide IP Address"},
        {2, "h", "", "", "Please Provide Port Number"},
        {3, "h", "8080", "", nullptr},
        {4, "", "", "", "Please Provide Configuration Script"},
        {4, "", "", "http://cfg/p.pac", nullptr},
        {1, "", "", "", nullptr},
    };
    for (const row& r : rows) {
        page->selecttype(r.type);
        set(cconsetdlg::khost, r.host);
        set(cconsetdlg::kport, r.port);
        set(cconsetdlg::kscript, r.script);
        if (r.message) {
            // Has to exist before settings is called, because the message box opens inside
            // getsettings and waits for an answer. Its scope is this row, so each refusal needs
            // its own box.
            mxtest::responder resp({{modal_kind::message_box, "", r.message, mxtest::answer(IDOK)}});
            EXPECT_EQ(settings(), "<refused>") << r.message;
        } else {
            EXPECT_NE(settings(), "<refused>") << r.type;
        }
    }
}

// A stored method the page never shows survives load and getsettings; the
// credentials come from the store and the secret store.
TEST_F(ProfilePage, LoadKeepsTheMethod) {
    cproxyoptions::saveproxyinfo("Profile1", "carol", "s3cret");
    // Both the credentials and this text are stored before open, because the page loads its
    // profile while the dialog is being created.
    winisettext("Connections", "Profile1",
                "-type{Authenticated} -ip{10.1.2.3} -port{8080} -script{} -auth{0} -proxyauthtype{NTLM}");
    open();
    EXPECT_EQ(
        settings(),
        "-type{Authenticated} -ip{10.1.2.3} -port{8080} -script{} -auth{} -proxyauthtype{NTLM} -uname{carol} "
        "-upass{s3cret}");
    // The method lives in a hidden control: SettingsTextByType sets NTLM there and finds it in
    // -proxyauthtype.
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(page->m_hWnd, cconsetdlg::kmethod)));
    EXPECT_EQ(page->loadprofile("NoSuchProfile"), -1);
}

TEST_F(ProfilePage, DiscoverFromTheEnvironment) {
    startserver();
    const std::string proxy = "http://127.0.0.1:" + std::to_string(srv->port("proxy"));
    const std::string port = std::to_string(srv->port("proxy"));
    open();
    struct row {
        const char* name;
        const char* http;
        const char* https;
        // The first two rows use the same address and differ in this mode alone: a proxy that asks
        // for a login is found as type 2, an open one as type 3.
        standin::ProxyAuth mode;
        int type;
        // Empty in the last row although both variables are set: the two protocols name different
        // proxies, so type 3 is chosen and no address is filled in.
        std::string host, port;
    } rows[] = {
        {"basic proxy", proxy.c_str(), proxy.c_str(), standin::ProxyAuth::basic, 2, "127.0.0.1", port},
        {"open proxy", proxy.c_str(), proxy.c_str(), standin::ProxyAuth::none, 3, "127.0.0.1", port},
        {"nothing", nullptr, nullptr, standin::ProxyAuth::none, 1, "", ""},
        {"one per protocol", "http://127.0.0.1:1", proxy.c_str(), standin::ProxyAuth::none, 3, "", ""},
    };
    for (const row& r : rows) {
        http.set(r.http);
        https.set(r.https);
        proxymode(r.mode);
        set(cconsetdlg::khost, "");
        set(cconsetdlg::kport, "");
        // The type goes back to Not Defined and the fields are emptied, so a result left over from
        // the row before cannot pass for a new one.
        page->selecttype(0);
        ::SendMessageA(::GetDlgItem(page->m_hWnd, cconsetdlg::kdiscover), BM_CLICK, 0, 0);
        char type[200];
        page->gettype(type, sizeof type);
        EXPECT_STREQ(type, cconsetdlg::ktypes[r.type]) << r.name;
        EXPECT_EQ(dlgtest::text_of(page->m_hWnd, cconsetdlg::khost), r.host) << r.name;
        EXPECT_EQ(dlgtest::text_of(page->m_hWnd, cconsetdlg::kport), r.port) << r.name;
    }
}

// A site that fails with status 200 is asked again, but at most three
// times; then the next site, and the answer stays unknown.
TEST_F(ProfilePage, ProxyProbeRetriesAreBounded) {
    startserver();
    proxymode(standin::ProxyAuth::none);
    std::string err;
    // The answer to /favicon.ico is cut off in its body, so the transfer fails without an error
    // status.
    ASSERT_TRUE(srv->add_rules_text("rule\npath /favicon.ico\ncut\nbody 0123456789\n", &err)) << err;
    // 7 is a marker that a real answer would overwrite. It has to survive, which shows that an
    // unknown result leaves the caller's flag as it was, even though the call returns 0.
    int flag = 7;
    EXPECT_EQ(cconsetdlg::testproxyauth(&flag, "127.0.0.1", srv->port("proxy")), 0);
    EXPECT_EQ(flag, 7);
    int asked = 0;
    // Counts the requests that arrived at the https listener, so the proxy's own records are not
    // added to them.
    for (const auto& r : srv->requests()) asked += r.listener == "https" && r.path == "/favicon.ico" ? 1 : 0;
    // Two sites with three tries each make 6 requests. The comparison is exact, so giving up early
    // fails the test just as an extra try does.
    EXPECT_EQ(asked, 2 * cconsetdlg::kmaxretries);
}

}  // namespace
