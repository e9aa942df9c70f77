// cqvstcreatedlg: the preview (the file's text and a drawing of the
// windows on the main window) and the pages' hand-over of notifications.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/cglob.h"
#include "mfc/wnd/controls.h"
#include "viewer/cqvstcreatedlg.h"

namespace {

// Shows the layout as it stands while the user edits it, both as file text and as a small picture,
// and passes the pages' control notifications on to the wizard. refresh rewrites the text at once
// but only marks the picture's area as invalid; the drawing follows when OnPaint calls
// drawpreview, which reads the same window list, arrangement and current window. Unfinished input
// is expected here: a window with unusable places is left out of the picture, and the text is
// composed without the checks made on saving.
constexpr COLORREF kdesk = RGB(171, 171, 171);  // the main window's client area
constexpr COLORREF kframe = RGB(90, 90, 90);
constexpr COLORREF kcaption = RGB(153, 180, 209);  // a window's caption
constexpr COLORREF kcurrent = RGB(0, 84, 166);     // the caption of the window being edited
constexpr COLORREF ktree = RGB(255, 246, 214);     // report tree
constexpr COLORREF klist = RGB(222, 240, 222);     // entity list
constexpr COLORREF kgrid = RGB(255, 255, 255);     // report grid or chart
constexpr COLORREF kgridline = RGB(205, 215, 230);
constexpr int kcaptionpx = 13;

// The panes of a window drawn into r (below its caption).
void drawpanes(CDC& dc, const CRect& r, const cqvstcreatedlg::window& w) {
    const cqvstcreatedlg::kindrow* k = cqvstcreatedlg::kindof(w.kind);
    // Too small a body is left blank, so the splits below have pixels to divide.
    if (!k || r.Width() < 4 || r.Height() < 4) return;
    const bool tree = std::strstr(k->type, "MR") != nullptr;
    const bool list = std::strstr(k->type, "ME") != nullptr;
    const bool grid = std::strstr(k->type, "GG") != nullptr;
    CRect side = r, main = r;
    // The side column exists only next to a grid; without one, tree and list fill the whole body.
    // A body 100 wide gives a side of 30, and the grid starts at 31, leaving one pixel as the
    // dividing line.
    if ((tree || list) && grid) {
        side.right = r.left + r.Width() * 3 / 10;
        main.left = side.right + 1;
    }
    if (tree || list) {
        CRect t = side, l = side;
        // Tree above, list below, meeting at the same edge; with only one of them it keeps the
        // full height.
        if (tree && list) t.bottom = l.top = side.top + side.Height() / 2;
        if (tree) dc.FillSolidRect(&t, ktree);
        if (list) dc.FillSolidRect(&l, klist);
    }
    if (!grid) return;
    dc.FillSolidRect(&main, w.chart ? RGB(250, 250, 250) : kgrid);
    if (w.chart) {
        // A few bars of a chart.
        const int n = 5, bw = main.Width() / (2 * n + 1);
        // Five bars with gaps of equal width need 11 parts: at a width of 110 they are 10 wide and
        // start at 10, 30, 50, 70 and 90. The formula gives heights of 3, 5, 7, 4 and 6 ninths.
        // Below 11 pixels bw is 0 and no bar is drawn.
        for (int i = 0; i < n && bw > 0; ++i) {
            const int h = main.Height() * (3 + (i * 7) % 5) / 9;
            dc.FillSolidRect(main.left + bw * (2 * i + 1), main.bottom - h, bw, h, RGB(79, 129, 189));
        }
        return;
    }
    for (int y = main.top + 8; y < main.bottom; y += 8)
        dc.FillSolidRect(main.left, y, main.Width(), 1, kgridline);
    for (int x = main.left + 30; x < main.right; x += 30)
        dc.FillSolidRect(x, main.top, 1, main.Height(), kgridline);
}

}  // namespace

BOOL cqvstpage::OnCommand(WPARAM wp, LPARAM lp) {
    // The wizard hears of the notification first; the base class still gets it afterwards, as it
    // is what routes Escape to OnCancel.
    if (owner_) owner_->pagecommand(page_, LOWORD(wp), HIWORD(wp));
    return CDialog::OnCommand(wp, lp);
}

void cqvstpage::OnCancel() {
    // The base version is not called, since it would end the page, a child dialog, instead of the
    // wizard around it.
    if (owner_) owner_->EndDialog(IDCANCEL);
}

