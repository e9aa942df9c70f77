// The item types: text forms (one table per family), accessors, empty
// values, the event dispatch without and with a registered handler, and
// the mended limits (texts, extensions and filters cut at their size).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "settings/cwinitypes.h"

namespace {

// Items made by a test go into a list of their own; the client's list is
// put back afterwards.
struct privatelist {
    // The list head is swapped for null while this member is initialised, so a privatelist has to
    // be declared before the items of a test. Locals are destroyed in reverse order, so those
    // items are gone by the time the old head is put back.
    cwini* old = winisethead(nullptr);
    ~privatelist() { winisethead(old); }
};

// The text is copied into the std::string before the local buffer goes, so callers may keep the
// result.
std::string totext(cwini& item) {
    char buf[cwini::ktext];
    return item.totext(buf);
}

struct numbercase {
    const char* text;
    std::int32_t value;
    int consumed;  // characters read
};

TEST(WiniTypes, Numbers) {
    privatelist scope;
    // Both start at -1, a value neither default has, so a constructor that failed to store its
    // default would show up.
    std::int32_t i = -1, l = -1;
    cwinisi si("S", "int", &i, "12", 0);
    cwinisl sl("S", "long", &l, "-3", 0);
    EXPECT_EQ(i, 12) << "the default is set at construction";
    EXPECT_EQ(l, -3);
    // Reading stops at the first character that does not fit. "  -7x" takes two blanks, the sign
    // and one digit, so 4 characters are consumed; "0x10" reads the 0 and stops at the x. Text
    // without a number still returns 0 and stores 0.
    const numbercase cases[] = {
        {"42", 42, 2},
        {"  -7x", -7, 4},
        {"abc", 0, 0},
        {"", 0, 0},
        {"+15 ", 15, 3},
        {"0x10", 0, 1},
        {"2147483647", 2147483647, 10},
    };
    for (const numbercase& c : cases) {
        SCOPED_TRACE(c.text);
        for (cwini* item : {static_cast<cwini*>(&si), static_cast<cwini*>(&sl)}) {
            const char* end = nullptr;
            EXPECT_EQ(item->fromtext(c.text, &end), 0);
            EXPECT_EQ(*static_cast<std::int32_t*>(item->variable()), c.value);
            EXPECT_EQ(end - c.text, c.consumed) << "after blanks when nothing was read";
            EXPECT_EQ(totext(*item), std::to_string(c.value));
        }
    }
    EXPECT_EQ(si.getptr(), &i);
    EXPECT_EQ(sl.getptr(), &l);
    // The null value comes back twice, as the return value and through the out parameter, and both
    // are the same address.
    const void* out = nullptr;
    EXPECT_EQ(*static_cast<const std::int32_t*>(si.nullvalue(&out)), 0);
    EXPECT_EQ(out, si.nullvalue());
    std::int32_t a = 5, b = 9;
    si.copy(&a, &b);
    EXPECT_EQ(a, 9);
    // A null source copies the null value, so the 5 that became 9 now becomes 0.
    si.copy(&a, nullptr);
    EXPECT_EQ(a, 0);

    std::int32_t x = 0;
    cwinislex ex("S", "ex", &x, "0", 0);
    EXPECT_STREQ(ex.typeword(), "longex");
    // While x is 0, getvalue answers with the item's own 7. Once x is 3 it answers with the
    // address of x itself, so which value is in force is decided at each call.
    ex.setown(7);
    EXPECT_EQ(*ex.getvalue(), 7) << "the own value while the bound one is 0";
    x = 3;
    EXPECT_EQ(ex.getvalue(), &x);

    std::int32_t t = 0, p = 0, f = 0;
    cwinitf tf("S", "b", &t, "1", 0);
    cwinipr pr("S", "p", &p, "4", 0);
    cwinifs fs("S", "f", &f, "9", 0);
    EXPECT_EQ(t, 1);
    EXPECT_STREQ(tf.typeword(), "bool");
    EXPECT_STREQ(pr.typeword(), "proximity");
    EXPECT_STREQ(fs.typeword(), "fontsize");
}

TEST(WiniTypes, TextsAndPairs) {
    privatelist scope;
    char buf[8];
    cwinica ca("S", "t", buf, sizeof buf, "default text", 0);
    EXPECT_STREQ(buf, "default") << "the default is cut to the buffer";
    struct {
        const char* text;
        const char* held;
        // The number is taken from the text as held, after the cut: ten digits shrink to the seven
        // that fit in buf, so getlong gives 1234567.
        std::int32_t number;
    } cases[] = {{"abc", "abc", 0},
                 {"", "", 0},
                 {"123abc", "123abc", 123},
                 {"  -45", "  -45", -45},
                 {"1234567890", "1234567", 1234567}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ca.fromtext(c.text), 0);
        EXPECT_STREQ(ca.gettext(), c.held);
        EXPECT_EQ(ca.getlong(), c.number);
        EXPECT_EQ(totext(ca), c.held);
    }
    // The item still holds "1234567" from the last row, and four bytes leave room for three digits
    // and the terminator.
    char small[4];
    EXPECT_STREQ(ca.totext(small, 0), "123") << "the callers' (buffer, 0) form, cut to the buffer";
    char* end = nullptr;
    ca.totext(small, &end);
    // The end pointer stands on the terminator, not one past it.
    EXPECT_EQ(end, small + 3);
    EXPECT_STREQ(static_cast<const char*>(ca.nullvalue()), "");

