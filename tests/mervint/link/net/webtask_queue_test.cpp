// Queries, command keys, queue files, client data, the pending state,
// result sheets and MD5 information, against the stand-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "webtest.h"

namespace {

using webtest::WebTest;
using strings = std::vector<std::string>;

// Each test gets a server, folders, user record and downloader of its own from WebTest::SetUp, so
// no key, rule or recorded request passes from one test to the next. Expected field lists are
// compared as whole vectors, so the order of the form fields is checked as well as their values.
class QueueTest : public WebTest {
protected:
    // SetUp calls this after users.ini is written and before the server is constructed on the
    // folder, so the files are in place when it starts. The r1 pair is the sheet that the result
    // downloads expect, one file for each of the two extensions.
    void fixture() override {
        put("results/r1.f", "sheet f\n");
        put("results/r1.v", "sheet v\n");
        put("masters/masters/a.dt", "alpha\n");
        put("masters/masters/b.dt", "beta\n");
    }
};

// The whole session: login, worker, agreement, two queued commands sent,
// finished on the server, the key, the queue archive, the acknowledgement
// and a result sheet.
TEST_F(QueueTest, SessionFlow) {
    // Login and worker lookup are asserted because everything after them relies on the session
    // they set up. They are also the first two of the nine requests counted at the end.
    ASSERT_EQ(web->isvaliduser("ann", "pw"), 1);
    ASSERT_EQ(web->getworker("lgwr"), 1);
    EXPECT_EQ(user->getagreeflag(), 1);
    EXPECT_EQ(web->setclientdata("acc_agreement", nullptr), 0);
    // Two DATA0 to DATA2 blocks in one file must become two queue entries. The path is kept so
    // that the uploaded bytes can later be compared with the file itself.
    const std::string q =
        out.write("qqueue.que", "DATA0\nQueryOne -a{1}\nDATA2\nDATA0\nQueryTwo -b{2}\nDATA2\n");
    EXPECT_EQ(web->sendquery(nullptr, 0, out.path().c_str(), "qqueue.que", 0), 0);
    auto queue = srv->brain().queue();
    ASSERT_EQ(queue.size(), 2u);
    // Finishing the commands goes straight to the server's state, not through the client, so it
    // adds nothing to the request count.
    ASSERT_TRUE(srv->brain().complete(queue[0].cmdkey, {"-work{w} -outdata{r1}"}));
    ASSERT_TRUE(srv->brain().complete(queue[1].cmdkey, {"-work{w} -outdata{r1}"}));

    // The buffer starts as "keep" so that "0" can only come from the reply and not from an
    // untouched buffer.
    char key[200] = "keep";
    EXPECT_EQ(web->getcmdkey(key, sizeof key, nullptr), 0);
    EXPECT_STREQ(key, "0") << "no key acknowledged yet";
    // With null for the folder and file names, the archive's members land in the host's temporary
    // folder, where outq.txt is read next.
    EXPECT_EQ(web->downloadq("-cmdkey[0]~-aggcmdkey[0]", "alloutqf", nullptr, nullptr, nullptr), 0);
    const std::string outq = mxtest::TempDir::read(tmp.file("outq.txt"));
    EXPECT_NE(outq.find("QueryOne -a{1}"), std::string::npos) << outq;
    EXPECT_NE(outq.find("QueryTwo -b{2}"), std::string::npos) << outq;
    char found[1024];
    // The returned path carries the caller's upper-case spelling behind a backslash, while the
    // archive listing below holds the name in lower case.
    ASSERT_EQ(web->filefrmlastzip(found, sizeof found, "PENDCNT.TXT"), 0);
    EXPECT_EQ(std::string(found), tmp.path() + "\\PENDCNT.TXT");
    EXPECT_NE(std::string(web->getzipfilelist()).find("pendcnt.txt"), std::string::npos);

    // The key of the second command is acknowledged. With null as the key name the guide becomes
    // "-cmdkey[key]"; the acknowledgement test passes "aggcmdkey" and gets "-aggcmdkey[5]".
    const std::string last = std::to_string(queue[1].cmdkey);
    EXPECT_EQ(web->setclientdata("1", last.c_str(), nullptr), 0);
    EXPECT_EQ(srv->brain().acked_key(), last);
    EXPECT_EQ(web->getcmdkey(key, sizeof key, "cmdkey"), 0);
    EXPECT_EQ(std::string(key), last) << "the key advances";
    EXPECT_EQ(web->getrcs("r1", "rcs"), 0);
    EXPECT_EQ(mxtest::TempDir::read(tmp.file("r1.f")), "sheet f\n");
    EXPECT_EQ(mxtest::TempDir::read(tmp.file("r1.v")), "sheet v\n");

    // One request for each server operation: 0 login, 1 worker, 2 agreement, 3 query upload, 4
    // first key, 5 archive, 6 acknowledgement, 7 second key, 8 result sheet. Looking into the last
    // zip sends nothing, so an added or dropped request shifts the indexes used below.
    auto got = posts();
    ASSERT_EQ(got.size(), 9u);
    EXPECT_EQ(webtest::parts(got[2]),
              (strings{"kall=worker", "work=sd", "loginid=ann", "uid=U1", "guide=acc_agreement"}));
    // A query upload sends an empty guide field, whereas the result sheet request at index 8 has
    // no guide field at all.
    EXPECT_EQ(webtest::parts(got[3]),
              (strings{"kall=worker", "loginid=ann", "uid=U1", "work=up", "type=query",
                       "filename@qqueue.que=" + mxtest::TempDir::read(q), "guide="}));
    EXPECT_EQ(webtest::parts(got[4]), (strings{"kall=worker", "work=gd", "loginid=ann",
                                               "filename=", "type=cmdkey", "ext=txt", "uid=U1", "guide="}));
    EXPECT_EQ(webtest::parts(got[5]),
              (strings{"kall=worker", "work=gd", "loginid=ann", "filename=alloutqf", "type=alloutqf",
                       "ext=zip", "uid=U1", "guide=-cmdkey[0]~-aggcmdkey[0]"}));
    EXPECT_EQ(webtest::parts(got[6]),
              (strings{"kall=worker", "work=sd", "loginid=ann", "uid=U1", "guide=-cmdkey[" + last + "]"}));
    EXPECT_EQ(webtest::parts(got[8]), (strings{"kall=worker", "work=gd", "loginid=ann", "filename=r1",
                                               "type=rcs", "ext=zip", "uid=U1"}));
    EXPECT_EQ(got[8].listener, "https");
    EXPECT_EQ(replyfiles(tmp.path()), strings{});
}

struct ackrow {
    const char* name;
    // Directives put after the field match. The doubled backslash leaves a two-character \n in the
    // rule text, so a body of several lines stays on one directive line; a real newline starts the
    // next directive, as in the error reply row.
    const char* rule;
    // Expected return values. The last one serves both setclientdata calls, with a type and with a
    // key.
    int send, upload, clientdata;
};

// One table for the three operations that post and read an acknowledgement.
TEST_F(QueueTest, AcknowledgementReplies) {
    // A reply without STATUS counts as success, and only an explicit failure gives -21, or -17 for
    // client data. A reply that arrives but lacks the DATA0 to DATA2 form, or holds control bytes,
    // gives -23. No usable reply gives -1. Tabs and high bytes such as 0xe9 are still text.
    const ackrow rows[] = {
        {"STATUS=OK", "body DATA0\\nSTATUS=OK\\nservertime=T1\\nDATA2\\n", 0, 0, 0},
        {"no STATUS", "body DATA0\\nservertime=T1\\nDATA2\\n", 0, 0, 0},
        {"STATUS=FAILED", "body DATA0\\nSTATUS=FAILED\\nDATA2\\n", -21, -21, -17},
        {"no markers", "body STATUS=OK\\n", -23, -23, -23},
        // Garbage that holds both marker lines is no reply file either.
        {"markers the wrong way round", "body STATUS\\x00\\xff==\\nDATA2\\nDATA0\\n", -23, -23, -23},
        {"bytes that are not text", "body DATA0\\n\\x01\\x02garbage\\nDATA2\\n", -23, -23, -23},
        {"text with a tab and bytes above 0x7e", "body DATA0\\nnote=caf\\xe9\\tx\\nservertime=T1\\nDATA2\\n",
         0, 0, 0},
        {"empty body (no reply file)", "body ", -1, -1, -1},
        {"error reply", "type text/error\nbody DATA0\\nmessage=Nope\\nDATA2\\n", -1, -1, -1},
        {"404", "status 404", -1, -1, -1},
    };
    // The session is filled in directly, without login requests, so the log holds just what the
    // loop sends.
    session();
    out.write("q.que", "DATA0\nQ\nDATA2\n");
    const std::string up = out.write("up.psu", "bytes");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The previous row's rule must go before the new one is added, and the emptied request log
        // is what makes the count of four hold for each row.
        srv->clear_rules();
        srv->clear();
        // All four requests carry kall=worker, so this one rule answers each of them.
        rules(std::string("rule\nfield kall worker\n") + row.rule + "\n");
        // The user record outlives the row, so the time is put back to T0; otherwise a T1 from an
        // earlier row would hide a failure to store it, or look like a wrong update.
        user->setservertime("T0");
        EXPECT_EQ(web->sendquery(nullptr, 0, out.path().c_str(), "q.que", 0), row.send);
        EXPECT_EQ(web->uploadfile(up.c_str(), "usersets", "usersets/f1/up.psu"), row.upload);
        EXPECT_EQ(web->setclientdata("-abort", "avabrt"), row.clientdata);
        EXPECT_STREQ(user->getservertime(), row.clientdata == 0 ? "T1" : "T0");
        EXPECT_EQ(web->setclientdata("1", "5", "aggcmdkey"), row.clientdata);
        auto got = posts();
        ASSERT_EQ(got.size(), 4u);
        // The file part is named by the last path component, up.psu, while the guide carries the
        // server-side path as given.
        EXPECT_EQ(webtest::parts(got[1]),
                  (strings{"kall=worker", "loginid=ann", "uid=U1", "work=up", "type=usersets",
                           "filename@up.psu=bytes", "guide=usersets/f1/up.psu"}));
        EXPECT_EQ(webtest::parts(got[2]), (strings{"kall=worker", "work=sd", "loginid=ann", "type=avabrt",
                                                   "uid=U1", "guide=-abort"}));
        EXPECT_EQ(webtest::parts(got[3]),
                  (strings{"kall=worker", "work=sd", "loginid=ann", "uid=U1", "guide=-aggcmdkey[5]"}));
        EXPECT_EQ(leftovers(), strings{});
    }
    // The log still holds the four requests of the last row, as nothing has cleared it since; a
    // count of four therefore proves that the type was refused before sending.
    EXPECT_EQ(web->uploadfile(up.c_str(), "foo", nullptr), -18);
    EXPECT_EQ(posts().size(), 4u) << "an unknown type sends nothing";
}

