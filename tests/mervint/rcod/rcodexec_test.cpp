// Report-code lines: splitting, the base keywords, the reader of lines with
// its metadata lines, and the redirector.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "rcod/rcodbase.h"
#include "rcod/rcodredir.h"
#include "tempdir.h"
#include "textutil/words.h"

namespace {

// A target that records the words of each line it dispatches and of each
// setst; everything else goes to the base.
struct WordTarget : crcod::crcodbase {
    std::vector<std::vector<std::string>> lines;
    std::vector<std::string> texts;
    int dispatch(int& result, int argc, const char* const* argv) override {
        lines.emplace_back(argv, argv + argc);
        return crcod::crcodbase::dispatch(result, argc, argv);
    }
    int setst(const crcod::range_t& r, const char* text) override {
        texts.push_back(std::to_string(r.top) + "," + std::to_string(r.left) + "," + std::to_string(r.rows) +
                        "x" + std::to_string(r.columns) + ":" + text);
        return 7;
    }
};

TEST(RcodExec, BaseKeywords) {
    // Lines run in order on one target (last row 10, last column 5 first).
    const struct {
        const char* line;
        int answer;
        int result;  // the caller's variable after the line (it starts at 99)
    } cases[] = {
        {"setrowcount 10", 0, 0},
        {"setcolcount 5", 0, 0},
        {"getrowcount", 10, 10},
        {"getcolcount", 5, 5},
        {"setrowcount", -1, 99},  // wrong word count: unknown
        {"getrowcount 1", -1, 99},
        {"setrowcount 10 11", -1, 99},
        {"SetRowCount 3", -1, 99},  // keywords compare exactly
        {"", -1, 99},
        {"   \t ", -1, 99},
        {"nosuchword a b", -1, 99},
        {"setst R0C0r1c1 text", 7, 7},
        {"sethome 3 2", 0, 0},
        {"getrowcount", 8, 8},
        {"sethome 1 1", 0, 0},
        {"setorig 0 0", 0, 0},
        {"getrowcount", 9, 9},
        {"setorig 1 1", 0, 0},
        {"setrowcount abc", 0, 0},  // atoi: not a number reads 0
        {"getrowcount", 0, 0},
        {"sethome 4 4", -1, -1},  // last row below 1: no change
        {"setorig 2 2", -1, -1},
        {"setrowcount 10", 0, 0},
        {"getrowcount", 10, 10},  // home and origin stayed (1, 1)
        {"/* a comment */ getcolcount", 5, 5},
    };
    WordTarget t;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        int result = 99;
        EXPECT_EQ(t.exec(result, c.line), c.answer);
        EXPECT_EQ(result, c.result);
    }
    EXPECT_EQ(t.homerow(), 1);
    EXPECT_EQ(t.origrow(), 1);
    ASSERT_EQ(t.texts.size(), 1u);
    EXPECT_EQ(t.texts[0], "1,1,1x1:text");
    int result = 99;
    EXPECT_EQ(t.exec(result, nullptr), -1);
    EXPECT_EQ(result, 99);
}

