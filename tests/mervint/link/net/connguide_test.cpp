// Connection profile texts, the downloader's profile bookkeeping, the log
// renderings without passwords, and the credential copy.
#include <gtest/gtest.h>

#include <string>

#include "linktest.h"
#include "link/net/connguide.h"
#include "link/net/credcopy.h"
#include "link/net/downloader.h"

namespace {

using mx::link::connprofile;

// Each row gives a text and the nine fields readprofile must take from it; an option missing from
// the text reads as an empty string or 0. A port is read up to the first character that is no
// digit, so {12ab} gives 12. -TYPE is not recognised, while x-type still matches, since the x is
// passed over and the dash after it is tried again.
TEST(ConnGuide, ReadProfile) {
    struct Case {
        const char* text;
        const char *profile, *type, *ip;
        int port;
        const char* script;
        int auth;
        const char *method, *uname, *upass;
    } cases[] = {
        {"-type{Direct}", "", "Direct", "", 0, "", 0, "", "", ""},
        {"-profile{Profile2} -type[Authenticated] -ip(10.0.0.1) -port\"8080\" -auth'1' -proxyauthtype{NTLM} "
         "-uname{dom\\u} -upass{p w}",
         "Profile2", "Authenticated", "10.0.0.1", 8080, "", 1, "NTLM", "dom\\u", "p w"},
        // Any other character opens a field and closes it again.
        {"-ip]proxy.example] -port{} -script|http://x/p.pac|", "", "", "proxy.example", 0, "http://x/p.pac",
         0, "", "", ""},
        // Keywords count case; other characters are passed over one at a time.
        {"-TYPE{Direct} x-type{Auto-Config Script}y-port{12ab}", "", "Auto-Config Script", "", 12, "", 0, "",
         "", ""},
        // No blank between options, as in the connection guide.
        {"-profile{Profile1} -type{Direct} -ip{} -port{0}-script{} -auth{0} -proxyauthtype{BASIC} -uname{} "
         "-upass{}",
         "Profile1", "Direct", "", 0, "", 0, "BASIC", "", ""},
        {nullptr, "", "", "", 0, "", 0, "", "", ""},
    };
    for (const auto& c : cases) {
        connprofile p;
        mx::link::readprofile(&p, c.text);
        const char* t = c.text ? c.text : "null";
        EXPECT_STREQ(p.profile, c.profile) << t;
        EXPECT_STREQ(p.type, c.type) << t;
        EXPECT_STREQ(p.ip, c.ip) << t;
        EXPECT_EQ(p.port, c.port) << t;
        EXPECT_STREQ(p.script, c.script) << t;
        EXPECT_EQ(p.auth, c.auth) << t;
        EXPECT_STREQ(p.proxyauthtype, c.method) << t;
        EXPECT_STREQ(p.uname, c.uname) << t;
        EXPECT_STREQ(p.upass, c.upass) << t;
    }
}

// One profile is written in two forms. The stored form leaves out the name, the user and the
// password; the guide keeps them. In both, the method argument replaces the one in the text, here
// DIGEST for NTLM, and the missing script and auth are written as {} and {0}.
TEST(ConnGuide, StoredFormAndGuide) {
    connprofile p;
    mx::link::readprofile(&p,
                          "-profile{Profile2} -type{Authenticated} -ip{px} -port{3128} -proxyauthtype{NTLM} "
                          "-uname{u} -upass{s}");
    char buf[2000];
    EXPECT_STREQ(mx::link::storedform(buf, sizeof buf, p, "DIGEST"),
                 "-type{Authenticated} -ip{px} -port{3128} -script{} -auth{0} -proxyauthtype{DIGEST}");
    EXPECT_STREQ(mx::link::guideform(buf, sizeof buf, p, "DIGEST"),
                 "-profile{Profile2} -type{Authenticated} -ip{px} -port{3128}-script{} -auth{0} "
                 "-proxyauthtype{DIGEST} -uname{u} -upass{s}");
}

// The password becomes five asterisks whatever its length, even when empty. In a form text the
// field name is compared without regard to case or surrounding blanks, and the value is hidden up
// to the closing bracket, bars included, so |a|b|c becomes |*****. A field named pass is another
// name and keeps its value.
TEST(ConnGuide, LogRenderingsHideThePassword) {
    struct Case {
        const char* text;
        bool form;
        const char* want;
    } cases[] = {
        {"-type{Direct} -uname{u} -upass{S3cretPw9} -ip{x}", false,
         "-type{Direct} -uname{u} -upass{*****} -ip{x}"},
        {"-upass[a b]-upass#c#", false, "-upass[*****]-upass#*****#"},
        {"-upass{}", false, "-upass{*****}"},
        {"-formvar{var|loginid|me} -formvar{var|password|S3cretPw9} ", true,
         "-formvar{var|loginid|me} -formvar{var|password|*****} "},
        {"-formvar(var| Password |a|b|c)-formvar{var|pass|x}", true,
         "-formvar(var| Password |*****)-formvar{var|pass|x}"},
        {"-formvar{var|kall|worker}", true, "-formvar{var|kall|worker}"},
        {nullptr, true, ""},
    };
    for (const auto& c : cases) {
        char buf[2000];
        const char* got = c.form ? mx::link::maskform(buf, sizeof buf, c.text)
                                 : mx::link::maskprofile(buf, sizeof buf, c.text);
        EXPECT_STREQ(got, c.want) << (c.text ? c.text : "null");
    }
    // Room for 11 characters and the terminator: 7 for -upass{ and 4 of the asterisks, so the
    // result is cut but still terminated.
    char small[12];
    EXPECT_STREQ(mx::link::maskprofile(small, sizeof small, "-upass{S3cretPw9}"), "-upass{****");
}

TEST(ConnGuide, CredentialCopy) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    char s[600], back[600];
    mx::link::credscramble(s, sizeof s, all.c_str());
    // std::string(s) stops at the first zero byte, so equal sizes show that none of the 255 values
    // is scrambled into 0.
    EXPECT_EQ(std::string(s).size(), all.size()) << "a scrambled text holds no terminator";
    EXPECT_NE(std::string(s), all);
    EXPECT_EQ(std::string(mx::link::credunscramble(back, sizeof back, s)), all);

