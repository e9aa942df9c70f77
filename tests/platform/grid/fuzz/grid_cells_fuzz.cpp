// Fuzz entry of the kit's cell block as another program may put it on the
// clipboard: read (bounded, refused whole), written back to the same
// bytes when read, and pasted into a small grid that may grow.
#include <cstdint>
#include <cstdlib>

#include "grid/core/gxcore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 65536) return 0;
    CGXCellArchive archive;
    if (!archive.Read(reinterpret_cast<const char*>(data), size)) {
        if (archive.GetRowCount() != 0) std::abort();
        return 0;
    }
    CGXCellArchive again;
    const std::string bytes = archive.Write();
    if (!again.Read(bytes.data(), bytes.size()) || again.Write() != bytes) std::abort();
    // Pasting costs a store per cell: a block of the archive's largest size
    // (a million cells, declared in a few bytes) takes seconds under the
    // sanitizers and would only be reported as slow, so large blocks are
    // read and written but not pasted.
    if (static_cast<std::size_t>(archive.GetRowCount()) * archive.GetColCount() > 65536) return 0;
    CGXGridCore grid;
    grid.OnGridInitialUpdate();
    grid.SetRowCount(4);
    grid.SetColCount(4);
    grid.GetParam()->EnableUndo(TRUE);
    grid.GetParam()->SetClipboardFlags(archive.GetRowCount() > 1000 ? 0x638 : 0x38);
    if (grid.PasteCellsFromArchive(archive, CGXRange(2, 2), TRUE)) grid.Undo();
    return 0;
}