TEST(RcodExec, WordsArriveWhole) {
    const struct {
        const char* line;
        std::vector<std::string> words;
    } cases[] = {
        {"setst R0C0r1c1 \"a text with blanks\"", {"setst", "R0C0r1c1", "a text with blanks"}},
        {"setst 'R0C0r1c1' 'single quoted'", {"setst", "R0C0r1c1", "single quoted"}},
        {"kw a|b|c x", {"kw", "a|b|c", "x"}},
        {"\tkw   two\t words ", {"kw", "two", "words"}},
        {"kw -chartobj{c1} -title{A B}", {"kw", "-chartobj{c1}", "-title{A", "B}"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        WordTarget t;
        int result = 0;
        t.exec(result, c.line);
        ASSERT_EQ(t.lines.size(), 1u);
        EXPECT_EQ(t.lines[0], c.words);
    }
}

// A target whose keyword runs another line on the same target: the words of
// the outer line stay intact.
struct NestingTarget : crcod::crcodbase {
    std::string after;
    int dispatch(int& result, int argc, const char* const* argv) override {
        if (argc == 2 && std::string(argv[0]) == "inner") {
            int r = 0;
            exec(r, "setrowcount 4");
            after = argv[1];
            result = r;
            return r;
        }
        return crcod::crcodbase::dispatch(result, argc, argv);
    }
};

// Every line arrives in the words the shell-word splitter gives it, the
// lines it reads in full (quotes, escapes, comments) and the plain lines
// split at white space alike.
TEST(RcodExec, WordsAsTheShellWordSplitterGivesThem) {
    static char space[40000];
    cwords reference(space, sizeof space, "word 2000 wosp 20000 mode sh langc");
    const std::string many = [] {
        std::string s = "kw";
        for (int i = 0; i < 400; ++i) s += " w" + std::to_string(i);
        return s;
    }();
    const std::string lines[] = {
        "addxy -chartobj{TheChart}-seriesix{0}-isdate{1}-xdata{200000}-ydata{0.500000}",
        " \t kw\ta\rb\nc\fd  ",
        "kw a\vb",  // a vertical tab is no white space
        "kw {a b} [c] (d) #e $f @g ~h |i &j *k",
        "kw \xe9t\xe9 \x80\xff",
        "kw a/b",
        "kw a // comment",
        "kw /* c */ b",
        "kw 'a b' \"c d\" e\\ f",
        "kw \"unclosed",
        "   ",
        many,
        "kw " + std::string(996, 'x'),
        "kw " + std::string(997, 'x'),
        "kw " + std::string(998, 'x'),
        // White space, words and splitter characters at the plain line's
        // last places.
        "kw" + std::string(997, ' ') + "x",
        "kw" + std::string(998, ' ') + "x",
        "kw" + std::string(999, '\t'),
        "kw" + std::string(998, ' '),
        "kw" + std::string(997, ' ') + "'a",
        "kw " + std::string(995, 'x') + "\"",
        "kw " + std::string(996, 'x') + "/",
        "kw " + std::string(997, 'x') + "\\",
        "kw" + std::string(200, ' ') + "a" + std::string(300, '\n') + "b\f\r" + std::string(400, 'c'),
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line.substr(0, 60));
        std::vector<std::string> want;
        const int n = reference.splitsh(line.c_str());
        for (int i = 0; i < n; ++i) want.emplace_back(reference.word(i) ? reference.word(i) : "");
        WordTarget t;
        int result = 0;
        const int rc = t.exec(result, line.c_str());
        if (want.empty()) {
            EXPECT_EQ(rc, -1);
            EXPECT_TRUE(t.lines.empty());
            continue;
        }
        ASSERT_EQ(t.lines.size(), 1u);
        EXPECT_EQ(t.lines[0], want);
    }
}

TEST(RcodExec, NestedLineKeepsOuterWords) {
    NestingTarget t;
    int result = -5;
    EXPECT_EQ(t.exec(result, "inner outerword"), 0);
    EXPECT_EQ(t.after, "outerword");
    EXPECT_EQ(t.lastrow(), 4);
}

TEST(RcodLines, MetaLines) {
    const struct {
        const char* line;
        bool meta;
    } cases[] = {
        {"yearlist:2020,2021", true}, {"YearList", true},           {"  \tyearlistx", true},
        {"yearlis", false},           {"peercategory:Banks", true}, {"PEERCATEGORY", true},
        {"peercategor", false},       {"setrowcount 10", false},    {"", false},
        {"x yearlist", false},
    };
    for (const auto& c : cases) EXPECT_EQ(crcod::ismetaline(c.line), c.meta) << c.line;
    EXPECT_FALSE(crcod::ismetaline(nullptr));
}

struct Seen {
    std::vector<std::string> meta;
};

void onmeta(void* ctx, const char* line) { static_cast<Seen*>(ctx)->meta.push_back(line); }

const char kFile[] =
    "setrowcount 10\r\n"
    "  yearlist:2019,2020  \n"
    "\tsetcolcount 5\f"
    "bogus line\r"
    "PeerCategory:Banks\n"
    "setst R1C1r1c1 \"x y\"   \n"
    "getrowcount";

void checkfeed(const WordTarget& t, const Seen& seen, int lines) {
    // Command lines: the five commands and the empty line between CR and LF.
    EXPECT_EQ(lines, 6);
    std::vector<std::string> keys;
    for (const auto& l : t.lines) keys.push_back(l[0]);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"setrowcount", "setcolcount", "bogus", "setst", "getrowcount"}));
    EXPECT_EQ(seen.meta, (std::vector<std::string>{"yearlist:2019,2020", "PeerCategory:Banks"}));
    EXPECT_EQ(t.lastrow(), 10);
    EXPECT_EQ(t.lastcol(), 5);
    ASSERT_EQ(t.texts.size(), 1u);
    EXPECT_EQ(t.texts[0], "2,2,1x1:x y");
}

