// The chart template file: its plain text against a golden file, loads of
// hand-written texts (every keyword, the edge cases and the kept limits),
// the round trip, the product check with and without the override, and
// saves that fail without touching the old file.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chtscramble.h"
#include "streams/cfd.h"
#include "chtfile/ctchtfile.h"
#include "tempdir.h"
#include "textutil/strwarn.h"
#include "win32/ui.h"

namespace {

using chttest::scramble;
using chttest::unscramble;

// Records the message boxes the product check shows (answered OK).
std::vector<std::string> g_boxes;
// A null text is stored as an empty string, because building a std::string from a null pointer is
// undefined. Returning IDOK at once lets a load that is refused run to its end without anyone to
// answer it.
int recordbox(HWND, const char* text, const char*, UINT) {
    g_boxes.emplace_back(text ? text : "");
    return IDOK;
}

// The box table, the check override and the display name are static state that outlives one
// ctchtfile object. SetUp therefore puts all of them in a known state before each test, whatever
// an earlier test left in them.
class ChtFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Value-initialising the table leaves its other entries null, so message_box is the one
        // call set here.
        win32::ui_table t{};
        t.message_box = recordbox;
        win32::set_ui_table(&t);
        g_boxes.clear();
        ctchtfile::setcheckoverride(0);
        ctchtfile::setdisplayname(nullptr);
    }
    void TearDown() override {
        win32::set_ui_table(nullptr);
        ctchtfile::setcheckoverride(0);
    }
    // Loads the plain text as a scrambled file.
    int loadtext(ctchtfile& t, const std::string& plain) {
        // The result of load is passed on as it is, so a test can tell a good load (0) from one
        // refused by the product check (-2).
        return t.load(dir.write("t.cht", scramble(plain)).c_str(), 1);
    }
    mxtest::TempDir dir;
};

// Two series and two studies: an integer and a real parameter, then a text
// parameter and one of another kind (a date), which is written as empty
// braces.
void fillsample(ctchtfile& t) {
    t.setids(0, "", "");
    t.setncos(1);
    t.setdaterange("01-01-2020 to 31-12-2020");
    t.setfreq("Daily");
    t.settitle("Two stocks");
    // The count has to be set before the series. The setters ignore an index at or beyond it, so
    // with the count still 0 the calls for series 0 and 1 would be lost.
    t.setmaxidata(2);
    t.setdataind(0, "Close Price");
    t.setdatapltype(0, "Line");
    t.setdataplpos(0, "Upper");
    t.setdatapltitle(0, "Close");
    t.setdataind(1, "Volume");
    t.setdatapltype(1, "Volumes");
    t.setdataplpos(1, "Lower");
    t.setdatapltitle(1, "Vol");
    // As with the series, the study count comes first, or the settings for studies 0 and 1 would
    // be dropped.
    t.setmaxifunc(2);
    t.setfuncind(0, "MACD");
    t.setfuncsrcdata(0, 1);
    t.setfuncpltype(0, "Line");
    t.setfuncplpos(0, "Lower");
    t.setfuncpltitle(0, "MACD");
    // These give one parameter of each plain form: 12 is written as I~12, 2.5 as F~2.500000, and
    // the value left without a kind as empty braces.
    ckv::kv_t i12(12), r25, none;
    r25.setsr_sd(2.5);
    t.setfparams(0, &i12, &r25, &none);
    // This count covers the first two parameters. The third is still written to the text, as
    // -fparam3{}.
    t.setfuncmaxp(0, 2);
    t.setfuncind(1, "Index Relative");
    t.setfuncsrcdata(1, 2);
    t.setfuncpltype(1, "Bar");
    t.setfuncplpos(1, "Split Left 25");
    t.setfuncpltitle(1, "IR");
    ckv::kv_t nifty, date;
    nifty.setst("Nifty 50");
    date.setda_si(20200101);
    t.setfparams(1, &nifty, &date, nullptr);
    t.setfuncmaxp(1, 2);
}

