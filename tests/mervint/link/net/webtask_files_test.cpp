// Typed downloads with their bzip2 and zip decoding, the upload with a file
// back, the article server, the masters zip, the member list and hostile
// zips, against the stand-in.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "webtest.h"
#include "textutil/strwarn.h"
#include "win32/module.h"

namespace {

using webtest::WebTest;
using strings = std::vector<std::string>;

class FilesTest : public WebTest {
protected:
    // The bytes put here are the ones the tests compare with later: alpha for a.dt, beta for b.dt,
    // ARTICLE for the default article and PAGE3 for page 3 with the image p.png.
    void fixture() override {
        put("masters/masters/a.dt", "alpha\n");
        put("masters/masters/b.dt", "beta\n");
        put("files/cff/default", "ARTICLE");
        put("files/cffpage/3_p.png", "PAGE3");
    }
    // No test of this class logs in by itself. The posts they expect nevertheless carry
    // loginid=ann and uid=U1, so the session has to be in place before a test body starts.
    void SetUp() override {
        WebTest::SetUp();
        session();
    }
};

// Checks the static lookups by type word: whether the word is known, which extension its download
// gets and which caption it has. The mixed-case rows RCS and UserSets show that case does not
// matter.
TEST_F(FilesTest, TypeWords) {
    // The Part's table: word, extension ("-" left as it was), caption.
    const struct {
        const char* word;
        const char* ext;
    } rows[] = {
        {"rcs", "zip"},
        {"query", "-"},
        {"rcslist", "txt"},
        {"outqueue", "txt"},
        {"version", "txt"},
        {"uimast", "zip"},
        {"genrep", "bz2"},
        {"genee", "bz2"},
        {"pendstatus", "txt"},
        {"techchart", "zip"},
        {"indchart", "zip"},
        {"getmailinginfo", "txt"},
        {"masters", "bz2"},
        {"dozivuv", "bz2"},
        {"zanttpt", "bz2"},
        {"cbatch", "bz2"},
        {"zantcht", "bz2"},
        {"zantreps", "bz2"},
        {"zantsets", "zip"},
        {"notify", "bz2"},
        {"profile", "txt"},
        {"usermac", "bz2"},
        {"usertpt", "bz2"},
        {"ubatch", "bz2"},
        {"usercht", "bz2"},
        {"userreps", "bz2"},
        {"usergrp", "bz2"},
        {"usersets", "bz2"},
        {"searcheqowners", "txt"},
        {"getcofromcset", "txt"},
        {"validateeqowners", "txt"},
        {"getlastupdtstr", "txt"},
        {"validatecmd", "txt"},
        {"runchkavl", "txt"},
        {"aggchkavbl", "txt"},
        {"chkavlqtstatus", "txt"},
        {"RCS", "zip"},
        {"UserSets", "bz2"},
        {"revezov", "bz2"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.word);
        EXPECT_EQ(cwebtask::isvalidftype(r.word), 1);
        // The buffer starts as "-" to tell "left alone" from "set". The query type is valid but
        // has no extension, so the "-" must still be there after the call.
        char ext[8] = "-";
        cwebtask::getdwnlfileext(ext, sizeof ext, r.word, nullptr);
        EXPECT_STREQ(ext, r.ext);
        char cap[100] = "";
        // Of the words in this table only searcheqowners has a caption. For the others the call
        // returns -1 and the buffer stays empty.
        const bool captioned = std::string(r.word) == "searcheqowners";
        EXPECT_EQ(cwebtask::getstrfromftype(cap, sizeof cap, r.word), captioned ? 0 : -1);
        EXPECT_STREQ(cap, captioned ? "Equity Owners" : "");
    }
    // An unknown word is not an error for the extension lookup: it leaves the buffer untouched,
    // just as query does.
    char ext[8] = "-";
    EXPECT_EQ(cwebtask::isvalidftype("foo"), 0);
    cwebtask::getdwnlfileext(ext, sizeof ext, "foo", nullptr);
    EXPECT_STREQ(ext, "-");
    // The last argument can change the extension. With LISTING usersets becomes txt, while another
    // guide gives the usual bz2.
    cwebtask::getdwnlfileext(ext, sizeof ext, "usersets", "LISTING");
    EXPECT_STREQ(ext, "txt");
    cwebtask::getdwnlfileext(ext, sizeof ext, "usersets", "other");
    EXPECT_STREQ(ext, "bz2");
}

// One row describes a download, the reply it meets and what may be in the folder afterwards.
// Results in the table are 0 for success, -1 for a wrong or failed reply, -20 for an archive that
// cannot be unpacked and -18 for an unknown type.
struct typedrow {
    const char* name;
    int op;  // 0 downlfileas, 1 downloadfile, 2 drcodfile
    const char* type;
    const char* rule;  // "" : the brain answers
    int result;
    const char* target;  // bytes at the target; null: no target
    const char* member;  // a file the zip put into the folder, or null
};

// Runs the three download calls through good, mislabelled and damaged replies. A text reply to a
// bz2 or zip type still reaches the target but gives -1 from downlfileas and downloadfile, whereas
// drcodfile accepts it with 0 if the bytes are text.
TEST_F(FilesTest, TypedDownloads) {
    const typedrow rows[] = {
        {"bz2 decoded", 0, "masters", "", 0, "alpha\n", nullptr},
        {"bz2 as text (as)", 0, "masters", "type text/plain\nbody plain", -1, "plain", nullptr},
        {"bz2 as text (file)", 1, "masters", "type text/plain\nbody plain", -1, "plain", nullptr},
        {"bz2 as text (rcod)", 2, "genrep", "type text/plain\nbody plain", 0, "plain", nullptr},
        // A plain report answer is kept only when it is text.
        {"rcod text kept", 2, "genrep", "type text/plain\nbody a\\tb\\x0cc\\r\\n\\xe9", 0, "a\tb\fc\r\n\xe9",
         nullptr},
        {"rcod bytes that are not text", 2, "genrep",
         "type text/plain\nbody STATUS\\x00\\xff==\\nDATA2\\n\\x01x", -1, nullptr, nullptr},
        {"bz2 rcod decoded", 2, "genrep", "type application/x-bz2\nbz2\nbody code\\n", 0, "code\n", nullptr},
        {"bz2 damaged", 0, "masters", "type application/x-bz2\nbody BZh91AY&SYgarbage", -20, nullptr,
         nullptr},
        {"bz2 damaged (rcod)", 2, "genee", "type application/x-bz2\nbody BZh91AY&SYgarbage", -20, nullptr,
         nullptr},
        {"zip extracted", 0, "techchart", "type application/zip\nzip-member m.txt zipped", 0, nullptr,
         "m.txt"},
        {"zip as text", 0, "techchart", "type text/plain\nbody notzip", -1, "notzip", nullptr},
        {"txt", 0, "profile", "type text/plain\nbody settings", 0, "settings", nullptr},
        {"query: no extension", 0, "query", "type text/plain\nbody q", 0, "q", nullptr},
        {"error reply", 0, "masters", "type text/error\nbody DATA0\\nmessage=gone\\nDATA2\\n", -1, nullptr,
         nullptr},
        {"error reply (rcod)", 2, "genrep", "type text/error\nbody DATA0\\nmessage=gone\\nDATA2\\n", -1,
         nullptr, nullptr},
        {"404", 1, "masters", "status 404", -1, nullptr, nullptr},
        {"unknown type", 0, "foo", "", -18, nullptr, nullptr},
    };
    host.messages = false;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The folder listing is compared exactly further down, so a file left by the row before
        // would make this row fail.
        std::filesystem::remove_all(out.path());
        std::filesystem::create_directories(out.path());
        srv->clear_rules();
        srv->clear();
        // The rule matches on kall=worker, which all three calls send, so one form of rule serves
        // each value of op.
        if (row.rule[0]) rules(std::string("rule\nfield kall worker\n") + row.rule + "\n");
        // The path is joined with a backslash although the result is looked up as a.dt inside the
        // folder. A download that took the backslash as part of the file name would fail the
        // listing check.
        const std::string target = out.path() + "\\a.dt";
        // No row expects -99, so a row with an op outside 0 to 2 fails instead of passing without
        // a call.
        int r = -99;
        if (row.op == 0)
            r = web->downlfileas(target.c_str(), row.type, "a.dt", row.op ? nullptr : "", nullptr);
        if (row.op == 1) r = web->downloadfile(out.path().c_str(), row.type, "a.dt", nullptr);
        // This call takes the folder and the local name apart, and puts the guide before the type,
        // unlike downlfileas.
        if (row.op == 2) r = web->drcodfile(out.path().c_str(), "a.dt", "-cmd{x|y}", row.type);
        EXPECT_EQ(r, row.result);
        // At most one name is expected per row. For the extracted zip it is m.txt alone, so
        // neither the archive nor an empty a.dt may stay in the folder.
        strings want;
        if (row.target) want.push_back("a.dt");
        if (row.member) want.push_back(row.member);
        std::sort(want.begin(), want.end());
        EXPECT_EQ(webtest::names(out.path()), want);
        if (row.target) {
            EXPECT_EQ(mxtest::TempDir::read(out.file("a.dt")), row.target);
        }
        // This holds for failing rows too: a damaged archive or an error reply must not leave its
        // working files behind.
        EXPECT_EQ(leftovers(), strings{});
        auto got = posts();
        // An unknown type is refused before anything is sent, so there is no post to look at and
        // the row ends here.
        if (row.result == -18) {
            EXPECT_TRUE(got.empty());
            continue;
        }
        // Exactly one post, also for the 404 and the damaged archives: a bad reply does not make
        // the call try again.
        ASSERT_EQ(got.size(), 1u);
        // Here the buffer starts empty, not as "-". The query type leaves it alone, so its post is
        // expected to carry ext= with nothing after it.
        char ext[8] = "";
        cwebtask::getdwnlfileext(ext, sizeof ext, row.type, nullptr);
        // The parts are compared in the order they were sent. A drcodfile post has an empty
        // filename, because the name given to that call is only the local one.
        strings parts{"kall=worker",
                      "work=gd",
                      "loginid=ann",
                      row.op == 2 ? "filename=" : "filename=a.dt",
                      std::string("type=") + row.type,
                      std::string("ext=") + ext,
                      "uid=U1"};
        // Only drcodfile gets a real guide in this test. The empty guide given to downlfileas must
        // add no guide part at all.
        if (row.op == 2) parts.push_back("guide=-cmd{x|y}");
        EXPECT_EQ(webtest::parts(got[0]), parts);
    }
}