TEST_F(QueueTest, CommandKeyAndPendingReplies) {
    const struct {
        const char* name;
        const char* body;
        // Result of getcmdkey, with the buffer content expected after it in the next field. An
        // empty CMDKEY= is a success that leaves "old" in place, while a missing CMDKEY line is
        // -1.
        int key;
        const char* got;
        // Result of getdata, which is stricter: the reply without markers gives -23 here although
        // the key is still read from it as 123. The value " yes" becomes "pending" despite its
        // leading blank, and "NO" becomes "notpending".
        int data;
        const char* state;
    } rows[] = {
        {"key without markers", "body CMDKEY=123\\nPENDSTATUS= yes\\n", 0, "123", -23, "old"},
        {"empty key", "body DATA0\\nCMDKEY=\\nPENDSTATUS= yes\\nDATA2\\n", 0, "old", 0, "pending"},
        {"no key", "body DATA0\\nPENDSTATUS=NO\\nDATA2\\n", -1, "old", 0, "notpending"},
        {"no PENDSTATUS", "body DATA0\\nCMDKEY=9\\nDATA2\\n", 0, "9", -1, "old"},
        {"error reply", "type text/error\nbody DATA0\\nmessage=x\\nDATA2\\n", -1, "old", -1, "old"},
        {"404", "status 404", -1, "old", -1, "old"},
        {"empty body (no reply file)", "body ", -1, "old", -1, "old"},
    };
    session();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        srv->clear_rules();
        srv->clear();
        rules(std::string("rule\nfield kall worker\n") + row.body + "\n");
        // Both buffers are refilled for each row, so "old" afterwards means that the call left the
        // caller's buffer alone.
        char key[200] = "old", state[20] = "old";
        EXPECT_EQ(web->getcmdkey(key, sizeof key, "aggcmdkey"), row.key);
        EXPECT_STREQ(key, row.got);
        EXPECT_EQ(web->getdata(state, sizeof state, "pendstatus", "UserSetsCmd"), row.data);
        EXPECT_STREQ(state, row.state);
        auto got = posts();
        // Exactly one request per call, even for failing replies: neither call tries again.
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].field("type"), "aggcmdkey");
        EXPECT_EQ(webtest::parts(got[1]),
                  (strings{"kall=worker", "work=gd", "loginid=ann", "filename=", "type=pendstatus", "ext=txt",
                           "uid=U1", "guide=UserSetsCmd"}));
        EXPECT_EQ(leftovers(), strings{});
    }
}

