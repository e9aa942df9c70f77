// The library kits through compile-and-run: string, math, control, core,
// stopwatch and stdio functions, and the shape of the kits in the tree.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "expr/cabsemi.h"
#include "expr/ccg.h"
#include "expr/ccx.h"
#include "expr/kits.h"
#include "expr/pathguard.h"
#include "expr/slots.h"
#include "linesink.h"
#include "tempdir.h"
#include "textutil/logsink.h"
#include "textutil/clocale.h"

namespace {

// A whole compile-and-run set for one source text. The order of the members matters: the code
// generator and the machine point at the program and the tables, and cx points at both of them, so
// what is pointed at is built first and destroyed last. One program is shared by cg, which fills
// it, and ex, which runs it.
struct runner {
    cev::tprog<6000> prog;
    cevsymtabs sc;
    cevslots data;
    cevslots xval;
    mxtest::QuietSink msgs;
    cev::ccg cg{&prog, &sc, nullptr, nullptr};
    cev::cex ex{&prog, &data, &xval, nullptr};
    cev::ccx cx{&cg, &ex};
    runner() { cg.setsink(&msgs); }
    const ckv::kv_t& run(const std::string& src) {
        // A text that does not compile is not run, so the result is set beforehand to a value that
        // no row expects; an older result can then not pass for a new one. The reference returned
        // points into this runner and ends with it.
        ex.result.setsn_si(-9999);
        if (cx.compiletext(src.c_str()) == 0) cx.run();
        return ex.result;
    }
};

// The result as "sn:..", "sr:..", "st:..", "na", "nu", "er", "pd", "pc".
std::string kvtext(const ckv::kv_t& v) {
    // Ten significant digits keep the expected texts short and stable: pi shows as 3.141592654. A
    // real without a fraction shows none, so sqrt(16) gives "sr:4", and the "sr:" in front is what
    // tells it from the integer 4.
    char b[256];
    switch (v.kind) {
    case KV_KSN: return "sn:" + std::to_string(v.payload.sn);
    case KV_KSR: tu::snprintf_c(b, sizeof b, "sr:%.10g", v.payload.sr); return b;
    case KV_KST:
        // The text is taken by its stored length, not up to a zero byte, so a zero inside a result
        // would show up as a difference.
        return "st:" + std::string(static_cast<const char*>(v.payload.st.chars),
                                   static_cast<std::size_t>(v.payload.st.length));
    case KV_KNA: return "na";
    case KV_KNU: return "nu";
    case KV_KER: return "er";
    case KV_KPD: return v.payload.pd ? "pd" : "pd:null";
    default: return "kind:" + std::to_string(v.kind);
    }
}

// One case: a source text and the kvtext form of its result. Because that form starts with the
// kind, a function that gives the right number as the wrong kind fails too.
struct kitrow {
    const char* src;
    const char* want;
};

class Kits : public ::testing::TestWithParam<kitrow> {};

// A fresh runner for each row, so a gvar declared by one row is unknown to the next and the rows
// can stand in any order as far as names and slots go.
TEST_P(Kits, Result) {
    runner r;
    EXPECT_EQ(kvtext(r.run(GetParam().src)), GetParam().want) << GetParam().src;
}

// Some wanted values need a word. Characters are signed: 0xE9 is 233, and 233 - 256 = -23; chr
// keeps the low byte, 321 - 256 = 65. Ordering comparisons answer -1, 0 or 1, and -2 when an
// argument has the wrong type. In the figcomma pattern "|32|" the digits are group size and
// decimals, so 1234567 becomes 12,345.67. abs(SN_MIN) stays negative because 2147483648 does not
// fit in 32 bits. A failing eval gives -823939, also when a text evaluates itself without end.
INSTANTIATE_TEST_SUITE_P(
    Library, Kits,
    ::testing::Values(  // strings: codes, case, substrings
        kitrow{"ord(\"\\xE9z\")", "sn:-23"}, kitrow{"ord(\"\")", "sn:0"}, kitrow{"ord(5)", "sn:0"},
        kitrow{"chr(65)", "st:A"}, kitrow{"chr(321)", "st:A"}, kitrow{"strlen(5)", "sn:0"},
        kitrow{"strupper(\"aBc1\")", "st:ABC1"}, kitrow{"strlower(\"aBC\")", "st:abc"},
        kitrow{"strproper(\"ab cd_ef\")", "st:Ab Cd_ef"}, kitrow{"strproper(\"ab cd_ef\", 4)", "st:Ab Cd_Ef"},
        kitrow{"strproppper(\"hELLO wORLD\")", "st:Hello world"}, kitrow{"strrhs(\"abc\", 5)", "st:"},
        kitrow{"strlhs(\"abc\", 5)", "st:abc"}, kitrow{"strleft(\"abc\", 2)", "st:ab"},
        kitrow{"strlhs(\"abc\", -1)", "st:"}, kitrow{"strright(\"abcdef\", 2)", "st:ef"},
        kitrow{"strrhs(\"abc\", -1)", "st:"}, kitrow{"strmid(\"abcdef\", 2, 3)", "st:cde"},
        kitrow{"strmid(\"abcdef\", 6)", "st:"}, kitrow{"strmid(\"abcdef\", -1)", "st:"},
        kitrow{"strmid(\"abcdef\", 2, -4)", "st:"}, kitrow{"substr(\"abcdef\", 2)", "st:cdef"},
        kitrow{"strmid(\"abcdef\", 7, 1)", "st:"},
        // searches: position from the start of s, -1 when p + len(t) > L
        kitrow{"strchr(\"hello\", 108)", "sn:2"}, kitrow{"strchr(\"hello\", \"lo\")", "sn:3"},
        kitrow{"strchr(\"hello\", \"l\", 3)", "sn:3"}, kitrow{"strchr(\"hello\", \"lo\", 4)", "sn:-1"},
        kitrow{"strichr(\"Hello\", \"HE\")", "sn:0"}, kitrow{"stristr(\"Hello\", 69)", "sn:1"},
        kitrow{"strstr(\"hello\", 1.5)", "sn:-1"}, kitrow{"strchr(\"hello\", \"l\", -1)", "sn:-1"},
        kitrow{"strchr(\"hello\", 0)", "sn:-1"}, kitrow{"strchr(\"hello\", \"o\", 4)", "sn:4"},
        // numbers in texts
        kitrow{"mtol(\"x123y\", 1, 3)", "sn:123"}, kitrow{"mtol(\"42\")", "sn:42"},
        kitrow{"mtol(\"42\", 5)", "sn:0"}, kitrow{"mtolft(\"x123y\", 1, 3)", "sn:12"},
        kitrow{"mtolft(\"x123y\", 3, 1)", "sn:0"},
        // spans and trims
        kitrow{"strspn(\"aabc\", \"a\")", "sn:2"}, kitrow{"strcspn(\"aabc\", \"c\")", "sn:3"},
        kitrow{"strrspn(\"abc  \", \" \")", "sn:3"}, kitrow{"strrcspn(\"abcab\", \"c\")", "sn:3"},
        kitrow{"strspn(\"aabc\", \"a\", 1)", "sn:1"}, kitrow{"strspn(\"aabc\", \"a\", 9)", "sn:-1"},
        kitrow{"strspn(\"aabc\", \"a\", -2)", "sn:-1"}, kitrow{"strspn(1, \"a\")", "sn:-1"},
        kitrow{"strtrimlr(\" \\t ab \\t\")", "st:ab"}, kitrow{"strtriml(\"xxabx\", \"x\")", "st:abx"},
        kitrow{"strtrimr(\"xxabx\", \"x\")", "st:xxab"}, kitrow{"strtriml(5)", "st:"},
        // comparisons
        kitrow{"stricmp(\"abc\", \"ABD\")", "sn:-1"}, kitrow{"stricmp(\"b\", \"A\")", "sn:1"},
        kitrow{"stricmp(\"abc\", 1)", "sn:-2"}, kitrow{"strine(\"abc\", 1)", "sn:1"},
        kitrow{"strieq(\"abc\", 1)", "sn:0"}, kitrow{"strieq(\"abc\", \"ABC\")", "sn:1"},
        kitrow{"strkcmp(\"abcx\", \"abcy\", 3)", "sn:0"}, kitrow{"strkcmp(\"ab\", \"abc\", 3)", "sn:-1"},
        kitrow{"strkcmp(\"ab\", \"abc\", \"3\")", "sn:-2"}, kitrow{"strkicmp(\"ABx\", \"aby\", 2)", "sn:0"},
        kitrow{"strklt(\"ab\", \"ac\", 2)", "sn:1"}, kitrow{"strkine(\"ab\", \"AB\", 2)", "sn:0"},
        kitrow{"strkne(\"ab\", \"AB\", 2)", "sn:1"}, kitrow{"strigt(\"b\", \"A\")", "sn:1"},
        kitrow{"strile(\"a\", \"A\")", "sn:1"}, kitrow{"strcmplen(\"abcd\", \"abxd\")", "sn:2"},
        kitrow{"stricmplen(\"ABcd\", \"abCx\")", "sn:3"}, kitrow{"strcmplen(\"a\", 1)", "sn:-1"},
        kitrow{"strpackkeep(\"a1b2c3\", \"123\")", "st:123"},
        kitrow{"strpackdrop(\"a1b2c3\", \"123\")", "st:abc"}, kitrow{"strpackkeep(\"a1\", 1)", "st:"},
        // grouping
        kitrow{"figcomma(1234567, \"|32|,.\")", "st:12,345.67"},
        kitrow{"figcomma(1234567, \"|30|,\")", "st:1,234,567"},
        kitrow{"figcomma(1234567, \"|42|,.\")", "st:?"}, kitrow{"figcomma(1234567, \"|00|,.\")", "st:?"},
        kitrow{"figcomma(\"x\", \"|30|,\")", "st:?"},
        // math
        kitrow{"abs(-5)", "sn:5"}, kitrow{"abs(-2.5)", "sr:2.5"}, kitrow{"abs(\"x\")", "er"},
        kitrow{"abs(NAV)", "na"}, kitrow{"abs(NUL)", "nu"}, kitrow{"abs(SN_MIN)", "sn:-2147483648"},
        kitrow{"min(3, 1.5, 2)", "sr:1.5"}, kitrow{"max(3, \"x\")", "sn:3"}, kitrow{"max(NAV, 2)", "na"},
        kitrow{"max(1, 7, 2)", "sn:7"}, kitrow{"stixx(1.234)", "sr:1.23"}, kitrow{"stixx(-7)", "sr:-4"},
        kitrow{"stixcdf(-7)", "sr:0"}, kitrow{"stixcdf(7)", "sr:1"}, kitrow{"stixcdf(1.969)", "sr:0.9750021"},
        kitrow{"stixcdf(\"x\")", "sr:0.5"}, kitrow{"sqrt(16)", "sr:4"}, kitrow{"sqrt(\"x\")", "er"},
        kitrow{"pow(2, 10)", "sr:1024"}, kitrow{"pow(2, \"x\")", "er"},
        kitrow{"atan2(1, 1) * 4", "sr:3.141592654"}, kitrow{"log2(8)", "sr:3"}, kitrow{"exp10(2)", "sr:100"},
        kitrow{"exp2(3)", "sr:8"}, kitrow{"log10(1000)", "sr:3"}, kitrow{"logE(1)", "sr:0"},
        kitrow{"cbrt(27)", "sr:3"}, kitrow{"ceil(1.2)", "sr:2"}, kitrow{"floor(-1.2)", "sr:-2"},
        kitrow{"trunc(-1.7)", "sr:-1"}, kitrow{"round(2.5)", "sr:3"}, kitrow{"round(-2.5)", "sr:-3"},
        kitrow{"round(\"x\")", "er"}, kitrow{"ceil(3)", "sr:3"}, kitrow{"int(\"42abc\")", "sn:42"},
        kitrow{"int(NAV, 0)", "sn:0"}, kitrow{"int(NAV)", "er"}, kitrow{"int(-3.9)", "sn:-3"},
        kitrow{"float(3)", "sr:3"}, kitrow{"float(\"2.5x\")", "sr:2.5"}, kitrow{"float(ERR, \"d\")", "st:d"},
        kitrow{"math_pi", "sr:3.141592654"}, kitrow{"rand() >= 0", "sn:1"},
        // control
        kitrow{"If(0, 1, 1, 2)", "sn:2"}, kitrow{"If(0, 1, 3)", "sn:3"}, kitrow{"If(0, 1)", "sn:0"},
        kitrow{"If(1, 5)", "sn:5"}, kitrow{"If(0, 1, 0, 2, 9)", "sn:9"},
        kitrow{"gvar i; For(i = 0, i < 3, i++, 0)", "sn:3"}, kitrow{"gvar i; For(i = 7, 0, i++, 0)", "sn:0"},
        kitrow{"gvar i; For(i = 7, 0, i++, 0); i", "sn:7"},
        kitrow{"gvar i; i = 0; For((i = i + 1) < 4)", "sn:3"},
        kitrow{"gvar i, s; i = 0; s = 0; For(i < 4, s = s + i++); s", "sn:6"},
        kitrow{"gvar i; i = 0; For(i < 3, i++, 0)", "sn:3"},
        kitrow{"gvar i; i = 0; While(i < 5, i++)", "sn:5"},
        kitrow{"gvar i; i = 0; While((i = i + 1) < 3)", "sn:2"},
        kitrow{"gvar i; i = 0; Loop(4, i++); i", "sn:4"}, kitrow{"gvar i; Loop(-2, i++)", "sn:-2"},
        kitrow{"Loop(\"x\", 1)", "er"},
        // core
        kitrow{"SN_MIN", "sn:-2147483648"}, kitrow{"SN_MAX", "sn:2147483647"}, kitrow{"KV_KNP", "sn:12"},
        kitrow{"KV_KX0", "sn:1"}, kitrow{"KV_KX2", "sn:12"}, kitrow{"typeof(\"a\")", "sn:9"},
        kitrow{"istypeof(\"a\", 4, 9)", "sn:1"}, kitrow{"istypeof(\"a\", 4)", "sn:0"},
        kitrow{"typeof(ERR)", "sn:3"}, kitrow{"typeof(NULPD)", "sn:6"}, kitrow{"tron() + troff()", "sn:1"},
        kitrow{"trinc(); trinc(); trdec()", "sn:1"}, kitrow{"eval(\"1+2\")", "sn:3"},
        kitrow{"eval(\"1+\")", "sn:-823939"}, kitrow{"eval(7)", "sn:7"},
        kitrow{"eval(\"eval(\\\"2*3\\\")\")", "sn:6"},
        kitrow{"gvar s; s = \"eval(s)\"; eval(s)", "sn:-823939"},
        kitrow{"gvar k; k = 5; eval(\"k * 2\")", "sn:10"}, kitrow{"trmeon(1 + 2); 4", "sn:4"},
        // stopwatches
        kitrow{"swpause(200)", "sn:0"}, kitrow{"swmilli(-1)", "sn:0"}, kitrow{"swstart(\"x\")", "sn:0"},
        kitrow{"swstart(3); swpause(3) >= 0", "sn:1"}, kitrow{"steptimemilli(1) >= 0", "sn:1"},
        kitrow{"steptimemicro(1) >= 0", "sn:1"},
        // stdio: formatting, debug log, streams
        kitrow{"sprintf(\"%05d\", 42)", "st:00042"}, kitrow{"splinef(\"%05d\", 42)", "st:00042\n"},
        kitrow{"sprintf(5)", "st:"}, kitrow{"sprintf(\"%s|%d\", \"ab\")", "st:ab|0"},
        kitrow{"printf(5)", "sn:-1"}, kitrow{"fprintf(\"x\", \"a\")", "sn:-1"},
        kitrow{"fprintf(STDOUT, 5)", "sn:-1"}, kitrow{"DLOG(\"abc\")", "sn:3"},
        kitrow{"DLOG_(\"a%d\", 12)", "sn:3"}, kitrow{"_DLOG(\"abc\", 1)", "sn:0"}, kitrow{"DLOG(5)", "sn:0"},
        kitrow{"ENTR(\"ab\")", "sn:2"}, kitrow{"_QUIT(\"abc\")", "sn:0"}, kitrow{"fclose(NULPD)", "sn:-1"},
        kitrow{"fclose(stdout + 8)", "sn:-1"}, kitrow{"ftell(stdout + 8)", "sn:-1"},
        kitrow{"fseek(stdout + 8, 0, 0)", "sn:-1"}, kitrow{"freadline(stdin + 8)", "sn:-1"},
        kitrow{"fprintf(stdout + 8, \"x\")", "sn:-1"}, kitrow{"fexist(5)", "sn:-1"},
        kitrow{"dexist(\"/\")", "sn:1"}, kitrow{"pathshrink(\"/nonexistent-dir/x\", -1)", "sn:-1"},
        kitrow{"STDERR", "sn:2"}, kitrow{"typeof(stdout)", "sn:6"}, kitrow{"fexist(\"/tmp\")", "sn:1"},
        kitrow{"gvar q; q = fexist(\"/tmp\"); q", "sn:1"}));

// The kits' shapes in the tree: names, kinds, counts and argument letters.
int countkind(cev::cbr* list, std::uint32_t kind) {
    // Counts the entries of one kind in a list, given by its head. An entry of another kind is
    // skipped and not reported, so the caller sees it only as a count that is too low.
    auto* d = cev::kitrec<cev::kitdir_t>(list);
    int n = 0;
    cev::cbr* c = d->dir;
    // cbrnext does the stepping because c points at the head inside a larger record, so c + 1
    // would not be the next entry. After the loop c stands on the entry behind the last one in
    // use, which the check for the end marker relies on. The -1 given for a missing marker can
    // never equal a wanted count.
    for (int i = 0; i < d->maxdir; ++i, c = cev::cbrnext(c, 1))
        if ((c->fl & kind) && (c->fl & cev::CBR_USED)) ++n;
    // The end marker follows the entries in use.
    if (d->dimdir > d->maxdir && c->id != nullptr) return -1;
    return n;
}

TEST(KitShape, ListsAndCounts) {
    struct shape {
        const char* list;
        std::uint32_t kind;
        int count;
    };
    // The kind is part of the expectation: L-coresn must hold 16 integer constants, not just 16
    // entries. Adding or removing a library function or constant means changing its row here.
    const shape rows[] = {
        {"L-coresn", cev::CBR_KSN, 16},   {"L-corekv", cev::CBR_KKV, 5},
        {"L-corevrf", cev::CBR_VRF, 9},   {"L-mathsr", cev::CBR_KSR, 2},
        {"L-mathvrf", cev::CBR_VRF, 31},  {"L-stdiosn", cev::CBR_KSN, 3},
        {"L-stdiopd", cev::CBR_KPD, 3},   {"L-stdiovrf", cev::CBR_VRF, 29},
        {"L-swatchvrf", cev::CBR_VRF, 8}, {"dir-evkstring", cev::CBR_VRF, 52},
    };
    for (const shape& s : rows) {
        // Lists are found by name like functions are, since a directory is an entry too. A missing
        // list ends the test, because countkind would read through the null pointer.
        cev::cbr* n = cev::kitfind(s.list);
        ASSERT_NE(n, nullptr) << s.list;
        EXPECT_EQ(countkind(n, s.kind), s.count) << s.list;
    }
    // A library slot holds exactly one directory, the kit itself, and the second column is its
    // name. The control kit has an empty name and not a null one: a null name marks the end of a
    // list.
    const char* tops[][2] = {{"evk-core", "DL-evkcore"},      {"evk-math", "DL-evkmath"},
                             {"evk-stdio", "DL-evkstdio"},    {"evk-swatch", "DL-evkswatch"},
                             {"evk-string", "dir-evkstring"}, {"evk-ctrl", ""}};
    for (auto& t : tops) {
        auto* slot = cev::kitrec<cev::kitdir_t>(cev::kitfind(t[0]));
        ASSERT_EQ(slot->maxdir, 1);
        EXPECT_STREQ(slot->dir->id, t[1]);
    }
}

TEST(KitShape, ArgumentLetters) {
    // The letters follow the rule tested for sfoesplit: required arguments, then optional ones,
    // then a repeating group. So strmid takes two values and perhaps a third, and If takes two
    // blocks and then any number of further blocks. A "b" argument reaches the function as code to
    // run and not as a value, which is how While can test its condition again and again.
    const char* rows[][2] = {
        {"strmid", "vv.v"}, {"mtol", "v.vv"},     {"If", "bb..b"},        {"For", "b.bbb"},
        {"While", "b.b"},   {"Loop", "vb"},       {"trmeon", "b.."},      {"rand", ".."},
        {"tron", ".."},     {"fprintf", "vv..v"}, {"freadline", "v.v"},   {"min", "v..v"},
        {"int", "v.v"},     {"strproper", "v.v"}, {"steptimemilli", "b"}, {"eval", "v"}};
    for (auto& r : rows) {
        cev::cbr* n = cev::kitfind(r[0]);
        ASSERT_NE(n, nullptr) << r[0];
        // The kind is asserted before kitvrf is used, because that call reads the entry as a
        // function record; for a constant of the same name the spec would be read from the wrong
        // type.
        ASSERT_EQ(n->fl, cev::CBR_VRF | cev::CBR_USED) << r[0];
        EXPECT_STREQ(cev::kitvrf(n)->sfoe, r[1]) << r[0];
    }
    // The ctrl kit: one unnamed directory with one unnamed list of 4.
    auto* top = cev::kitrec<cev::kitdir_t>(cev::kitrec<cev::kitdir_t>(cev::kitfind("evk-ctrl"))->dir);
    // Three steps down from the slot: its directory is top, the first entry of that is inner, and
    // the first entry of inner is the list that countkind gets. Names cannot be used for this, as
    // the levels are unnamed.
    auto* inner = cev::kitrec<cev::kitdir_t>(top->dir);
    EXPECT_STREQ(inner->h.id, "");
    EXPECT_EQ(countkind(inner->dir, cev::CBR_VRF), 4);
    // The relations follow the comparisons, by relation: plain, counted,
    // counted ignoring case.
    auto* str = cev::kitrec<cev::kitdir_t>(cev::kitfind("dir-evkstring"));
    std::vector<std::string> names;
    cev::cbr* c = str->dir;
    for (int i = 0; i < str->maxdir; ++i, c = cev::cbrnext(c, 1)) names.push_back(c->id);
    const auto at = std::find(names.begin(), names.end(), "stricmp") - names.begin();
    // This also covers a name that was not found: at is then the size of the list, the check
    // fails, and the indexing below is not reached. Counted from stricmp, a relation takes three
    // places, so "less" fills 3 to 5 and "less or equal" starts at 6.
    ASSERT_LT(at + 8, static_cast<long>(names.size()));
    EXPECT_EQ(names[at + 3], "strilt");
    EXPECT_EQ(names[at + 4], "strklt");
    EXPECT_EQ(names[at + 5], "strkilt");
    EXPECT_EQ(names[at + 6], "strile");
}

// eval reaches the compiler through the attached pointer of the machine. The outer text is
// compiled first and the pointer is cleared after that, so the call itself still runs but has
// nothing to compile with. It then answers with a text that quotes its argument between question
// marks.
TEST(KitEval, WithoutCompiler) {
    runner r;
    ASSERT_EQ(r.cx.compiletext("eval(\"1+2\")"), 0);
    r.ex.attached = nullptr;
    r.ex.run();
    EXPECT_EQ(kvtext(r.ex.result), "st:(: no-cg ?1+2? :)");
}

TEST(KitEval, LeavesProgramAndResult) {
    runner r;
    ASSERT_EQ(r.cx.compiletext("gvar a; a = eval(\"40+2\"); a + 1"), 0);
    // eval compiles its text while the program is running. The outer program must go on after the
    // call, giving 42 + 1 = 43, and must have its old length afterwards, so what eval compiled
    // does not pile up behind it.
    const int before = r.prog.count;
    r.cx.run();
    EXPECT_EQ(kvtext(r.ex.result), "sn:43");
    EXPECT_EQ(r.prog.count, before);
}

// Streams, files and descriptors in a temporary folder.
TEST(KitStdio, StreamsAndFiles) {
    mxtest::TempDir dir;
    const std::string a = dir.path() + "/a.txt", b = dir.path() + "/b.txt";
    { std::ofstream(a) << "line1\nline2\n"; }
    const std::string q = "\"";
    // The text is made before the runner goes away, so nothing refers to its result afterwards.
    // Variables do not outlive a call either, so a stream has to be opened, used and closed within
    // one source text.
    auto run = [](const std::string& src) {
        runner r;
        return kvtext(r.run(src));
    };
    // The two lines come back without their line ends. The third read meets the end of the file
    // and gives the default "none". The position is 12, twice five letters and a line end, and
    // closing the stream a second time answers -1.
    EXPECT_EQ(run("gvar f, x, y, z, t, c1, c2; f = fopen(" + q + a + q + ", " + q + "r" + q +
                  "); x = freadline(f); " + "y = freadline(f); z = freadline(f, " + q + "none" + q +
                  "); t = ftell(f); c1 = fclose(f); " + "c2 = fclose(f); sprintf(" + q + "%s|%s|%s|%d|%d|%d" +
                  q + ", x, y, z, t, c1, c2)"),
              "st:line1|line2|none|12|0|-1");
    // The target comes first and the source second, as in strcpy: b does not exist before this
    // call.
    EXPECT_EQ(run("copyfile(" + q + b + q + ", " + q + a + q + ")"), "sn:0");
    EXPECT_EQ(run("fexist(" + q + b + q + ")"), "sn:1");
    // Origin 2 is the end of the file, so there is nothing to read; without a default argument
    // freadline then gives NUL.
    EXPECT_EQ(run("gvar f, r; f = fopen(" + q + b + q + ", " + q + "r" + q +
                  "); fseek(f, 0, 2); r = freadline(f); fclose(f); r"),
              "nu");
    // The file is cut to its first 3 bytes, "lin". The append below adds the 3 characters "7-z",
    // so the two steps together give "lin7-z".
    EXPECT_EQ(run("pathshrink(" + q + b + q + ", 3)"), "sn:0");
    EXPECT_EQ(run("gvar f, n; f = fopen(" + q + b + q + ", " + q + "a" + q + "); n = fprintf(f, " + q +
                  "%d-%s" + q + ", 7, " + q + "z" + q + "); fclose(f); n"),
              "sn:3");
    std::ifstream in(b);
    std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, "lin7-z");
    EXPECT_EQ(run("unlink(" + q + b + q + ")"), "sn:0");
    EXPECT_EQ(run("fexist(" + q + b + q + ")"), "sn:0");
    cev::kitstreamreset();
}