// Covers what happens before a post: a folder that cannot be written and a local name that is not
// plain both give -1 and send nothing.
TEST_F(FilesTest, WriteTestAndGuides) {
    const std::string nowhere = out.path() + "/missing/a.dt";
    EXPECT_EQ(web->downlfileas(nowhere.c_str(), "masters", "a.dt", nullptr, nullptr), -1);
    EXPECT_EQ(web->drcodfile((out.path() + "/missing").c_str(), "a.dt", nullptr, "genrep"), -1);
    // The message names the folder and not the file. Both calls must produce the same text,
    // although one gets a full path and the other a folder and a name.
    const std::string msg = "Cannot save file to [" + out.path() + "/missing]\nDoes not have write access.";
    EXPECT_EQ(linktest::msgboxes::texts(), (strings{msg, msg}));
    EXPECT_TRUE(posts().empty());

    // A guide with every bracket and bar arrives whole; the caption of the
    // type goes to the progress window.
    linktest::progresslog progress;
    host.progress = &progress;
    rules("rule\nfield type searcheqowners\nbody owners\n");
    const std::string guide = "-code{a|b} (c) [d] #e#";
    EXPECT_EQ(web->downlfileas(out.file("o.txt").c_str(), "searcheqowners", "", guide.c_str(), nullptr), 0);
    EXPECT_EQ(mxtest::TempDir::read(out.file("o.txt")), "owners");
    EXPECT_EQ(posts().back().field("guide"), guide);
    // The check for an empty list turns a missing caption into a failed comparison, where front()
    // on an empty vector would be undefined behaviour.
    EXPECT_EQ(progress.texts.empty() ? "" : progress.texts.front(), "Downloading Equity Owners...");
    // A parent step and a backslash are both refused in the local name. The one post counted
    // afterwards is the owners download above.
    EXPECT_EQ(web->drcodfile(out.path().c_str(), "../x", nullptr, "genrep"), -1);
    EXPECT_EQ(web->drcodfile(out.path().c_str(), "a\\x", nullptr, "genrep"), -1);
    EXPECT_EQ(posts().size(), 1u) << "a target name that is not plain sends nothing";
}

