// The drive's words for the report viewer, the chart plotter and the
// query pages' trees (test builds only, with MX_TEST_HOOKS), registered
// by a static object:
//   pick ID "TEXT" ["CAPTION"]      a mouse click on the item labelled
//                                   TEXT (exactly, else the first that
//                                   holds it) of tree or tab control ID in
//                                   a visible window whose caption holds
//                                   CAPTION: pressed and released on its
//                                   label, as a user clicks it
//   rpick ID "TEXT" ["CAPTION"]     a right click on that item's label of
//                                   tree ID, the mouse pointer moved there
//                                   first: the tree's context menu
//   pickicon ID "TEXT" ["CAPTION"]  the same on a tree item's image (the
//                                   trees whose images are check marks), or
//                                   on the image of the row of list ID whose
//                                   first column reads TEXT (the marked lists)
//   report                          every visible report viewer: the
//                                   report last shown (file~shade of the
//                                   entity's code and name) and its grid's
//                                   size and texts
//   reportzoom                      every visible report viewer's grid
//                                   zoom in per cent, blank separated
//   picture "PATH"                  the main window with its windows saved
//                                   as a PNG file
//   where ID ["CAPTION"]            the control's place in its parent
//                                   ("X,Y WxH")
//   gridclick ID ROW COL ["CAPTION"] a mouse click on the middle of that
//                                   cell of grid control ID (scrolled into
//                                   view first); ROW is a number or the
//                                   text of a cell of the row (the first
//                                   shown such row below the headers,
//                                   blanks around the cell's text left
//                                   out); the detail is the row and the
//                                   cell's text afterwards ("row 4 \"1\"")
//   gridrows ID ["CAPTION"]         the rows of grid control ID in the
//                                   order they show down the grid, their
//                                   numbers blank separated: the column
//                                   headers (0) and the frozen rows, then
//                                   the scrolled ones from the top row to
//                                   the last one shown ("0 1 2 3"; a row
//                                   drawn twice is named twice)
//   clicks ID N ["CAPTION"]         N left clicks on the middle of control
//                                   ID, queued at once as a user's quick
//                                   clicks reach a busy program, then
//                                   delivered in order: the later ones
//                                   wait behind whatever the first starts
// and the condition
//   report "FILE" ["TEXT"]          a visible viewer shows report FILE,
//                                   its grid holding TEXT when given;
// with places, a grid's rows and columns that show as parts of its
// window: "row R |TEXT|TEXT|...|" (the row's cells, blanks around each
// left out, across the grid's width) and "column C" (down its height).
// A control that is no own child of a window whose caption holds CAPTION
// is looked for further below such windows, the innermost first: a query
// page's tree is reached by the caption of the frame that shows its
// dialog ("Companies by ..."), past controls of the same id elsewhere.
// Where several windows hold a control of the id as their own, the one in
// the window in front is taken (a modal dialog, the active window, the
// active document window: the query dialog just opened before the
// viewer's tree and list of the same ids). A step that finds no item
// names the tree's items it saw.
#include "drivefind.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "grid/view/gxwnd.h"
#include "mfc/frame/framewnd.h"
#include "mfc/wnd/afxcmn.h"
#include "mfc/wnd/afxwin.h"
#include "mfc/wnd/qtbridge.h"
#include "mfc/wnd/tabctrl.h"
#include "mfc/wnd/treectrl.h"
#include "support/blackbox.h"
#include "support/blackbox_drive.h"
#include "viewer/qvdlg.h"

