// The report grid splits plain lines itself: every line must reach its
// keyword table as the same words the shell-like splitter of the base
// makes (the base's exec is the reference); colour and font lines give
// the styles of their texts.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "rcod/rcodgrid.h"
#include "rcod/rcodstyle.h"
#include "textutil/strwarn.h"

namespace {

// Records the words of every dispatched line instead of running it.
struct recorder : crcod::crcodgrid {
    recorder() : crcodgrid(0, nullptr) {}
    std::vector<std::vector<std::string>> seen;
    int dispatch(int& result, int argc, const char* const* argv) override {
        seen.emplace_back(argv, argv + argc);
        result = argc;
        return argc;
    }
};

TEST(RcodGridSplit, SameWordsAsTheBase) {
    const std::string longline = "setst R0C0r1c1 " + std::string(600, 'x');
    std::string manywords = "k";
    for (int i = 0; i < 20; ++i) manywords += " w" + std::to_string(i);
    const std::string lines[] = {
        "setst R0C0r1c1 plain",
        "  setst\tR0C0r1c1   two  \r\n",
        "setsfont R0C0r1c1 'bold size 12'",
        "x \"a b\" c",
        "x '' y",
        "x ''",
        "x 'a'b",
        "x a'b'",
        "x 'a\"b'",
        "x \"it's\"",
        "x 'unclosed",
        "x a\\nb",
        "x 'a\\nb'",
        "x a/b",
        "x //comment",
        "x /* c */ y",
        "x\f\ty",
        "setbgcolor R0C0r1c1 color{255:0:0}",
        "makechart R0C0r1c1 -chartobj{c1}-title{A b}",
        longline,
        manywords,
        "",
        "   ",
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        recorder fast, reference;
        int a = -5, b = -5;
        EXPECT_EQ(fast.exec(a, line.c_str()), reference.crcodbase::exec(b, line.c_str()));
        EXPECT_EQ(fast.seen, reference.seen);
        EXPECT_EQ(a, b);
    }
}

}  // namespace

namespace {

// Records the range every "setst" line resolves to.
struct rangerecorder : crcod::crcodgrid {
    rangerecorder() : crcodgrid(0, nullptr) {
        grid()->OnGridInitialUpdate();
        begun = 1;
    }
    crcod::range_t last{};
    int setst(const crcod::range_t& range, const char* text) override {
        last = range;
        return crcodgrid::setst(range, text);
    }
    using crcodgrid::setst;
};

bool same(const crcod::range_t& a, const crcod::range_t& b) {
    return a.rowmode == b.rowmode && a.colmode == b.colmode && a.rows == b.rows && a.columns == b.columns &&
           a.row == b.row && a.column == b.column && a.top == b.top && a.left == b.left &&
           a.bottom == b.bottom && a.right == b.right;
}

TEST(RcodGridSplit, ReferencesResolveAsTheBaseResolvesThem) {
    rangerecorder g;
    int result = 0;
    ASSERT_EQ(g.exec(result, "setrowcount 5"), 0);
    ASSERT_EQ(g.exec(result, "setcolcount 4"), 0);
    std::vector<std::string> refs = {
        "R0C0r1c1",          "R2C1r1c1",  "R0C0r0c0",  "R999999999C0r1c1",    "R0C0r999999999c999999999",
        "R1234567890C0r1c1", "R0C0r1c1x", "R-1C0r1c1", "R<2C0r1c1",           "R0C0r>c1",
        "R0C0r*c*",          "R0C0",      "C0R0c1r1",  "X;R0C0r1c1;R2C2r1c1", "",
        "R00C007r01c1"};
    unsigned seed = 7;
    for (int k = 0; k < 500; ++k) {
        auto n = [&] { return std::to_string(((seed = seed * 1103515245u + 12345u) >> 16) % 1200); };
        // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
        MX_STRING_WARNINGS_OFF
        refs.push_back("R" + n() + "C" + n() + "r" + n() + "c" + n());
        MX_STRING_WARNINGS_ON
    }
    for (int home = 0; home < 2; ++home) {
        if (home) {
            ASSERT_EQ(g.exec(result, "sethome 3 2"), 0);
        }
        for (const std::string& r : refs) {
            SCOPED_TRACE(r);
            g.last = crcod::range_t{};
            const std::string line = "setst " + (r.empty() ? std::string("''") : r) + " x";
            g.exec(result, line.c_str());
            crcod::range_t want;
            g.range(want, r.c_str());
            EXPECT_TRUE(same(g.last, want))
                << g.last.top << "," << g.last.left << " " << g.last.rows << "x" << g.last.columns << " want "
                << want.top << "," << want.left << " " << want.rows << "x" << want.columns;
        }
    }
}

}  // namespace

