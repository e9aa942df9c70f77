// The drive's words for what a user reads and points at in a grid (test
// builds only, with MX_TEST_HOOKS), registered by a static object:
//   heads "CAPTION"      the column titles of every grid seen (no window
//                        in front of its middle) in the
//                        visible top-level window whose caption holds
//                        CAPTION ("main": the main window), each as
//                        "TITLE" NEEDWxNEEDH in ROOMWxROOMH, blank
//                        separated: the room the title needs to read
//                        whole (CGXGridCore::TextNeeds) and the room its
//                        header cell has (hidden columns left out)
//   cellrect ROW COL     the place on the screen of that cell of the main
//                        window's largest visible grid (the sheet in
//                        front), scrolled into view first:
//                        "X,Y WxH"
//   labels               every visible chart window's series with the
//                        labels of their points: "TITLE": "LABEL" ...,
//                        charts and series separated by " | "
// A test compares a title's need with its room, and points the mouse at a
// cell as a user clicks it.
#include <cstdlib>
#include <string>
#include <vector>

#include "chart/view/tchtchart.h"
#include "grid/view/gxwnd.h"
#include "mfc/wnd/afxwin.h"
#include "mfc/wnd/qtbridge.h"
#include "support/blackbox.h"
#include "support/blackbox_drive.h"

namespace {

bool number(const std::string& w, long* v) {
    char* end = nullptr;
    *v = std::strtol(w.c_str(), &end, 0);
    return !w.empty() && end && *end == '\0';
}

std::string size(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// The visible top-level window whose caption holds caption ("main": the
// main window); null when none shows.
HWND toplevel(const std::string& caption) {
    if (caption == "main") {
        CWnd* main = AfxGetMainWnd();
        return main ? main->m_hWnd : nullptr;
    }
    for (HWND h : mx::table_all()) {
        mx::window_record* r = mx::table_get(h);
        if (r && r->widget && r->widget->isVisible() && !(r->style & WS_CHILD) &&
            r->text.find(caption) != std::string::npos)
            return h;
    }
    return nullptr;
}

// Whether the window is the one seen at its middle: shown, and no window
// in front of it there (an MDI child behind another is not).
bool seen(const mx::window_record& r) {
    QWidget* top = r.widget->window();
    QWidget* hit = top ? top->childAt(r.widget->mapTo(top, r.widget->rect().center())) : nullptr;
    return hit && (hit == r.widget || r.widget->isAncestorOf(hit));
}

// The titles of the grids seen below w, in window order.
void titles(HWND w, std::string* out) {
    mx::window_record* r = mx::table_get(w);
    if (!r || !r->widget || !r->widget->isVisible()) return;
    if (auto* grid = dynamic_cast<CGXGridWnd*>(CWnd::FromHandlePermanent(w)); grid && seen(*r)) {
        for (ROWCOL c = 1; c <= grid->GetColCount(); ++c) {
            const CString title = grid->GetValueRowCol(0, c);
            if (grid->GetColWidth(c) <= 0 || title.IsEmpty()) continue;
            const CSize need = grid->TextNeeds(0, c);
            out->append(out->empty() ? "" : " ")
                .append(mxtest::black_box_quote(title.GetString()))
                .append(" ")
                .append(size(need.cx, need.cy))
                .append(" in ")
                .append(size(grid->GetColWidth(c), grid->GetRowHeight(0)));
        }
    }
    for (HWND child : std::vector<HWND>(r->children)) titles(child, out);
}

std::string heads(const std::vector<std::string>& args, std::string* detail) {
    if (args.size() != 1) return "heads needs a caption";
    HWND top = toplevel(args[0]);
    if (!top) return "no visible window holding " + mxtest::black_box_quote(args[0]);
    std::string out;
    titles(top, &out);
    if (out.empty()) return "no grid titles";
    *detail = out;
    return "";
}

// The visible grid below w that covers most of the screen; null when none.
CGXGridWnd* largestgrid(HWND w, long* area) {
    mx::window_record* r = mx::table_get(w);
    if (!r || !r->widget || !r->widget->isVisible()) return nullptr;
    CGXGridWnd* best = nullptr;
    if (auto* g = dynamic_cast<CGXGridWnd*>(CWnd::FromHandlePermanent(w))) {
        CRect rc;
        g->GetClientRect(&rc);
        if (static_cast<long>(rc.Width()) * rc.Height() > *area) {
            *area = static_cast<long>(rc.Width()) * rc.Height();
            best = g;
        }
    }
    for (HWND child : std::vector<HWND>(r->children))
        if (CGXGridWnd* g = largestgrid(child, area)) best = g;
    return best;
}

// The main window's largest visible grid (the sheet in front); null none.
CGXGridWnd* sheetgrid() {
    CWnd* main = AfxGetMainWnd();
    long area = 0;
    return main ? largestgrid(main->m_hWnd, &area) : nullptr;
}

std::string cellrect(const std::vector<std::string>& args, std::string* detail) {
    long row = 0, col = 0;
    if (args.size() != 2 || !number(args[0], &row) || !number(args[1], &col) || row < 0 || col < 0)
        return "cellrect needs a row and a column";
    CGXGridWnd* g = sheetgrid();
    if (!g) return "no grid shows";
    if (static_cast<ROWCOL>(row) > g->GetRowCount() || static_cast<ROWCOL>(col) > g->GetColCount())
        return "outside the grid";
    if (row > 0 && col > 0) g->ScrollCellInView(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col));
    RECT rc{};
    if (!g->GetCellRect(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col), &rc))
        return "the cell shows nowhere";
    CRect on(rc);
    g->ClientToScreen(&on);
    *detail = std::to_string(on.left) + "," + std::to_string(on.top) + " " + size(on.Width(), on.Height());
    return "";
}

std::string labels(const std::vector<std::string>& args, std::string* detail) {
    if (!args.empty()) return "labels takes nothing";
    std::string out;
    for (HWND h : mx::table_all()) {
        auto* chart = dynamic_cast<CTCHTChart*>(CWnd::FromHandlePermanent(h));
        if (!chart || !chart->m_hWnd || !chart->IsWindowVisible()) continue;
        const tchart::Chart& model = chart->chart();
        for (int i = 0; i < model.seriesCount(); ++i) {
            const tchart::Series& s = model.series(i);
            if (!out.empty()) out += " | ";
            out += mxtest::black_box_quote(s.title());
            out += ":";
            for (int p = 0; p < s.count(); ++p) {
                out += " ";
                out += mxtest::black_box_quote(s.pointLabel(p));
            }
        }
    }
    if (out.empty()) return "no visible chart";
    *detail = out;
    return "";
}

struct registrar {
    registrar() {
        mxtest::drive_add_verb("heads", &heads);
        mxtest::drive_add_verb("cellrect", &cellrect);
        mxtest::drive_add_verb("labels", &labels);
    }
} const kregistrar;

}  // namespace
