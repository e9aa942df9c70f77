// Copying a report grid into a workbook: cqvdlg::gridtoexcel of a 2,000 x
// 20 grid of texts with a few shared styles (bold, coloured text, filled
// bands) on a grid-only viewer, against writing the same texts and style
// records with cxlwrap::settext and setstyle cell by cell from arrays made
// beforehand. Target ratio <= 1.5. Both sides must leave the same texts.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/benchutil.h"
#include "common/platmain.h"
#include "mfc/base/resources.h"
#include "mfc/wnd/afxwin.h"
#include "mfc/wnd/winapp.h"
#include "tplwrap/xlwrap.h"
#include "viewer/qvdlg.h"

extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

constexpr int kRows = 2000, kCols = 20;

// Builds a report script, loads it into a real viewer, then reads every cell back to make the
// baseline's inputs. The parent is declared before the dialog, so it is destroyed after it.
struct fixture {
    mxbench::scratch dir{"gridtoexcel"};
    CWnd parent;
    cqvdlg dlg{"", nullptr, nullptr, nullptr};
    std::vector<std::string> texts;
    std::vector<cxlwrap::cxlstyles> styles;

    fixture() {
        // The script counts rows and columns from 0, while the grid and the workbook count from 1:
        // the text v0_0 ends up in cell (1, 1).
        std::string code =
            "setrowcount " + std::to_string(kRows) + "\nsetcolcount " + std::to_string(kCols) + "\n";
        char buf[200];
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                std::snprintf(buf, sizeof buf, "setst R%dC%dr1c1 v%d_%d\n", r, c, r, c);
                code += buf;
            }
            // The three style rules repeat every 10, 3 and 7 rows, so they overlap in changing
            // combinations; rows 0, 210, 420 and so on get all three.
            if (r % 10 == 0) {
                std::snprintf(buf, sizeof buf, "setsfont R%dC0r1c%d 'bold'\n", r, kCols);
                code += buf;
            }
            if (r % 3 == 0) {
                std::snprintf(buf, sizeof buf, "setbgcolor R%dC0r1c%d color{220:230:240}\n", r, kCols);
                code += buf;
            }
            if (r % 7 == 0) {
                std::snprintf(buf, sizeof buf, "setfgcolor R%dC1r1c2 color{200:0:0}\n", r);
                code += buf;
            }
        }
        const std::string path = dir.path("report.rcod");
        if (!mxbench::writefile(path, code.data(), code.size()))
            mxbench::fail("cannot write %s", path.c_str());
        parent.CreateEx(0, nullptr, "bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1280, 800), nullptr, 0);
        if (dlg.create(&parent) != 0) mxbench::fail("no viewer");
        dlg.init("ReportContainer -type{GG}");
        dlg.MoveWindow(0, 0, 1280, 800);
        dlg.ShowWindow(SW_SHOW);
        // Lets the messages left from creating and showing the windows run before the report is
        // loaded.
        AfxPumpPendingMessages();
        if (dlg.run(path.c_str()) != 0) mxbench::fail("no report");
        // The baseline's inputs: the same texts and style records.
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kCols; ++c) {
                CGXStyle s;
                // Asks for the complete style in force at the cell, not just what the script set
                // there, so the getters below also have values for unstyled cells.
                dlg.grid.ComposeStyleRowCol(static_cast<ROWCOL>(r), static_cast<ROWCOL>(c), &s);
                texts.emplace_back(s.GetValue().GetString());
                cxlwrap::cxlstyles x;
                // White counts as no fill, so only the banded cells get a background in their
                // record.
                if (s.GetInterior().GetColor() != RGB(255, 255, 255))
                    x.setbgcolor(s.GetInterior().GetColor());
                x.setfontcolor(s.GetTextColor());
                x.setfontname(s.GetFont().GetFaceName().GetString());
                x.setfontsize(s.GetFont().GetSize());
                x.setunderline(-4142);
                // 700 is the Windows weight for bold; a normal font, at 400, gives 0.
                x.setbold(s.GetFont().GetWeight() >= 700 ? 1 : 0);
                styles.push_back(x);
            }
    }
    // The viewer's window goes before its parent, since destroying a parent window also destroys
    // its children.
    ~fixture() {
        dlg.DestroyWindow();
        parent.DestroyWindow();
    }

    // Walks the cells in the order in which the constructor filled both vectors, so one index
    // serves: cell (2, 1) uses entry 20 and the last cell entry 39,999.
    void baseline(cxlwrap& xl) {
        std::size_t i = 0;
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kCols; ++c, ++i) {
                xl.settext(r, c, texts[i].c_str());
                xl.setstyle(r, c, styles[i]);
            }
    }
    // Samples 21 rows and 7 columns, 147 cells, which keeps the check short. The bar before each
    // text keeps neighbours apart, so a shifted text cannot pass for an equal one.
    static std::string picture(cxlwrap& xl) {
        std::string s;
        char text[100];
        for (int r = 1; r <= kRows; r += 97)
            for (int c = 1; c <= kCols; c += 3) {
                xl.gettext(r, c, text);
                (s += "|") += text;
            }
        return s;
    }
};

void BM_gridtoexcel(benchmark::State& state) {
    fixture f;
    // Each side writes to its own workbook, made once before timing, so later iterations write
    // over the same cells.
    cxlwrap ours, theirs;
    ours.newworkbook(nullptr, 0);
    theirs.newworkbook(nullptr, 0);
    // Starts as a failure, so the check below also catches a copy that never ran.
    int rc = -1;
    mxbench::interleave(
        state, [&] { rc = f.dlg.gridtoexcel(&ours, 1, 1, 1, 1, -1, -1); }, [&] { f.baseline(theirs); },
        {.first = mxbench::order::ours_first, .after = [&] {
             if (rc != 0) mxbench::fail("gridtoexcel failed");
             const std::string a = fixture::picture(ours), b = fixture::picture(theirs);
             if (a != b) mxbench::fail("the sheets differ: %.60s / %.60s", a.c_str(), b.c_str());
             // Equality alone would also hold for two empty sheets, so the sample must begin with
             // the known first text.
             if (a.rfind("|v0_0|", 0) != 0) mxbench::fail("unexpected sheet %.60s", a.c_str());
         }});
    mxbench::target(state, 1.5);
    ours.saveas(0);
    theirs.saveas(0);
}
BENCHMARK(BM_gridtoexcel)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return mxbench::appmain(argc, argv, {&res_common, &res_client}); }