// Result sheets and queue files: a non-zip answer is kept as ".f" and
// fails; names that are not plain file names are refused before any
// request.
TEST_F(QueueTest, ResultsAndQueueFiles) {
    session();
    EXPECT_EQ(web->getrcs("../x", "rcs"), -1);
    EXPECT_EQ(web->getrcs("a\\b", "rcs"), -1);
    EXPECT_EQ(web->downloadq("-cmdkey[0]", "alloutqf", nullptr, "a/b", "txt"), -1);
    EXPECT_EQ(web->getqoutdata("r1", "..", "x"), -1);
    EXPECT_TRUE(posts().empty());

    // The rule matches type rcs alone, so the rcsaws request further down still gets the server's
    // normal zip.
    rules("rule\nfield type rcs\nbody plain sheet\n");
    EXPECT_EQ(web->getrcs("r2", "rcs"), -1);
    EXPECT_EQ(mxtest::TempDir::read(tmp.file("r2.f")), "plain sheet");
    ::unlink(tmp.file("r2.f").c_str());
    // The three names travel in one filename field joined by commas, under type rcsaws. The r1.v
    // read next must come from this call, since the refused r2 answer left only an .f file.
    EXPECT_EQ(web->getqoutdata("r1", "r1", "r1"), 0);
    EXPECT_EQ(mxtest::TempDir::read(tmp.file("r1.v")), "sheet v\n");
    EXPECT_EQ(posts().back().field("filename"), "r1,r1,r1");
    EXPECT_EQ(posts().back().field("type"), "rcsaws");
    EXPECT_FALSE(posts().back().has_field("guide"));

    // A plain answer with a file name is saved under it; pending queue by key.
    rules("rule\nfield type outqhistf\nbody history\n");
    EXPECT_EQ(web->downloadq("20260101-20260102", "outqhistf", out.path().c_str(), "hist.txt", "txt"), 0);
    EXPECT_EQ(mxtest::TempDir::read(out.file("hist.txt")), "history");
    const long k = srv->brain().add_command("QueryThree");
    const std::string ks = std::to_string(k);
    // In the overload that takes a key, 1 asks for the pending record, which is plain text saved
    // at the given path. The 0 used further down asks for the finished record, so the command has
    // to be completed first.
    EXPECT_EQ(web->downloadq(ks.c_str(), 1, out.file("pend.txt").c_str()), 0);
    EXPECT_NE(mxtest::TempDir::read(out.file("pend.txt")).find("QueryThree"), std::string::npos);
    EXPECT_EQ(webtest::parts(posts().back()),
              (strings{"kall=worker", "work=gd", "loginid=ann", "filename=pendnoutq.txt", "type=pendnoutq",
                       "ext=txt", "uid=U1", "guide=-cmdkey[" + ks + "]"}));
    EXPECT_EQ(webtest::names(out.path()), (strings{"hist.txt", "pend.txt"}));
    // A queue archive answered with anything but a zip is no queue: it
    // fails and leaves no reply behind.
    rules("rule\nfield type alloutqf\nbody STATUS\\x00==\\nDATA2\n");
    EXPECT_EQ(web->downloadq("-cmdkey[0]", "alloutqf", out.path().c_str(), nullptr, nullptr), -1);
    EXPECT_EQ(webtest::names(out.path()), (strings{"hist.txt", "pend.txt"}));

    // The finished record by key comes as a zip of outq.txt, extracted into
    // the temporary folder.
    ASSERT_TRUE(srv->brain().complete(k, {"-work{w}"}));
    ::unlink(tmp.file("outq.txt").c_str());
    // The old outq.txt was removed beforehand, so the text found in the temporary folder can only
    // come from this download.
    EXPECT_EQ(web->downloadq(ks.c_str(), 0, out.file("unused.zip").c_str()), 0);
    EXPECT_NE(mxtest::TempDir::read(tmp.file("outq.txt")).find("QueryThree"), std::string::npos);
    EXPECT_EQ(webtest::parts(posts().back()),
              (strings{"kall=worker", "work=gd", "loginid=ann", "filename=outq.txt", "type=outqf", "ext=zip",
                       "uid=U1", "guide=-cmdkey[" + ks + "]"}));
    ::unlink(tmp.file("outq.txt").c_str());
    // Only the sheet extracted by getqoutdata may remain; a reply file or archive left by any of
    // the calls above would show up here.
    for (auto& n : leftovers()) EXPECT_TRUE(n == "r1.f" || n == "r1.v") << n;
}