// The order of the lines matters to the loader as well: each count stands before its entries,
// since entries read before their count are not kept. Each study is one line of the file, although
// its literal is split in two here.
constexpr const char* kgolden =
    "-tmplid{0} -prodid{} -prodname{}\n"
    "-ncos{Multi} -daterange{01-01-2020 to 31-12-2020} -freq{Daily} -title{Two stocks}\n"
    "-maxidata{2}\n"
    "-dataindicator{Close Price} -datapltype{Line} -dataplpos{Upper} -datapltitle{Close}\n"
    "-dataindicator{Volume} -datapltype{Volumes} -dataplpos{Lower} -datapltitle{Vol}\n"
    "-maxifunc{2}\n"
    "-funcindi{MACD} -funcsrcdata{1} -funcpltype{Line} -funcplpos{Lower} -funcpltitle{MACD}"
    " -fparam1{I~12} -fparam2{F~2.500000} -fparam3{} -funcmaxp{2}\n"
    "-funcindi{Index Relative} -funcsrcdata{2} -funcpltype{Bar} -funcplpos{Split Left 25}"
    " -funcpltitle{IR} -fparam1{S~Nifty 50} -fparam2{} -fparam3{} -funcmaxp{2}\n";

TEST_F(ChtFile, SavesTheGoldenTextScrambled) {
    ctchtfile t;
    fillsample(t);
    const std::string path = dir.file("s.cht");
    ASSERT_EQ(t.save(path.c_str()), 0);
    const std::string bytes = mxtest::TempDir::read(path);
    // Unscrambling the whole file and comparing it with the golden text covers the order of the
    // keywords, the blanks and the line ends as well as the values.
    EXPECT_EQ(unscramble(bytes), kgolden);
    // Every printable byte is scrambled on its way to the file.
    EXPECT_EQ(bytes.find("-tmplid"), std::string::npos);
    EXPECT_EQ(bytes.find("Close Price"), std::string::npos);
}

TEST_F(ChtFile, RealsAreWrittenInTheCLocale) {
    // setlocale returns a pointer to storage that a later call may overwrite, so the name is
    // copied into a string before the locale is changed.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "scripts/setup installs de_DE.UTF-8";
    ctchtfile t;
    fillsample(t);
    char text[8000];
    // The text is made while the German locale is active, where printf-style output would give
    // 2,500000. The locale is restored before the expectation, so a failure does not carry it into
    // other tests.
    t.text(text, sizeof text);
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_NE(std::strstr(text, "-fparam2{F~2.500000}"), nullptr) << text;
}

// One load case: the plain text and what the loaded object must hold.
struct loadcase {
    // Goes into the scoped trace, so a failed expectation in a shared loop still names its case.
    const char* name;
    std::string text;
    // The check gets a const object and can only read it. A std::function is used rather than a
    // plain function pointer because one of the cases captures longtitle, which must live until
    // the loop has run.
    std::function<void(const ctchtfile&)> check;
};

