// The look options of a result sheet applied to its grid.
#include "frame/sheetopts.h"

#include <string>
#include <vector>

#include "textutil/ascii.h"
#include "textutil/cursor.h"

namespace sheetopts {

namespace {

// Tried in this order (the longer ones first where one begins another).
constexpr const char* karrowheaders = "arrowheaders";
constexpr const char* karfirstcol = "arfirstcol";
constexpr const char* kcol = "col";
constexpr const char* krow = "row";
constexpr const char* kaltcolor = "altcolor";
constexpr const char* kvalue = "value";

// Keeps the low eight bits, so 256 becomes 0 and -1 becomes 255. The step through unsigned gives
// the mask a defined result for negative numbers.
int byte(std::int32_t v) { return static_cast<int>(static_cast<unsigned>(v) & 0xFF); }

}  // namespace

// One pass from left to right: each keyword takes its own numbers from the cursor, so options act
// in text order and a later width for the same column replaces an earlier one. A stopped pass
// returns -1 with everything set so far still in the grid and *lastkey still null.
int apply(CGXGridCore& g, const char* options, const area& a, const hooks& h, const char** lastkey) {
    if (lastkey) *lastkey = nullptr;
    if (!options || !options[0]) return 0;
    const ROWCOL rows = g.GetRowCount(), cols = g.GetColCount();
    // Widened to signed so that an offset below zero can be compared with 0; in the unsigned
    // ROWCOL, fc + k would wrap to a huge column instead.
    const long long fr = a.fr, fc = a.fc, hr = a.hr, hc = a.hc;
    std::string text(options);
    std::vector<char> field(text.size() + 1);
    cparse p;
    p.set(text.c_str());
    while (p.skip(" \t"), p.more()) {
        if (p.key(karrowheaders)) {
            // The number is read only to move the cursor past it; its value is dropped.
            p.getint();
            if (cols > 0)
                g.ResizeRowHeightsToFit(
                    CGXRange(static_cast<ROWCOL>(hr), static_cast<ROWCOL>(fc), static_cast<ROWCOL>(fr), cols),
                    0);
        } else if (p.key(karfirstcol)) {
            g.ResizeColWidthsToFit(CGXRange(0, 0, rows, 0), TRUE, 0);
        } else if (p.key(karcoldata) || p.key(karcolheaders) || p.key(karcol)) {
            const char* which = p.lastkey();
            p.skip(" \t");
            const char* at = p.pos();
            // A number is taken only when a digit, or a minus and a digit, comes next. "arcol 12"
            // hands the hook 12, while "arcol col 0 50" hands it -1 and leaves "col" for the next
            // turn of the loop.
            const int n = tu::isdigit(at[0]) || (at[0] == '-' && tu::isdigit(at[1])) ? p.getint() : -1;
            if (h.width) h.width(which, n);
        } else if (p.key(kcol)) {
            const long long k = p.getint(), w = p.getint();
            if (k == -99) {
                // With fc 1 and 5 columns this covers columns 2 to 5. When fc + 1 is not below
                // cols the range starts at fc itself, and an fc past cols sets nothing.
                const long long first = fc + 1 < static_cast<long long>(cols) ? fc + 1 : fc;
                if (first <= static_cast<long long>(cols))
                    g.SetColWidth(static_cast<ROWCOL>(first), cols, static_cast<int>(w), nullptr, 0);
            } else if (fc + k >= 0 && fc + k <= static_cast<long long>(cols)) {
                g.SetColWidth(static_cast<ROWCOL>(fc + k), static_cast<ROWCOL>(fc + k), static_cast<int>(w),
                              nullptr, 0);
            }
        } else if (p.key(krow)) {
            // Row offsets count from hr, while column offsets count from fc. With hr 1, "row 2 30"
            // gives row 3 the height 30.
            const long long k = p.getint(), ht = p.getint();
            if (k == -99) {
                const long long first = hr + 1 < static_cast<long long>(rows) ? hr + 1 : hr;
                if (first <= static_cast<long long>(rows))
                    g.SetRowHeight(static_cast<ROWCOL>(first), rows, static_cast<int>(ht), nullptr, 0);
            } else if (hr + k >= 0 && hr + k <= static_cast<long long>(rows)) {
                g.SetRowHeight(static_cast<ROWCOL>(hr + k), static_cast<ROWCOL>(hr + k), static_cast<int>(ht),
                               nullptr, 0);
            }
        } else if (p.key(kaltcolor)) {
            const std::int32_t flag = p.getint();
            // Each number has its own declarator because those run in written order; calls placed
            // inside RGB could be evaluated in any order and swap the colours.
            const int r1 = byte(p.getint()), g1 = byte(p.getint()), b1 = byte(p.getint());
            const int r2 = byte(p.getint()), g2 = byte(p.getint()), b2 = byte(p.getint());
            CGXStyle one;
            one.SetTextColor(RGB(r1, g1, b1));
            g.ChangeStandardStyle(one, gxOverride, 0);
            if (h.say) h.say("Formatting text styles...");
            CGXStyle two;
            two.SetTextColor(RGB(r2, g2, b2));
            if (flag) {
                // With fr 2 and 8 rows, rows 4, 6 and 8 get the second colour, and 3, 5 and 7 keep
                // the first one from the standard style.
                const ROWCOL first = static_cast<ROWCOL>(fr) + 2;
                for (ROWCOL r = first; r <= rows; r += 2) {
                    // (r - first) / 2 counts the rows coloured so far, so the hook runs at 0, 256,
                    // 512 and so on.
                    if (h.pump && (r - first) / 2 % kpumprows == 0 && h.pump()) return -1;
                    g.SetStyleRange(CGXRange(r, static_cast<ROWCOL>(hc), r, cols), two, gxOverride, 0, 0);
                }
            } else if (static_cast<ROWCOL>(fr) + 1 <= rows) {
                for (ROWCOL c = static_cast<ROWCOL>(hc); c <= cols; c += 2) {
                    if (h.pump && h.pump()) return -1;
                    g.SetStyleRange(CGXRange(static_cast<ROWCOL>(fr) + 1, c, rows, c), two, gxOverride, 0, 0);
                }
            }
            // The new standard colour reaches the headings too, so black is laid over them
            // afterwards.
            CGXStyle black;
            black.SetTextColor(RGB(0, 0, 0));
            g.SetStyleRange(
                CGXRange(static_cast<ROWCOL>(hr), static_cast<ROWCOL>(hc), static_cast<ROWCOL>(fr), cols),
                black, gxOverride, 0, 0);
        } else if (p.key(kvalue)) {
            // The cell and text are read before the range test, so a value outside the grid is
            // still consumed and only its write is skipped.
            const long long r = p.getint(), c = p.getint();
            field[0] = 0;
            p.field(field.data(), static_cast<int>(field.size()));
            if (r >= 0 && c >= 0 && r <= static_cast<long long>(rows) && c <= static_cast<long long>(cols))
                g.SetValueRange(CGXRange(static_cast<ROWCOL>(r), static_cast<ROWCOL>(c)), field.data(),
                                gxOverride, 0, 0);
        } else {
            p.step();
        }
    }
    if (lastkey) *lastkey = p.lastkey();
    return 0;
}

}  // namespace sheetopts
