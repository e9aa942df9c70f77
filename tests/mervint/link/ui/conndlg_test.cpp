// The connection dialog against the stand-in: what a test saves in the
// settings, the credential stores and the secret store, the log, the
// caption after failed tests, the modes, and Enter before a success.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "streams/ckdf.h"
#include "support/testkit.h"
#include "link/ui/cconndlg.h"
#include "link/ui/cconsetdlg.h"
#include "uitest.h"

namespace {

using dlgtest::enabled;
using dlgtest::text_of;
using dlgtest::visible;
using mx::modal_kind;
using uitest::setting;

constexpr const char* knotdefinedform =
    "-type{Not Defined} -ip{} -port{0} -script{} -auth{0} -proxyauthtype{}";

// Copies the rows of the log list box in order, so the tests see the text the dialog shows and not
// some inner record of it.
std::vector<std::string> loglines(HWND w) {
    std::vector<std::string> out;
    HWND list = ::GetDlgItem(w, cconndlg::klog);
    // The window is found by its id alone and the cast is unchecked, so klog has to stay the id of
    // a list box.
    auto* box = static_cast<CListBox*>(CWnd::FromHandle(list));
    for (int i = 0; i < box->GetCount(); ++i) {
        CString s;
        box->GetText(i, s);
        out.emplace_back(s.GetString());
    }
    return out;
}

// Compares whole lines, so a message has to match to the last character. A check that a line is
// absent also passes when its wording changes, so keep those texts in step with the dialog.
bool haslog(HWND w, const std::string& line) {
    for (const auto& l : loglines(w))
        if (l == line) return true;
    return false;
}

// A page's fields as a user fills them.
void fill(cconsetdlg* pg, int type, const char* host = "", const char* port = "", const char* user = "",
          const char* pass = "") {
    // A fatal assertion leaves just this helper: it keeps the calls below from a null page, while
    // the caller's lambda runs on.
    ASSERT_NE(pg, nullptr);
    pg->selecttype(type);
    pg->SetDlgItemText(cconsetdlg::khost, host);
    pg->SetDlgItemText(cconsetdlg::kport, port);
    pg->SetDlgItemText(cconsetdlg::kuser, user);
    pg->SetDlgItemText(cconsetdlg::kpass, pass);
}

std::string storemember(const char* path, const char* key) {
    tkdf<10> k;
    char buf[200] = "";
    if (uitest::exists(path) && k.setpath(path) == 0) k.extv(buf, sizeof buf, key, "<none>");
    return buf;
}

class ConnDialog : public uitest::LinkUi {
protected:
    // Runs the dialog; drive acts in its loop; the modal result.
    INT_PTR runwith(cconndlg& dlg, std::function<void(HWND)> drive,
                    std::initializer_list<mxtest::expect> more = {}) {
        // The dialog's entry goes first because the dialog is open before a message box can come
        // out of it. IDD ties the entry to this dialog.
        std::vector<mxtest::expect> script{{modal_kind::dialog, "", "", mxtest::run(drive), cconndlg::IDD}};
        script.insert(script.end(), more.begin(), more.end());
        return runscript(dlg, script);
    }
    // Builds the responder from one entry or from two. The default branch reads script[0] and
    // script[1], so a longer script needs a case of its own. The responder is a local of the
    // branch, which keeps it in place for as long as DoModal runs.
    INT_PTR runscript(cconndlg& dlg, const std::vector<mxtest::expect>& script) {
        switch (script.size()) {
        case 1: {
            mxtest::responder r({script[0]});
            return dlg.DoModal();
        }
        default: {
            mxtest::responder r({script[0], script[1]});
            return dlg.DoModal();
        }
        }
    }
    void failingprobe() {
        std::string err;
        ASSERT_TRUE(srv->add_rules_text("rule\npath /favicon.ico\nstatus 503\n", &err)) << err;
    }
    // The user and password are set for whatever mode is asked for; tests that log in to the proxy
    // have to fill in this same pair.
    void proxymode(standin::ProxyAuth m) {
        standin::ProxyConfig c;
        c.mode = m;
        c.user = "puser";
        c.password = "ppass";
        srv->set_proxy(c);
    }
};

TEST_F(ConnDialog, BothNotDefinedAsksAndSendsNothing) {
    startserver();
    // Profile2 needs no write: it reads as Not Defined by default, so this line leaves both
    // profiles undefined.
    winisettext("Connections", "Profile1", "-type{Not Defined}");
    cconndlg dlg(0);
    const INT_PTR rc = runwith(dlg,
                               [&](HWND w) {
                                   mxtest::click(w, cconndlg::ktest);
                                   EXPECT_FALSE(enabled(w, cconndlg::kcontinue));
                                   mxtest::click(w, cconndlg::kcancel);
                               },
                               {{modal_kind::message_box, "", "Please Define Atleast One Connection Profile",
                                 mxtest::answer(IDOK)}});
    EXPECT_EQ(rc, IDCANCEL);
    // Still the short text written above and not the full form with its empty fields, so the
    // refused test stored nothing.
    EXPECT_EQ(setting("Connections", "Profile1"), "-type{Not Defined}");
    EXPECT_EQ(setting("Connections", "Profile2"), "-type{Not Defined}");
    EXPECT_EQ(requests(), 0);
}

TEST_F(ConnDialog, DirectProfileWorksAndLocksThePages) {
    startserver();
    cconndlg dlg(0);
    const INT_PTR rc = runwith(dlg, [&](HWND w) {
        EXPECT_FALSE(visible(w, cconndlg::kexit));
        EXPECT_TRUE(visible(w, cconndlg::kcancel));
        EXPECT_FALSE(enabled(w, cconndlg::kcontinue));
        EXPECT_FALSE(enabled(w, cconndlg::kedit));
        // The default profiles: Direct and Not Defined.
        char type[200];
        dlg.page(0)->gettype(type, sizeof type);
        EXPECT_STREQ(type, "Direct");
        mxtest::click(w, cconndlg::ktest);
        EXPECT_EQ(dlg.success(), 1);
        EXPECT_TRUE(enabled(w, cconndlg::kcontinue));
        EXPECT_TRUE(enabled(w, cconndlg::kedit));
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dlg.page(0)->m_hWnd, cconsetdlg::ktypelist)));
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dlg.page(1)->m_hWnd, cconsetdlg::kdiscover)));
        EXPECT_TRUE(haslog(w, "Internet Connection settings in profile 2 is \"Not Defined\""));
        for (const auto& l : loglines(w)) EXPECT_EQ(l.find('$'), std::string::npos) << l;
        // Edit Settings unlocks the pages by their types.
        mxtest::click(w, cconndlg::kedit);
        // Edit Settings takes Continue away again, so changed settings have to pass a new test
        // before they can be accepted.
        EXPECT_FALSE(enabled(w, cconndlg::kcontinue));
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dlg.page(0)->m_hWnd, cconsetdlg::ktypelist)));
        // Unlocking follows the type: the page is Direct, which uses no host, so the host field
        // stays disabled while the type list opens.
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dlg.page(0)->m_hWnd, cconsetdlg::khost)));
        // The first success ended with Edit Settings, so a second test is needed before Enter can
        // close the dialog with IDOK.
        mxtest::click(w, cconndlg::ktest);
        // Enter now acts as Continue.
        mxtest::press_key(w, VK_RETURN);
    });
    EXPECT_EQ(rc, IDOK);
    // The stored text spells out the unused fields, with 0 for port and auth, unlike the short
    // -type{Direct} that an untouched profile reads as.
    EXPECT_EQ(setting("Connections", "Profile1"),
              "-type{Direct} -ip{} -port{0} -script{} -auth{0} -proxyauthtype{}");
    EXPECT_EQ(setting("Connections", "Profile2"), knotdefinedform);
    EXPECT_GE(requests("https"), 1);
}