// Posts a file and looks at the reply that comes back. Only the replies typed application/txt and
// application/zip are written to the target; the text/plain and bz2 replies still return 0 but
// write no file.
TEST_F(FilesTest, UploadWithFileBack) {
    const std::string up = out.write("list.txt", "listing up");
    const struct {
        const char* name;
        const char* type;
        const char* guide;
        const char* rule;
        int result;
        // The value "*zip" is a marker of this table, not file content: for it only the leading PK
        // of a zip is checked, since the archive's other bytes are not fixed here.
        const char* target;  // null: not written
    } rows[] = {
        {"txt back", "usersets", "listing", "type application/txt\nbody back", 0, "back"},
        {"text/plain stays", "usersets", "listing", "type text/plain\nbody back", 0, nullptr},
        {"zip back", "techchart", "g", "type application/zip\nzip-member m.txt z", 0, "*zip"},
        {"bz2 stays", "usersets", "other", "type application/x-bz2\nbz2\nbody b", 0, nullptr},
        {"error", "usersets", "listing", "type text/error\nbody DATA0\\nmessage=no\\nDATA2\\n", -1, nullptr},
        {"unknown type", "foo", "", "", -18, nullptr},
    };
    host.messages = false;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The rules, the recorded requests and t.out from the row before are all removed. Without
        // that, a row that expects no file could find the old one, and posts().at(0) could be an
        // earlier request.
        srv->clear_rules();
        srv->clear();
        ::unlink(out.file("t.out").c_str());
        if (row.rule[0]) rules(std::string("rule\nfield work ug\n") + row.rule + "\n");
        EXPECT_EQ(web->ufiletodfile(out.file("t.out").c_str(), up.c_str(), row.type, row.guide), row.result);
        const std::string got = mxtest::TempDir::read(out.file("t.out"));
        if (!row.target)
            EXPECT_FALSE(std::filesystem::exists(out.file("t.out")));
        else if (std::string(row.target) == "*zip")
            EXPECT_EQ(got.compare(0, 2, "PK"), 0);
        else
            EXPECT_EQ(got, row.target);
        // As with downloads, an unknown type returns -18 without sending the file.
        if (row.result == -18) {
            EXPECT_TRUE(posts().empty());
            continue;
        }
        // The guide has to be passed here as well, because it can change the extension, as LISTING
        // does for usersets.
        char ext[8] = "";
        cwebtask::getdwnlfileext(ext, sizeof ext, row.type, row.guide);
        // The file part carries the plain name list.txt without its folder, followed by the bytes
        // of the file. The guide comes last.
        EXPECT_EQ(webtest::parts(posts().at(0)),
                  (strings{"kall=worker", "work=ug", "loginid=ann", "uid=U1", std::string("ext=") + ext,
                           std::string("type=") + row.type, "filename@list.txt=listing up",
                           std::string("guide=") + row.guide}));
    }
}