TEST_F(ChtFile, LoadCases) {
    const std::string longtitle(300, 'T');
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    const std::string longline = "-title{" + std::string(2100, 'x') + "} -freq{Weekly}\n";
    MX_STRING_WARNINGS_ON
    const std::vector<loadcase> cases = {
        {"ncos multi in lower case", "-ncos{multi}\n", [](const ctchtfile& t) { EXPECT_EQ(t.getncos(), 1); }},
        {"ncos Single", "-ncos{SINGLE}\n", [](const ctchtfile& t) { EXPECT_EQ(t.getncos(), 0); }},
        {"ncos other", "-ncos{Many}\n", [](const ctchtfile& t) { EXPECT_EQ(t.getncos(), 0); }},
        {"other delimiters and blanks", "\t -daterange(a b) -freq[Weekly]  -title\"T 1\"\n",
         [](const ctchtfile& t) {
             // Round brackets, square brackets and double quotes delimit a value just as braces
             // do, and the tab and the double blank between keywords are skipped.
             EXPECT_STREQ(t.getdaterange(), "a b");
             EXPECT_STREQ(t.getfreq(), "Weekly");
             EXPECT_STREQ(t.gettitle(), "T 1");
         }},
        {"plot positions in proper case",
         "-maxidata{1}\n-dataindicator{A} -dataplpos{UPPER} -datapltype{Bar}\n"
         "-maxifunc{1}\n-funcindi{RSI} -funcplpos{split LEFT 75}\n",
         [](const ctchtfile& t) {
             // Positions are matched without regard to case and stored in the standard spelling,
             // so UPPER becomes Upper and "split LEFT 75" becomes "Split Left 75".
             EXPECT_STREQ(t.getdataplpos(0), "Upper");
             EXPECT_STREQ(t.getdatapltype(0), "Bar");
             EXPECT_STREQ(t.getfuncplpos(0), "Split Left 75");
         }},
        {"two series counted, three given",
         "-maxidata{2}\n-dataindicator{A}\n-dataindicator{B}\n-dataindicator{C}\n",
         [](const ctchtfile& t) {
             EXPECT_EQ(t.getmaxidata(), 2);
             EXPECT_STREQ(t.getdataind(1), "B");
             // The slot is read through series() because getdataind hides everything at or beyond
             // the count. This shows that the third series was dropped and not merely hidden.
             EXPECT_STREQ(t.series(2).indicator, "");
         }},
        {"series before the count are not kept", "-dataindicator{A}\n-maxidata{1}\n",
         [](const ctchtfile& t) {
             EXPECT_EQ(t.getmaxidata(), 1);
             // Raising the count later does not bring back the series that came before it.
             EXPECT_STREQ(t.getdataind(0), "");
         }},
        {"counts kept within 0 to 5, parameters within 0 to 3", "-maxidata{9}\n-maxifunc{-2}\n",
         [](const ctchtfile& t) {
             EXPECT_EQ(t.getmaxidata(), 5);
             EXPECT_EQ(t.getmaxifunc(), 0);
         }},
        {"funcmaxp above 3", "-maxifunc{1}\n-funcindi{MACD} -funcmaxp{7}\n",
         [](const ctchtfile& t) { EXPECT_EQ(t.getfuncmaxp(0), 3); }},
        {"parameters by kind",
         "-maxifunc{2}\n"
         "-funcindi{A} -funcsrcdata{2} -fparam1{I~14} -fparam2{ f ~0.015} -fparam3{S~Nifty 50} -funcmaxp{3}\n"
         "-funcindi{B} -fparam1{X~1} -fparam2{14} -fparam3{S~a~b} -funcmaxp{3}\n",
         [](const ctchtfile& t) {
             EXPECT_EQ(t.getfuncsrcdata(0), 2);
             const ctchtfile::study_t& a = t.study(0);
             EXPECT_TRUE(a.params[0].issn());
             EXPECT_EQ(a.params[0].payload.sn, 14);
             // The kind letter of this parameter was written as " f ", so blanks around it and its
             // case do not matter.
             EXPECT_TRUE(a.params[1].issr());
             EXPECT_DOUBLE_EQ(a.params[1].payload.sr, 0.015);
             EXPECT_TRUE(a.params[2].isst());
             EXPECT_STREQ(a.ptext[2], "Nifty 50");
             // An unknown kind letter (X~1), a value without a tilde (14) and one with two tildes
             // (S~a~b) each leave the parameter without a kind, and the load still succeeds.
             for (const ckv::kv_t& p : t.study(1).params) EXPECT_EQ(p.kind, KV_KNA);
         }},
        {"a text parameter keeps 19 characters as its text form",
         "-maxifunc{1}\n-funcindi{A} -fparam1{S~ABCDEFGHIJKLMNOPQRSTUVWXYZ} -funcmaxp{1}\n",
         [](const ctchtfile& t) {
             ckv::kv_t p;
             t.getfparams(0, &p, nullptr, nullptr);
             char buf[64];
             p.getst(buf, sizeof buf);
             // Of the 26 letters the first 19 are kept, A to S.
             EXPECT_STREQ(buf, "ABCDEFGHIJKLMNOPQRS");
         }},
        {"indicator file alone", "-indfile{x.dat}\n",
         [](const ctchtfile& t) {
             EXPECT_STREQ(t.getindfile(), "x.dat");
             EXPECT_EQ(t.getindmaker(), 1);
         }},
        {"indicator file of the maker", "-indfile{zant|y.dat}\n",
         [](const ctchtfile& t) {
             EXPECT_STREQ(t.getindfile(), "y.dat");
             EXPECT_EQ(t.getindmaker(), 1);
         }},
        {"indicator file of the user", "-indfile{USER|z.dat}\n",
         [](const ctchtfile& t) {
             EXPECT_STREQ(t.getindfile(), "z.dat");
             EXPECT_EQ(t.getindmaker(), 0);
         }},
        {"indicator file with three parts or none", "-indfile{a|b|c}\n-indfile{}\n",
         [](const ctchtfile& t) {
             // Neither three parts nor an empty value is accepted, so the default file name and
             // the maker flag stay as they were.
             EXPECT_STREQ(t.getindfile(), "tmpl.dat");
             EXPECT_EQ(t.getindmaker(), 1);
         }},
        {"header without a template number is neither checked nor kept", "-prodid{99} -prodname{Other}\n",
         [](const ctchtfile& t) {
             char id[20], name[200];
             // Starting at 5 proves that getids really wrote the 0.
             std::int32_t n = 5;
             t.getids(&n, id, name);
             EXPECT_EQ(n, 0);
             EXPECT_STREQ(name, "");
             EXPECT_TRUE(g_boxes.empty());
         }},
        {"header of this product (case ignored) is kept", "-tmplid{7} -prodid{19} -prodname{MEROVAN}\n",
         [](const ctchtfile& t) {
             char id[20], name[200];
             std::int32_t n = 0;
             t.getids(&n, id, name);
             EXPECT_EQ(n, 7);
             EXPECT_STREQ(id, "19");
             EXPECT_STREQ(name, "MEROVAN");
         }},
        {"values are cut to their fields", "-title{" + longtitle + "}\n",
         [&](const ctchtfile& t) { EXPECT_EQ(std::string(t.gettitle()), longtitle.substr(0, 199)); }},
        {"a line past 1999 bytes goes on as the next piece", longline,
         [](const ctchtfile& t) {
             // The first piece ends inside the title, after "-title{" and 1992 of the 2100 x's, so
             // it has no closing brace. The title is still taken and cut to 199 characters. The
             // next piece starts with the remaining 108 x's, and -freq behind them is still found.
             EXPECT_EQ(std::strlen(t.gettitle()), 199u);
             EXPECT_STREQ(t.getfreq(), "Weekly");
         }},
    };
    for (const loadcase& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole table, so boxes have to be cleared for each case, and a
        // new object keeps one case's values out of the next.
        g_boxes.clear();
        ctchtfile t;
        EXPECT_EQ(loadtext(t, c.text), 0);
        c.check(t);
    }
}

