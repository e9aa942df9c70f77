// crcod::crcodgrid::cthegrid, the report grid window (editing rule and
// keys), and begin, which attaches a grid window to its dialog control.
#include "mfc/wnd/dialog.h"
#include "mfc/wnd/winmsg.h"
#include "rcod/rcodgrid.h"

namespace {

// Settings of the grid's parameter object that begin stores for the kit
// (no effect of their own here): two switched off, one on.
constexpr UINT kParamOffA = 0x5211;
constexpr UINT kParamOffB = 0x5212;
constexpr UINT kCoreOn = 0x5213;

}  // namespace

crcod::crcodgrid::cthegrid::cthegrid(crcodgrid* owner) noexcept : owner_(owner) {}

crcod::crcodgrid::cthegrid::~cthegrid() = default;

BOOL crcod::crcodgrid::cthegrid::OnStartEditing(ROWCOL row, ROWCOL col) {
    if (!owner_ || owner_->edit_ == 0) return FALSE;
    return CGXGridWnd::OnStartEditing(row, col);
}

BOOL crcod::crcodgrid::cthegrid::OnGridKeyDown(UINT ch, UINT repeat, UINT flags) {
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    ROWCOL row = 0, col = 0;
    if (GetCurrentCell(&row, &col)) {
        if (ctrl && ch == VK_UP) ScrollCellInView(1, col);
        if (ctrl && ch == VK_LEFT) ScrollCellInView(row, 1);
        // The grid would cut the cells: the key goes no further.
        if (shift && ch == VK_DELETE) return TRUE;
    }
    return CGXGridWnd::OnGridKeyDown(ch, repeat, flags);
}

int crcod::crcodgrid::begin() {
    if (!parent_ || !grid_) return -1;
    if (!grid_->GetSafeHwnd() && !grid_->SubclassDlgItem(static_cast<UINT>(controlid_), parent_)) return -1;
    begun = 1;
    grid_->Initialize();
    grid_->ImplementPrinting();
    grid_->ImplementHideCells();
    grid_->ImplementResizeToFit();
    grid_->ImplementCutPaste();
    grid_->EnableIntelliMouse();
    grid_->SetScrollBarMode(SB_BOTH, GX_SCROLLBAR_AUTOMATIC);
    grid_->Redraw();
    CGXGridParam* param = grid_->GetParam();
    if (param) {
        param->EnableUndo(FALSE);
        param->SetMinTrackColWidth(1);
        param->SetUnnamed(kParamOffA, 0);
        param->SetUnnamed(kParamOffB, 0);
        param->SetUnnamed(kCoreOn, 1);
    }
    return 0;
}