// With a path guard installed the file functions ask it first: a refused
// path is neither opened, tested, copied nor deleted.
TEST(KitStdio, PathGuardRefusesBeforeTouching) {
    mxtest::TempDir dir;
    const std::string ok = dir.path() + "/ok.txt", no = dir.path() + "/deny.txt";
    // Both files exist from the start. That way -1 from fexist means a refusal: a file that is
    // missing gives 0, and one that is there gives 1.
    for (const std::string& f : {ok, no}) std::ofstream(f) << "x\n";
    struct seen {
        std::vector<std::string> asks;
    } log;
    // The lambda captures nothing, so it can be passed as a plain function pointer, and the log
    // travels through the context pointer instead. The guard answers 0 to refuse and 1 to allow,
    // and is told whether the path is to be written. It refuses by "deny" anywhere in the whole
    // path, not just in the file name.
    cev::setpathguard(
        [](void* c, const char* path, int write) {
            static_cast<seen*>(c)->asks.push_back(std::string(write ? "w:" : "r:") + path);
            return std::strstr(path, "deny") ? 0 : 1;
        },
        &log);
    const std::string q = "\"";
    auto run = [](const std::string& src) {
        runner r;
        return kvtext(r.run(src));
    };
    EXPECT_EQ(run("fexist(" + q + no + q + ")"), "sn:-1");
    EXPECT_EQ(run("fexist(" + q + ok + q + ")"), "sn:1");
    EXPECT_EQ(run("unlink(" + q + no + q + ")"), "sn:-1");
    // Copying needs leave for both ends. Here the refused file is the target, in the next call it
    // is the source.
    EXPECT_EQ(run("copyfile(" + q + no + q + ", " + q + ok + q + ")"), "sn:-1");
    EXPECT_EQ(run("copyfile(" + q + ok + q + ", " + q + no + q + ")"), "sn:-1");
    // The refused fopen yields no stream, and fclose answers -1 for that just as it does for
    // NULPD. As fclose asks the guard nothing, the last question in the log is still the one from
    // fopen.
    EXPECT_EQ(run("gvar f; f = fopen(" + q + no + q + ", " + q + "a" + q + "); fclose(f)"), "sn:-1")
        << "no stream";
    EXPECT_EQ(log.asks.back(), "w:" + no) << "appending is writing";
    // The guard holds the address of log, a local variable, so it has to be removed before this
    // test ends. The checks above are EXPECTs for that reason too: a failing ASSERT would return
    // early and leave the guard pointing at a dead object.
    cev::setpathguard(nullptr, nullptr);
    std::ifstream in(no);
    std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, "x\n") << "the refused file is untouched";
    // The same call that was refused above now succeeds. It comes after the content check because
    // it deletes the file.
    EXPECT_EQ(run("unlink(" + q + no + q + ")"), "sn:0") << "no guard: every path";
    cev::kitstreamreset();
}

TEST(KitStdio, DescriptorSink) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    runner r;
    // An integer in place of a stream is taken as a file descriptor. 255 prints as "ff", so the
    // line is "ff|ab" plus the line end that fplinef adds, 6 bytes. They fit into the pipe's
    // buffer, so one thread can write first and read afterwards.
    EXPECT_EQ(kvtext(r.run("fplinef(" + std::to_string(fds[1]) + ", \"%x|%s\", 255, \"ab\")")), "sn:6");
    // Zeroed and larger than the line, so the 6 bytes read are followed by a zero and can be
    // compared as a C string.
    char buf[16] = {};
    EXPECT_EQ(read(fds[0], buf, sizeof buf), 6);
    EXPECT_STREQ(buf, "ff|ab\n");
    close(fds[0]);
    close(fds[1]);
}

}  // namespace