namespace {

using drivefind::control;

bool number(const std::string& w, long* v) {
    char* end = nullptr;
    *v = std::strtol(w.c_str(), &end, 0);
    return !w.empty() && end && *end == '\0';
}

// The first visible control of that id below window w (depth first, in
// creation order), or null.
CWnd* below(HWND w, int id) {
    mx::window_record* r = mx::table_get(w);
    if (!r) return nullptr;
    for (HWND child : std::vector<HWND>(r->children)) {
        mx::window_record* c = mx::table_get(child);
        if (!c || !c->widget || !c->widget->isVisible()) continue;
        if (c->id == id) return CWnd::FromHandle(child);
        if (CWnd* found = below(child, id)) return found;
    }
    return nullptr;
}

// The windows in front, the first first: the active window when it is no
// main frame (a modal dialog, a dialog the user works in), then the main
// frame's active child (the document window in front, a query dialog's
// frame among them).
std::vector<HWND> frontwindows() {
    std::vector<HWND> out;
    CWnd* main = AfxGetMainWnd();
    const HWND active = ::GetActiveWindow();
    if (active && (!main || active != main->m_hWnd)) out.push_back(active);
    if (auto* frame = dynamic_cast<CMDIFrameWnd*>(main))
        if (CMDIChildWnd* child = frame->MDIGetActive(); child && child->m_hWnd) out.push_back(child->m_hWnd);
    return out;
}

// How far in front window w stands: the place in front of the first
// window in front that holds it (is it or one of its ancestors), or the
// number of windows in front when none does.
std::size_t frontrank(HWND w, const std::vector<HWND>& front) {
    for (std::size_t k = 0; k < front.size(); ++k)
        for (HWND p = w; p; p = ::GetParent(p))
            if (p == front[k]) return k;
    return front.size();
}

bool treeorlist(CWnd* c) { return dynamic_cast<CTreeCtrl*>(c) || dynamic_cast<CListCtrl*>(c); }
bool pickable(CWnd* c) { return treeorlist(c) || dynamic_cast<CTabCtrl*>(c); }
bool istree(CWnd* c) { return dynamic_cast<CTreeCtrl*>(c) != nullptr; }
bool isgrid(CWnd* c) { return dynamic_cast<CGXGridCore*>(c) != nullptr; }

// A left click at x, y of the control's own coordinates, as the mouse
// gives it: pressed, then released.
std::string clickat(CWnd* c, int x, int y) {
    return mxtest::drive_click_at(c->m_hWnd, x, y) ? "" : "the control has no widget";
}

// The tree's item labelled text (exactly, else the first holding it), in
// the tree's order.
HTREEITEM treeitem(CTreeCtrl* tree, const std::string& text) {
    HTREEITEM holding = nullptr;
    std::vector<HTREEITEM> todo;
    for (HTREEITEM i = tree->GetRootItem(); i; i = tree->GetNextSiblingItem(i)) todo.push_back(i);
    // Depth first, in order: a stack of the siblings still to see.
    std::vector<HTREEITEM> stack(todo.rbegin(), todo.rend());
    while (!stack.empty()) {
        HTREEITEM i = stack.back();
        stack.pop_back();
        const std::string label = tree->GetItemText(i).GetString();
        if (label == text) return i;
        if (!holding && label.find(text) != std::string::npos) holding = i;
        std::vector<HTREEITEM> kids;
        for (HTREEITEM k = tree->GetChildItem(i); k; k = tree->GetNextSiblingItem(k)) kids.push_back(k);
        stack.insert(stack.end(), kids.rbegin(), kids.rend());
    }
    return holding;
}

// The tree's labels in its order, quoted and parted by blanks (the first
// 40), for a step that found none it looked for.
std::string treelabels(CTreeCtrl* tree) {
    std::string out;
    int n = 0;
    std::vector<HTREEITEM> stack;
    for (HTREEITEM i = tree->GetRootItem(); i; i = tree->GetNextSiblingItem(i))
        stack.insert(stack.begin(), i);
    while (!stack.empty() && n < 40) {
        HTREEITEM i = stack.back();
        stack.pop_back();
        if (n++) out += ' ';
        out += mxtest::black_box_quote(tree->GetItemText(i).GetString());
        std::vector<HTREEITEM> kids;
        for (HTREEITEM k = tree->GetChildItem(i); k; k = tree->GetNextSiblingItem(k)) kids.push_back(k);
        stack.insert(stack.end(), kids.rbegin(), kids.rend());
    }
    return n ? out : "none";
}

std::string pickwith(const std::vector<std::string>& args, std::string* detail, bool icon) {
    long id = 0;
    if (args.size() < 2 || args.size() > 3 || !number(args[0], &id))
        return "pick needs a control id and a text";
    CWnd* c = control(static_cast<int>(id), args.size() > 2 ? args[2] : "", icon ? &treeorlist : &pickable);
    if (!c) return "no visible control " + args[0];
    if (auto* tree = dynamic_cast<CTreeCtrl*>(c)) {
        HTREEITEM item = treeitem(tree, args[1]);
        if (!item) return "no item " + mxtest::black_box_quote(args[1]) + " among " + treelabels(tree);
        tree->EnsureVisible(item);
        RECT label{};
        if (!tree->GetItemRect(item, &label, TRUE)) return "the item shows nowhere";
        // The image stands left of the label.
        const int x = icon ? label.left - 8 : (label.left + label.right) / 2;
        *detail = mxtest::black_box_quote(tree->GetItemText(item).GetString());
        return clickat(c, x, (label.top + label.bottom) / 2);
    }
    if (auto* list = dynamic_cast<CListCtrl*>(c); list && icon) {
        // The row whose first column reads text (exactly, else the first
        // holding it); its mark image is clicked.
        int exact = -1, holding = -1;
        for (int i = 0, n = list->GetItemCount(); i < n && exact < 0; ++i) {
            const std::string label = list->GetItemText(i, 0).GetString();
            if (label == args[1]) exact = i;
            if (holding < 0 && label.find(args[1]) != std::string::npos) holding = i;
        }
        const int row = exact >= 0 ? exact : holding;
        if (row < 0) return "no row " + mxtest::black_box_quote(args[1]);
        list->EnsureVisible(row, FALSE);
        RECT image{};
        if (!list->GetItemRect(row, &image, LVIR_ICON)) return "the row shows nowhere";
        *detail = mxtest::black_box_quote(list->GetItemText(row, 0).GetString());
        return clickat(c, (image.left + image.right) / 2, (image.top + image.bottom) / 2);
    }
    if (icon) return "pickicon clicks tree items and list rows only";
    if (auto* tab = dynamic_cast<CTabCtrl*>(c)) {
        for (int i = 0; i < tab->GetItemCount(); ++i) {
            char text[200] = "";
            TCITEMA item{};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            if (!tab->GetItem(i, &item) || std::string(text).find(args[1]) == std::string::npos) continue;
            RECT r{};
            if (!tab->GetItemRect(i, &r)) return "the tab shows nowhere";
            *detail = mxtest::black_box_quote(text);
            return clickat(c, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        }
        return "no tab " + mxtest::black_box_quote(args[1]);
    }
    return "control " + args[0] + " is no tree or tab";
}

// rpick: a right click on a tree item's label.
std::string rpick(const std::vector<std::string>& args, std::string* detail) {
    long id = 0;
    if (args.size() < 2 || args.size() > 3 || !number(args[0], &id))
        return "rpick needs a control id and a text";
    auto* tree =
        dynamic_cast<CTreeCtrl*>(control(static_cast<int>(id), args.size() > 2 ? args[2] : "", &istree));
    if (!tree) return "no visible tree " + args[0];
    HTREEITEM item = treeitem(tree, args[1]);
    if (!item) return "no item " + mxtest::black_box_quote(args[1]);
    tree->EnsureVisible(item);
    RECT label{};
    if (!tree->GetItemRect(item, &label, TRUE)) return "the item shows nowhere";
    *detail = mxtest::black_box_quote(tree->GetItemText(item).GetString());
    return mxtest::drive_right_click_at(tree->m_hWnd, (label.left + label.right) / 2,
                                        (label.top + label.bottom) / 2)
               ? ""
               : "the control has no widget";
}

std::string pick(const std::vector<std::string>& args, std::string* detail) {
    return pickwith(args, detail, false);
}
std::string pickicon(const std::vector<std::string>& args, std::string* detail) {
    return pickwith(args, detail, true);
}

// The visible report viewers.
std::vector<cqvdlg*> viewers() {
    std::vector<cqvdlg*> out;
    for (HWND h : mx::table_all())
        if (auto* q = dynamic_cast<cqvdlg*>(CWnd::FromHandlePermanent(h));
            q && q->m_hWnd && q->IsWindowVisible())
            out.push_back(q);
    return out;
}

// The grid's texts, row by row ("|" between cells, "; " between rows).
std::string gridtexts(CGXGridCore& g) {
    std::string out;
    for (ROWCOL r = 0; r <= g.GetRowCount() && r < 40; ++r) {
        if (r) out += "; ";
        for (ROWCOL c = 0; c <= g.GetColCount() && c < 20; ++c) {
            if (c) out += "|";
            out += g.GetValueRowCol(r, c).GetString();
        }
    }
    return out;
}

std::string report(const std::vector<std::string>& args, std::string* detail) {
    if (!args.empty()) return "report takes nothing";
    std::string out;
    for (cqvdlg* q : viewers()) {
        if (!out.empty()) out += " | ";
        out += mxtest::black_box_quote(std::string(q->last.file) + "~" + q->last.shade) + " of " +
               mxtest::black_box_quote(std::string(q->last.entitycode) + " " + q->last.entityname);
        if (q->grid.m_hWnd) {
            // Appended piece by piece: GCC 12 warns (falsely) on a chain
            // that starts with a literal added to a temporary string.
            out += ' ';
            out += std::to_string(q->grid.GetRowCount());
            out += 'x';
            out += std::to_string(q->grid.GetColCount());
            out += ' ';
            out += mxtest::black_box_quote(gridtexts(q->grid));
        }
    }
    if (out.empty()) return "no visible report viewer";
    *detail = out;
    return "";
}

std::string reportzoom(const std::vector<std::string>& args, std::string* detail) {
    if (!args.empty()) return "reportzoom takes nothing";
    std::string out;
    for (cqvdlg* q : viewers())
        if (q->grid.m_hWnd) {
            if (!out.empty()) out += ' ';
            out += std::to_string(q->grid.GetZoom());
        }
    if (out.empty()) return "no visible report viewer";
    *detail = out;
    return "";
}

bool showing(const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2) return false;
    for (cqvdlg* q : viewers()) {
        if (args[0] != q->last.file || !q->grid.m_hWnd || q->grid.GetRowCount() < 1) continue;
        if (args.size() < 2 || gridtexts(q->grid).find(args[1]) != std::string::npos) return true;
    }
    return false;
}

// where ID ["CAPTION"]: the control's place in its parent, "X,Y WxH".
std::string where(const std::vector<std::string>& args, std::string* detail) {
    long id = 0;
    if (args.empty() || args.size() > 2 || !number(args[0], &id)) return "where needs a control id";
    CWnd* c = control(static_cast<int>(id), args.size() > 1 ? args[1] : "");
    if (!c) return "no visible control " + args[0];
    RECT r{};
    c->GetWindowRect(&r);
    if (CWnd* parent = c->GetParent()) parent->ScreenToClient(&r);
    *detail = std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) +
              "x" + std::to_string(r.bottom - r.top);
    return "";
}