// The method that worked through a Digest proxy is kept; the store holds
// the user name only (0600), the password is in the secret store.
TEST_F(ConnDialog, AuthenticatedThroughDigestProxy) {
    startserver();
    proxymode(standin::ProxyAuth::digest);
    // The proxy's port is known only once the server runs, so both the field and the expected text
    // are built from it.
    const std::string port = std::to_string(srv->port("proxy"));
    cconndlg dlg(0);
    runwith(dlg, [&](HWND w) {
        // Type 2 is Authenticated, which uses the host, port, user and password filled in here.
        fill(dlg.page(0), 2, "127.0.0.1", port.c_str(), "puser", "ppass");
        mxtest::click(w, cconndlg::ktest);
        EXPECT_EQ(dlg.success(), 1);
        mxtest::click(w, cconndlg::kcontinue);
    });
    EXPECT_EQ(setting("Connections", "Profile1"), "-type{Authenticated} -ip{127.0.0.1} -port{" + port +
                                                      "} -script{} -auth{0} -proxyauthtype{DIGEST}");
    EXPECT_EQ(uitest::filemode(glob.uproxylog), 0600);
    EXPECT_EQ(storemember(glob.uproxylog, "uusername"), "puser");
    EXPECT_EQ(storemember(glob.uproxylog, "savecheck"), "check");
    EXPECT_EQ(storemember(glob.uproxylog, "upassword"), "<none>");
    std::string secret;
    ASSERT_TRUE(win32::secret_get("proxy/PROFILE1", &secret));
    EXPECT_EQ(secret, "ppass");
    // Searches the raw file and not one key, so a plain copy of the password under another name
    // would be found too.
    EXPECT_EQ(mxtest::TempDir::read(glob.uproxylog).find("ppass"), std::string::npos);
}