    // The colon inside the password matters: the copy is user:password, and credsplit must cut at
    // the first colon, giving 200 characters of user and 205 of password.
    const std::string user(200, 'u'), pass = "pa:ss" + std::string(200, 'w');
    mx::link::setcredcopy(user.c_str(), pass.c_str());
    EXPECT_EQ(std::string(mx::link::credunscramble(back, sizeof back, mx::link::credcopy())),
              user + ":" + pass);
    char u[256], p[256];
    mx::link::credsplit(mx::link::credcopy(), u, sizeof u, p, sizeof p);
    EXPECT_EQ(std::string(u), user);
    EXPECT_EQ(std::string(p), pass);
    mx::link::clearcredcopy();
    EXPECT_STREQ(mx::link::credcopy(), "");
}

// The constructor takes the profile texts from the host, so they are set first. getconnsetting
// puts the current name before its text; getaltconnsetting switches curprof to the other profile
// and then does the same. The checks therefore depend on the order of the calls.
TEST(Downloader, Profiles) {
    linktest::testhost h;
    h.profiles = {{"Profile1", "-type{Direct}"},
                  {"Profile2", "-type{Authenticated} -ip{px} -port{8080} -upass{zz}"}};
    cdownloader dl(&h);
    EXPECT_STREQ(dl.prof1_connsett, "-type{Direct}");
    char buf[2000];
    ASSERT_EQ(dl.getconnsetting(buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "-profile{Profile1} -type{Direct}");
    EXPECT_STREQ(dl.curprof, "Profile1");
    ASSERT_EQ(dl.getaltconnsetting(buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "-profile{Profile2} -type{Authenticated} -ip{px} -port{8080} -upass{zz}");
    EXPECT_STREQ(dl.curprof, "Profile2");
    dl.getaltconnsetting(buf, sizeof buf);
    EXPECT_STREQ(dl.curprof, "Profile1");
    EXPECT_EQ(dl.getconnsetting(nullptr, 10), -1);
    // With a current name that is neither profile, getconnsetting leaves the buffer untouched, and
    // the switch falls back to Profile1.
    std::snprintf(dl.curprof, sizeof dl.curprof, "Other");
    std::snprintf(buf, sizeof buf, "kept");
    dl.getconnsetting(buf, sizeof buf);
    EXPECT_STREQ(buf, "kept");
    dl.getaltconnsetting(buf, sizeof buf);
    EXPECT_STREQ(dl.curprof, "Profile1");

    // The stored form, back into the object and out through the host.
    dl.updateini("PROFILE2", "NTLM");
    // The name is matched without regard to case and reaches the host as it was passed. Profile 2
    // is rewritten although Profile1 is current, and the stored form drops its -upass{zz}.
    EXPECT_STREQ(dl.prof2_connsett,
                 "-type{Authenticated} -ip{px} -port{8080} -script{} -auth{0} -proxyauthtype{NTLM}");
    ASSERT_EQ(h.updates.size(), 1u);
    EXPECT_EQ(h.updates[0].first, "PROFILE2");
    EXPECT_EQ(h.updates[0].second, dl.prof2_connsett);

    dl.makeconnguide("-profile{Profile1} -type{Direct} -uname{u} -upass{pw} -proxyauthtype{X}", "BASIC");
    dl.getconnguide(buf, sizeof buf);
    EXPECT_STREQ(buf,
                 "-profile{Profile1} -type{Direct} -ip{} -port{0}-script{} -auth{0} -proxyauthtype{BASIC} "
                 "-uname{u} -upass{pw}");

    EXPECT_EQ(dl.setconndata(""), -1);
    // Refusing the empty text leaves storedprofiles at 1; a text that is taken sets it to 0.
    EXPECT_EQ(dl.storedprofiles, 1);
    EXPECT_EQ(dl.setconndata("-type{Direct}"), 0);
    EXPECT_EQ(dl.storedprofiles, 0);
    EXPECT_EQ(dl.settitle(""), -1);
    EXPECT_EQ(dl.setstatusmsg(nullptr, 0, 0), -1);
    EXPECT_EQ(dl.abortbtn, 0);
    EXPECT_EQ(dl.showwnd, 0);
}

TEST(Downloader, FirstProfileFromTheHost) {
    linktest::testhost h;
    h.first = "Profile2";
    cdownloader dl(&h);
    EXPECT_STREQ(dl.curprof, "Profile2");
}

// The four accepted names are compared in full but without regard to case, so the trailing blank
// makes "Direct " another word. Not Defined is refused like an empty or null type, and a download
// then passes over that profile.
TEST(Downloader, ValidateConnType) {
    struct Case {
        const char* type;
        int want;
    } cases[] = {{"Direct", 0},
                 {"direct", 0},
                 {"AUTHENTICATED", 0},
                 {"Non-Authenticated", 0},
                 {"auto-config script", 0},
                 {"Not Defined", -1},
                 {"", -1},
                 {nullptr, -1},
                 {"Direct ", -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(cdownloader::validateconntype(c.type), c.want) << (c.type ? c.type : "null");
    }
}

}  // namespace