TEST_F(ChtFile, RoundTripKeepsTheTemplate) {
    ctchtfile t;
    fillsample(t);
    ckv::kv_t longtext;
    longtext.setst("A text parameter longer than nineteen");
    t.setfparams(1, &longtext, nullptr, nullptr);
    t.setindfile("mine.dat");
    t.setindmaker(0);
    const std::string path = dir.file("r.cht");
    ASSERT_EQ(t.save(path.c_str()), 0);
    ctchtfile u;
    ASSERT_EQ(u.load(path.c_str(), 0), 0);
    // Equal but for the indicator file and the text parameter's 19 characters.
    EXPECT_STREQ(u.getindfile(), "tmpl.dat");
    EXPECT_EQ(u.getindmaker(), 1);
    ckv::kv_t p;
    u.getfparams(1, &p, nullptr, nullptr);
    char buf[64];
    p.getst(buf, sizeof buf);
    EXPECT_STREQ(buf, "A text parameter lo");
    // One object holds the full text and the other its first 19 characters. Passing null
    // parameters to both takes that known difference out of the comparison below.
    t.setfparams(1, nullptr, nullptr, nullptr);
    u.setfparams(1, nullptr, nullptr, nullptr);
    char a[8000], b[8000];
    t.text(a, sizeof a);
    u.text(b, sizeof b);
    EXPECT_STREQ(a, b);
}

TEST_F(ChtFile, ProductCheck) {
    // The header stands between two other lines on purpose, to show how far a refused load gets.
    const std::string text =
        "-ncos{Multi} -title{Before}\n"
        "-tmplid{3} -prodid{19} -prodname{Other Product}\n"
        "-freq{After}\n";
    ctchtfile t;
    // A refused product gives -2, which sets it apart from the -1 of a file that cannot be read.
    EXPECT_EQ(loadtext(t, text), -2);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0], "The chart template was not made for Merovan.");
    // What came before stays; nothing of the refused line or after it.
    EXPECT_STREQ(t.gettitle(), "Before");
    EXPECT_EQ(t.getncos(), 1);
    EXPECT_STREQ(t.getfreq(), "");
    std::int32_t n = 0;
    t.getids(&n, nullptr, nullptr);
    EXPECT_EQ(n, 0);

    // The display name the application hands over.
    g_boxes.clear();
    // The display name takes the place of the built-in product name both in the comparison and in
    // the message, so the same file now passes.
    ctchtfile::setdisplayname("Other Product");
    EXPECT_EQ(loadtext(t, text), 0);
    EXPECT_TRUE(g_boxes.empty());
    ctchtfile::setdisplayname("Mine");
    // Called directly, the check reports a refusal as -1, where load returns -2.
    EXPECT_EQ(ctchtfile::checkproduct(3, "19", "Merovan"), -1);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0], "The chart template was not made for Mine.");

    // The override (/m) lets every file pass, silently.
    g_boxes.clear();
    ctchtfile::setdisplayname(nullptr);
    ctchtfile::setcheckoverride(1);
    EXPECT_EQ(loadtext(t, text), 0);
    EXPECT_TRUE(g_boxes.empty());
    t.getids(&n, nullptr, nullptr);
    EXPECT_EQ(n, 3);
    EXPECT_STREQ(t.getfreq(), "After");
}