TEST_F(ConnDialog, FailingProfileIsStoredAsNotDefined) {
    startserver();
    failingprobe();
    cconndlg dlg(0);
    runwith(dlg, [&](HWND w) {
        mxtest::click(w, cconndlg::ktest);
        EXPECT_EQ(dlg.success(), 0);
        EXPECT_TRUE(haslog(w, "Internet Connection settings in profile 2 is \"Not Defined\""));
        // Profile 2 was not defined and so was not tried; the message about both profiles belongs
        // to the case where both fail.
        EXPECT_FALSE(haslog(w, "Unable to access the Internet using the settings in profile 1 and 2"));
        // Id 0 reads the caption of the dialog itself. It stays plain here, while
        // FailedTestsMarkTheCaption has two defined profiles fail and sees it change.
        EXPECT_EQ(text_of(w, 0), "Merovanix - HTTP Connection Settings");
        EXPECT_FALSE(enabled(w, cconndlg::kcontinue));
        // The page keeps the user's entry.
        char type[200];
        dlg.page(0)->gettype(type, sizeof type);
        EXPECT_STREQ(type, "Direct");
        mxtest::click(w, cconndlg::kcancel);
    });
    // The dialog ended with Cancel, and yet the full Not Defined form is stored: the failed test
    // itself writes it, without waiting for Continue.
    EXPECT_EQ(setting("Connections", "Profile1"), knotdefinedform);
}

TEST_F(ConnDialog, FailedTestsMarkTheCaption) {
    startserver();
    failingprobe();
    winisettext("Connections", "Profile2", "-type{Direct}");
    cconndlg dlg(0);
    std::vector<std::string> captions;
    runwith(dlg, [&](HWND w) {
        for (int i = 0; i < 4; ++i) {
            // Both pages are put back to Direct before each test, so every round has two defined
            // profiles that fail.
            dlg.page(0)->selecttype(1);
            dlg.page(1)->selecttype(1);
            mxtest::click(w, cconndlg::ktest);
            captions.push_back(text_of(w, 0));
        }
        EXPECT_TRUE(haslog(w, "Unable to access the Internet using the settings in profile 1 and 2"));
        EXPECT_TRUE(haslog(w, "Please enter the correct connection settings"));
        mxtest::click(w, cconndlg::kcancel);
    });
    // The caption gains one mark per failed test up to three: tests 1, 2 and 3 give !, !! and !!!,
    // and test 4 stays at !!!. The counter below is not capped and reaches 4.
    EXPECT_EQ(captions,
              (std::vector<std::string>{
                  "Try Again ! HTTP Connection Settings", "Try Again !! HTTP Connection Settings",
                  "Try Again !!! HTTP Connection Settings", "Try Again !!! HTTP Connection Settings"}));
    EXPECT_EQ(dlg.failedtests(), 4);
}

