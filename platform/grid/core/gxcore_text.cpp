// The grid core: find, the copy text, clipboard copy and paste, and the
// text export.
#include <algorithm>
#include <cstring>
#include <string>

#include "grid/core/gxcore.h"
#include "mfc/base/file.h"
#include "win32/ui.h"

// Searches a column for text and moves cell contents to and from the clipboard or a text file.
// Copy and CopyTextToFile both build their text in append_group_text, one line per shown row.
// Paste prefers the archive form of cells and otherwise hands the clipboard text to paste_text,
// which splits it with parse_table. The find settings live in one static object shared by the
// grids, to be filled before FindText is called. The clipboard methods at the end carry text only
// and report no cells.
GX_FR_STATE* GXGetLastFRState() {
    static GX_FR_STATE state;
    return &state;
}

namespace {

// Folds only A to Z, whatever the locale; other bytes have to match exactly.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool contains(const CString& text, const CString& find, bool match_case) {
    const std::string& t = text.str();
    const std::string& f = find.str();
    // An empty search text matches nothing here, though std::string::find would report it at
    // position 0.
    if (f.empty() || f.size() > t.size()) return false;
    if (match_case) return t.find(f) != std::string::npos;
    auto it = std::search(t.begin(), t.end(), f.begin(), f.end(),
                          [](char a, char b) { return lower(a) == lower(b); });
    return it != t.end();
}

