/*
 * Exercises the base type descriptors, the forwarding descriptors and the linked lists that hold
 * them: name lookup, hex text in and out, padded fields and the table dumps. A descriptor enters
 * the head of a global registry when constructed and leaves it when destroyed, so the scope of a
 * local decides what a lookup finds. Small subclasses override a few virtual calls to steer the
 * base code, and a list helper takes descriptors out of the registry where a test needs an exact
 * list. The registry is shared by the whole program, so a test must not leave a descriptor of its
 * own behind.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "linesink.h"
#include "textutil/logsink.h"
#include "types/ty.h"

namespace {

using ctymod::cmawpm;
using ctymod::cmod;
using ctymod::cty;
using ctymod::ctyredir;
using ctymod::tycode;

// A descriptor of the base behaviour with a chosen element size.
class sized : public cty {
public:
    // The base constructor registers the descriptor under the name; n then governs how many bytes
    // the base's scan, print, compare and copy handle, since they ask memsize.
    sized(const char* name, int n) noexcept : cty(name), n_(n) {}
    // The module is not looked at, which is why the tests can pass nullptr for it.
    int memsize(const cmod*) const noexcept override { return n_; }
    int size() const noexcept override { return n_; }

private:
    int n_;
};

// A descriptor that prints a fixed text.
class texty : public cty {
public:
    // Keeps the pointer and not a copy, so the text must outlive the descriptor.
    texty(const char* name, const char* text) noexcept : cty(name), text_(text) {}
    // strncpy writes no terminator when the text fills the buffer, so the last byte is set by
    // hand: "abcdef" with size 4 gives "abc" and the answer 3. The size must be at least 1,
    // because out[size - 1] is written in any case.
    int print(const cmod*, char* out, int size, const void*) const noexcept override {
        std::strncpy(out, text_, static_cast<std::size_t>(size));
        out[size - 1] = '\0';
        return static_cast<int>(std::strlen(out));
    }

private:
    const char* text_;
};

// Moves descriptors from the registry into a private list, in the order
// given (the first is the head).
struct privlist {
    // Null is the empty list. The list owns nothing; its members are linked through their own next
    // pointers.
    cty* head = nullptr;
    // A descriptor has a single next link, so it must leave the registry before it joins this
    // list. Nothing puts it back, so findtype no longer sees it afterwards.
    explicit privlist(std::initializer_list<cty*> ds) {
        for (cty* d : ds) {
            ctymod::tyunlink(ctymod::tyregistryhead(), d);
            ctymod::tyappend(&head, d);
        }
    }
};

// The first character lands in the low byte: 's' is 0x73 and 'i' is 0x69, which gives 0x6973.
// Characters after the fourth are dropped.
TEST(Tycode, PacksLowestByteFirst) {
    EXPECT_EQ(tycode("si"), 0x6973);
    EXPECT_EQ(tycode("stng"), 0x676E7473);
    EXPECT_EQ(tycode("stngX"), 0x676E7473);
    // Four characters and the terminator are the most a code can turn into.
    char buf[5];
    EXPECT_STREQ(ctymod::tycodetext(buf, 0x676E7473), "stng");
    EXPECT_STREQ(ctymod::tycodetext(buf, 0x6973), "si");
    // From the low byte up this is 69 00 73 00, so the 's' behind the zero is not reached.
    EXPECT_STREQ(ctymod::tycodetext(buf, 0x00730069), "i");  // stops at the first zero byte
}

// A name keeps at most 19 characters: 26 letters go in, a to s stay.
TEST(Registry, NamesAreCutAndCounted) {
    cty a("abcdefghijklmnopqrstuvwxyz");
    EXPECT_STREQ(a.name(), "abcdefghijklmnopqrs");
    EXPECT_EQ(a.namelen(), 19u);
    // A null name is stored as an empty text, so name() still gives a C string.
    cty n(nullptr);
    EXPECT_STREQ(n.name(), "");
    EXPECT_EQ(n.namelen(), 0u);
    // A cut name matches only as cut.
    EXPECT_EQ(ctymod::findtype("abcdefghijklmnopqrs"), &a);
    // The word has 20 letters against 19 stored, so the whole-word rule rejects it even though the
    // constructor was given these very letters.
    EXPECT_EQ(ctymod::findtype("abcdefghijklmnopqrst"), nullptr);
}

// The text must begin with the name, and the next character must not carry the word on. A blank,
// comma or point ends the word, so "si32.5" matches with the end at 4; a letter, digit or
// underscore does not.
TEST(Registry, MatchIsWholeWordAndCaseSensitive) {
    cty si32("si32");
    cty str("string");
    const struct {
        const char* text;
        cty* want;
        // Offset of the returned end pointer: the length of the name on a match, 0 on a miss.
        int endpos;
    } cases[] = {
        {"si32", &si32, 4},    {"si32 10", &si32, 4}, {"si32,", &si32, 4},  {"si32x", nullptr, 0},
        {"si32_", nullptr, 0}, {"si321", nullptr, 0}, {"SI32", nullptr, 0}, {"Si32", nullptr, 0},
        {"si3", nullptr, 0},   {"", nullptr, 0},      {"string,", &str, 6}, {"si32.5", &si32, 4},
    };
    for (const auto& c : cases) {
        // Starts out as a wrong descriptor, so that a miss is seen to clear the result and not
        // just to leave it alone.
        cty* found = &str;
        char* end = nullptr;
        EXPECT_EQ(ctymod::matchtype(&found, nullptr, c.text, &end), c.want ? 1 : 0) << c.text;
        EXPECT_EQ(found, c.want) << c.text;
        EXPECT_EQ(end, c.text + c.endpos) << c.text;
        EXPECT_EQ(ctymod::findtype(c.text), c.want) << c.text;
    }
    cty* found = &str;
    // Any non-null address will do: a null text has to reset both outputs, and a pointer that was
    // null beforehand could not show that.
    char* end = reinterpret_cast<char*>(&found);
    EXPECT_EQ(ctymod::matchtype(&found, nullptr, nullptr, &end), 0);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(end, nullptr);
    EXPECT_EQ(ctymod::findtype(nullptr), nullptr);
}

// Lookup takes the first match from the head, so a later descriptor hides an earlier one of the
// same name until it is destroyed.
TEST(Registry, NewestFirstAndDestructionUnlinks) {
    cty first("dup");
    EXPECT_EQ(ctymod::findtype("dup"), &first);
    {
        cty second("dup");
        EXPECT_EQ(ctymod::findtype("dup"), &second);
        EXPECT_EQ(*ctymod::tyregistryhead(), &second);
    }
    EXPECT_EQ(ctymod::findtype("dup"), &first);
    // Re-registering moves a descriptor to the head, once.
    cty other("other");
    // A null list stands for the registry. The descriptor is already a member, so it has to be
    // taken out of its old place first: the order goes from other, first to first, other.
    ctymod::tylink(nullptr, &first);
    EXPECT_EQ(*ctymod::tyregistryhead(), &first);
    EXPECT_EQ(first.next(), &other);
    EXPECT_EQ(ctymod::tyinlist(*ctymod::tyregistryhead(), &other), 1);
}

TEST(Registry, PrivateListOperations) {
    cty a("a"), b("b"), c("c");
    privlist l({&a, &b, &c});
    char buf[100];
    EXPECT_STREQ(ctymod::tylist(buf, &l.head), "{ a, b, c }");
    EXPECT_EQ(ctymod::tyinlist(*ctymod::tyregistryhead(), &a), 0);
    // Appending a member moves it to the end and does not add a second entry.
    ctymod::tyappend(&l.head, &a);
    EXPECT_STREQ(ctymod::tylist(buf, &l.head), "{ b, c, a }");
    // Linking puts a descriptor at the head, again as a move when it is already in the list.
    ctymod::tylink(&l.head, &c);
    EXPECT_STREQ(ctymod::tylist(buf, &l.head), "{ c, b, a }");
    // The name is matched as the first word of the text, so the rest after the blank plays no
    // part.
    ctymod::tyunlinkname(&l.head, "b rest");
    EXPECT_STREQ(ctymod::tylist(buf, &l.head), "{ c, a }");
    // Removal clears the link, so a removed descriptor does not lead back into its old list.
    EXPECT_EQ(b.next(), nullptr);
    ctymod::tyunlink(&l.head, nullptr);
    ctymod::tyunlink(&l.head, &b);  // not in the list: nothing happens
    ctymod::tyunlink(&l.head, &c);
    ctymod::tyunlink(&l.head, &a);
    EXPECT_STREQ(ctymod::tylist(buf, &l.head), "{}");
    // The long form takes the opening, separator and closing texts and the text that stands for an
    // empty list.
    EXPECT_STREQ(ctymod::tylist(buf, sizeof buf, &l.head, "<", "|", ">", "none"), "none");
    // Destroying a descriptor outside the registry leaves the registry alone.
    cty* head = *ctymod::tyregistryhead();
    {
        cty loose("loose");
        ctymod::tyunlink(nullptr, &loose);
    }
    EXPECT_EQ(*ctymod::tyregistryhead(), head);
}

// A forwarder answers for its own name and code, while sizes and cell work go to the target: four
// bytes there make eight hex digits here.
TEST(Redir, AnswersOwnAndForwardsTheRest) {
    sized target("tgt4", 4);
    ctyredir r("alias4", &target, tycode("al_t"));
    EXPECT_EQ(r.code(), tycode("al_t"));
    EXPECT_EQ(r.isredir(), 1);
    EXPECT_EQ(r.isty(), 1);
    EXPECT_EQ(r.memsize(nullptr), 4);
    EXPECT_EQ(r.size(), 4);
    unsigned char e[4];
    char* end = nullptr;
    r.scan(nullptr, e, "01020304", &end);
    char text[20];
    EXPECT_EQ(r.print(nullptr, text, e), 8);
    EXPECT_STREQ(text, "01020304");
    EXPECT_STREQ(r.targetname(), "tgt4");
    // The cast picks the constructor that takes a descriptor, since a bare nullptr would also fit
    // the one that takes a target name. With neither target nor name there is nothing to resolve.
    ctyredir none("nulltgt", static_cast<cty*>(nullptr), 1);
    EXPECT_EQ(none.targetname(), nullptr);
    EXPECT_EQ(none.resolve(), nullptr);
}

// A forwarder built from a target name looks the target up when a call needs it. A miss is not
// final: memsize answers 0 at first and 8 once the target exists.
TEST(Redir, ResolvesLateAndKeepsTarget) {
    ctyredir r("late", "late_target", tycode("lt"));
    EXPECT_EQ(r.target(), nullptr);
    // Unresolved: the base behaviour.
    EXPECT_EQ(r.memsize(nullptr), 0);
    EXPECT_EQ(r.memalign(nullptr), 4);
    EXPECT_EQ(r.ct(nullptr), -1);
    ckv::kv_t kv;
    int cell = 5;
    EXPECT_EQ(r.getkv(&kv, &cell), -1);
    // The base setter answers 0 yet stores nothing, so a 0 here does not prove that a value went
    // in.
    EXPECT_EQ(r.setsi(&cell, 9), 0);
    EXPECT_EQ(cell, 5);
    char buf[100];
    ctymod::tyunlink(nullptr, &r);  // a one-element list of its own
    // Usable as a list head because unlinking cleared the next link. The text shows the name, the
    // target name and the resolved target, or null while there is none.
    cty* l = &r;
    EXPECT_STREQ(ctymod::tylist(buf, sizeof buf, &l, "{ ", ", ", " }", "{}"), "{ late:late_target:null }");
    sized t("late_target", 8);
    EXPECT_EQ(r.memsize(nullptr), 8);  // the first forwarded call resolves it
    EXPECT_EQ(r.target(), &t);
    sized t2("late_target", 2);  // once found, the target is not looked up again
    // A fresh lookup would now find t2, the newer of the two, and answer 2.
    EXPECT_EQ(r.memsize(nullptr), 8);
    EXPECT_STREQ(ctymod::tylist(buf, &l), "{ late:late_target:late_target }");
}

// Plain forwarding would go from a to b and back until the stack ran out. The calls return with
// the base answers instead: memsize 0, ct -1, and setsi 0 with the cell untouched.
TEST(Redir, RingOfForwardersAnswersBaseInsteadOfRecursing) {
    // By the time of the lookup the forwarder is itself registered under this name, so it finds
    // itself, a ring of one.
    ctyredir self("selfref", "selfref", 1);
    EXPECT_EQ(self.memsize(nullptr), 0);
    // Names ring_b before that descriptor exists, which the late lookup allows.
    ctyredir a("ring_a", "ring_b", 1);
    ctyredir b("ring_b", "ring_a", 2);
    EXPECT_EQ(a.memsize(nullptr), 0);
    EXPECT_EQ(b.ct(nullptr), -1);
    int cell = 3;
    EXPECT_EQ(a.setsi(&cell, 4), 0);
    EXPECT_EQ(cell, 3);
}

// A hit prints the address in upper-case hex without a prefix and then the name; a miss prints two
// dashes.
TEST(Setthat, PrintsAddressOrDashes) {
    cty found("setthat_t");
    cty* slot = nullptr;
    testing::internal::CaptureStdout();
    EXPECT_EQ(ctymod::setthat(&slot, "setthat_t"), &found);
    cty* none = nullptr;
    EXPECT_EQ(ctymod::setthat(&none, "no_such_type"), nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    char want[200];
    // The address differs from run to run, so the expected text is built from the live object. The
    // cast to unsigned long is what %lX requires.
    std::snprintf(want, sizeof want, "tymredir.setthat: %lX:setthat_t\ntymredir.setthat: --\n",
                  static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(&found)));
    EXPECT_EQ(out, want);
}

// Two hex digits make one byte. The first character that is no hex digit ends the scan, and the
// bytes not reached become zero: "0A1Bzz" gives 0A 1B 00 00 with the end at 4.
TEST(Base, HexScanAndPrint) {
    sized d("hex4", 4);
    unsigned char e[4] = {9, 9, 9, 9};
    const char* t = "0A1Bzz";
    char* end = nullptr;
    EXPECT_EQ(d.scan(nullptr, e, t, &end), 0);
    EXPECT_EQ(e[0], 0x0A);
    EXPECT_EQ(e[1], 0x1B);
    EXPECT_EQ(e[2], 0);
    EXPECT_EQ(e[3], 0);
    EXPECT_EQ(end, t + 4);
    char text[20];
    EXPECT_EQ(d.print(nullptr, text, e), 8);
    EXPECT_STREQ(text, "0A1B0000");
    // Lower case reads, no blanks skipped, stops when full.
    const char* t2 = "ffeeddccbb";
    // Ten digits meet four bytes, so eight are read and the end points at the "bb" left over.
    d.scan(nullptr, e, t2, &end);
    EXPECT_EQ(end, t2 + 8);
    EXPECT_EQ(e[3], 0xCC);
    // The blank ends the scan at once, so the 01 behind it is not read.
    d.scan(nullptr, e, " 01", &end);
    EXPECT_EQ(e[0], 0);
    // A cut print never overflows and answers what it wrote.
    char small[5];
    // Four bytes would need eight digits and a terminator; five characters leave room for four
    // digits.
    EXPECT_EQ(d.print(nullptr, small, e), 4);
    // memsize 0: empty text.
    cty z("zero");
    EXPECT_EQ(z.print(nullptr, text, e), 0);
    EXPECT_STREQ(text, "");
}

// To the base an element is memsize raw bytes, compared as unsigned from the first byte on and
// moved as a block.
TEST(Base, ElementOperationsAndDefaults) {
    sized d("bytes3", 3);
    unsigned char a[3] = {1, 2, 3}, b[3] = {1, 2, 4}, c[3] = {7, 8, 9};
    EXPECT_EQ(d.compare(nullptr, a, b), -1);
    EXPECT_EQ(d.compare(nullptr, b, a), 1);
    EXPECT_EQ(d.compare(nullptr, a, a), 0);
    unsigned char hi[3] = {0x80, 0, 0};
    EXPECT_EQ(d.compare(nullptr, hi, a), 1);  // unsigned bytes
    // Each element takes the next one's value and the last takes the first's: a becomes 1 2 4, b
    // becomes 7 8 9 and c becomes 1 2 3.
    d.rot3(nullptr, a, b, c);
    EXPECT_EQ(a[2], 4);
    EXPECT_EQ(b[0], 7);
    EXPECT_EQ(c[2], 3);
    d.swap(nullptr, a, c);
    EXPECT_EQ(a[2], 3);
    // The destination comes before the source.
    d.copy(nullptr, b, a);
    EXPECT_EQ(b[2], 3);
    d.init(nullptr, a);
    EXPECT_EQ(a[0] | a[1] | a[2], 0);
    // Raw bytes have no next or previous value, so the base refuses both with -1.
    EXPECT_EQ(d.incr(nullptr, a), -1);
    EXPECT_EQ(d.decr(nullptr, a), -1);
    EXPECT_EQ(d.defa(), 2);
    EXPECT_EQ(d.ct(nullptr), -1);
    EXPECT_EQ(d.spare(nullptr), 0);
    EXPECT_EQ(d.isty(), 1);
    EXPECT_EQ(d.memalign(nullptr), 4);
    int v = 5;
    // The plain number calls answer 0 without moving data, so b and v keep their values, whereas
    // the tagged-value calls below fail with -1.
    EXPECT_EQ(d.setsi(b, 7), 0);
    EXPECT_EQ(b[2], 3);
    EXPECT_EQ(d.getsi(&v, b), 0);
    EXPECT_EQ(v, 5);
    ckv::kv_t kv;
    EXPECT_EQ(d.msetkv(nullptr, b, &kv), -1);
    EXPECT_EQ(d.getkv(&kv, b), -1);
    EXPECT_TRUE(kv.isna());
    char text[16];
    // Answers 0 on success, not the text length that print gives.
    EXPECT_EQ(d.format(nullptr, text, b), 0);
    EXPECT_STREQ(text, "010203");
    EXPECT_EQ(d.formatawpm(text, sizeof text, 0, 0, 0, 0, a), 0);
    EXPECT_STREQ(text, "000000");
}

// The printed text, or the default if that is empty, is cut to maxw, padded with blanks to width
// and then put between prefix and suffix.
TEST(Printfield, PadsCutsAndAligns) {
    texty d("abc_t", "abc");
    texty e("empty_t", "");
    const struct {
        const cty* d;
        // 0 is left, 1 centred, 2 right, and 7 falls to the right as well. When centring, the odd
        // blank goes behind the text: three blanks around "abc" split into one and two.
        int align;
        const char* deftext;
        // A maxw below width turns off both the padding and the cut: 6 with 2 gives plain "abc",
        // and so does 0 with -1.
        int width, maxw;
        // These stand outside the padding and do not count towards width: "abc" in width 4 with
        // brackets fills six characters.
        const char *prefix, *suffix;
        const char* want;
    } cases[] = {
        {&d, 1, nullptr, 6, 10, nullptr, nullptr, " abc  "},
        {&d, 0, nullptr, 6, 10, nullptr, nullptr, "abc   "},
        {&d, 2, nullptr, 6, 10, nullptr, nullptr, "   abc"},
        {&d, 7, nullptr, 6, 10, nullptr, nullptr, "   abc"},
        {&d, 2, nullptr, 0, 2, nullptr, nullptr, "ab"},
        {&d, 2, nullptr, 6, 2, nullptr, nullptr, "abc"},
        {&d, 2, nullptr, 0, -1, nullptr, nullptr, "abc"},
        {&d, 1, nullptr, 4, 4, "[", "]", "[abc ]"},
        {&e, 2, "n/a", 5, 9, nullptr, nullptr, "  n/a"},
        {&e, 2, "", 3, 9, "<", ">", "<   >"},
    };
    for (const auto& c : cases) {
        cmawpm m(c.align, 0, 0, 0);
        char out[64];
        c.d->printfield(out, sizeof out, &m, nullptr, c.deftext, c.width, c.maxw, c.prefix, c.suffix);
        EXPECT_STREQ(out, c.want) << c.width << "," << c.maxw << " a" << c.align;
    }
    char out[64];
    cmawpm m(2, 0, 0, 0);
    EXPECT_STREQ(d.printfield(out, sizeof out, &m, nullptr), "abc");
    EXPECT_STREQ(d.printfield(out, sizeof out, &m, nullptr, 5, 8), "  abc");
    EXPECT_STREQ(d.printfield(out, sizeof out, &m, nullptr, "(", ")"), "(abc)");
    // Width 8 makes five blanks and "abc"; of these a buffer of 4 keeps the first three
    // characters, all blank.
    EXPECT_STREQ(d.printfield(out, 4, &m, nullptr, 8, 8), "   ");  // cut to the caller's size
}

TEST(Printfield, LongTextIsCutInTheWorkArea) {
    // A print far longer than the 20000-byte work area: cut, never overflowed.
    static std::string huge(70000, 'x');
    texty d("huge_t", huge.c_str());
    // Larger than the 70000-character text, so the cut seen below cannot come from this buffer.
    std::vector<char> out(80000);
    d.printfield(out.data(), static_cast<int>(out.size()), nullptr, nullptr);
    // One byte of the work area goes to the terminator.
    EXPECT_EQ(std::strlen(out.data()), static_cast<std::size_t>(ctymod::kTyTextSize - 1));
}

TEST(Texts, NamesAndRegistryList) {
    char buf[40];
    EXPECT_STREQ(ctymod::tyname(buf, nullptr), "null");
    cty d("named");
    EXPECT_STREQ(ctymod::tyname(buf, &d), "named");
    char small[4];
    EXPECT_STREQ(ctymod::tyname(small, &d), "nam");
    // The registry list starts with the newest descriptor.
    EXPECT_EQ(std::string(ctymod::tyregistry(buf)).rfind("{ named", 0), 0u);
}

TEST(Texts, ListShowsForwardingParts) {
    sized si32("si32", 4);
    cty sc("sc");
    ctyredir jymd("jymd", "si32", tycode("jymd"));
    ctyredir lost("lost", "no_such", 1);
    privlist l({&jymd, &sc, &lost});
    char buf[100];
    EXPECT_STREQ(ctymod::tylist(buf, &l.head), "{ jymd:si32:si32, sc, lost:no_such:null }");
    char small[10];
    // Nine characters and the terminator fit, so the cut falls inside a name and the closing brace
    // is missing.
    EXPECT_STREQ(ctymod::tylist(small, &l.head), "{ jymd:si");
}

// Formats in the manner of printf, cutting at 999 characters. The attribute lets the compiler
// check the many row arguments against the format.
__attribute__((format(printf, 1, 2))) std::string fmt(const char* f, ...) {
    char buf[1000];
    va_list ap;
    va_start(ap, f);
    std::vsnprintf(buf, sizeof buf, f, ap);
    va_end(ap);
    return buf;
}

// Alignment, memsize, size and the mark share one column. The mark takes the place of the blank
// before the bar, so the width stays the same with or without it.
#define TYROW "| %3d | %2d | %-20.20s | %-6s | %-4.4s | %2d%4d %4d%c| %-10s | %-48.48s |"
#define TESTROW1 "| %3d | %-10s | %-32s | %-32s | %-32s |"
// The first column is a text because follow-up items show a dot there. The source column has no
// width: escape codes count as characters for printf, so the caller pads it.
#define TESTROW2 "| %3s | %3d | %-10s | %s | %-32s | %-32s |"

TEST(Dumps, TypeTable) {
    sized si32("si32", 4);
    ctyredir alias("alias", &si32, tycode("si32"));
    ctyredir unres("unres", "nowhere", tycode("un"));
    privlist l({&si32, &alias, &unres});
    mxtest::LineSink out;
    ctymod::dumptypes(&out, "r10.2:K", &l.head);
    // One dot for each of the seven property flags that is not set; a set flag shows its word in
    // that place.
    const char* is = ".-.-.-.-.-.-.";
    // Three head lines, one row per descriptor in list order, and a closing line. The alias shows
    // its own code with its target's sizes, the unresolved one the base's alignment 4 and sizes 0.
    const std::vector<std::string> want = {
        ".-----.----.----------------------.--------.------.-------------.------------.----------------------"
        "---"
        "-------------------------.",
        "| seq | ct | ty                   | awp    | code | al-mem size | ^redir     | is-xxxxxx            "
        "    "
        "                        | mod r10.2:K",
        "+-----+----+----------------------+--------+------+-------------+------------+----------------------"
        "---"
        "-------------------------+",
        fmt(TYROW, 0, -1, "si32", "r0.0", "", 4, 4, 4, ' ', "-", is),
        fmt(TYROW, 1, -1, "alias", "r0.0", "si32", 4, 4, 4, ' ', "si32:    ", is),
        fmt(TYROW, 2, -1, "unres", "r0.0", "un", 4, 0, 0, ' ', "^null", is),
        "'-----'----'----------------------'--------'------'-------------'------------'----------------------"
        "---"
        "-------------------------'",
    };
    EXPECT_EQ(out.lines, want);
    EXPECT_EQ(unres.target(), nullptr);  // the dump does not resolve it
}

// A signed number type, for the flag words, the awp and the "!" marks.
class numlike : public sized {
public:
    using sized::sized;
    int isnumber() const noexcept override { return 1; }
    int issigned() const noexcept override { return 1; }
    int isvarlen() const noexcept override { return 1; }
    // 7 is no known alignment letter, so it appears as "?" and together with the default width 3
    // gives "?3.0" in the awp column.
    int defa() const noexcept override { return 7; }
    int defw() const noexcept override { return 3; }
    // Reads the module, so unlike the size-only class it must not be called with a null one. "l6"
    // makes it 6.
    int memsize(const cmod* m) const noexcept override { return m->getw(); }
    int code() const noexcept override { return tycode("nl"); }
    int ct(const cmod*) const noexcept override { return 8; }
};

TEST(Dumps, TypeTableFlagsAndMarks) {
    numlike n("numlike", 4);
    privlist l({&n});
    mxtest::LineSink out;
    ctymod::dumptypes(&out, "l6", &l.head);
    // Three head lines, one row and the closing line; the test has to stop here on a mismatch
    // because lines[3] is read next.
    ASSERT_EQ(out.lines.size(), 5u);
    // The memsize of 6 comes from the module and the size of 4 from the constructor. They differ
    // here and the mark is "!"; where they agree in the table above it is a blank.
    EXPECT_EQ(out.lines[3],
              fmt(TYROW, 0, 8, "numlike", "?3.0", "nl", 4, 6, 4, '!', "-", "number-.-signed-.-.-.-varlen"));
}

TEST(Dumps, ScanTestTables) {
    sized h2("h2", 2);
    sized huge("huge", 5000);
    privlist l({&h2, &huge});
    mxtest::LineSink out;
    ctymod::testtypes(&out, "r", "0a1B 2c", &l.head);
    // The first table has six lines. The second has eight, as it shows two items for h2 and a
    // separator between descriptors.
    ASSERT_EQ(out.lines.size(), 14u);
    const char* sep2 =
        "+-----+-----+------------+----------------------------------+----------------------------------+"
        "----------------------------------+";
    // A bar marks where the single scan of the first table stopped. The second table scans on from
    // there and shows the item just read in reverse video; its source has 7 visible characters, so
    // 25 blanks fill the 32 columns.
    const std::vector<std::string> want = {
        ".-----.------------.----------------------------------.----------------------------------."
        "----------------------------------.",
        "| seq | ty         | so|urce                          | binary                           | ascii    "
        "  "
        "                      | mod r, source 0a1B 2c",
        "+-----+------------+----------------------------------+----------------------------------+"
        "----------------------------------+",
        fmt(TESTROW1, 0, "h2", "0a1B| 2c", "0A1B", "0A1B"),
        fmt(TESTROW1, 1, "huge", "", "memsize too large", ""),
        "'-----'------------'----------------------------------'----------------------------------'"
        "----------------------------------'",
        ".-----.-----.------------.----------------------------------.----------------------------------."
        "----------------------------------.",
        "| seq | sub | ty         | so...ource                       | binary                           "
        "| ascii                            | mod r, source 0a1B 2c",
        sep2,
        fmt(TESTROW2, "0", 0, "h2", ("\x1b[7m0a1B\x1b[0m 2c" + std::string(25, ' ')).c_str(), "0A1B", "0A1B"),
        // The second item: the hex scan stops at the end and zero-fills.
        fmt(TESTROW2, ".", 1, "h2", ("0a1B \x1b[7m2c\x1b[0m" + std::string(25, ' ')).c_str(), "2C00", "2C00"),
        sep2,
        fmt(TESTROW2, "1", 0, "huge", fmt("%-32s", "").c_str(), "memsize too large", ""),
        "'-----'-----'------------'----------------------------------'----------------------------------'"
        "----------------------------------'",
    };
    EXPECT_EQ(out.lines, want);
}

}  // namespace
