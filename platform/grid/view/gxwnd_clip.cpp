// The grid window's clipboard: text and the kit's cell block (with the
// control token) under their registered formats, through the data objects.
#include <cstring>

#include "grid/view/gxwnd.h"
#include "mfc/wnd/afxole.h"

namespace {

CLIPFORMAT cells_format() {
    static const CLIPFORMAT f = static_cast<CLIPFORMAT>(RegisterClipboardFormat(GX_CELLS_FORMAT_NAME));
    return f;
}

CLIPFORMAT ref_format() {
    static const CLIPFORMAT f = static_cast<CLIPFORMAT>(RegisterClipboardFormat(GX_CONTROL_REF_FORMAT_NAME));
    return f;
}

void cache(COleDataSource& source, CLIPFORMAT format, const std::string& bytes) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!block) return;
    if (void* p = GlobalLock(block)) {
        std::memcpy(p, bytes.data(), bytes.size());
        GlobalUnlock(block);
    }
    source.CacheGlobalData(format, block);
}

}  // namespace

BOOL CGXGridWnd::PutClipboard(const std::string* text, const std::string* cells, const std::string* ref) {
    if (!text && !cells) return FALSE;
    COleDataSource source;
    if (text) cache(source, CF_TEXT, *text + '\0');
    if (cells) cache(source, cells_format(), *cells);
    if (ref) cache(source, ref_format(), *ref);
    source.SetClipboard();
    return TRUE;
}

BOOL CGXGridWnd::GetClipboardCells(std::string* cells) {
    COleDataObject data;
    data.AttachClipboard();
    HGLOBAL block = data.GetGlobalData(cells_format());
    if (!block) return FALSE;
    const std::size_t n = GlobalSize(block);
    const char* p = static_cast<const char*>(GlobalLock(block));
    if (p && cells) cells->assign(p, n);
    GlobalUnlock(block);
    GlobalFree(block);
    return p ? TRUE : FALSE;
}

BOOL CGXGridWnd::HasClipboardCells() {
    COleDataObject data;
    data.AttachClipboard();
    return data.IsDataAvailable(cells_format());
}

// Cells dragged out of the window go on as an OLE drag: their text and the
// kit's block, as the OLE source's flags allow. A drop that moved them
// empties them here (one step).
bool CGXGridWnd::drag_out() {
    const UINT flags = GetOleDataSourceFlags();
    if (!(GetImplemented() & 256) || !(flags & (GX_DNDTEXT | GX_DNDCELLS))) return false;
    const CGXRange range = drag_source_;
    std::string text, cells;
    if (flags & GX_DNDTEXT) append_range_text(range, "\t", true, text);
    if (flags & GX_DNDCELLS) {
        CGXCellArchive archive;
        if (CopyCellsToArchive(range, archive, flags)) cells = archive.Write();
    }
    if (text.empty() && cells.empty()) return false;
    cell_drag_ = 0;
    COleDataSource source;
    if (flags & GX_DNDTEXT) cache(source, CF_TEXT, text + '\0');
    if (!cells.empty()) cache(source, cells_format(), cells);
    const DROPEFFECT effect = source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
    if (effect == DROPEFFECT_MOVE && m_hWnd) {
        step_bracket step_(this, "Move");
        SetStyleRange(range, CGXStyle(), gxCopy);
    }
    return true;
}
