// Deployment values from the [Server] section of the machine settings file.
#include <gtest/gtest.h>

#include <string>

#include "settings/cwini.h"
#include "settings/deploy.h"
#include "tempdir.h"
#include "textutil/dlog.h"

namespace {

using settings::cdeploy;

struct deploycase {
    std::string section;  // the [Server] lines
    int refused;
    std::string worker;  // the worker address in force
    std::string probe0, probe1, article, home;
    bool logged;  // a "refused" line in the debug log
};

TEST(Deploy, ServerSectionTable) {
    // An untouched object supplies the expected value for settings a case leaves out or has
    // refused, so the table needs no copies of the defaults.
    const cdeploy builtin;
    char w[300];
    // Kept as a string of its own, because w is written again in each round of the loop below.
    const std::string bw = builtin.workerurl(w, sizeof w);
    ASSERT_EQ(bw, "https://ap.merovanix.invalid/divuro/bin/sr.php");
    const std::string bp0 = builtin.probes[0], bp1 = builtin.probes[1];
    const std::string ba = builtin.articleserver, bh = builtin.homepage;
    const deploycase cases[] = {
        {"", 0, bw, bp0, bp1, ba, bh, false},
        {"AccessPoint=https://ap.example.com\nProbeSites=p1.example.com, p2.example.com:8443\n"
         "ArticleServer=https://news.example.com/a/b?x=1\nHomePage=https://www.example.com/\n",
         0, "https://ap.example.com/divuro/bin/sr.php", "p1.example.com", "p2.example.com:8443",
         "https://news.example.com/a/b?x=1", "https://www.example.com/", false},
        {"AccessPoint=https://ap.example.com:8443/\n", 0, "https://ap.example.com:8443/divuro/bin/sr.php",
         bp0, bp1, ba, bh, false},
        {"AccessPoint=https://[2001:db8::1]:443\n", 0, "https://[2001:db8::1]:443/divuro/bin/sr.php", bp0,
         bp1, ba, bh, false},
        {"AccessPoint=http://127.0.0.1:8080\n", 0, "http://127.0.0.1:8080/divuro/bin/sr.php", bp0, bp1, ba,
         bh, false},
        {"AccessPoint=http://ap.example.com\n", 1, bw, bp0, bp1, ba, bh, true},
        {"AccessPoint=https://user@ap.example.com\n", 1, bw, bp0, bp1, ba, bh, true},
        {"AccessPoint=https://ap.example.com/other\n", 1, bw, bp0, bp1, ba, bh, true},
        {"AccessPoint=https://ap_x.example.com\n", 1, bw, bp0, bp1, ba, bh, true},
        {"AccessPoint=https://ap.example.com:99999\n", 1, bw, bp0, bp1, ba, bh, true},
        {"AccessPoint=ftp://ap.example.com\n", 1, bw, bp0, bp1, ba, bh, true},
        {"ProbeSites=p1.example.com/x,p2@example.com\n", 2, bw, bp0, bp1, ba, bh, true},
        {"ProbeSites=good.example.com,bad host\n", 1, bw, "good.example.com", bp1, ba, bh, true},
        {"ArticleServer=http://news.example.com\nHomePage=https://www.example.com/a b\n", 2, bw, bp0, bp1, ba,
         bh, true},
        {"CAFile=/nonexistent/extra.pem\n", 1, bw, bp0, bp1, ba, bh, true},
    };
    for (const deploycase& c : cases) {
        SCOPED_TRACE(c.section);
        mxtest::TempDir dir;
        // A foreign section comes first, so the reader has to find [Server] by name and not take
        // the file's first lines.
        const std::string ini = dir.write("local_settings.ini", "[Other]\nx=1\n[Server]\n" + c.section);
        const std::string log = dir.file("trace.log");
        tu::dlog_reset();
        dlogctl(("+w" + log + "|t(l_oN)").c_str());
        // Made anew for each case, since a refused value leaves the field as it was and an earlier
        // case's value would pass for the default.
        cdeploy d;
        EXPECT_EQ(settings::readdeploy(d, ini.c_str()), c.refused);
        tu::dlog_reset();
        EXPECT_EQ(d.workerurl(w, sizeof w), c.worker);
        // The access point's own address: the worker's without its path.
        char ap[300];
        // accesspoint ends in a slash, so the path is appended without one.
        EXPECT_EQ(d.accesspoint(ap, sizeof ap) + std::string("divuro/bin/sr.php"), c.worker);
        EXPECT_EQ(std::string(d.probes[0]), c.probe0);
        EXPECT_EQ(std::string(d.probes[1]), c.probe1);
        EXPECT_EQ(std::string(d.articleserver), c.article);
        EXPECT_EQ(std::string(d.homepage), c.home);
        EXPECT_EQ(mxtest::TempDir::read(log).find("refused") != std::string::npos, c.logged)
            << mxtest::TempDir::read(log);
    }
}

TEST(Deploy, CaFileAndTheSectionSurvivesAWrite) {
    mxtest::TempDir dir;
    // One line is enough for the path to be kept, while the table above shows a path that does not
    // exist being refused.
    const std::string pem = dir.write("extra.pem", "-----BEGIN CERTIFICATE-----\n");
    const std::string ini =
        dir.write("local_settings.ini", "[Server]\nAccessPoint=https://ap.example.com\nCAFile=" + pem + "\n");
    // The file is written by winiwrite before it is read, so the checks below show that the
    // [Server] keys came through that write.
    EXPECT_EQ(winiwrite(ini.c_str()), 0);
    cdeploy d;
    EXPECT_EQ(settings::readdeploy(d, ini.c_str()), 0);
    EXPECT_EQ(std::string(d.cafile), pem);
    // The host is stored alone, without the scheme that AccessPoint was given with.
    EXPECT_EQ(std::string(d.aphost), "ap.example.com");
    // A null path gives -1, which cannot be mistaken for a count of refused values.
    EXPECT_EQ(settings::readdeploy(d, nullptr), -1);
}

// The maker's domain: a host name, never an address with a scheme.
TEST(Deploy, MakerDomain) {
    // An empty value is allowed and not counted as refused, though the kept text is empty in both
    // cases, so only the count tells them apart. The bracketed address is refused here, while
    // AccessPoint takes one.
    const struct {
        const char* value;
        int refused;
        const char* kept;
    } cases[] = {{"merovanix.example", 0, "merovanix.example"},
                 {"", 0, ""},
                 {"https://merovanix.example", 1, ""},
                 {"bad host", 1, ""},
                 {"[::1]", 1, ""}};
    for (const auto& c : cases) {
        mxtest::TempDir dir;
        const std::string ini =
            dir.write("local_settings.ini", std::string("[Server]\nMakerDomain=") + c.value + "\n");
        cdeploy d;
        EXPECT_EQ(settings::readdeploy(d, ini.c_str()), c.refused) << c.value;
        EXPECT_STREQ(d.makerdomain, c.kept) << c.value;
    }
}

TEST(Deploy, SecureAddress) {
    // Plain http is turned into https unless the host is the loopback address. The whole host is
    // compared, so 127.0.0.1.example.com is an ordinary name and gets https. The scheme is matched
    // ignoring case, and a port and path are carried over as they stand.
    const struct {
        const char* in;
        int rc;
        const char* out;
    } cases[] = {
        {"http://beta.example.com/divuro/bin/sr.php", 0, "https://beta.example.com/divuro/bin/sr.php"},
        {"HTTP://beta.example.com", 0, "https://beta.example.com"},
        {"https://ap.example.com/x", 0, "https://ap.example.com/x"},
        {"http://127.0.0.1:9000/divuro/bin/sr.php", 0, "http://127.0.0.1:9000/divuro/bin/sr.php"},
        {"http://[::1]:9000/", 0, "http://[::1]:9000/"},
        {"http://127.0.0.1.example.com/", 0, "https://127.0.0.1.example.com/"},
        {"http://u@evil.example.com/", -1, ""},
        {"file:///etc/passwd", -1, ""},
        {"", -1, ""},
    };
    for (const auto& c : cases) {
        // Filled with "x" beforehand, so the empty text expected on failure shows that
        // secureaddress clears the buffer and does not merely leave it alone.
        char out[200] = "x";
        EXPECT_EQ(settings::secureaddress(out, sizeof out, c.in), c.rc) << c.in;
        EXPECT_STREQ(out, c.out) << c.in;
    }
}

}  // namespace