namespace {

// A plain interpreter on its own grid of rows x cols cells, as a host that
// set its grid up.
std::unique_ptr<crcod::crcodgrid> plaingrid(int rows = 3, int cols = 3) {
    auto g = std::make_unique<crcod::crcodgrid>(0, nullptr);
    g->grid()->OnGridInitialUpdate();
    g->begun = 1;
    int result = 0;
    g->exec(result, ("setrowcount " + std::to_string(rows)).c_str());
    g->exec(result, ("setcolcount " + std::to_string(cols)).c_str());
    return g;
}

// Cell-text lines, which a plain interpreter reads in place, end as the
// base's split and dispatch end them: same answer, same cells.
TEST(RcodGridSplit, CellTextLinesEndAsTheBaseEndsThem) {
    const std::string lines[] = {
        "setst R0C0r1c1 plain",
        "setst   R1C1r1c1    two",
        "setst R0C0r2c2 x",
        "setst R0C0r1c1 two words",
        "setst R0C0r1c1 tail ",
        "setst R0C0r1c1 a\\nb",
        "setst R0C0r1c1 'q t'",
        "setst R0C0r1c1 a'b'",
        "setst R0C0r1c1 a/b",
        "setst R0C0r1c1",
        "setst R9C9r1c1 out",
        "setst R0C0r1c1x y",
        "setst\tR0C0r1c1 tab",
        "setstx R0C0r1c1 a",
        "setst R2C2r1c1 " + std::string(600, 'z'),
        "sets",
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line.substr(0, 40));
        auto fast = plaingrid(), reference = plaingrid();
        int a = -5, b = -5;
        EXPECT_EQ(fast->exec(a, line.c_str()), reference->crcodbase::exec(b, line.c_str()));
        EXPECT_EQ(a, b);
        for (ROWCOL r = 0; r <= 3; ++r)
            for (ROWCOL c = 0; c <= 3; ++c)
                EXPECT_EQ(fast->grid()->GetValueRowCol(r, c), reference->grid()->GetValueRowCol(r, c))
                    << r << "," << c;
    }
}

// Colour and font lines, which a plain interpreter applies as style ids it
// keeps for its grid, give the styles their texts make (written straight
// into a grid of the same cells), many colours and more fonts than it keeps
// in turn, and on whichever grid it draws into.
TEST(RcodGridSplit, ColourAndFontLinesGiveTheStylesOfTheirTexts) {
    constexpr int kRows = 40, kCols = 3;
    const std::string fonts[] = {
        "bold size 8",
        "size 9",
        "italic",
        "underline size 12",
        "bold italic size 10",
        "nobold",
        "face{Arial} size 11",
        "size 13 bold",
        "size 14",
        "noitalic underline",
        "size 8",
        "bold size 8",
        "face{" + std::string(60, 'F') + "} bold",
        "",
    };
    std::vector<std::string> lines;
    // The styles the reference grid takes, row by row, in the lines' order.
    struct applied {
        ROWCOL row;
        CGXStyle style;
    };
    std::vector<applied> want;
    for (int r = 0; r < kRows; ++r) {
        const int k = r % 7;
        const std::string colour = "color{" + std::to_string(r * 37 % 256) + ":" + std::to_string(k * 40) +
                                   ":" + std::to_string(r) + "}";
        const std::string ref = "R" + std::to_string(r) + "C0r1c" + std::to_string(kCols);
        lines.push_back("setbgcolor " + ref + " " + colour);
        want.push_back({static_cast<ROWCOL>(r + 1),
                        CGXStyle().SetInterior(static_cast<COLORREF>(crcodcolourref(colour.c_str())))});
        if (r % 3 == 0) {
            lines.push_back("setfgcolor " + ref + " " + colour);
            want.push_back({static_cast<ROWCOL>(r + 1),
                            CGXStyle().SetTextColor(static_cast<COLORREF>(crcodcolourref(colour.c_str())))});
        }
        const std::string& font = fonts[static_cast<std::size_t>(r) % std::size(fonts)];
        lines.push_back("setsfont " + ref + " '" + font + "'");
        CGXFont f;
        crcodfont(f, font.c_str());
        want.push_back({static_cast<ROWCOL>(r + 1), CGXStyle().SetFont(f)});
    }
    auto expectstyles = [&](CGXGridCore& ours) {
        CGXGridWnd reference;
        reference.OnGridInitialUpdate();
        reference.SetRowCount(kRows);
        reference.SetColCount(kCols);
        for (const applied& a : want) reference.SetStyleRange(CGXRange(a.row, 1, a.row, kCols), a.style);
        for (ROWCOL r = 1; r <= kRows; ++r)
            for (ROWCOL c = 1; c <= kCols; ++c) {
                CGXStyle x, y;
                ours.ComposeStyleRowCol(r, c, &x);
                reference.ComposeStyleRowCol(r, c, &y);
                EXPECT_TRUE(x.SameAttributes(y)) << r << "," << c;
            }
    };
    auto g = plaingrid(kRows, kCols);
    int result = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (const std::string& l : lines) ASSERT_EQ(g->exec(result, l.c_str()), 0) << l;
    expectstyles(*g->grid());
    // A host's grid of the same size, then the own grid again.
    CGXGridWnd host;
    host.OnGridInitialUpdate();
    host.SetRowCount(kRows);
    host.SetColCount(kCols);
    ASSERT_EQ(g->setgrid(&host), 0);
    for (const std::string& l : lines) ASSERT_EQ(g->exec(result, l.c_str()), 0) << l;
    expectstyles(host);
    ASSERT_EQ(g->setgrid(&g->owngrid()), 0);
    for (const std::string& l : lines) ASSERT_EQ(g->exec(result, l.c_str()), 0) << l;
    expectstyles(*g->grid());
    // Colour values beyond RGB are kept apart from the RGB colour they end in.
    const crcod::range_t cell = [] {
        crcod::range_t c;
        c.top = c.bottom = c.left = c.right = 1;
        c.rows = c.columns = 1;
        return c;
    }();
    const long rgb = static_cast<long>(RGB(1, 2, 3));
    for (const long colour : {rgb, rgb | 0x01000000L, rgb}) {
        ASSERT_EQ(g->setbgcolor(cell, colour), 0);
        CGXStyle s;
        g->grid()->ComposeStyleRowCol(1, 1, &s);
        EXPECT_EQ(s.GetInterior().GetColor(),
                  CGXStyle().SetInterior(static_cast<COLORREF>(colour)).GetInterior().GetColor());
    }
}

}  // namespace