TEST_F(ChtFile, UnreadableFileLeavesTheObject) {
    ctchtfile t;
    fillsample(t);
    // The file is opened before anything in the object is reset, so the sample survives the failed
    // load.
    EXPECT_EQ(t.load(dir.file("missing.cht").c_str(), 0), -1);
    char text[8000];
    t.text(text, sizeof text);
    EXPECT_STREQ(text, kgolden);
}

TEST_F(ChtFile, IndexesAtOrBeyondTheCountAreIgnored) {
    ctchtfile t;
    t.setmaxidata(1);
    t.setdataind(1, "B");
    t.setdataind(-1, "C");
    EXPECT_STREQ(t.series(1).indicator, "");
    EXPECT_STREQ(t.getdataind(1), "");
    char buf[8] = "keep";
    // For an index that is not counted the copying getter returns null and leaves the caller's
    // buffer alone, so a caller must test the result before using the buffer.
    EXPECT_EQ(t.getdataind(1, buf, sizeof buf), nullptr);
    EXPECT_STREQ(buf, "keep");
    t.setmaxifunc(1);
    ckv::kv_t one(1), two(2), three(3);
    t.setfparams(0, &one, &two, &three);
    // Three parameters are set but one is counted, so below a receives 1 while b keeps its 7.
    t.setfuncmaxp(0, 1);
    ckv::kv_t a, b(7);
    t.getfparams(0, &a, &b, nullptr);  // only the counted one
    EXPECT_EQ(a.payload.sn, 1);
    EXPECT_EQ(b.payload.sn, 7);
    ckv::kv_t c(9);
    // Study 1 is at the count of 1, so the call returns 0 and c keeps its 9.
    EXPECT_EQ(t.getfparams(1, &c, nullptr, nullptr), 0);
    EXPECT_EQ(c.payload.sn, 9);
}

// A failed save leaves the old file as it was and no temporary file behind.
TEST_F(ChtFile, FailedSaveKeepsTheOldFile) {
    ctchtfile t;
    fillsample(t);
    // The save does not create missing folders.
    EXPECT_EQ(t.save(dir.file("nofolder/x.cht").c_str()), -1);
    // The target is a folder: written, then not put in place.
    ASSERT_EQ(::mkdir(dir.file("folder.cht").c_str(), 0755), 0);
    EXPECT_EQ(t.save(dir.file("folder.cht").c_str()), -1);
    struct ::stat st {};
    ASSERT_EQ(::stat(dir.file("folder.cht").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // A save over an older file keeps its permissions.
    const std::string old = dir.write("old.cht", "old bytes");
    ::chmod(old.c_str(), 0640);
    ASSERT_EQ(t.save(old.c_str()), 0);
    ASSERT_EQ(::stat(old.c_str(), &st), 0);
    // The rights of the old file are carried over to the new one, which would otherwise get the
    // defaults of a newly created file.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    if (::geteuid() != 0) {  // the owner's rights do not bind the superuser
        ::chmod(dir.path().c_str(), 0555);
        ctchtfile u;
        // The old file is still writable by its owner. The save fails because the folder does not
        // allow a new file to be put in place.
        EXPECT_EQ(u.save(old.c_str()), -1);
        ::chmod(dir.path().c_str(), 0755);
        // The object u is empty, so finding the golden text shows that the earlier save is intact.
        EXPECT_EQ(unscramble(mxtest::TempDir::read(old)), kgolden);
    }
    // Only the files made on purpose are left.
    int count = 0;
    if (DIR* d = ::opendir(dir.path().c_str())) {
        while (dirent* e = ::readdir(d))
            if (e->d_name[0] != '.') ++count;
        ::closedir(d);
    }
    // These are folder.cht and old.cht. A temporary file left by one of the failed saves would
    // raise the count.
    EXPECT_EQ(count, 2);
}

}  // namespace
