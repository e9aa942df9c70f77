// The readers of user-defined expression files on scrambled files written
// here: the name lookup through the dialog, and the marking of names that
// clash with a column of the template master or a name of the second
// file (lines rewritten, others copied byte for byte, the message, the
// refusals, the temporary copy removed).
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "core/cglob.h"
#include "expr/cfenc.h"
#include "idialogtest.h"
#include "streams/cfd.h"
#include "tempdir.h"

namespace {

using idialogtest::made;

// Unscrambles a whole file so that results can be compared as plain text. Each line is appended by
// the length that readline returns, line ends included, which lets a test tell "\r\n" from "\n". A
// file that cannot be opened yields a marker that matches no expected content.
std::string readplain(const std::string& path) {
    cab::cfd f;
    if (f.fopen(path.c_str(), "rb") != 0) return "<unreadable>";
    cfenc dec(&f);
    std::string all;
    char line[30000];
    int n;
    while ((n = dec.readline(nullptr, line, sizeof line, 's')) >= 0)
        all.append(line, static_cast<std::size_t>(n));
    f.close();
    return all;
}

// The template master: one column named NETSALES.
const char kmaster[] =
    "!!schemasize nrec 1 ndx 1 ncol 2 nseg 1 nssp 200 ntyp 2\n"
    "!!schema |tpl|NETSALES si|tplname string l20|*byname tplname\n"
    "!!datasize 1\n"
    "!!specline |NETSALES|tplname\n"
    "!!dataline |1|x\n";

// Supplies both sources of clashes: the column NETSALES of the template master and the name Macro1
// in the second file. The global temporary folder is pointed at the test's own directory, so
// leftovers can be looked for there.
struct UmaFiles : ::testing::Test {
    mxtest::TempDir dir;
    made<0> d;
    char savedtmp[cglob::kfolder] = {};
    std::string second;
    void SetUp() override {
        // The old folder has to be saved before the next line overwrites it. TearDown puts it
        // back, also when an ASSERT below ends SetUp early, so other tests are not left with a
        // deleted directory.
        strncpyz(savedtmp, glob.tmpdir);
        strncpyz(glob.tmpdir, dir.path().c_str());
        second = qgridtest::writelist(dir, "sinc.exp", "-Desc{m} -Name{Macro1} -Value{a+b}\n");
        const std::string dt = dir.write("tpl.dt", kmaster);
        // reset only names the master file; the column names to compare with are there after load.
        ASSERT_EQ(d->tplmaster.reset(dt.c_str()), 0);
        ASSERT_EQ(d->tplmaster.load(), 0);
    }
    void TearDown() override { strncpyz(glob.tmpdir, savedtmp); }
    // The name of the working copy inside the redirected folder; the tests check that it is gone
    // afterwards.
    std::string temp() const { return dir.file("temp"); }
};

TEST_F(UmaFiles, NameLookupByMode) {
    const std::string uma = qgridtest::writelist(dir, "u.uma", "-Desc{x} -Name{Alpha} -Value{1}\n");
    EXPECT_EQ(d->findumaname("Alpha", uma.c_str(), 1), 1);
    EXPECT_EQ(d->hasname("alpha", uma.c_str(), 1), 0) << "case counts";
    EXPECT_EQ(d->findumaname("Alpha", uma.c_str(), 2), 0) << "another mode opens nothing";
    // The file was written in the scrambling that mode 1 reads, so the same name is not found
    // here.
    EXPECT_EQ(d->findumaname("Alpha", uma.c_str(), 0), 0) << "mode 0 reads the other scrambling";
    EXPECT_EQ(d->findumaname("", uma.c_str(), 1), 0);
    EXPECT_EQ(d->findumaname("Alpha", "", 1), 0);
}

TEST_F(UmaFiles, ClashingNamesArePrefixedAndTheRestIsCopied) {
    // One line for each path through the rewriting: no clash, a clash with each source, an empty
    // line, a name that differs only in case, and a last line without its line feed.
    const std::string lines =
        "-Name{Clean} -Desc{after name} -Value{a+b} -Unit{Rs}\r\n"                  // copied as it is
        "-Desc{Sales} -Name{NETSALES} -Value{x*2} -Unit{Cr} -maskcheck{BSE~NSE}\n"  // a master column
        "\n"
        "  -Desc{p} -Value{y} -Name{Macro1} -Unit{u}\n"  // named in the second file
        "-Desc{q} -Value{w} -Name{netsales}\n"           // case counts: no clash
        "-Name{Last} -Value{z}";                         // no line feed at the end
    const std::string uma = qgridtest::writelist(dir, "finu.uma", lines);
    {
        // Two names clash, but the user gets one message for the whole file.
        mxtest::responder r({{mx::modal_kind::message_box, "Ambiguity Error",
                              "Some User Defined Expressions were found ambiguous w.r.t. ZANT "
                              "Macros\\ZANT DataBase Fields.\nSuch Expression Names have been prefixed by "
                              "'ERROR_'",
                              mxtest::answer(IDOK), -1, MB_ICONEXCLAMATION}});
        EXPECT_EQ(d->markumaerrors(uma.c_str(), second.c_str()), 0);
    }
    // A clashing line is built anew as -Desc, -Name, -Value and -maskcheck: leading blanks go, the
    // order changes and -Unit is not carried over. The other lines keep their field order and even
    // the "\r\n", except that the last one gains a line feed.
    EXPECT_EQ(readplain(uma),
              "-Name{Clean} -Desc{after name} -Value{a+b} -Unit{Rs}\r\n"
              "-Desc{Sales} -Name{ERROR_NETSALES} -Value{x*2} -maskcheck{BSE~NSE}\n"
              "\n"
              "-Desc{p} -Name{ERROR_Macro1} -Value{y}\n"
              "-Desc{q} -Value{w} -Name{netsales}\n"
              "-Name{Last} -Value{z}\n");
    EXPECT_NE(::access(temp().c_str(), F_OK), 0) << "the temporary copy is removed";
}

TEST_F(UmaFiles, WithoutAClashTheFileStaysAsItWas) {
    // The last line has no line feed. A rewrite would add one, so the unchanged bytes show that
    // the file was not replaced at all.
    const std::string uma = qgridtest::writelist(dir, "finu.uma", "-Name{Clean} -Value{1}\n-Name{Other}");
    const std::string before = mxtest::TempDir::read(uma);
    EXPECT_EQ(d->checkambiguity(uma.c_str(), second.c_str()), 0);  // no message box
    EXPECT_EQ(mxtest::TempDir::read(uma), before);
    EXPECT_NE(::access(temp().c_str(), F_OK), 0);
}

TEST_F(UmaFiles, Refusals) {
    // The name does clash with the master, so a call that went ahead in spite of a bad argument
    // would change the file and be caught by the comparison at the end.
    const std::string uma = qgridtest::writelist(dir, "finu.uma", "-Name{NETSALES} -Value{1}\n");
    const std::string before = mxtest::TempDir::read(uma);
    const std::string missing = dir.file("missing.uma");
    // Each of the two paths is tried as null, as empty and as a file that does not exist, with the
    // other one valid.
    const struct {
        const char* uma;
        const char* second;
    } cases[] = {
        {nullptr, second.c_str()},
        {"", second.c_str()},
        {uma.c_str(), nullptr},
        {uma.c_str(), ""},
        {missing.c_str(), second.c_str()},
        {uma.c_str(), missing.c_str()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(d->markumaerrors(c.uma, c.second), -1)
            << (c.uma ? c.uma : "null") << " / " << (c.second ? c.second : "null");
    if (::geteuid() != 0) {  // the owner's rights do not bind the superuser
        ::chmod(uma.c_str(), 0444);
        EXPECT_EQ(d->markumaerrors(uma.c_str(), second.c_str()), -1) << "not writable";
        ::chmod(uma.c_str(), 0644);
    }
    EXPECT_EQ(mxtest::TempDir::read(uma), before);
    // A refused call must not leave its working copy behind either.
    EXPECT_NE(::access(temp().c_str(), F_OK), 0);
}

}  // namespace
