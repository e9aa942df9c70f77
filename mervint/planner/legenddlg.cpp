// clegenddlg: the colour legend of the queue lists.
#include "planner/legenddlg.h"

#include <iterator>

#include "client/client_ids.h"
#include "planner/io/plqueue.h"

// Fills a two-column grid once, when the dialog opens, from a constant table: a sample cell in
// each pair of colours and its meaning beside it. OnInitDialog sizes the grid by the table, writes
// the cells with drawing locked and then makes them read-only, while the grid subclass refuses
// editing and column dragging.
static_assert(clegenddlg::IDD == IDD_QLEGEND);

namespace {

constexpr COLORREF kgrey = plio::knewgrey;
constexpr COLORREF kwhite = RGB(255, 255, 255);
constexpr COLORREF kblack = RGB(0, 0, 0);
constexpr COLORREF kblue = RGB(0, 0, 255);
constexpr COLORREF kpurple = RGB(163, 73, 164);

// The row count, the cell loop and the read-only range all follow this table, so an entry added
// here needs no other change in the code.
constexpr struct {
    COLORREF back, text;
    const char* info;
} krows[] = {
    {kgrey, kblack, "Unseen output / index sheets"},
    {kwhite, kblack, "Seen output / index sheet"},
    {kblue, kwhite, "Current output sheet"},
    {kgrey, kblue, "Stale current unseen output sheet"},
    {kwhite, kblue, "Stale current seen output sheet"},
    {kpurple, kwhite, "Current index sheet"},
    {kgrey, kpurple, "Stale current unseen index sheet"},
    {kwhite, kpurple, "Stale current seen index sheet"},
};

}  // namespace

BOOL clegenddlg::clegendgrid::OnStartEditing(ROWCOL, ROWCOL) { return FALSE; }
BOOL clegenddlg::clegendgrid::OnTrackColWidth(ROWCOL) { return FALSE; }

clegenddlg::clegenddlg(CWnd* parent) : CDialogEx(static_cast<UINT>(IDD), parent) {}

clegenddlg::~clegenddlg() = default;

BOOL clegenddlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    grid_.SubclassDlgItem(kgrid, this);
    grid_.Initialize();
    // The former lock state is kept and put back at the end, so an outer lock would survive.
    const BOOL old = grid_.LockUpdate(TRUE);
    grid_.SetColCount(2);
    grid_.SetRowCount(static_cast<ROWCOL>(std::size(krows)));
    grid_.SetValueRange(CGXRange(0, 1), "Colour code");
    grid_.SetValueRange(CGXRange(0, 2), "Information");
    CRect rc;
    grid_.GetClientRect(&rc);
    // Multiplied before dividing, as 40 / 100 alone is 0 in integers. A width of 301 gives 120 and
    // 180, with one pixel left over.
    grid_.SetColWidth(1, 1, rc.Width() * 40 / 100, nullptr, 0);
    grid_.SetColWidth(2, 2, rc.Width() * 60 / 100, nullptr, 0);
    ROWCOL r = 1;
    for (const auto& row : krows) {
        grid_.SetStyleRange(CGXRange(r, 1),
                            CGXStyle().SetValue("filename").SetInterior(row.back).SetTextColor(row.text),
                            gxOverride, 0, 0);
        grid_.SetValueRange(CGXRange(r, 2), row.info, gxOverride, 0, 0);
        ++r;
    }
    // Comes after all values are written, and starts at row 0 to take in the headings.
    grid_.SetStyleRange(CGXRange(0, 0, static_cast<ROWCOL>(std::size(krows)), 2),
                        CGXStyle().SetReadOnly(TRUE), gxOverride, 0, 0);
    grid_.HideCols(0, 0, TRUE, 0);
    grid_.LockUpdate(old);
    grid_.Redraw();
    return TRUE;
}