    char pbuf[200];
    cwinica pair("S", "pair", pbuf, sizeof pbuf, "", 0);
    struct {
        const char* text;
        int result;
        const char* first;
        // A second part is given only when there is exactly one bar. "a|b|c" still returns 0 but
        // gives just the first part, while empty text returns -1 and gives neither.
        const char* second;
    } pairs[] = {{"", -1, "-", "-"},     {"a", 0, "a", "-"}, {"a|b", 0, "a", "b"},
                 {"a|b|c", 0, "a", "-"}, {"|b", 0, "", "b"}, {"USER~set|x", 0, "USER~set", "x"}};
    for (const auto& c : pairs) {
        SCOPED_TRACE(c.text);
        pair.fromtext(c.text);
        // The "-" marks a destination that getpair left alone, which differs from one it set to
        // empty, as the first part of "|b" is.
        char first[50] = "-", second[50] = "-";
        EXPECT_EQ(pair.getpair(first, second), c.result);
        EXPECT_STREQ(first, c.first);
        EXPECT_STREQ(second, c.second);
    }
    EXPECT_EQ(pair.setpair("left", "right"), 0);
    EXPECT_STREQ(pbuf, "left|right");
    // Joined, the pair would be "long left|right"; the 8 bytes of buf keep seven characters, so
    // even the separator is lost.
    ca.setpair("long left", "right");
    EXPECT_STREQ(buf, "long le") << "cut to the buffer";
}

TEST(WiniTypes, ColoursAndRectangles) {
    privatelist scope;
    COLORREF c = 0;
    cwinicr cr("S", "c", &c, "0:0:255", 0);
    EXPECT_EQ(c, RGB(0, 0, 255)) << "the default is set at construction";
    // The rows depend on their order, since a refused text keeps the colour of the row before.
    // Missing parts become 0, and each part keeps only its low byte: 256 gives 0, 257 gives 1 and
    // -1 gives 255. More than three parts are refused with -1.
    struct {
        const char* text;
        int result;
        const char* after;
    } colours[] = {
        {"255", 0, "255:0:0"},       {"1:2", 0, "1:2:0"},
        {"10:20:30", 0, "10:20:30"}, {"256:257:-1", 0, "0:1:255"},
        {"", -1, "0:1:255"},         {"1:2:3:4", -1, "0:1:255"},
        {"x:y:z", 0, "0:0:0"},       {"1:2:3:4:5:6:7:8:9:10:11:12:13:14:15:16:17:18:19:20:21", -1, "0:0:0"},
        {":", 0, "0:0:0"},
    };
    for (const auto& k : colours) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(cr.fromtext(k.text), k.result);
        EXPECT_EQ(totext(cr), k.after);
    }
    cr.fromtext("1:2:3");
    EXPECT_EQ(c, 0x030201u) << "red in the low byte";
    EXPECT_EQ(*static_cast<const COLORREF*>(cr.nullvalue()), 0u);

    // The four fields are joined by OR, so the result is 0 only if each of them is 0.
    EXPECT_EQ(cwinirt::zerorect.a | cwinirt::zerorect.b | cwinirt::zerorect.c | cwinirt::zerorect.d, 0);
    // No variable is bound here; the rectangle still has storage to read and write, which getrect
    // reaches below.
    cwinirt rt("S", "r", nullptr, "1:2:3:4", 0);
    EXPECT_EQ(totext(rt), "1:2:3:4");
    // As with the colours, a refused text keeps the last good value, here "5:0:0:0" through two
    // rows. Unlike colour parts, negative numbers are kept as they are.
    struct {
        const char* text;
        int result;
        const char* after;
    } rects[] = {{"5", 0, "5:0:0:0"},
                 {"", -1, "5:0:0:0"},
                 {"1:2:3:4:5", -1, "5:0:0:0"},
                 {"-1:-2:3:4", 0, "-1:-2:3:4"}};
    for (const auto& k : rects) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(rt.fromtext(k.text), k.result);
        EXPECT_EQ(totext(rt), k.after);
    }
    EXPECT_EQ(rt.getrect()->a, -1);
    EXPECT_EQ(rt.getrect()->d, 4);
    EXPECT_EQ(rt.nullvalue(), &cwinirt::zerorect);
    cwinirt empty("S", "r0", nullptr, "", 0);
    EXPECT_EQ(totext(empty), "0:0:0:0") << "an empty default leaves the zero rectangle";
}

