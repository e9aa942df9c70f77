// Fuzz entry of the worksheet file reader: any bytes are fed as a file to
// the record reader over a sheet without a window, loaded as a load does
// (counts 0, current cell (0, 0)); then the sheet is written back and that
// file read again, which must come in whole.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "grid/core/gxinit.h"
#include "streams/cmb.h"
#include "worksheet/asgrid.h"
#include "worksheet/awsfile.h"

namespace {

std::unique_ptr<casgrid> sheet() {
    auto g = std::make_unique<casgrid>();
    g->OnGridInitialUpdate();
    g->EnableFormulaEngine();
    g->GetParam()->SetClipboardFlags(0x838);
    return g;
}

bool load(casgrid* g, std::vector<char>& bytes) {
    g->SetColCount(0);
    g->SetRowCount(0);
    g->SetCurrentCell(0, 0);
    cab::cmb mb(bytes.data(), static_cast<int>(bytes.size()));
    casltdrec rec(g, &mb);
    rec.readall();
    return rec.complete();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 65536) return 0;
    static const bool once = (GXEnableWorksheetFunctions(), true);
    (void)once;
    std::vector<char> bytes(data, data + size);
    auto g = sheet();
    load(g.get(), bytes);
    // What was read is written and read again; a small sheet only, so that
    // a declared million rows does not make the run slow.
    if (static_cast<unsigned long long>(g->GetRowCount()) * g->GetColCount() > 4096) return 0;
    if (g->GetRowCount() == 0 || g->GetColCount() == 0) return 0;
    std::vector<char> out(1 << 22);
    cab::cmb wb(out.data(), static_cast<int>(out.size()));
    casltdrec writer(g.get(), &wb);
    writer.showprogress = 0;
    if (writer.save() != 0) return 0;
    out.resize(static_cast<std::size_t>(wb.tell()));
    auto again = sheet();
    if (!load(again.get(), out)) __builtin_trap();
    if (again->GetRowCount() != g->GetRowCount() || again->GetColCount() != g->GetColCount())
        __builtin_trap();
    return 0;
}