std::string clicks(const std::vector<std::string>& args, std::string* detail) {
    long id = 0, n = 0;
    if (args.size() < 2 || args.size() > 3 || !number(args[0], &id) || !number(args[1], &n) || n < 1)
        return "clicks needs a control id and a number";
    CWnd* c = control(static_cast<int>(id), args.size() > 2 ? args[2] : "");
    if (!c) return "no visible control " + args[0];
    RECT r{};
    c->GetClientRect(&r);
    if (!mxtest::drive_queue_clicks(c->m_hWnd, (r.left + r.right) / 2, (r.top + r.bottom) / 2,
                                    static_cast<int>(n)))
        return "the control has no widget";
    *detail = std::to_string(n) + " queued";
    return "";
}

std::string picture(const std::vector<std::string>& args, std::string* detail) {
    if (args.size() != 1 || args[0].empty()) return "picture needs a path";
    mxtest::black_box_set_picture(args[0]);
    mxtest::black_box_snapshot_now();
    // Later snapshots go where the run asked for them.
    const char* usual = std::getenv("MX_TEST_PICTURE");
    mxtest::black_box_set_picture(usual ? usual : "");
    *detail = mxtest::black_box_quote(args[0]);
    return "";
}

// A cell's text without the blanks around it.
std::string trimmed(const CString& text) {
    std::string s = text.GetString();
    const std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

std::string gridclick(const std::vector<std::string>& args, std::string* detail) {
    long id = 0, row = -1, col = 0;
    if (args.size() < 3 || args.size() > 4 || !number(args[0], &id) || !number(args[2], &col) || col < 0)
        return "gridclick needs a control id, a row and a column";
    CWnd* c = control(static_cast<int>(id), args.size() > 3 ? args[3] : "", &isgrid);
    if (!c) return "no visible control " + args[0];
    auto* grid = dynamic_cast<CGXGridCore*>(c);
    if (!grid) return "control " + args[0] + " is no grid";
    long given = 0;
    if (number(args[1], &given) && given >= 0)
        row = given;
    else
        for (ROWCOL r = grid->GetHeaderRows() + 1; r <= grid->GetRowCount() && row < 0; ++r) {
            if (grid->IsRowHidden(r)) continue;
            for (ROWCOL k = 0; k <= grid->GetColCount() && row < 0; ++k)
                if (args[1] == trimmed(grid->GetValueRowCol(r, k))) row = static_cast<long>(r);
        }
    if (row < 0) return "no row " + mxtest::black_box_quote(args[1]);
    const ROWCOL r = static_cast<ROWCOL>(row), k = static_cast<ROWCOL>(col);
    if (r > grid->GetRowCount() || k > grid->GetColCount()) return "no such cell";
    grid->ScrollCellInView(r, k);
    RECT rc{};
    if (!grid->GetCellRect(r, k, &rc)) return "the cell shows nowhere";
    const std::string why = clickat(c, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    if (why.empty())
        *detail = "row " + std::to_string(r) + " " +
                  mxtest::black_box_quote(grid->GetValueRowCol(r, k).GetString());
    return why;
}

std::string gridrows(const std::vector<std::string>& args, std::string* detail) {
    long id = 0;
    if (args.empty() || args.size() > 2 || !number(args[0], &id)) return "gridrows needs a control id";
    CWnd* c = control(static_cast<int>(id), args.size() > 1 ? args[1] : "", &isgrid);
    if (!c) return "no visible control " + args[0];
    auto* grid = dynamic_cast<CGXGridCore*>(c);
    if (!grid) return "control " + args[0] + " is no grid";
    // As the grid paints them: the headers and the frozen band, then the
    // scrolled part from the top row, taken as it stands.
    std::string out = "0";
    const ROWCOL frozen = grid->GetFrozenRows(), last = grid->GetLastVisibleRow();
    for (ROWCOL r = grid->GetNextVisibleRow(0); r != GX_INVALID && r <= frozen;
         r = grid->GetNextVisibleRow(r))
        out += " " + std::to_string(r);
    ROWCOL r = grid->GetTopRow();
    if (r <= grid->GetRowCount() && grid->IsRowHidden(r)) r = grid->GetNextVisibleRow(r);
    for (int n = 0; r != GX_INVALID && r <= last && n < 400; r = grid->GetNextVisibleRow(r), ++n)
        out += " " + std::to_string(r);
    *detail = out;
    return "";
}

// The rows and columns of a grid that show: the frozen ones, then those
// from the top row or left column to the last one shown (no more than a
// screen holds).
std::vector<ROWCOL> shownlines(ROWCOL frozen, ROWCOL first, ROWCOL last, ROWCOL count) {
    constexpr ROWCOL kmost = 400;
    std::vector<ROWCOL> out;
    for (ROWCOL i = 0; i <= frozen && i <= count && i < kmost; ++i) out.push_back(i);
    const ROWCOL from = std::max(first, frozen + 1);
    for (ROWCOL i = from; i <= last && i <= count && i - from < kmost; ++i) out.push_back(i);
    return out;
}

void gridparts(HWND w) {
    auto* grid = dynamic_cast<CGXGridCore*>(CWnd::FromHandlePermanent(w));
    if (!grid) return;
    const std::vector<ROWCOL> rows =
        shownlines(grid->GetFrozenRows(), grid->GetTopRow(), grid->GetLastVisibleRow(), grid->GetRowCount());
    const std::vector<ROWCOL> cols =
        shownlines(grid->GetFrozenCols(), grid->GetLeftCol(), grid->GetLastVisibleCol(), grid->GetColCount());
    RECT client{};
    ::GetClientRect(w, &client);
    for (ROWCOL r : rows) {
        RECT line{};
        std::string text = "row " + std::to_string(r) + " |";
        for (ROWCOL c : cols) {
            RECT rc{};
            if (!grid->GetCellRect(r, c, &rc)) continue;
            line = rc;
            text += trimmed(grid->GetValueRowCol(r, c));
            text += '|';
        }
        if (line.bottom <= line.top) continue;
        line.left = client.left;
        line.right = client.right;
        mxtest::black_box_part(w, text, line);
    }
    for (ROWCOL c : cols)
        for (ROWCOL r : rows) {
            RECT rc{};
            if (!grid->GetCellRect(r, c, &rc)) continue;
            rc.top = client.top;
            rc.bottom = client.bottom;
            mxtest::black_box_part(w, "column " + std::to_string(c), rc);
            break;
        }
}

struct registrar {
    registrar() {
        mxtest::black_box_add_parts(&gridparts);
        mxtest::drive_add_verb("gridclick", &gridclick);
        mxtest::drive_add_verb("pick", &pick);
        mxtest::drive_add_verb("rpick", &rpick);
        mxtest::drive_add_verb("pickicon", &pickicon);
        mxtest::drive_add_verb("report", &report);
        mxtest::drive_add_verb("reportzoom", &reportzoom);
        mxtest::drive_add_verb("picture", &picture);
        mxtest::drive_add_verb("where", &where);
        mxtest::drive_add_verb("clicks", &clicks);
        mxtest::drive_add_verb("gridrows", &gridrows);
        mxtest::drive_add_condition("report", &showing);
    }
} const kregistrar;

}  // namespace

// The control of a drive word (drivefind.h).
CWnd* drivefind::control(int id, const std::string& caption, bool (*accepts)(CWnd*)) {
    const std::vector<HWND> front = frontwindows();
    CWnd *first = nullptr, *best = nullptr;
    std::size_t bestrank = front.size() + 1;
    std::vector<std::pair<int, HWND>> holding;  // (-depth, window)
    for (HWND h : mx::table_all()) {
        mx::window_record* r = mx::table_get(h);
        if (!r || !r->widget || !r->widget->isVisible() || r->text.find(caption) == std::string::npos)
            continue;
        CWnd* window = CWnd::FromHandle(h);
        CWnd* c = window ? window->GetDlgItem(id) : nullptr;
        if (c && c->m_hWnd && c->IsWindowVisible()) {
            if (!accepts || accepts(c)) {
                if (const std::size_t rank = frontrank(c->m_hWnd, front); rank < bestrank) {
                    best = c;
                    bestrank = rank;
                }
            } else if (!first) {
                first = c;
            }
            continue;
        }
        int depth = 0;
        for (HWND p = ::GetParent(h); p && depth < 100; p = ::GetParent(p)) ++depth;
        holding.emplace_back(-depth, h);
    }
    if (best) return best;
    if (!caption.empty()) {
        std::stable_sort(holding.begin(), holding.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [depth, h] : holding)
            if (CWnd* c = below(h, id); c && (!accepts || accepts(c))) return c;
    }
    return first;
}