// The two overloads fetch a whole article or one page image. The article is asked for with a GET
// unless a guide is given, which turns the request into a POST; the page image goes out as a POST.
TEST_F(FilesTest, Articles) {
    linktest::progresslog progress;
    host.progress = &progress;
    const std::string t1 = out.file("doc.cff");
    EXPECT_EQ(web->downloadcff(t1.c_str(), "?doc=1", nullptr), 0);
    EXPECT_EQ(mxtest::TempDir::read(t1), "ARTICLE");
    auto got = posts();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "GET");
    // The leading question mark of the argument separates the query and is not part of it:
    // "?doc=1" arrives as doc=1.
    EXPECT_EQ(got[0].query, "doc=1");
    EXPECT_EQ(progress.texts.empty() ? "" : progress.texts.front(), "Downloading article...");
    // An existing target is kept: -1, the download stays in the temporary folder.
    EXPECT_EQ(web->downloadcff(t1.c_str(), "?doc=1", "g"), -1);
    EXPECT_EQ(posts().back().method, "POST");
    EXPECT_EQ(webtest::parts(posts().back()), strings{"guide=g"});
    EXPECT_EQ(replyfiles(tmp.path()).size(), 1u);
    const std::string t2 = out.file("page.png");
    // The four-argument form goes to another address and sends the page number and the image name
    // as fields. They select PAGE3, which the fixture stored as 3_p.png.
    EXPECT_EQ(web->downloadcff(t2.c_str(), "3", "p.png", nullptr), 0);
    EXPECT_EQ(mxtest::TempDir::read(t2), "PAGE3");
    EXPECT_EQ(posts().back().target, "/divuro/bin/sr.php?");
    EXPECT_EQ(webtest::parts(posts().back()), (strings{"kall=wrdaicff", "pageno=3", "img=p.png"}));
    // An empty image name and an empty article query are both refused with -1.
    EXPECT_EQ(web->downloadcff(t2.c_str(), "3", "", nullptr), -1);
    EXPECT_EQ(web->downloadcff(t2.c_str(), "", nullptr), -1);
    host.article.clear();
    EXPECT_EQ(web->downloadcff(out.file("x").c_str(), "?doc=1", nullptr), -1) << "no article server";
}