// A field of the copy text: quoted when it holds a tab, a line break or a
// double quote, inner quotes doubled.
void append_field(std::string& out, const std::string& text, bool quote) {
    // Without quote the text goes out as it is, even with separators in it. With it, a"b is
    // written as "a""b".
    if (!quote || text.find_first_of("\t\r\n\"") == std::string::npos) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// Splits clipboard text into rows of fields (the form append_field writes).
std::vector<std::vector<std::string>> parse_table(const char* p, std::size_t n) {
    // Starting with one empty row keeps rows.back() valid from the first character on.
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false, at_start = true;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = p[i];
        if (quoted) {
            if (c == '"') {
                // Inside quotes a doubled quote stands for one. A single one only ends the
                // quoting, and the field runs on to the next tab or line break, so "a"b is read as
                // ab.
                if (i + 1 < n && p[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        // A quote opens a quoted field only as its first character, so 5" keeps its quote.
        if (c == '"' && at_start) {
            quoted = true;
            at_start = false;
        } else if (c == '\t') {
            rows.back().push_back(std::move(field));
            // The moved string's content is unspecified, so it is emptied before the next field.
            field.clear();
            at_start = true;
        } else if (c == '\r' || c == '\n') {
            // A carriage return and line feed count as one break; either of them alone is a break
            // too.
            if (c == '\r' && i + 1 < n && p[i + 1] == '\n') ++i;
            rows.back().push_back(std::move(field));
            field.clear();
            rows.emplace_back();
            at_start = true;
        } else {
            field += c;
            at_start = false;
        }
    }
    // The last field has no separator after it and is stored here. Text that ends in a line break
    // leaves an empty last row, which is dropped, so a copied block does not gain a blank line
    // when pasted.
    if (!field.empty() || !rows.back().empty()) rows.back().push_back(std::move(field));
    if (rows.back().empty()) rows.pop_back();
    return rows;
}

}  // namespace

// ---- find ---------------------------------------------------------------------------------

BOOL CGXGridCore::FindText(ROWCOL& row, ROWCOL& col, BOOL set_cell) {
    const GX_FR_STATE* st = GXGetLastFRState();
    if (st->strFind.IsEmpty() || col > cols_ || rows_ == 0) return FALSE;
    check_bases();
    auto matches = [&](ROWCOL r) {
        ROWCOL tr = r, tc = col;
        CoveredTopLeft(tr, tc);
        if (tr != r || tc != col) return false;  // inside a block: shows nothing
        const CGXStyle& s = ComposedStyle(r, col);
        return contains(ShownText(r, col, s), st->strFind, st->bCase != FALSE);
    };
    ROWCOL hit = GX_INVALID;
    if (st->bNext) {
        // The search starts after row, not on it, so passing the found row back in goes on to the
        // next hit. It does not wrap around at the end. GX_INVALID starts from the header, which
        // makes the first shown body row the first one tried.
        for (ROWCOL r = GetNextVisibleRow(row == GX_INVALID ? 0 : row); r != GX_INVALID;
             r = GetNextVisibleRow(r))
            if (matches(r)) {
                hit = r;
                break;
            }
    } else {
        // rows_ + 1 lets the last row take part, and r > 0 keeps the header row out.
        for (ROWCOL r = GetPrevVisibleRow(row == GX_INVALID ? rows_ + 1 : row); r != GX_INVALID && r > 0;
             r = GetPrevVisibleRow(r))
            if (matches(r)) {
                hit = r;
                break;
            }
    }
    if (hit == GX_INVALID) return FALSE;
    // row is changed only on a hit, so the caller keeps its place after a failed search.
    row = hit;
    if (set_cell) SetCurrentCell(hit, col, GX_SCROLLINVIEW | GX_UPDATENOW);
    return TRUE;
}

// ---- the copy text ----------------------------------------------------------------------

CGXRange CGXGridCore::text_cells(const CGXRange& range) const {
    CGXRange r = range.ExpandRange(rows_, cols_);
    // A range given as cells keeps the header lines it names.
    if (!r.IsValid() || range.IsCells()) return r;
    // Whole rows, columns and the table start after the headers.
    if (range.IsCols() || range.IsTable()) r.top = std::max<ROWCOL>(r.top, 1);
    if (range.IsRows() || range.IsTable()) r.left = std::max<ROWCOL>(r.left, 1);
    return r.top <= r.bottom && r.left <= r.right ? r : CGXRange();
}

void CGXGridCore::append_range_text(const CGXRange& range, const char* sep, bool quote,
                                    std::string& out) const {
    GXRangeGroup group;
    group.box = text_cells(range);
    if (!group.box.IsValid()) return;
    group.parts.push_back(group.box);
    append_group_text(group, sep, quote, out);
}

void CGXGridCore::append_group_text(const GXRangeGroup& group, const char* sep, bool quote,
                                    std::string& out) const {
    const CGXRange& r = group.box;
    if (!r.IsValid()) return;
    // With one part the box is wholly selected and Holds need not be asked. With several, the box
    // can also span cells that belong to none of them.
    const bool whole = group.parts.size() == 1;
    check_bases();
    auto first_visible = [](ROWCOL k, bool hidden, auto next) { return hidden ? next(k) : k; };
    // The next-visible calls skip the line they start from, so the first shown line is found
    // separately. It can be GX_INVALID, which ends the loops at once.
    const ROWCOL r0 =
        first_visible(r.top, IsRowHidden(r.top), [this](ROWCOL k) { return GetNextVisibleRow(k); });
    const ROWCOL c0 =
        first_visible(r.left, IsColHidden(r.left), [this](ROWCOL k) { return GetNextVisibleCol(k); });
    for (ROWCOL row = r0; row != GX_INVALID && row <= r.bottom; row = GetNextVisibleRow(row)) {
        bool first = true;
        for (ROWCOL col = c0; col != GX_INVALID && col <= r.right; col = GetNextVisibleCol(col)) {
            // The separator is written before the tests that skip a cell, so later fields keep
            // their column: with the middle of three cells covered, the line reads A, tab, tab, C.
            if (!first) out += sep;
            first = false;
            if (!whole && !group.Holds(row, col)) continue;  // not selected: an empty field
            ROWCOL tr = row, tc = col;
            CoveredTopLeft(tr, tc);
            if (tr != row || tc != col) continue;  // a covered block's other cells are empty
            const CGXStyle& s = ComposedStyle(row, col);
            append_field(out, ShownText(row, col, s).str(), quote);
        }
        out += "\r\n";
    }
}

CString CGXGridCore::GetCopyText(const CGXRange& range) const {
    std::string out;
    append_range_text(range, "\t", true, out);
    return CString(out);
}

BOOL CGXGridCore::CanCopy() {
    const CGXRangeList* list = GetParam()->GetRangeList();
    return (!list->IsEmpty() || cur_row_ != GX_INVALID) ? TRUE : FALSE;
}

BOOL CGXGridCore::Copy() {
    const UINT flags = GetParam()->GetClipboardFlags();
    if (!CanCopy() || !(flags & (GX_DNDTEXT | GX_DNDCELLS))) return FALSE;
    // An edit in progress counts as the cell's value.
    TransferCurrentCell(TRUE, GX_UPDATENOW, FALSE);
    const CGXRangeList* list = GetParam()->GetRangeList();
    std::string text, cells, ref;
    if (flags & GX_DNDTEXT) {
        if (list->IsEmpty()) {
            append_range_text(CGXRange(cur_row_, cur_col_), "\t", true, text);
        } else {
            // Each selected cell once: ranges that overlap go as one block.
            std::vector<CGXRange> cells;
            for (POSITION p = list->GetHeadPosition(); p;) cells.push_back(text_cells(*list->GetNext(p)));
            // Each group yields its own run of lines, one after the other in the same text.
            for (const GXRangeGroup& g : GXGroupRanges(cells)) append_group_text(g, "\t", true, text);
        }
    }
    // The block holds one range: the only one selected, or the current cell.
    const bool block =
        (flags & GX_DNDCELLS) && (list->IsEmpty() ? cur_row_ != GX_INVALID : list->GetCount() == 1);
    if (block) {
        CGXCellArchive archive;
        const CGXRange range = list->IsEmpty() ? CGXRange(cur_row_, cur_col_) : *list->GetHead();
        // If the cells cannot be archived, the string stays empty and PutClipboard gets null for
        // them, while the text still goes out.
        if (CopyCellsToArchive(range, archive, flags)) cells = archive.Write();
        if (GetParam()->GetCachedControlRef()) {
            const DWORD token = GetParam()->GetClipboardToken();
            // Four bytes, lowest first, whatever the machine's order: 0x01020304 becomes 04 03 02
            // 01.
            for (int i = 0; i < 4; ++i) ref.push_back(static_cast<char>((token >> (8 * i)) & 0xFF));
        }
    }
    return PutClipboard((flags & GX_DNDTEXT) ? &text : nullptr, cells.empty() ? nullptr : &cells,
                        ref.empty() ? nullptr : &ref);
}

BOOL CGXGridCore::CanPaste() { return cur_row_ != GX_INVALID && !read_only_ && OnCheckClipboardFormat(); }

BOOL CGXGridCore::OnCheckClipboardFormat() {
    const UINT flags = GetParam()->GetClipboardFlags();
    // Cells are looked for before text, the order Paste uses as well.
    if ((flags & GX_DNDCELLS) && HasClipboardCells()) return TRUE;
    return (flags & GX_DNDTEXT) && IsClipboardFormatAvailable(CF_TEXT) ? TRUE : FALSE;
}

BOOL CGXGridCore::Paste() {
    if (!CanPaste()) return FALSE;
    const UINT flags = GetParam()->GetClipboardFlags();
    std::string bytes;
    if ((flags & GX_DNDCELLS) && GetClipboardCells(&bytes)) {
        CGXCellArchive archive;
        // Read before the edit in progress is transferred, so data that is refused leaves that
        // edit alone.
        if (!archive.Read(bytes.data(), bytes.size())) return FALSE;  // refused whole
        TransferCurrentCell(TRUE, GX_UPDATENOW, TRUE);
        const CGXRangeList* list = GetParam()->GetRangeList();
        // Only a single selected range serves as the target. With none or several, the block
        // starts at the current cell.
        if (list->GetCount() == 1) {
            CGXRange target = list->GetHead()->ExpandRange(rows_, cols_);
            // Header lines are cut from the target. If nothing is left, the current cell is used
            // instead.
            target.top = std::max<ROWCOL>(target.top, 1);
            target.left = std::max<ROWCOL>(target.left, 1);
            // One selected cell is where the block starts, like the current cell.
            const bool one_cell = target.top == target.bottom && target.left == target.right;
            if (target.top <= target.bottom && target.left <= target.right)
                return PasteCellsFromArchive(archive, target, one_cell ? TRUE : FALSE);
        }
        return PasteCellsFromArchive(archive, CGXRange(cur_row_, cur_col_), TRUE);
    }
    if (!(flags & GX_DNDTEXT) || !OpenClipboard(nullptr)) return FALSE;
    std::string text;
    if (HANDLE h = GetClipboardData(CF_TEXT)) {
        const std::size_t n = GlobalSize(h);
        if (const char* p = static_cast<const char*>(GlobalLock(h))) {
            // The block can be larger than its text and need not end in a null, so the length
            // stops at the first null or at the block's size. The copy is needed because the
            // memory belongs to the clipboard.
            text.assign(p, strnlen(p, n));
            GlobalUnlock(h);
        }
    }
    // Closed before the cells are stored, because other windows cannot open the clipboard while it
    // is held.
    CloseClipboard();
    return paste_text(text);
}

BOOL CGXGridCore::paste_text(const std::string& text) {
    if (text.empty()) return FALSE;
    TransferCurrentCell(TRUE, GX_UPDATENOW, TRUE);
    const auto table = parse_table(text.data(), text.size());
    // Lives until the function returns, so it brackets the stores of the whole paste.
    step_bracket step_(this, "Paste");
    BOOL any = FALSE;
    ROWCOL row = cur_row_;
    // Fields go to shown rows and columns from the current cell on, so hidden lines take no value.
    // What reaches past the last row or column is dropped.
    for (const auto& fields : table) {
        if (row == GX_INVALID || row > rows_) break;
        ROWCOL col = cur_col_;
        for (const std::string& f : fields) {
            if (col == GX_INVALID || col > cols_) break;
            ROWCOL tr = row, tc = col;
            CoveredTopLeft(tr, tc);
            // A field that falls on an inner cell of a covered block is used up without being
            // stored. A value equal to the present one is not stored either, so pasting identical
            // text returns FALSE.
            if (tr == row && tc == col && CString(f) != GetValueRowCol(row, col))
                any |= StoreValueByUser(row, col, CString(f));
            col = GetNextVisibleCol(col);
        }
        row = GetNextVisibleRow(row);
    }
    return any;
}

// ---- the clipboard as the core reaches it: text only -------------------------------------

BOOL CGXGridCore::PutClipboard(const std::string* text, const std::string*, const std::string*) {
    if (!text) return FALSE;
    // SetClipboardData needs movable memory, and CF_TEXT needs the closing null, hence the extra
    // byte.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text->size() + 1);
    if (!block) return FALSE;
    if (void* mem = GlobalLock(block)) {
        std::memcpy(mem, text->c_str(), text->size() + 1);
        GlobalUnlock(block);
    }
    if (!OpenClipboard(nullptr)) {
        // The block is still ours until SetClipboardData succeeds, so both failures free it. After
        // success the system owns it and it must not be freed.
        GlobalFree(block);
        return FALSE;
    }
    // Clears the old formats and makes the clipboard ready to take the new block, so it comes
    // before SetClipboardData.
    EmptyClipboard();
    const bool ok = SetClipboardData(CF_TEXT, block) != nullptr;
    if (!ok) GlobalFree(block);
    CloseClipboard();
    return ok ? TRUE : FALSE;
}

BOOL CGXGridCore::GetClipboardCells(std::string*) { return FALSE; }
BOOL CGXGridCore::HasClipboardCells() { return FALSE; }

// ---- the text export -----------------------------------------------------------------

BOOL CGXGridCore::CopyTextToFile(CFile& file, const CGXRange& range) {
    if (!range.IsValid() || !file.IsOpen()) return FALSE;
    // The whole text is built in memory and written in one call, so a large range needs room for
    // all its text at once.
    std::string out;
    // Fields are not quoted here, so a cell that holds the separator or a line break writes it as
    // it stands.
    append_range_text(range, GetParam()->GetTextSeparator().GetString(), false, out);
    return file.Write(out.data(), static_cast<UINT>(out.size()));
}