TEST(WiniTypes, NameValueLists) {
    privatelist scope;
    char buf[200];
    cwiniel el("S", "e", buf, sizeof buf, "Columns=1|Rows=0", "1", 0);
    char names[200], out[200];
    EXPECT_STREQ(el.names(names, sizeof names), "Columns\nRows");
    EXPECT_STREQ(el.nameof("1", out, sizeof out), "Columns");
    EXPECT_EQ(el.valueof("Rows", out, sizeof out), 0);
    EXPECT_STREQ(out, "0");
    EXPECT_EQ(el.valueof("rOWS", out, sizeof out), 0) << "names ignore case";
    EXPECT_EQ(el.valueof("Cells", out, sizeof out), -1);
    // A failed lookup empties the destination, which still held "0" from the lookup before.
    EXPECT_STREQ(out, "");
    EXPECT_STREQ(el.nameof("7", out, sizeof out), "");

    // Values ignore case, and the last pair wins both ways.
    el.setchoices("A=x|B=X|a=y");
    // Both A=x and B=X match "x", and the later one gives B. In the same way "A" matches the first
    // and the third pair, so its value is y.
    EXPECT_STREQ(el.nameof("x", out, sizeof out), "B");
    EXPECT_EQ(el.valueof("A", out, sizeof out), 0);
    EXPECT_STREQ(out, "y");
    el.setchoices(nullptr);
    EXPECT_STREQ(el.choices(), "A=x|B=X|a=y") << "null leaves the list";
    std::string longlist(2500, 'c');
    el.setchoices(longlist.c_str());
    EXPECT_EQ(std::strlen(el.choices()), 1999u);

    // At construction a null list becomes an empty one, whereas setchoices with null keeps what is
    // there.
    cwinicd cd("S", "d", buf, sizeof buf, nullptr, "", 0);
    EXPECT_STREQ(cd.choices(), "");
    EXPECT_STREQ(cd.typeword(), "cddl");
}

TEST(WiniTypes, FontListComparesWholeLines) {
    privatelist scope;
    char buf[200];
    cwinifn fn("S", "f", buf, sizeof buf, "Arial", 0);
    // The return value is 1 when the face was added and 0 when it was not. "Arial" and "Black"
    // both occur inside "Arial Black", so a plain substring search would wrongly take them for
    // duplicates.
    EXPECT_EQ(fn.addfont("Arial Black"), 1);
    EXPECT_EQ(fn.addfont("Arial"), 1) << "the beginning of a face listed before";
    EXPECT_EQ(fn.addfont("Arial"), 0);
    EXPECT_EQ(fn.addfont("Black"), 1);
    EXPECT_EQ(fn.addfont(""), 0);
    EXPECT_EQ(fn.fonts(), "Arial Black\nArial\nBlack");
}

TEST(WiniTypes, FilesFoldersDialogsAndSeparators) {
    privatelist scope;
    char buf[200];
    // Each text is longer than its field, so the lengths below show the limits: 19, 199 and 1023
    // characters plus the terminator.
    const std::string longext(30, 'e'), longfilter(300, 'f'), longdir(1100, 'd');
    cwinifi fi("S", "file", buf, sizeof buf, longext.c_str(), longfilter.c_str(), 1, "", 0);
    EXPECT_EQ(std::strlen(fi.defext()), 19u) << "cut at its field";
    EXPECT_EQ(std::strlen(fi.filter()), 199u);
    EXPECT_EQ(fi.mustread(), 1);
    EXPECT_STREQ(fi.initdir(), "");
    // The start folder travels as the extra argument of the event, and the item answers 1 itself
    // without a registered handler.
    EXPECT_EQ(fi.onevent(0, "setinitdir", "/start/here"), 1);
    EXPECT_STREQ(fi.initdir(), "/start/here");
    EXPECT_EQ(fi.onevent(0, "setinitdir", longdir.c_str()), 1);
    EXPECT_EQ(std::strlen(fi.initdir()), 1023u);

    cwinibt bt("S", "bt", buf, sizeof buf, "", 0);
    EXPECT_STREQ(bt.typeword(), "bt path");
    EXPECT_STREQ(bt.defext(), "");
    EXPECT_EQ(bt.mustread(), 0);

    cwinipa pa("S", "p", buf, sizeof buf, 0, ".", 0);
    EXPECT_EQ(pa.multiple(), 0);

    // The type word is the caller's own, but the event word stays "dialog", so dialogs of any name
    // share one handler.
    cwiniudlg dlg("somedlg", "S", "d", buf, sizeof buf, "", 0);
    EXPECT_STREQ(dlg.typeword(), "somedlg");
    EXPECT_STREQ(dlg.eventword(), "dialog");

    char sep[200] = "untouched";
    cwiniblank blank("S", "b", sep, sizeof sep, "", 0);
    // A separator refuses text and must not write to the buffer it was given.
    EXPECT_EQ(blank.fromtext("anything"), -1);
    EXPECT_STREQ(sep, "untouched");
    EXPECT_EQ(totext(blank), "");
    EXPECT_EQ(blank.onevent(0, "init"), 1);
    EXPECT_EQ(blank.onevent(0, "whatever"), 1);
}