TEST(RcodLines, FeedText) {
    WordTarget t;
    Seen seen;
    checkfeed(t, seen, crcod::feedlines(&t, kFile, -1, onmeta, &seen));
    EXPECT_EQ(crcod::feedlines(nullptr, kFile, -1, onmeta, &seen), -1);
    EXPECT_EQ(crcod::feedlines(&t, static_cast<const char*>(nullptr), 0, nullptr, nullptr), -1);
}

TEST(RcodLines, FeedFile) {
    mxtest::TempDir dir;
    const std::string path = dir.path() + "/a.rcod";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(kFile, 1, sizeof kFile - 1, f);
    std::fclose(f);
    f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    WordTarget t;
    Seen seen;
    checkfeed(t, seen, crcod::feedlines(&t, f, onmeta, &seen));
    std::fclose(f);
}

// A line longer than the reader's buffer is cut there; the rest of it does
// not run as a line of its own.
TEST(RcodLines, OverlongLineIsCut) {
    std::string text = "kw " + std::string(crcod::kLineSize + 100, 'a') + " setrowcount 3\nsetcolcount 2";
    WordTarget t;
    EXPECT_EQ(crcod::feedlines(&t, text.c_str(), -1, nullptr, nullptr), 2);
    ASSERT_EQ(t.lines.size(), 2u);
    EXPECT_EQ(t.lines[0].size(), 2u);
    EXPECT_EQ(t.lastrow(), 0);
    EXPECT_EQ(t.lastcol(), 2);
}

// The lines exec gets, as given.
struct LineTarget : crcod::crcodbase {
    std::vector<std::string> lines;
    int exec(int& result, const char* line) override {
        lines.emplace_back(line);
        return crcod::crcodbase::exec(result, line);
    }
};

struct Read {
    std::vector<std::string> lines, meta;
    int count = 0;
};

void onmetaline(void* ctx, const char* line) { static_cast<Read*>(ctx)->meta.emplace_back(line); }

Read readtext(const std::string& text) {
    LineTarget t;
    Read r;
    r.count = crcod::feedlines(&t, text.data(), static_cast<long long>(text.size()), onmetaline, &r);
    r.lines = t.lines;
    return r;
}

Read readfile(const std::string& text) {
    mxtest::TempDir dir;
    const std::string path = dir.write("r.rcod", text);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    EXPECT_NE(f, nullptr);
    LineTarget t;
    Read r;
    r.count = crcod::feedlines(&t, f, onmetaline, &r);
    std::fclose(f);
    r.lines = t.lines;
    return r;
}

std::string manylines(int n, int width) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "setst R" + std::to_string(i) + " " + std::string(width, 'v') + "\n";
    return s;
}

// The line rule on texts and on files (read in 64 KiB blocks): line ends
// of every kind, a last line without its end, blanks around lines, zero
// bytes, lines at and past the line size, and lines across the blocks.
TEST(RcodLines, LineRule) {
    using V = std::vector<std::string>;
    const std::string max(crcod::kLineSize - 1, 'x');
    const struct {
        std::string text;
        V lines;  // empty: only compared between the two roads
        V meta;
    } cases[] = {
        {"", {}, {}},
        {"\n", {""}, {}},
        {"a\nb\n", {"a", "b"}, {}},
        {"a\r\nb", {"a", "", "b"}, {}},
        {"a\rb\rc", {"a", "b", "c"}, {}},
        {"a\fb\nc\rd\n", {"a", "b", "c", "d"}, {}},
        {"  setst R1C1 'x'  \t\n\tlast  \t", {"setst R1C1 'x'", "last"}, {}},
        {std::string("ab\0cd  \nef\0\n", 12), {"ab", "ef"}, {}},
        // A last line of one zero byte holds a byte: it runs, empty.
        {std::string("ab\n\0", 4), {"ab", ""}, {}},
        {" YearList:2021:2022\r\nx\npeercategory:steel\nyearlist no colon\nPEERcategory:a:b",
         {"", "x"},
         {"YearList:2021:2022", "peercategory:steel", "yearlist no colon", "PEERcategory:a:b"}},
        // At the line size a line is whole; past it the rest is dropped, also
        // when the rest would read as a command.
        {max + "\n" + max + "yyy\nend", {max, max, "end"}, {}},
        {"setrowcount 3" + std::string(crcod::kLineSize, ' ') + "setcolcount 9\nz",
         {"setrowcount 3", "z"},
         {}},
        {std::string(45000, 'w'), {std::string(crcod::kLineSize - 1, 'w')}, {}},
        {manylines(9000, 3), {}, {}},
        {manylines(6, 15000) + "yearlist:" + std::string(3000, '9') + "\n" + manylines(3, 14000), {}, {}},
    };
    int i = 0;
    for (const auto& c : cases) {
        const Read t = readtext(c.text), f = readfile(c.text);
        EXPECT_EQ(t.lines, f.lines) << "case " << i;
        EXPECT_EQ(t.meta, f.meta) << "case " << i;
        EXPECT_EQ(t.count, static_cast<int>(t.lines.size())) << "case " << i;
        EXPECT_EQ(f.count, t.count) << "case " << i;
        if (!c.lines.empty() || c.text.size() < 2) {
            EXPECT_EQ(t.lines, c.lines) << "case " << i;
            EXPECT_EQ(t.meta, c.meta) << "case " << i;
        }
        for (const std::string& l : t.lines) {
            EXPECT_LT(l.size(), static_cast<std::size_t>(crcod::kLineSize)) << "case " << i;
            EXPECT_EQ(l.find_first_of("\r\n\f"), std::string::npos) << "case " << i;
        }
        ++i;
    }
    // Across the blocks every line arrives whole.
    const Read many = readfile(manylines(9000, 3));
    ASSERT_EQ(many.lines.size(), 9000u);
    for (int k = 0; k < 9000; k += 1)
        ASSERT_EQ(many.lines[static_cast<std::size_t>(k)], "setst R" + std::to_string(k) + " vvv") << k;
}