// The output downloads answer -10 when the connection broke off mid-way
// (cut short or dropped), which the output queue reports as a connection
// loss; other failures stay -1.
TEST_F(QueueTest, OutputDownloadsReportAConnectionLoss) {
    struct Case {
        const char* what;
        const char* rule;
        int result;
    } cases[] = {
        {"dropped", "drop", -10},
        {"cut short", "cut\nbody partial", -10},
        {"404", "status 404", -1},
        {"error reply", "type text/error\nbody DATA0\\nmessage=Not yet\\nDATA2\\n", -1},
        {"served", "", 0},
    };
    session();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        srv->clear_rules();
        // The empty rule of the "served" case adds nothing, so the server gives its normal answer.
        // Otherwise two rules are needed, because getrcs asks for type rcs and getqoutdata for
        // rcsaws.
        if (*c.rule) {
            rules(std::string("rule\nfield type rcs\n") + c.rule + "\n");
            rules(std::string("rule\nfield type rcsaws\n") + c.rule + "\n");
        }
        EXPECT_EQ(web->getrcs("r1", "rcs"), c.result);
        EXPECT_EQ(web->getqoutdata("r1", "r1", "r1"), c.result);
        // Sheets or partial files of one case are removed so that the next starts with an empty
        // temporary folder.
        for (auto& n : leftovers()) ::unlink(tmp.file(n).c_str());
    }
}

