// Masters of the global state: the vocabulary master and "vocab.ini", the
// unit master, currencies, the expression check and the database timestamp.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "core/appobjects.h"
#include "core/cglob.h"
#include "core/svc/svcserver.h"
#include "support/testkit.h"
#include "tempdir.h"
#include "textutil/logsink.h"
#include "textutil/strings.h"

namespace {

using mx::modal_kind;

// The counts in the first line match what follows: one section, two fields and one index line. The
// colon after "fldcnt:2" is part of the test data, and the loader has to read past it.
const char kvocab[] =
    "#reccnt:1 fldcnt:2: idxcnt:1 segcnt:1 nssp:200\n"
    "[rates]\n"
    "    code si\n"
    "    qty si\n"
    "    * bycode code\n";

// Serves the masters as told and records what was asked.
struct masterserver : svcserver {
    // Requests of all three methods go into this one list, so a test can check their order across
    // methods and see that nothing was asked at all.
    std::vector<std::string> asked;
    std::string sumline;  // what getmd5infile writes; empty: it fails
    std::string served;   // the bytes downloadfile writes
    int downloadrc = 0;
    int md5rc = 0;
    std::string md5path;
    masterserver() { svc::install(this); }
    ~masterserver() override { svc::install(static_cast<svcserver*>(nullptr)); }
    void tickermsg(const char*, int, const char*, const char*) override {}
    int editconnection(CWnd*, const char*, char*, int) override { return IDCANCEL; }
    const char* loginid() override { return "alice"; }
    int getmd5infile(const char* spec, const char* path) override {
        asked.push_back(std::string("md5 ") + spec);
        // Kept so that the test can look for the file after the load, when it should be gone.
        md5path = path;
        if (sumline.empty()) return -1;
        FILE* f = std::fopen(path, "wb");
        std::fputs(sumline.c_str(), f);
        std::fclose(f);
        return 0;
    }
    int downloadfile(const char* word, const char* file, const char* dir) override {
        // Recorded before the result is decided, so a refused download still counts as an attempt.
        asked.push_back(std::string("get ") + word + " " + file);
        if (downloadrc != 0) return downloadrc;
        // The file is opened without creating its folder, so the caller has to have made the
        // folder before it asks for a download.
        FILE* f = std::fopen((std::string(dir) + "/" + file).c_str(), "wb");
        std::fputs(served.c_str(), f);
        std::fclose(f);
        return 0;
    }
    int dfileusingmd5(const char* spec) override {
        asked.push_back(std::string("dfile ") + spec);
        // Reports a result but delivers no file; a test that wants a unit master writes it into
        // the folder itself.
        return md5rc;
    }
};

// The masters folder is only named here and not created, since one test needs it missing; tests
// that put files there make it first. dir comes first because the two paths are built from it.
struct Masters : ::testing::Test {
    mxtest::TempDir dir;
    std::unique_ptr<cglob> g = std::make_unique<cglob>();
    std::string masters = dir.path() + "/masters";
    std::string tmp = dir.path() + "/tmp";
    masterserver server;
    void SetUp() override {
        ASSERT_EQ(mkdir(tmp.c_str(), 0700), 0);
        strncpyz(g->mastersdir, masters.c_str());
        strncpyz(g->tmpdir, tmp.c_str());
        // The checksum line speaks of "/masters"; this entry ties that name to the real folder of
        // the test.
        g->foldermap.putst("/masters", masters.c_str());
    }
    std::string read(const char* name) const { return mxtest::TempDir::read(masters + "/" + name); }
};

TEST_F(Masters, MissingVocabMasterIsFetchedAndLoaded) {
    server.sumline = "-type {/masters} -file {mervint.ini} -csum {0123456789abcdef0123456789abcdef}\n";
    server.served = kvocab;
    EXPECT_EQ(g->loadvocabmaster(), 0);
    EXPECT_EQ(g->vocabloaded, 1);
    // One record, as the "#reccnt:1" of the served text says, so it was parsed and not just
    // stored.
    EXPECT_EQ(g->vocabschema.nrec(), 1);
    EXPECT_EQ(server.asked, (std::vector<std::string>{"md5 masters~mervint.ini", "get masters mervint.ini",
                                                      "get masters vocab.ini"}));
    // rfind with position 0 can match at the start alone, so this tests that the checksum file was
    // placed below the temporary folder.
    EXPECT_EQ(server.md5path.rfind(tmp + "/", 0), 0u) << server.md5path;
    EXPECT_NE(access(server.md5path.c_str(), 0), 0) << "the checksum file is deleted";
    EXPECT_EQ(std::string(g->vocabini), masters + "/vocab.ini");
    EXPECT_EQ(g->loadvocabmaster(), 0);
    EXPECT_EQ(g->loadschema(), 0);
    // The second load and loadschema find the vocabulary loaded and ask for nothing, so the count
    // stays at the three requests listed above.
    EXPECT_EQ(server.asked.size(), 3u) << "loaded once";
}

TEST_F(Masters, PresentVocabMasterIsNeverChecked) {
    ASSERT_EQ(mkdir(masters.c_str(), 0700), 0);
    dir.write("masters/mervint.ini", kvocab);
    dir.write("masters/vocab.ini", "x");
    EXPECT_EQ(g->loadvocabmaster(), 0);
    EXPECT_EQ(g->vocabloaded, 1);
    // With both files on disk not even a checksum is requested, so a local copy is used as it is.
    EXPECT_TRUE(server.asked.empty());
}

TEST_F(Masters, CountsThatDoNotFitAreRefused) {
    ASSERT_EQ(mkdir(masters.c_str(), 0700), 0);
    // Present so that no case needs a download and the header alone decides the outcome.
    dir.write("masters/vocab.ini", "x");
    // Each header has one thing wrong: a huge record count, a huge nssp, a negative count, a
    // number beyond 32 bits, and a missing nssp.
    for (const char* head : {"#reccnt:900000000 fldcnt:2 idxcnt:1 segcnt:1 nssp:200",
                             "#reccnt:1 fldcnt:2 idxcnt:1 segcnt:1 nssp:7999990",
                             "#reccnt:-1 fldcnt:2 idxcnt:1 segcnt:1 nssp:200",
                             "#reccnt:1 fldcnt:2 idxcnt:1 segcnt:99999999999 nssp:200",
                             "#reccnt:1 fldcnt:2 idxcnt:1 segcnt:1"}) {
        dir.write("masters/mervint.ini", std::string(head) + "\n[rates]\n    code si\n");
        // The result is 0 even though the master was refused, so a caller has to look at
        // vocabloaded to know whether there is a vocabulary.
        EXPECT_EQ(g->loadvocabmaster(), 0) << head;
        EXPECT_EQ(g->vocabloaded, 0) << head;
    }
}

TEST_F(Masters, VocabIniThatCannotBeFetched) {
    server.downloadrc = -1;
    mxtest::responder r(
        {{modal_kind::message_box, "", "Failed to download vocab file. Try opening the case again.",
          mxtest::answer(IDOK)}});
    EXPECT_EQ(g->getvocabfile(), -1);
    // One request only: the failure is shown in the box and returned, without a second try.
    EXPECT_EQ(server.asked, (std::vector<std::string>{"get masters vocab.ini"}));
}

TEST_F(Masters, UnitMaster) {
    server.md5rc = 5;
    // A failed update check ends the load, and its code is handed back unchanged.
    EXPECT_EQ(g->loadunitmast(), 5);
    server.md5rc = 0;
    // The check succeeds this time, but the file is not there, so the load itself fails.
    EXPECT_EQ(g->loadunitmast(), -1) << "nothing to load";
    ASSERT_EQ(mkdir(masters.c_str(), 0700), 0);
    dir.write("masters/unitmast.dt",
              "!!schemasize nrec 1 ndx 1 ncol 2 nseg 1 nssp 200 ntyp 2\n"
              "!!schema |unit|code si|name string l20|*byname name\n"
              "!!datasize 1\n!!specline |code|name\n!!dataline |7|Tonnes\n");
    EXPECT_EQ(g->loadunitmast(), 0);
    EXPECT_EQ(g->unitmast.isloaded(), 1);
    EXPECT_EQ(g->loadunitmast(), 0);
    // Four calls but three requests: the two failures and the first success each asked, and the
    // last call found the master loaded.
    EXPECT_EQ(server.asked, (std::vector<std::string>(3, "dfile masters~unitmast.dt")));
}

TEST_F(Masters, Currencies) {
    std::string text =
        "!!schemasize nrec 1 ndx 1 ncol 2 nseg 1 nssp 300 ntyp 2\n"
        "!!schema |curr|cl_currency_id string l40|cl_currency_name string l40|*currlisk2 cl_currency_id\n"
        "!!datasize 21\n!!specline |cl_currency_id|cl_currency_name\n";
    // Rows C00 to C20, one more than loadcurrencies keeps, so C19 is the last id that can be
    // found.
    for (int i = 0; i < 21; ++i) {
        char line[100];
        std::snprintf(line, sizeof line, "!!dataline |C%02d|Currency %d\n", i, i);
        text += line;
    }
    EXPECT_EQ(g->loadcurrencies(), -1) << "master not loaded";
    mcurrlist.reset(dir.write("currlist.dt", text).c_str());
    ASSERT_EQ(mcurrlist.load(), 0);
    EXPECT_EQ(g->loadcurrencies(), 0);
    char name[40] = "kept";
    EXPECT_EQ(g->getcurrencyid(name, sizeof name, "c05"), 0) << "ids compare ignoring case";
    EXPECT_STREQ(name, "Currency 5");
    EXPECT_EQ(g->getcurrencyid(name, sizeof name, "C19"), 0);
    EXPECT_STREQ(name, "Currency 19");
    // Room for four characters and the end mark: "Currency 19" is cut to "Curr", and the lookup
    // still counts as a success.
    char small[5];
    EXPECT_EQ(g->getcurrencyid(small, sizeof small, "C19"), 0);
    EXPECT_STREQ(small, "Curr");
    // Filled again because the successful lookups wrote to it; the three failing ones below must
    // leave it alone.
    std::strcpy(name, "kept");
    EXPECT_EQ(g->getcurrencyid(name, sizeof name, "C20"), -1) << "the twenty-first is not taken";
    EXPECT_EQ(g->getcurrencyid(name, sizeof name, ""), -1);
    EXPECT_EQ(g->getcurrencyid(name, sizeof name, nullptr), -1);
    EXPECT_STREQ(name, "kept");
    // mcurrlist is global, so it is emptied before the temporary folder with its file goes away.
    // loadcurrencies then fails again as it did before the load.
    mcurrlist.reset(nullptr);
    EXPECT_EQ(g->loadcurrencies(), -1);
}

// The check callback gets no cglob, so it reaches the one under test through this pointer, which
// has to be set before a compile that refuses a word.
cglob* checking = nullptr;

// Refuses the words "bad1" and "bad2" as the vocabulary checks do.
int refusetwo(cev::tok_t*, const char* text, int) {
    // 1 accepts a word and 0 refuses it; a null text is accepted.
    if (!text || (std::strcmp(text, "bad1") != 0 && std::strcmp(text, "bad2") != 0)) return 1;
    char line[100];
    std::snprintf(line, sizeof line, "##VOCAB_ERROR##Unknown word [%s]", text);
    // Written to the sink of the running compiler, so compileexpr has to set currentcc before it
    // calls back.
    checking->currentcc->sink->wline(line);
    return 0;
}

TEST_F(Masters, CompileExprCollectsVocabularyErrors) {
    checking = g.get();
    char err[200] = "kept";
    // Success is 1 here and failure 0, unlike the loaders above, where 0 is success. The error
    // buffer is not touched on success.
    EXPECT_EQ(g->compileexpr("1 + 2", refusetwo, err, sizeof err), 1);
    EXPECT_STREQ(err, "kept");
    EXPECT_EQ(g->compileexpr("", refusetwo, err, sizeof err), 0);
    EXPECT_EQ(g->compileexpr("1 +", refusetwo, err, sizeof err), 0);
    EXPECT_STREQ(err, "kept") << "syntax errors reach only the debug log";
    EXPECT_EQ(g->compileexpr("bad1 + 2 * bad2", refusetwo, err, sizeof err), 0);
    // Both words are listed, so checking goes on after the first refusal. The "##VOCAB_ERROR##"
    // tag is taken off and the messages are joined by a line break.
    EXPECT_STREQ(err, "Unknown word [bad1]\nUnknown word [bad2]");
    // Nothing stays behind in the collected log, so these messages cannot turn up again in a later
    // compile.
    EXPECT_STREQ(g->dlog.collected(), "");
    EXPECT_EQ(g->currentcc, nullptr) << "no compiler is named once the compile is over";
    checking = nullptr;
}

TEST_F(Masters, DatabaseTimestamp) {
    strncpyz(g->dbtimestamp, "20241015_101500");
    // Only a later stamp produces text: one second more is enough, an equal or earlier one leaves
    // the output alone. "20241016" names a later day but lacks the time part, and is passed over
    // like the empty text.
    const struct {
        const char* given;
        const char* out;
    } cases[] = {
        {"20241015_101501", "Database Timestamp: 15 Oct 2024,(10:15:01)"},
        {"20250101_000000", "Database Timestamp: 01 Jan 2025,(00:00:00)"},
        {"20241015_101500", "old"},
        {"20241014_235959", "old"},
        {"20241016", "old"},
        {"", "old"},
    };
    for (const auto& c : cases) {
        char out[100] = "old";
        g->getdbtimestamp(out, sizeof out, c.given);
        EXPECT_STREQ(out, c.out) << c.given;
    }
    // The later stamps were formatted but not stored, so every case was compared with the same
    // starting value.
    EXPECT_STREQ(g->dbtimestamp, "20241015_101500");
}

}  // namespace