// The line rule as its header states it, a byte at a time.
Read plainread(const std::string& text) {
    Read r;
    std::string cur;
    bool any = false, stopped = false;
    auto run = [&] {
        const std::size_t a = cur.find_first_not_of(" \t");
        const std::string line =
            a == std::string::npos ? "" : cur.substr(a, cur.find_last_not_of(" \t") + 1 - a);
        (crcod::ismetaline(line.c_str()) ? r.meta : r.lines).push_back(line);
        cur.clear();
        any = stopped = false;
    };
    for (const char c : text) {
        if (c == '\n' || c == '\r' || c == '\f') {
            run();
            continue;
        }
        any = true;
        if (stopped) continue;
        if (c == 0) {
            stopped = true;
            continue;
        }
        cur += c;
        if (cur.size() == static_cast<std::size_t>(crcod::kLineSize - 1)) stopped = true;
    }
    if (any) run();
    r.count = static_cast<int>(r.lines.size());
    return r;
}

// Both roads read as the plain reading does: every kind of line end, a zero
// byte, blanks and bytes >= 0x80 at each place of a 16-byte scan, and at the
// edges of the file's 64 KiB blocks (a CR ending one block with its LF
// opening the next, a line across the edge, whole lines at and past the
// line size inside a block).
TEST(RcodLines, ReadsAsThePlainReading) {
    std::vector<std::string> texts;
    const std::string seps[] = {"\n", "\r\n", "\r", "\f", std::string(1, '\0'), " \t\r\n", "\r\r\n", "\n\r"};
    for (const std::string& sep : seps) {
        std::string t;
        for (int k = 0; k < 48; ++k)
            t += " " + std::string(static_cast<std::size_t>(k), 'x') + sep + "yearlist:" + std::to_string(k) +
                 sep + "\xe9\xff z" + std::string(static_cast<std::size_t>(k % 17), 'q') +
                 std::string(1, '\0') + "r" + sep + sep;
        texts.push_back(t);
        texts.push_back(t + "tail");
    }
    const std::size_t block = 1 << 16;
    const auto upto = [](std::string t, std::size_t size) {
        t.resize(size, 'p');
        return t;
    };
    const std::string lines = manylines(2000, 30);
    texts.push_back(upto(lines, block - 1) + "\r\nnext\r\n");
    texts.push_back(upto(lines, block - 1) + "\n\rnext");
    texts.push_back(upto(lines, block - 5) + "\tacross the edge \r\n" + lines);
    const std::string max(crcod::kLineSize - 1, 'm');
    texts.push_back("a\n" + max + "\r\n" + max + "m\r\n" + max + "mm  \n" + std::string(3000, ' ') + max +
                    "\nz");
    texts.push_back("a\n" + std::string(100, 'b') + std::string(1, '\0') + "hidden\r\n" +
                    upto(lines, block + 10));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const Read want = plainread(texts[i]);
        const Read t = readtext(texts[i]), f = readfile(texts[i]);
        EXPECT_EQ(t.lines, want.lines) << "text " << i;
        EXPECT_EQ(t.meta, want.meta) << "text " << i;
        EXPECT_EQ(t.count, want.count) << "text " << i;
        EXPECT_EQ(f.lines, want.lines) << "text " << i;
        EXPECT_EQ(f.meta, want.meta) << "text " << i;
        EXPECT_EQ(f.count, want.count) << "text " << i;
    }
}