TEST_F(QueueTest, Md5Information) {
    session();
    const std::string md5 = out.file("md5.txt");
    // The entries under masters are gathered into one quoted list, and foo~b.dt does not reach the
    // request. Two of the three names are unknown to the server, which makes the whole call -1.
    EXPECT_EQ(web->getmd5infile(md5.c_str(), "masters~a.dt|masters~gone.dt|masters~zz.dt|foo~b.dt", 1), -1);
    EXPECT_EQ(webtest::parts(posts().back()),
              (strings{"kall=worker", "work=gd", "loginid=ann", "filename=", "type=version", "ext=txt",
                       "uid=U1", "guide=masters \"a.dt,gone.dt,zz.dt\""}));
    // The missing names share one message box, in the order they were asked for.
    EXPECT_EQ(linktest::msgboxes::texts(),
              strings{"Unable to download following files as they do not exist:\ngone.dt,zz.dt"});
    EXPECT_EQ(web->getmd5infile(md5.c_str(), "foo~a.dt", 0), -1) << "nothing known: no file";

    // The local copy: missing (fetched), current, different only in case.
    const std::string local = out.path() + "/masters";
    host.folders["masters"] = local;
    const struct {
        const char* name;
        const char* local;  // null: missing
        int rc, flag;
    } rows[] = {
        {"missing", nullptr, 0, 0},
        {"current", "alpha\n", 0, 1},
        {"different", "ALPHA\n", 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The "missing" row leaves a fetched a.dt behind, so the folder is wiped before each row
        // sets up its own local copy.
        std::filesystem::remove_all(local);
        if (row.local) {
            std::filesystem::create_directories(local);
            out.write("masters/a.dt", row.local);
        }
        srv->clear();
        // No row expects 9, so a flag that was never written fails the check.
        int flag = 9;
        mx::link::md5entry e;
        EXPECT_EQ(web->dfileusingmd5(&e, local.c_str(), "masters~a.dt", &flag, 0), row.rc);
        EXPECT_EQ(flag, row.flag);
        EXPECT_STREQ(e.file, "a.dt");
        // The entry holds the server's sum, whatever the local file was. ALPHA and alpha have
        // different sums, so a copy that differs only in case is fetched again.
        EXPECT_STREQ(e.csum, standin::md5_hex("alpha\n").c_str());
        EXPECT_EQ(mxtest::TempDir::read(local + "/a.dt"), "alpha\n");
        // A current file needs the version request alone; a missing or different one needs a
        // second request for the file itself.
        EXPECT_EQ(posts().size(), row.flag == 1 ? 1u : 2u);
        EXPECT_EQ(leftovers(), strings{});
    }
    // A malformed line checks nothing: -1 without a local copy, 0 with one.
    rules("rule\nfield type version\nbody -type{masters} -file{a.dt}\\n\n");
    int flag = 9;
    // The local a.dt is the one the last row fetched, and that is why this call gives 0. The null
    // entry shows that the caller need not ask for the details.
    EXPECT_EQ(web->dfileusingmd5(nullptr, local.c_str(), "masters~a.dt", &flag, 0), 0);
    EXPECT_EQ(flag, -1);
    std::filesystem::remove_all(local);
    EXPECT_EQ(web->dfileusingmd5(nullptr, local.c_str(), "masters~a.dt", &flag, 0), -1);
    EXPECT_EQ(flag, -1);
    EXPECT_EQ(leftovers(), strings{});
}

}  // namespace