// A handler that records what it was sent.
std::string seen;
// One int is read from the arguments unconditionally, so an event that reaches this handler must
// be sent with an int after its name. The base answers seen here are 0 and 1, so a 7 proves that
// the handler's result was passed through.
int recordevent(cwini* item, const char* name, std::va_list args) {
    seen = std::string(item->key()) + ":" + name + ":" + std::to_string(va_arg(args, int));
    return 7;
}

TEST(WiniTypes, EventsGoToTheHandlerOfTheEventWord) {
    privatelist scope;
    char buf[200];
    std::int32_t n = 0;
    cwinica ca("S", "text", buf, sizeof buf, "", 0);
    cwinisi si("S", "num", &n, "0", 0);
    cwiniudlg dlg("qnamedlg", "S", "dlg", buf, sizeof buf, "", 0);
    cwinirt rt("S", "rect", nullptr, "", 0);

    // Without a handler: the base answers.
    EXPECT_EQ(ca.onevent(0, ""), 1);
    EXPECT_EQ(ca.onevent(0, "ssections"), 1);
    EXPECT_EQ(ca.onevent(0, "init", 1), 0);
    EXPECT_EQ(winievent(&si, 0, "validate", 1), 0);
    EXPECT_EQ(winievent(nullptr, 0, ""), 0);

    {
        // Registration lasts as long as these objects: the constructor links the entry and the end
        // of the block takes it out again.
        cwinihandler text("char", recordevent);
        cwinihandler dialogs("dialog", recordevent);
        EXPECT_EQ(winifindhandler("char"), &recordevent);
        EXPECT_EQ(ca.onevent(0, "init", 3), 7);
        EXPECT_EQ(seen, "text:init:3");
        EXPECT_EQ(dlg.onevent(0, "lbuttonclick", 4), 7);
        EXPECT_EQ(seen, "dlg:lbuttonclick:4");
        EXPECT_EQ(si.onevent(0, "init", 5), 0) << "no handler for int";
        // The empty name carries no int, so handing it on would make recordevent read an argument
        // that was never passed.
        EXPECT_EQ(ca.onevent(0, ""), 1) << "the probe stays here";
    }
    EXPECT_EQ(winifindhandler("char"), nullptr) << "an entry unlinks when it goes";
    EXPECT_EQ(ca.onevent(0, "init", 1), 0);

    // A rectangle answers the standard events itself.
    for (const char* e : {"", "init", "pdialog", "assign", "validate"}) EXPECT_EQ(rt.onevent(0, e), 1) << e;
    // An event outside the standard names falls back to 0, as no handler is registered.
    EXPECT_EQ(rt.onevent(0, "lbuttonclick"), 0);
}

TEST(WiniTypes, PrivateListIsWalkedNewestFirst) {
    privatelist scope;
    EXPECT_EQ(winihead(), nullptr);
    char a[10], b[10];
    cwinica first("S", "K", a, sizeof a, "first", 0);
    // Section and key differ from the first item only in case, so the two compete for the same
    // name.
    cwinica second("s", "k", b, sizeof b, "second", 0);
    EXPECT_EQ(winifind("S", "K"), &second) << "the one made last wins";
    EXPECT_EQ(second.next(), &first);
    // Setting by name goes through the same search, so only the newest match changes and the older
    // item keeps its text.
    EXPECT_EQ(winisettext("s", "K", "new"), 0);
    EXPECT_STREQ(b, "new");
    EXPECT_STREQ(a, "first");
}

}  // namespace