// The request is a list of folder~file pairs joined by bars. The pairs become a single guide, so
// "masters~a.dt|masters~b.dt" is sent as masters "a.dt,b.dt" and one zip answers for both files.
TEST_F(FilesTest, MastersZip) {
    const std::string copy = out.file("copy.zip");
    EXPECT_EQ(web->getfilesinzip("masters~a.dt|masters~b.dt", copy.c_str()), 0);
    // The members are unpacked into the temporary folder, while the archive itself is copied to
    // the path in the second argument. That argument may be null, as in the calls below.
    EXPECT_EQ(mxtest::TempDir::read(tmp.file("a.dt")), "alpha\n");
    EXPECT_EQ(mxtest::TempDir::read(tmp.file("b.dt")), "beta\n");
    EXPECT_EQ(mxtest::TempDir::read(copy).compare(0, 2, "PK"), 0);
    EXPECT_STREQ(web->getzipfilelist(), "a.dt|b.dt");
    EXPECT_EQ(webtest::parts(posts().back()),
              (strings{"kall=worker", "work=gd", "loginid=ann", "filename=", "type=uimast", "ext=zip",
                       "uid=U1", "guide=masters \"a.dt,b.dt\""}));
    // One missing member is enough to fail the call, although a.dt exists. The message names only
    // the file that was not found.
    EXPECT_EQ(web->getfilesinzip("masters~a.dt|masters~gone.dt", nullptr), -1);
    EXPECT_EQ(linktest::msgboxes::texts(), strings{"Unable to find: gone.dt"});
    EXPECT_EQ(web->getfilesinzip("foo~a.dt", nullptr), 0) << "no guide: nothing done";
    // One post for the good request and one for the request with the missing file; the foo request
    // has added none.
    EXPECT_EQ(posts().size(), 2u);
    EXPECT_EQ(replyfiles(tmp.path()), strings{});
}

