// The worksheet grid's clipboard: copy of the current cell when nothing is
// selected, copy of values or formulas, Copy Format and Paste Format as
// cell style text, the paste of a picture alone, and pasted cells entered
// as typed.
#include <algorithm>
#include <cstring>
#include <memory>

#include "win32/ui.h"
#include "worksheet/asgrid.h"

namespace {

// The kit's flags without formulas as expressions: copies what cells show.
constexpr UINT kvalueflags = 0x38;
// Copy Format's text and Paste Format's largest block.
constexpr int kstyletext = 20000;
constexpr std::size_t kpastetext = 2000;

// The clipboard flags and cached control reference set for one copy and put
// back afterwards.
class flagscope {
public:
    flagscope(CGXGridParam* p, UINT flags)
        : p_(p), flags_(p->GetClipboardFlags()), ref_(p->GetCachedControlRef(&id_)) {
        p_->SetClipboardFlags(flags);
        p_->SetCachedControlRef(0, nullptr);
    }
    ~flagscope() {
        p_->SetClipboardFlags(flags_);
        p_->SetCachedControlRef(id_, ref_);
    }
    flagscope(const flagscope&) = delete;
    flagscope& operator=(const flagscope&) = delete;

private:
    CGXGridParam* p_;
    UINT flags_;
    WORD id_ = 0;
    void* ref_;
};

}  // namespace

BOOL casgrid::Copy() {
    if (GetParam()->GetRangeList()->IsEmpty()) {
        SetSelection(nullptr);
        ROWCOL row = 0, col = 0;
        if (GetCurrentCell(&row, &col)) SelectRange(CGXRange(row, col), TRUE);
    }
    return CGXGridWnd::Copy();
}

BOOL casgrid::Paste() {
    if (!IsClipboardFormatAvailable(CF_DIB) || IsClipboardFormatAvailable(CF_TEXT))
        return CGXGridWnd::Paste();
    // A picture alone: the cells it would cover become one cell showing 0.
    // The picture itself stays on the clipboard. With neither a selection
    // nor a current cell nothing changes.
    const CGXRangeList* list = GetParam()->GetRangeList();
    ROWCOL row = 0, col = 0;
    const BOOL current = GetCurrentCell(&row, &col);
    if (list->IsEmpty() && !current) return TRUE;
    const BOOL locked = LockUpdate(TRUE);
    BeginTrans("DIB Paste");
    if (const CGXRange* last = list->GetTail()) {
        ROWCOL t = last->top, l = last->left, b = last->bottom, r = last->right;
        if (last->IsCols() || last->IsTable()) t = 1, b = GetRowCount();
        if (last->IsRows() || last->IsTable()) l = 1, r = GetColCount();
        if (t <= b && l <= r) {
            if (b > t || r > l) SetCoveredCellsRowCol(t, l, b, r);
            SetValueRange(CGXRange(t, l), 0L);
        }
    } else {
        SetValueRange(CGXRange(row, col), 0L);
    }
    CommitTrans();
    LockUpdate(locked);
    Redraw();
    return TRUE;
}

int casgrid::copyas(int kind) {
    switch (kind) {
    case 0:
    case 2: return Copy();
    case 1: {
        flagscope values(GetParam(), kvalueflags);
        return Copy();
    }
    case 3: {
        ROWCOL row = 0, col = 0;
        if (GetCurrentCell(&row, &col)) {
            CGXStyle own;
            GetStyleRowCol(row, col, own);
            auto text = std::make_unique<char[]>(kstyletext);
            formatstyle(text.get(), kstyletext, own);
            if (OpenClipboard(m_hWnd)) {
                EmptyClipboard();
                const std::size_t n = std::strlen(text.get());
                if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, n + 1)) {
                    if (void* p = GlobalLock(block)) {
                        std::memcpy(p, text.get(), n);
                        GlobalUnlock(block);
                    }
                    if (!SetClipboardData(CF_TEXT, block)) GlobalFree(block);
                }
            }
        }
        CloseClipboard();
        return 1;
    }
    default: return 0;
    }
}

int casgrid::pasteas(int kind) {
    if (kind >= 0 && kind <= 2) return Paste();
    if (kind != 3) return 0;
    char text[kpastetext] = {};
    CloseClipboard();
    if (OpenClipboard(m_hWnd)) {
        if (IsClipboardFormatAvailable(CF_TEXT)) {
            if (HANDLE h = GetClipboardData(CF_TEXT)) {
                const std::size_t n = GlobalSize(h);
                const char* p = static_cast<const char*>(GlobalLock(h));
                if (p && n < kpastetext) std::memcpy(text, p, strnlen(p, n));
                GlobalUnlock(h);
            }
        }
        CloseClipboard();
    }
    if (text[0]) applystyletext(text);
    return 1;
}

BOOL casgrid::PasteCellsFromArchive(CGXCellArchive& archive, const CGXRange& target, BOOL ignore_size) {
    // One step for the block and the values entered after it.
    const BOOL locked = LockUpdate(TRUE);
    CString name;
    if (!name.LoadString(20154) || name.IsEmpty()) name = "Paste.";
    BeginTrans(name.GetString());
    BOOL ok = CGXGridWnd::PasteCellsFromArchive(archive, target, ignore_size);
    if (ok) {
        // The kit stored each cell's style with its value; the value is now
        // entered as if typed, so that numbers and formulas count as such.
        const ROWCOL top = std::max<ROWCOL>(target.top, 1), left = std::max<ROWCOL>(target.left, 1);
        const ROWCOL rows =
            top > GetRowCount() ? 0 : std::min<ROWCOL>(archive.GetRowCount(), GetRowCount() - top + 1);
        const ROWCOL cols =
            left > GetColCount() ? 0 : std::min<ROWCOL>(archive.GetColCount(), GetColCount() - left + 1);
        for (ROWCOL r = 0; r < rows; ++r)
            for (ROWCOL c = 0; c < cols; ++c)
                if (archive.GetStyle(r, c).GetIncludeValue())
                    SetExpressionRowCol(top + r, left + c, GetValueRowCol(top + r, left + c).GetString(), 0);
        CommitTrans();
    } else {
        Rollback();
    }
    LockUpdate(locked);
    Redraw();
    return ok;
}
