// The report grid's style texts: colours, font attributes, pens and pen
// style names, each read from a table of texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "rcod/rcodstyle.h"
#include "textutil/words.h"

namespace {

TEST(RcodStyle, ColourTexts) {
    struct row {
        const char* text;
        int result;
        int r, g, b;
    };
    // Exactly three parts are required, but their size is not limited: 300 comes back as 300.
    // Other words around the keyword are stepped over, and of two keywords the last one counts,
    // even when it is malformed and the earlier one was good.
    const row rows[] = {
        {"color{255:0:0}", 0, 255, 0, 0},
        {"color(0:0:128)", 0, 0, 0, 128},
        {"color1{240:240:240}", 0, 240, 240, 240},
        {"  \tcolor2[1:2:3]", 0, 1, 2, 3},
        {"color{1:2:3} color{4:5:6}", 0, 4, 5, 6},
        {"x color{1:2:3} y", 0, 1, 2, 3},
        {"color{1:2:3} color{4:5}", -1, 0, 0, 0},  // the last keyword decides
        {"color{300:0:0}", 0, 300, 0, 0},
        {"color{255:0}", -1, 0, 0, 0},
        {"color{1:2:3:4}", -1, 0, 0, 0},
        {"color{}", -1, 0, 0, 0},
        {"red", -1, 0, 0, 0},
        {"", -1, 0, 0, 0},
    };
    for (const row& c : rows) {
        SCOPED_TRACE(c.text);
        // No row expects -7, so an output that still holds it was not written.
        int r = -7, g = -7, b = -7;
        EXPECT_EQ(crcodcolour(c.text, &r, &g, &b), c.result);
        if (c.result == 0) {
            EXPECT_EQ(r, c.r);
            EXPECT_EQ(g, c.g);
            EXPECT_EQ(b, c.b);
        } else {
            EXPECT_EQ(r, -7) << "nothing written";
        }
    }
    // RGB keeps the low byte of each part, so 300 becomes 300 - 256 = 44 here, although
    // crcodcolour itself hands out 300.
    EXPECT_EQ(crcodcolourref("color{300:0:0}"), static_cast<long>(RGB(44, 0, 0)));
    EXPECT_EQ(crcodcolourref("color{0:0:255}"), static_cast<long>(RGB(0, 0, 255)));
    // -1 cannot be mistaken for a colour, because RGB fills only the low 24 bits and so is not
    // negative.
    EXPECT_EQ(crcodcolourref("red"), -1);
    // A null text is answered like an unreadable one.
    EXPECT_EQ(crcodcolour(nullptr, nullptr, nullptr, nullptr), -1);
    // A field longer than 200 characters is cut, never overrun.
    const std::string longtext = "color{1:2:" + std::string(5000, '9') + "}";
    // The output pointers may be null on success as well, and the overlong last part still counts
    // as one of the three.
    EXPECT_EQ(crcodcolour(longtext.c_str(), nullptr, nullptr, nullptr), 0);
}

// Colour texts of the common form "color{r:g:b}" and texts near it read
// as the same texts after a word the reader steps over, which it reads
// keyword by keyword.
TEST(RcodStyle, PlainColourTextsReadAsAfterAnotherWord) {
    // The near forms differ in small details, such as a blank before the brace, a capital letter,
    // a missing brace or a fourth part. No wanted results are listed: the same text behind another
    // word supplies them.
    const std::string texts[] = {
        "color{255:0:0}",     "color{0:0:0}",
        " \tcolor{1:22:133}", "color{1:2:3} ",
        "color{1:2:3}x",      "color{1:2:3}}",
        "color{0012:0:0}",    "color{1000:0:0}",
        "color{:1:2}",        "color{1::2}",
        "color{1:2:}",        "color{-1:2:3}",
        "color{+1:2:3}",      "color{ 1:2:3}",
        "color{1 :2:3}",      "color{1:2:3",
        "color{1:2}",         "color{1:2:3:4}",
        "color {1:2:3}",      "colour{1:2:3}",
        "Color{1:2:3}",       "color1{1:2:3}",
        "color{a:b:c}",       "color(1:2:3)",
        "color{9:99:999}",    "color{1:2:3}color{4:5:6}",
    };
    for (const std::string& t : texts) {
        SCOPED_TRACE(t);
        int a[3] = {-7, -7, -7}, b[3] = {-7, -7, -7};
        // The leading word keeps the text from starting with the common form, so this call takes
        // the keyword by keyword way and serves as the reference.
        const std::string after = "x " + t;
        EXPECT_EQ(crcodcolour(t.c_str(), &a[0], &a[1], &a[2]),
                  crcodcolour(after.c_str(), &b[0], &b[1], &b[2]));
        // Outputs are compared after failures too, where both readings must have left the same
        // ones at -7.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(a[i], b[i]);
        EXPECT_EQ(crcodcolourref(t.c_str()), crcodcolourref(after.c_str()));
    }
    int r = 0, g = 0, b = 0;
    // The comparisons above would pass if both readings were wrong alike, so one result is checked
    // outright. Parts of one, two and three digits pack into 9 * 1000000 + 99 * 1000 + 999 =
    // 9099999, which shows a swapped or shortened part.
    ASSERT_EQ(crcodcolour("color{9:99:999}", &r, &g, &b), 0);
    EXPECT_EQ(r * 1000000 + g * 1000 + b, 9099999);
}

// A colour field as the word splitter reads it ("pd : word 4 wosp 20",
// exactly three words, each read by atoi; a word not kept reads 0).
int splitterparts(const std::string& field, int* rgb) {
    // An empty field is answered before the splitter is asked, in line with the -1 that "color{}"
    // gives.
    if (field.empty()) return -1;
    alignas(8) char work[1024];
    cwords w(work, sizeof work, "pd : word 4 wosp 20");
    // The count is checked before rgb is touched, so a refused field leaves the caller's values as
    // they were.
    if (w.splitpd(field.c_str()) != 3) return -1;
    for (int i = 0; i < 3; ++i) {
        char part[32] = "";
        const char* word = w.getword(part, sizeof part, i, "");
        // Base 10 reads "0x10" as 0, stopping at the x, and a word without leading digits, such as
        // "a" or an empty one, is 0 as well rather than an error.
        rgb[i] = word ? static_cast<int>(std::strtol(word, nullptr, 10)) : 0;
    }
    return 0;
}

TEST(RcodStyle, ColourFieldsSplitAsTheWordSplitterSplitsThem) {
    // The long fields lie around the 20 in the splitter's format: 19 and 21 characters in all for
    // the two with even parts, then first parts of 19 and 20 digits.
    std::vector<std::string> fields = {"1:2:3",
                                       "::",
                                       " 1 : 2 :3 ",
                                       "1:2",
                                       "1:2:3:4",
                                       "1:2:3:4:5",
                                       "a:b:c",
                                       "-5:+7:0x10",
                                       "255:255:",
                                       ":1:",
                                       "123456:123456:12345",
                                       "1234567:1234567:12345",
                                       "1234567890123456789:1:2",
                                       "12345678901234567890:1:2"};
    // Pseudo-random fields of digits, colons, blanks and signs.
    unsigned seed = 12345;
    // The colon stands in three of the 17 places, which makes fields with the two colons of a
    // valid colour more frequent.
    const char alphabet[] = "0123456789::: -+x";
    for (int k = 0; k < 2000; ++k) {
        std::string f;
        // The upper bits are used because the low bits of such a generator repeat after a short
        // cycle. Unsigned overflow simply wraps, and the length comes out as 1 to 30.
        const int n = 1 + static_cast<int>((seed = seed * 1103515245u + 12345u) >> 16) % 30;
        for (int i = 0; i < n; ++i)
            f += alphabet[((seed = seed * 1103515245u + 12345u) >> 16) % (sizeof alphabet - 1)];
        fields.push_back(f);
    }
    for (const std::string& f : fields) {
        SCOPED_TRACE(f);
        int want[3] = {-7, -7, -7}, got[3] = {-7, -7, -7};
        const int w = splitterparts(f, want);
        // The alphabet has no braces, so the field cannot end early.
        const std::string text = "color{" + f + "}";
        EXPECT_EQ(crcodcolour(text.c_str(), &got[0], &got[1], &got[2]), w);
        // Values are compared only for accepted fields; for refused ones the result code is
        // enough.
        for (int i = 0; w == 0 && i < 3; ++i) {
            EXPECT_EQ(got[i], want[i]) << i;
        }
    }
}

TEST(RcodStyle, FontTexts) {
    // The five flags say which attributes the text sets; w, it, ul, pt and facename count only
    // where their flag is true, so the other entries are mere fillers.
    struct row {
        const char* text;
        bool weight, italic, underline, size, face;
        LONG w;
        BOOL it, ul;
        double pt;
        const char* facename;
        const char* rest;  // where reading stopped
    };
    // A negated word does not withdraw the attribute: "bold nobold" still includes a weight, now
    // 400. Reading stops at the first unknown word, so in "unknown bold" nothing is set and the
    // whole text is left over.
    const row rows[] = {
        {"bold italic", true, true, false, false, false, 700, TRUE, FALSE, 0, "", ""},
        {"bold nobold", true, false, false, false, false, 400, FALSE, FALSE, 0, "", ""},
        {"italic noitalic underline", false, true, true, false, false, 400, FALSE, TRUE, 0, "", ""},
        {"size 12 face{Courier New}", false, false, false, true, true, 400, FALSE, FALSE, 12, "Courier New",
         ""},
        {"unknown bold", false, false, false, false, false, 400, FALSE, FALSE, 0, "", "unknown bold"},
        {"bold strange italic", true, false, false, false, false, 700, FALSE, FALSE, 0, "", "strange italic"},
        {"", false, false, false, false, false, 400, FALSE, FALSE, 0, "", ""},
    };
    for (const row& c : rows) {
        SCOPED_TRACE(c.text);
        CGXFont f;
        const char* end = nullptr;
        // The result is 0 even when an unknown word stops the reading; only the end pointer shows
        // that something was left.
        EXPECT_EQ(crcodfont(f, c.text, &end), 0);
        EXPECT_EQ(f.GetIncludeWeight() != FALSE, c.weight);
        EXPECT_EQ(f.GetIncludeItalic() != FALSE, c.italic);
        EXPECT_EQ(f.GetIncludeUnderline() != FALSE, c.underline);
        EXPECT_EQ(f.GetIncludeSize() != FALSE, c.size);
        EXPECT_EQ(f.GetIncludeFaceName() != FALSE, c.face);
        if (c.weight) {
            EXPECT_EQ(f.GetWeight(), c.w);
        }
        if (c.italic) {
            EXPECT_EQ(f.GetItalic(), c.it);
        }
        if (c.underline) {
            EXPECT_EQ(f.GetUnderline(), c.ul);
        }
        if (c.size) {
            EXPECT_EQ(f.GetSize(), c.pt);
        }
        if (c.face) {
            EXPECT_STREQ(f.GetFaceName().GetString(), c.facename);
        }
        // This must come before the string comparison and end the test on null, so that the text
        // at end is there to read.
        ASSERT_NE(end, nullptr);
        EXPECT_STREQ(end, c.rest);
    }
}

TEST(RcodStyle, PenTexts) {
    struct row {
        const char* text;
        UINT style;
        int width;
        COLORREF colour;
        const char* rest;
    };
    // Pens start grey (9, 9, 9) so that a colour left alone shows.
    const COLORREF grey = RGB(9, 9, 9);
    // The longer dash names begin with PS_DASH, so a reader that tried the short name first would
    // give 1 instead of 3 or 4. Later styles replace earlier ones. After "color" the pen takes its
    // colour but reading stops at the value, which stays in the rest; "red" is no colour text and
    // gives black.
    const row rows[] = {
        {"PS_DASH width 2", 1, 2, grey, ""},
        {"PS_DASHDOTDOT", 4, 1, grey, ""},
        {"PS_DASHDOT", 3, 1, grey, ""},
        {"PS_DOT PS_NULL", 5, 1, grey, ""},
        {"PS_SOLID color{0:0:128} t", 0, 1, RGB(0, 0, 128), "{0:0:128} t"},
        {"color red", 0, 1, RGB(0, 0, 0), "red"},
        {"t s PS_DOT", 0, 1, grey, "t s PS_DOT"},
    };
    for (const row& c : rows) {
        SCOPED_TRACE(c.text);
        // A new pen for each row keeps one row's settings out of the next.
        CGXPen pen(PS_SOLID, 1, grey);
        const char* end = nullptr;
        EXPECT_EQ(crcodpen(pen, c.text, &end), 0);
        EXPECT_EQ(pen.GetStyle(), c.style);
        EXPECT_EQ(pen.GetWidth(), c.width);
        EXPECT_EQ(pen.GetColor(), c.colour);
        ASSERT_NE(end, nullptr);
        EXPECT_STREQ(end, c.rest);
    }
    struct name {
        const char* text;
        int style;
    };
    // Names match by their beginning, so "PS_SOLIDX" counts as PS_SOLID, and case matters. Since 0
    // is a real style, -1 marks a text that names none.
    const name names[] = {{"PS_DASH", 1},   {"PS_DASHDOT", 3}, {"PS_DASHDOTDOT", 4}, {"PS_NULL", 5},
                          {"PS_SOLIDX", 0}, {"width", -1},     {"ps_dash", -1}};
    for (const name& n : names) {
        const char* end = nullptr;
        EXPECT_EQ(crcodpenstyle(n.text, &end), n.style) << n.text;
    }
}

}  // namespace