// Whole members only; case ignored.
TEST_F(FilesTest, MemberOfLastZip) {
    // The refused rows are near misses: b.txt is the end of ab.txt, the start of b.txt.old and the
    // last step of x/b.txt. A plain substring search over the member list would accept all three.
    const struct {
        const char* members;
        const char* ask;
        int result;
    } rows[] = {
        {"ab.txt", "b.txt", -1},    {"a.txt|b.txt", "b.txt", 0}, {"a.txt|B.TXT", "b.txt", 0},
        {"b.txt.old", "b.txt", -1}, {"x/b.txt", "b.txt", -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.members);
        std::vector<std::pair<std::string, std::string>> m;
        std::string list = row.members;
        // Splits at the bars. The condition is "at <= size" and the end counts as a bar, so the
        // last piece is handled too: for "a.txt|b.txt" with 11 characters, at runs through 0 and 6
        // and the loop stops at 12.
        for (std::size_t at = 0; at <= list.size();) {
            std::size_t bar = list.find('|', at);
            if (bar == std::string::npos) bar = list.size();
            m.emplace_back(list.substr(at, bar - at), "x");
            at = bar + 1;
        }
        const std::string zip = run.write("m.zip", webtest::zipbytes(run, m));
        ASSERT_EQ(web->strip(zip.c_str(), "*.*", out.path().c_str(), 0, 1), 0);
        EXPECT_EQ(std::string(web->getzipfilelist()), row.members);
        // The asked file is put into the folder for each row, so a result of -1 can only come from
        // the member list and not from an absent file.
        out.write("b.txt", "present");
        char found[1024] = "";
        EXPECT_EQ(web->filefrmlastzip(found, sizeof found, row.ask), row.result);
        // The path is built from the name asked for, not from the member's spelling: the row with
        // B.TXT also gives b.txt. On failure the buffer stays empty.
        EXPECT_STREQ(found, row.result == 0 ? (out.path() + "\\b.txt").c_str() : "");
    }
}

// The member list has no bound: a listing of 300 members keeps them all.
TEST_F(FilesTest, LongMemberList) {
    std::vector<std::pair<std::string, std::string>> m;
    std::string want;
    // The names run from member_0.txt to member_299.txt. Joined with 299 bars they make 4389
    // characters, more than a fixed buffer of a few kilobytes would hold.
    for (int i = 0; i < 300; ++i) {
        m.emplace_back("member_" + std::to_string(i) + ".txt", "x");
        want += (i ? "|" : "") + m.back().first;
    }
    const std::string zip = run.write("m.zip", webtest::zipbytes(run, m));
    ASSERT_EQ(web->strip(zip.c_str(), "*.*", out.path().c_str(), 0, 1), 0);
    EXPECT_EQ(std::string(web->getzipfilelist()), want);
    ASSERT_EQ(web->strip(zip.c_str(), "*.*", out.path().c_str(), 0, 0), 0);
    char found[1024] = "";
    // Asking for the last of the 300 names shows that the second strip call, made with 0 as its
    // last argument, keeps the full list as well.
    EXPECT_EQ(web->filefrmlastzip(found, sizeof found, "member_299.txt"), 0);
}

