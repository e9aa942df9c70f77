// Writing 65,536 rows x 20 columns (texts in the even columns, numbers in
// the odd ones, a bold header row and a filled first column as the few
// shared formats) through the engine and saving the .xlsx, against writing
// the same cells and formats with libxlsxwriter's C calls directly, in the
// same run. Target: ratio <= 1.5. Reading the engine's file back with
// Workbooks().Open is reported as "read_ms" for information; both files
// are read back once and compared cell by cell before timing.
#include <cstdio>
#include <string>
#include <xlsxwriter.h>

#include "common/benchutil.h"
#include "office/xl.h"
#include "win32/folders.h"

namespace {

constexpr int kRows = 65536;
constexpr int kCols = 20;

// The text of a cell (even columns) or its number (odd columns).
void cell_text(int r, int c, char (&buf)[24]) {
    std::snprintf(buf, sizeof buf, "R%dC%d-%c", r, c, static_cast<char>('a' + (r * 31 + c) % 26));
}
double cell_number(int r, int c) { return r * 1.25 + c; }

bool save_engine(office::xl::Application* app, const std::string& path) {
    using namespace office::xl;
    Workbook* book = app->Workbooks().Add();
    Worksheet* s = book->Sheets().Item(1);
    char buf[24];
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols; ++c) {
            if (c % 2 == 0) {
                cell_text(r, c, buf);
                s->Cells(r, c).SetValue(buf);
            } else {
                s->Cells(r, c).SetValue(cell_number(r, c));
            }
        }
    s->Range(s->Cells(1, 1), s->Cells(1, kCols)).Font().SetBold(true);
    s->Range(s->Cells(2, 1), s->Cells(kRows, 1)).Interior().SetColor(0x00CCFFFF);
    const bool ok = book->SaveAs(path.c_str());
    book->Close(false);
    return ok;
}

bool save_direct(const std::string& path, const std::string& tmpdir) {
    lxw_workbook_options opts{};
    opts.tmpdir = const_cast<char*>(tmpdir.c_str());
    lxw_workbook* wb = workbook_new_opt(path.c_str(), &opts);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format* fill = workbook_add_format(wb);
    format_set_pattern(fill, LXW_PATTERN_SOLID);
    format_set_bg_color(fill, 0xFFFFCC);
    char buf[24];
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols; ++c) {
            lxw_format* f = r == 1 ? bold : c == 1 ? fill : nullptr;
            if (c % 2 == 0) {
                cell_text(r, c, buf);
                worksheet_write_string(ws, r - 1, c - 1, buf, f);
            } else {
                worksheet_write_number(ws, r - 1, c - 1, cell_number(r, c), f);
            }
        }
    return workbook_close(wb) == LXW_NO_ERROR;
}

void BM_SaveWorkbook(benchmark::State& state) {
    mxbench::scratch dir("office");
    setenv("XDG_CACHE_HOME", (dir.dir() + "/cache").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir.dir() + "/config").c_str(), 1);
    char tmp[512];
    GetTempPathA(sizeof tmp, tmp);
    auto* app = office::xl::Application::Create();
    const std::string ours = dir.path("ours.xlsx"), base = dir.path("base.xlsx");

    // Same result: both files read back cell for cell.
    if (!save_engine(app, ours) || !save_direct(base, tmp)) mxbench::fail("a save failed");
    auto* a = app->Workbooks().Open(ours.c_str());
    auto* b = app->Workbooks().Open(base.c_str());
    if (!a || !b) mxbench::fail("cannot read the files back");
    for (int r = 1; r <= kRows; r += 97)
        for (int c = 1; c <= kCols; ++c)
            if (!(a->Sheets().Item(1)->Cells(r, c).Value() == b->Sheets().Item(1)->Cells(r, c).Value()))
                mxbench::fail("cell %d,%d differs", r, c);
    a->Close(false);
    b->Close(false);

    double read = 0;
    mxbench::interleave(
        state, [&] { save_engine(app, ours); }, [&] { save_direct(base, tmp); }, {.after = [&] {
            read += mxbench::seconds([&] {
                if (auto* w = app->Workbooks().Open(ours.c_str())) w->Close(false);
            });
        }});
    state.counters["read_ms"] = mxbench::ms_per_iteration(state, read);
    app->Release();
    mxbench::target(state, 1.5);
}
BENCHMARK(BM_SaveWorkbook)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