TEST_F(ConnDialog, StartupModeOffersExit) {
    // The argument 1 selects the startup mode, where Exit takes the place of Cancel. No connection
    // is tested, so no server is started.
    cconndlg dlg(1);
    const INT_PTR rc = runwith(dlg, [&](HWND w) {
        EXPECT_TRUE(visible(w, cconndlg::kexit));
        EXPECT_FALSE(visible(w, cconndlg::kcancel));
        EXPECT_NE(text_of(w, cconndlg::kmessage).find("Merovanix was unable to access the Internet"),
                  std::string::npos);
        mxtest::click(w, cconndlg::kexit);
    });
    // Exit gives the same result as Cancel, so a caller cannot tell the two apart by it.
    EXPECT_EQ(rc, IDCANCEL);
}

// Enter with no button focused does not close the dialog before a test
// succeeded: the loop runs on until a later Cancel.
HWND cancelwnd = nullptr;
// A timer procedure gets no user data, so the dialog comes in through cancelwnd. The timer is
// killed first to make this run once, and the window check skips the post if Enter has already
// closed the dialog.
void cancellater(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    if (::IsWindow(cancelwnd)) ::PostMessageA(cancelwnd, WM_COMMAND, IDCANCEL, 0);
}

TEST_F(ConnDialog, EnterBeforeSuccessKeepsTheDialog) {
    cconndlg dlg(0);
    const INT_PTR rc = runwith(dlg, [&](HWND w) {
        HWND log = ::GetDlgItem(w, cconndlg::klog);
        ::SetFocus(log);
        mxtest::press_key(log, VK_RETURN);
        // Has to be set before the timer starts, since the callback reads it. The timer fires from
        // the dialog's loop after this lambda has returned.
        cancelwnd = w;
        ::SetTimer(nullptr, 0, 50, cancellater);
    });
    EXPECT_EQ(rc, IDCANCEL);
}

TEST_F(ConnDialog, SingleProfileWritesOnlyItsOwn) {
    startserver();
    proxymode(standin::ProxyAuth::basic);
    const std::string port = std::to_string(srv->port("proxy"));
    cconndlg dlg(0);
    // The name is given in lower case, and the result is still stored under Profile2.
    dlg.setprofile("profile2");
    const INT_PTR rc = runwith(dlg, [&](HWND w) {
        auto* tabs = static_cast<CTabCtrl*>(CWnd::FromHandle(::GetDlgItem(w, cconndlg::ktabs)));
        EXPECT_EQ(tabs->GetItemCount(), 1);
        // Pages are indexed by profile and not by tab: with the one tab for Profile2, page(0) is
        // null and page(1) is the page to use.
        EXPECT_EQ(dlg.page(0), nullptr);
        fill(dlg.page(1), 2, "127.0.0.1", port.c_str(), "puser", "ppass");
        mxtest::click(w, cconndlg::ktest);
        EXPECT_EQ(dlg.success(), 1);
        mxtest::click(w, cconndlg::kcontinue);
    });
    EXPECT_EQ(rc, IDOK);
    const std::string want =
        "-type{Authenticated} -ip{127.0.0.1} -port{" + port + "} -script{} -auth{0} -proxyauthtype{BASIC}";
    EXPECT_EQ(setting("Connections", "Profile2"), want);
    // Profile1 still reads as the short default, so accepting the dialog did not write the profile
    // it was not opened for.
    EXPECT_EQ(setting("Connections", "Profile1"), "-type{Direct}");
    char back[2000] = "";
    // Works after the dialog has closed and returns the same text that was saved.
    EXPECT_EQ(dlg.getconnection(back, sizeof back), 0);
    EXPECT_EQ(std::string(back), want);
    // The profiles have separate stores: uproxylog belongs to the first and uproxy2log to the
    // second, and the secret store is keyed by profile as well.
    EXPECT_FALSE(uitest::exists(glob.uproxylog));
    EXPECT_EQ(storemember(glob.uproxy2log, "uusername"), "puser");
    std::string secret;
    EXPECT_FALSE(win32::secret_get("proxy/PROFILE1", &secret));
}

TEST_F(ConnDialog, GetConnectionNeedsOneProfile) {
    cconndlg both(0);
    char buf[200];
    // Without setprofile the dialog stands for two profiles, so there is no single text to return.
    EXPECT_EQ(both.getconnection(buf, sizeof buf), -1);
    cconndlg one(0);
    one.setprofile("Profile1");
    EXPECT_EQ(one.getconnection(nullptr, 10), -1);
    // The dialog was not opened here; the text is the profile's default.
    EXPECT_EQ(one.getconnection(buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "-type{Direct}");
}

}  // namespace