// Hostile zips: each refused, nothing written outside the destination and
// no partial file; the listing first (downloadq) fails with -1, getrcs with
// -1, downlfileas with -20.
TEST_F(FilesTest, HostileZips) {
    win32::unzip_caps caps;
    caps.ratio = 100;
    // The caps live outside the fixture, so they stay in force until the reset at the end of this
    // test.
    win32::unzip_set_caps(caps);
    const std::string outside = run.file("abs_escape.txt");
    // The harmless ok.txt comes before the bad member here and in the dot-dot row. The folder must
    // still be empty at the end, so a bad member has to stop the good one from staying too.
    fix.write("link.zip", webtest::zipbytes(fix, {{"ok.txt", "fine"}, {"lnk@", "/etc"}}));
    std::vector<std::pair<std::string, std::string>> many;
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    for (int i = 0; i < 20001; ++i) many.emplace_back("m" + std::to_string(i), "");
    MX_STRING_WARNINGS_ON
    fix.write("many.zip", webtest::zipbytes(fix, many));
    // Under deflate, 4,194,304 zero bytes shrink roughly a thousandfold, far beyond the ratio of
    // 100 set above.
    fix.write("bomb.zip", webtest::zipbytes(fix, {{"bomb.bin", std::string(4u << 20, '\0')}}));
    // The table below keeps only a pointer into this string, so it must be a named variable that
    // lives as long as the rows.
    const std::string absolute = "zip-member /" + outside + " bad";
    const struct {
        const char* name;
        const char* zip;  // rule lines of the zip body
    } rows[] = {
        {"dot-dot", "zip-member ok.txt fine\nzip-member ../escape_h13.txt bad"},
        {"absolute", absolute.c_str()},
        {"backslash", "zip-member ..\\\\escape_h13.txt bad"},
        {"symlink", "body-file link.zip"},
        {"20,001 members", "body-file many.zip"},
        {"ratio bomb", "body-file bomb.zip"},
    };
    host.messages = false;
    // This is where a member named ../escape_h13.txt would land if it were unpacked relative to
    // the destination.
    const std::string parent = std::filesystem::path(out.path()).parent_path().string();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        srv->clear_rules();
        rules(std::string("rule\nfield kall worker\ntype application/zip\n") + row.zip + "\n");
        std::filesystem::remove_all(out.path());
        std::filesystem::create_directories(out.path());
        EXPECT_EQ(web->downlfileas(out.file("t.zip").c_str(), "techchart", "t", nullptr, nullptr), -20);
        EXPECT_EQ(web->getrcs("r9", "rcs"), -1);
        EXPECT_EQ(web->downloadq("-cmdkey[0]", "alloutqf", out.path().c_str(), nullptr, nullptr), -1);
        // Checked once after all three calls, so a file written by any of them makes the row fail.
        EXPECT_EQ(webtest::names(out.path()), strings{});
        EXPECT_EQ(leftovers(), strings{});
        EXPECT_FALSE(std::filesystem::exists(parent + "/escape_h13.txt"));
        EXPECT_FALSE(std::filesystem::exists(outside));
    }
    // Puts the caps back, so that tests running later in the same process do not meet the low
    // ratio.
    win32::unzip_reset_caps();
}

// Without the library's entry: the listing answers -2, the others fail.
TEST_F(FilesTest, UnzipMissing) {
    // Registering null takes the unzip entry away for the whole process, until unzip_register
    // below restores it. The calls in between must cope with the missing entry.
    ASSERT_TRUE(win32::register_proc("UNZIP32.DLL", "Wiz_SingleEntryUnzip", nullptr));
    rules("rule\nfield kall worker\ntype application/zip\nzip-member m.txt z\n");
    EXPECT_EQ(web->downloadq("-cmdkey[0]", "alloutqf", nullptr, nullptr, nullptr), -2);
    EXPECT_EQ(web->getrcs("r9", "rcs"), -1);
    EXPECT_EQ(web->downlfileas(out.file("t.zip").c_str(), "techchart", "t", nullptr, nullptr), -20);
    EXPECT_EQ(web->strip(out.file("t.zip").c_str(), "*.*", out.path().c_str(), 0, 0), -2);
    // An empty archive name gives -1 even now, so the argument is checked before the missing entry
    // is noticed.
    EXPECT_EQ(web->strip("", "*.*", out.path().c_str(), 0, 0), -1);
    win32::unzip_register();
    EXPECT_EQ(replyfiles(tmp.path()), strings{});
}

}  // namespace