void cqvstcreatedlg::refresh() {
    if (!m_hWnd) return;
    // The viewer's own tiling is the one arrangement saved without a position line.
    const int places = how != aviewer;
    std::string desc;
    std::string name;
    // Until the save page exists the description stays empty and the rest of the preview is still
    // brought up to date.
    if (CWnd* pg = page(2)) {
        CString s;
        pg->GetDlgItemText(kdesc, s);
        desc = s.GetString();
        pg->GetDlgItemText(kname, s);
        name = plainname(s.GetString());
        char where[600];
        if (name.empty())
            std::snprintf(
                where, sizeof where,
                "The layout is saved in your reports folder under its name; Load Layout Template then "
                "lists it with your own layouts.");
        else
            std::snprintf(
                where, sizeof where,
                "Saved as \"%s.mqv\" in your reports folder; Load Layout Template then lists it as \"%s\" "
                "with your own layouts.",
                name.c_str(), name.c_str());
        pg->SetDlgItemText(kwhere, where);
    }
    SetDlgItemText(ktext, compose(desc.c_str(), wins, places).c_str());
    if (CWnd* area = GetDlgItem(kpreview)) {
        CRect r;
        area->GetWindowRect(&r);
        ScreenToClient(&r);
        // No erasing is needed, as drawpreview fills the whole rectangle itself; erasing first
        // would only make it flicker.
        InvalidateRect(&r, FALSE);
    }
}

void cqvstcreatedlg::OnPaint() {
    CPaintDC dc(this);
    drawpreview(dc);
}

void cqvstcreatedlg::drawpreview(CDC& dc) {
    CWnd* area = GetDlgItem(kpreview);
    if (!area) return;
    CRect box;
    area->GetWindowRect(&box);
    ScreenToClient(&box);
    dc.FillSolidRect(&box, kdesk);
    dc.Draw3dRect(&box, kframe, RGB(255, 255, 255));
    CFont* old = dc.SelectObject(GetFont());
    dc.SetBkMode(TRANSPARENT);
    // The viewer's own tiling is shown as it will look.
    std::vector<window> shown = wins;
    // Works on the copy, so the places stored in the layout stay as they are.
    if (how == aviewer) arrange(shown, aviewer);
    const double w = box.Width() - 2, h = box.Height() - 2;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const double* p = shown[i].place;
        bool usable = true;
        for (int k = 0; k < 4; ++k) usable = usable && p[k] >= 0 && p[k] <= 100;
        // Half-typed places can be out of range or NaN, and converting such a number to int would
        // not be defined. The window is skipped but keeps its number, so the labels of the others
        // do not shift.
        if (!usable || !(p[0] < p[2]) || !(p[1] < p[3])) continue;
        // Percent of the area inside the one pixel frame: with w at 200, a left of 50 lands 101
        // pixels from the box's edge. Neighbours share an edge, and the deflating below leaves a
        // gap between them.
        CRect r(
            box.left + 1 + static_cast<int>(p[0] * w / 100), box.top + 1 + static_cast<int>(p[1] * h / 100),
            box.left + 1 + static_cast<int>(p[2] * w / 100), box.top + 1 + static_cast<int>(p[3] * h / 100));
        r.DeflateRect(1, 1);
        if (r.Width() < 3 || r.Height() < 3) continue;
        dc.FillSolidRect(&r, RGB(240, 240, 240));
        CRect cap = r;
        // A window lower than the caption is all caption; its body is then too small and drawpanes
        // returns.
        cap.bottom = std::min(r.bottom, r.top + kcaptionpx);
        const bool edited = static_cast<int>(i) == cur;
        dc.FillSolidRect(&cap, edited ? kcurrent : kcaption);
        char label[60];
        std::snprintf(label, sizeof label, " %d %s", static_cast<int>(i + 1),
                      shown[i].chart ? "Chart" : "Report");
        dc.SetTextColor(edited ? RGB(255, 255, 255) : RGB(0, 0, 0));
        dc.DrawText(label, static_cast<int>(std::strlen(label)), &cap,
                    DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
        CRect body = r;
        body.top = cap.bottom;
        body.DeflateRect(2, 2);
        drawpanes(dc, body, shown[i]);
        dc.Draw3dRect(&r, kframe, kframe);
    }
    // The dialog's font must not stay selected when the device context is released.
    dc.SelectObject(old);
}