// A target that answers fixed counts and counts the operations it gets.
struct CountTarget : crcod::crcodbase {
    int rows;
    int begins = 0, ends = 0, setrows = 0, execs = 0;
    explicit CountTarget(int r = 0) : rows(r) {}
    int begin() override { return ++begins, 5; }
    int end() override { return ++ends, 5; }
    int getrowcount() override { return rows; }
    int getcolcount() override { return rows + 1; }
    int setrowcount(int n) override {
        ++setrows;
        return crcod::crcodbase::setrowcount(n);
    }
    int exec(int& result, const char* line) override {
        ++execs;
        return crcod::crcodbase::exec(result, line);
    }
};

TEST(RcodRedir, Targets) {
    crcod::crcodredir r;
    std::vector<CountTarget> ts(20);
    EXPECT_EQ(r.addtarget(nullptr), -1);
    for (int i = 0; i < 19; ++i) EXPECT_EQ(r.addtarget(&ts[i]), 0) << i;
    EXPECT_EQ(r.addtarget(&ts[19]), -1);
    EXPECT_EQ(r.targetcount(), 19);
    EXPECT_EQ(r.begin(), 0);
    EXPECT_EQ(r.end(), 0);
    EXPECT_EQ(r.setrowcount(3), 0);
    int result = 0;
    r.exec(result, "getcolcount");
    for (int i = 0; i < 19; ++i) {
        EXPECT_EQ(ts[i].begins, 1);
        EXPECT_EQ(ts[i].ends, 1);
        EXPECT_EQ(ts[i].setrows, 1);
        EXPECT_EQ(ts[i].execs, 1);
        EXPECT_EQ(ts[i].lastrow(), 3);
    }
    EXPECT_EQ(ts[19].begins, 0);
    EXPECT_EQ(ts[19].execs, 0);
}

TEST(RcodRedir, LastTargetAnswers) {
    crcod::crcodredir r;
    int result = 42;
    EXPECT_EQ(r.getrowcount(), 0);
    EXPECT_EQ(r.getcolcount(), 0);
    EXPECT_EQ(r.exec(result, "getrowcount"), 0);
    EXPECT_EQ(result, 42);

    CountTarget a(5), b(8);
    r.addtarget(&a);
    r.addtarget(&b);
    EXPECT_EQ(r.getrowcount(), 8);
    EXPECT_EQ(r.getcolcount(), 9);
    EXPECT_EQ(r.exec(result, "getrowcount"), 8);
    EXPECT_EQ(result, 8);
    // A line reaches every target.
    result = 0;
    r.exec(result, "setcolcount 4");
    EXPECT_EQ(a.lastcol(), 4);
    EXPECT_EQ(b.lastcol(), 4);
    // setorig and sethome are the redirector's own and it has no table.
    EXPECT_EQ(r.setorig(1, 1), -1);
    EXPECT_EQ(r.sethome(1, 1), -1);
    result = 7;
    const char* words[] = {"sethome", "1", "1"};
    EXPECT_EQ(r.dispatch(result, 3, words), -1);
    EXPECT_EQ(result, -1);  // a known keyword: its answer is stored
    EXPECT_EQ(r.lastrow(), 0);
}

// Two redirected targets, one of which knows a keyword the other does not.
struct ExtraTarget : crcod::crcodbase {
    int dispatch(int& result, int argc, const char* const* argv) override {
        if (argc == 1 && std::string(argv[0]) == "extra") return result = 11;
        return crcod::crcodbase::dispatch(result, argc, argv);
    }
};

TEST(RcodRedir, KeywordKnownToOneTarget) {
    const struct {
        bool extrafirst;
        int answer, result;
    } cases[] = {{true, -1, 11}, {false, 11, 11}};
    for (const auto& c : cases) {
        crcod::crcodredir r;
        ExtraTarget e;
        crcod::crcodbase plain;
        r.addtarget(c.extrafirst ? static_cast<crcod::crcodbase*>(&e) : &plain);
        r.addtarget(c.extrafirst ? static_cast<crcod::crcodbase*>(&plain) : &e);
        int result = 0;
        EXPECT_EQ(r.exec(result, "extra"), c.answer);
        EXPECT_EQ(result, c.result);
    }
}

}  // namespace
