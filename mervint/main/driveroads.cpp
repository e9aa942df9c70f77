// The drive's words for roads that cross windows (test builds only, with
// MX_TEST_HOOKS), registered by a static object:
//   select TOP LEFT BOTTOM RIGHT [add]  the grid holding the focus selects
//                                 the cells, its current cell the first, as
//                                 a drag over them would (add: as a drag
//                                 with Ctrl, what was selected stays)
//   gridcell ROW COL              the text of a cell of the grid holding
//                                 the focus ("TEXT" of ROWSxCOLS)
//   gridbar vert|horz less|more|trough  a click on that part of a scroll
//                                 bar of the grid holding the focus; the
//                                 place the grid then shows ("top ROW
//                                 left COL")
//   charts [all]                  every visible chart window: the caption
//                                 of the nearest window above it, then
//                                 each series as
//                                 TITLE[COUNT]=first values..last value
//                                 (all: every value)
//   outsheets                     the output view's sheets, newest first,
//                                 by kind
//   count ID "CAPTION"            the rows of list, grid or tree control ID
//                                 (a tree's items) in a visible window
//                                 whose caption holds CAPTION (a list's
//                                 first column too; below such a window
//                                 when it is none's own child, as the
//                                 picking words find their controls)
//   listselect ID FIRST LAST "CAPTION"  rows FIRST to LAST (-1: the last)
//                                 of that list selected, the rest not
//   look                          every visible chart window: the colour
//                                 of each series ("TITLE=#RRGGBB") and the
//                                 span of the left and custom vertical
//                                 axes in per cent of the height ("left
//                                 0..75 c0 80..100")
//   lists                         every visible list, grid and tree control
//                                 of the query dialog in front, in window
//                                 order: "ID=ROWS" each (a tree's items)
//   legend                        every visible chart window: where its
//                                 legend stands (left, right, top,
//                                 bottom) or none when it is hidden
//   chartdrag X0 Y0 X1 Y1         a right-button drag over the first
//                                 visible chart, in per cent of its plot
//                                 (one point twice: a right click)
//   chartlines                    every visible chart's drawn lines: "N
//                                 lines", " selected I" when one is
//   axes                          every visible chart window: the range
//                                 its left and bottom axes draw ("left
//                                 MIN to MAX bottom MIN to MAX")
//   clip "TEXT"                   the clipboard holds TEXT, as a copy in
//                                 another program leaves it
//   listmenu ID CMD "CAPTION"     the command CMD of list ID's context menu
//                                 (found as by count) picked: its window
//                                 runs it; the list's rows afterwards, as
//                                 count gives them
//   place "CAPTION"               the visible top-level window whose
//                                 caption holds CAPTION on the screen, and
//                                 the main window's ribbon beside it:
//                                 "X,Y WxH ribbon X,Y WxH"
//   aspect                        every visible chart window: 3d when it
//                                 is drawn in three dimensions, else 2d
//   chartstate                    every visible chart window, " | "
//                                 between them: "type=KINDS legend=SIDE
//                                 grid=G marks=MARKS labels=AXES back=BACK";
//                                 KINDS each series' class (line bar
//                                 horizbar area point pie fastline candle
//                                 volume highlow, else its number) with
//                                 +each when it colours each point apart,
//                                 comma separated, or none; SIDE as legend gives
//                                 it; G h and v for the horizontal and
//                                 vertical grid lines shown, or none; MARKS
//                                 each series' marks (value percent label,
//                                 another style's number, - hidden); AXES
//                                 l b r t for the axes whose labels show, or
//                                 none; BACK none, or the panel's colour
//                                 #RRGGBB, with +gradient and +picture
// and the conditions
//   items ID N "CAPTION"          that control has at least N rows;
//   charted [N]                   a visible chart window has N series (1).
#include "drivefind.h"

#include <algorithm>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/cwinappex.h"
#include "chart/model/tckinds.h"
#include "chart/model/tclayout.h"
#include "chart/model/tctools.h"
#include "chart/view/tchtchart.h"
#include "core/cmfcribbonbar.h"
#include "core/svc/svcoutput.h"
#include "grid/view/gxwnd.h"
#include "mainwnd/cqdview.h"
#include "mfc/wnd/afxwin.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/listctrl.h"
#include "mfc/wnd/qtbridge.h"
#include "mfc/wnd/treectrl.h"
#include "rcs/clipboard.h"
#include "support/blackbox.h"
#include "support/blackbox_drive.h"

namespace {

bool number(const std::string& w, long* v) {
    char* end = nullptr;
    *v = std::strtol(w.c_str(), &end, 0);
    return !w.empty() && end && *end == '\0';
}

// The grid that holds the focus (the focused window or one of its
// parents); null when none does.
CGXGridCore* focusedgrid() {
    for (CWnd* w = CWnd::GetFocus(); w; w = w->GetParent())
        if (auto* g = dynamic_cast<CGXGridWnd*>(w)) return g;
    return nullptr;
}

std::string select(const std::vector<std::string>& args, std::string* detail) {
    long b[4] = {};
    const bool add = args.size() == 5 && args[4] == "add";
    if (args.size() != 4 && !add) return "select needs top, left, bottom and right, then add or nothing";
    for (int i = 0; i < 4; ++i)
        if (!number(args[i], &b[i]) || b[i] < 0) return "bad bound " + args[i];
    CGXGridCore* g = focusedgrid();
    if (!g) return "no grid holds the focus";
    const ROWCOL rows = g->GetRowCount(), cols = g->GetColCount();
    if (static_cast<ROWCOL>(b[2]) > rows || static_cast<ROWCOL>(b[3]) > cols || b[0] > b[2] || b[1] > b[3])
        return "outside the grid";
    const CGXRange range(static_cast<ROWCOL>(b[0]), static_cast<ROWCOL>(b[1]), static_cast<ROWCOL>(b[2]),
                         static_cast<ROWCOL>(b[3]));
    // A drag starts a selection of its own: what was selected before goes
    // (with Ctrl it stays).
    if (!add) g->SetSelection(nullptr);
    g->SetCurrentCell(range.top, range.left);
    g->SelectRange(range, TRUE, TRUE);
    *detail = "in " + std::to_string(rows) + "x" + std::to_string(cols);
    return "";
}

std::string gridcell(const std::vector<std::string>& args, std::string* detail) {
    long row = 0, col = 0;
    if (args.size() != 2 || !number(args[0], &row) || !number(args[1], &col) || row < 0 || col < 0)
        return "gridcell needs a row and a column";
    CGXGridCore* g = focusedgrid();
    if (!g) return "no grid holds the focus";
    const ROWCOL rows = g->GetRowCount(), cols = g->GetColCount();
    if (static_cast<ROWCOL>(row) > rows || static_cast<ROWCOL>(col) > cols) return "outside the grid";
    const CString text = g->GetValueRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col));
    *detail = mxtest::black_box_quote(static_cast<const char*>(text)) + " of " + std::to_string(rows) + "x" +
              std::to_string(cols);
    return "";
}

std::string gridbar(const std::vector<std::string>& args, std::string* detail) {
    static const char* const kparts[] = {"less", "more", "trough"};
    if (args.size() != 2 || (args[0] != "vert" && args[0] != "horz"))
        return "gridbar needs vert or horz and a part";
    const auto part = std::find(std::begin(kparts), std::end(kparts), args[1]);
    if (part == std::end(kparts)) return "no part " + args[1];
    CGXGridWnd* g = dynamic_cast<CGXGridWnd*>(focusedgrid());
    if (!g) return "no grid holds the focus";
    if (!mxtest::drive_click_bar(g->m_hWnd, args[0] == "vert", static_cast<int>(part - std::begin(kparts))))
        return "the grid shows no such bar";
    *detail = "top " + std::to_string(g->GetTopRow()) + " left " + std::to_string(g->GetLeftCol());
    return "";
}

// A series' values: the first four and the last (every one when all),
// with the count.
std::string values(const tchart::Series& s, bool all) {
    const std::vector<double>& v = s.yValues().values();
    std::string out = s.title() + "[" + std::to_string(v.size()) + "]=";
    char buf[40];
    for (std::size_t i = 0; i < v.size() && (all || i < 4); ++i) {
        std::snprintf(buf, sizeof buf, all ? "%s%.10g" : "%s%g", i ? "," : "", v[i]);
        out += buf;
    }
    if (!all && v.size() > 4) {
        std::snprintf(buf, sizeof buf, "..%g", v.back());
        out += buf;
    }
    return out;
}

// The visible chart windows.
std::vector<CTCHTChart*> visiblecharts() {
    std::vector<CTCHTChart*> out;
    for (HWND h : mx::table_all())
        if (auto* chart = dynamic_cast<CTCHTChart*>(CWnd::FromHandlePermanent(h));
            chart && chart->m_hWnd && chart->IsWindowVisible())
            out.push_back(chart);
    return out;
}

std::string charts(const std::vector<std::string>& args, std::string* detail) {
    if (args.size() > 1 || (args.size() == 1 && args[0] != "all")) return "charts takes nothing or all";
    const bool all = !args.empty();
    std::string out;
    int n = 0;
    for (CTCHTChart* chart : visiblecharts()) {
        // The nearest window above it with a caption.
        char caption[200] = "";
        for (HWND p = ::GetParent(chart->m_hWnd); p && !caption[0]; p = ::GetParent(p))
            ::GetWindowTextA(p, caption, sizeof caption);
        const tchart::Chart& model = chart->chart();
        out += std::string(n++ ? " | " : "") + mxtest::black_box_quote(caption) + " " +
               std::to_string(model.seriesCount()) + " series";
        for (int i = 0; i < model.seriesCount(); ++i) out += (i ? "; " : ": ") + values(model.series(i), all);
    }
    if (!n) return "no visible chart";
    *detail = out;
    return "";
}

// chartdrag X0 Y0 X1 Y1: a right-button drag over the first visible chart
// from X0,Y0 to X1,Y1, each in per cent of its plot across and down (the
// same point twice: a right click there).
std::string chartdrag(const std::vector<std::string>& args, std::string* detail) {
    long p[4] = {};
    if (args.size() != 4) return "chartdrag needs two points in per cent of the plot";
    for (int i = 0; i < 4; ++i)
        if (!number(args[i], &p[i]) || p[i] < 0 || p[i] > 100) return "bad per cent " + args[i];
    const std::vector<CTCHTChart*> shown = visiblecharts();
    if (shown.empty()) return "no visible chart";
    CTCHTChart* chart = shown.front();
    const tchart::Rect plot = chart->chart().layout().plot;
    if (plot.width() <= 0 || plot.height() <= 0) return "the chart has no plot";
    const auto x = [&](long pc) { return plot.left + static_cast<int>(plot.width() * pc / 100); };
    const auto y = [&](long pc) { return plot.top + static_cast<int>(plot.height() * pc / 100); };
    if (!mxtest::drive_right_drag(chart->m_hWnd, x(p[0]), y(p[1]), x(p[2]), y(p[3])))
        return "the chart has no widget";
    *detail = std::to_string(x(p[0])) + "," + std::to_string(y(p[1])) + " to " + std::to_string(x(p[2])) +
              "," + std::to_string(y(p[3]));
    return "";
}

// chartlines: every visible chart's drawn lines ("N lines", with
// " selected I" when one is), " | " between charts.
std::string chartlines(const std::vector<std::string>& args, std::string* detail) {
    if (!args.empty()) return "chartlines takes nothing";
    std::string out;
    int n = 0;
    for (CTCHTChart* chart : visiblecharts()) {
        tchart::Tools& tools = chart->chart().tools();
        int lines = 0, selected = -1;
        for (int k = 0; k < tools.count(); ++k)
            if (tools.tool(k).kind() == 3) {
                tchart::DrawLineFacet line = tools.tool(k).asDrawLine();
                lines += line.lines().count();
                if (line.selected() >= 0) selected = line.selected();
            }
        out += std::string(n++ ? " | " : "") + std::to_string(lines) + " lines" +
               (selected >= 0 ? " selected " + std::to_string(selected) : "");
    }
    if (!n) return "no visible chart";
    *detail = out;
    return "";
}

std::string legend(const std::vector<std::string>& args, std::string* detail) {
    if (!args.empty()) return "legend takes nothing";
    static const char* const ksides[] = {"left", "right", "top", "bottom"};
    std::string out;
    for (CTCHTChart* chart : visiblecharts()) {
        const tchart::Legend& l = chart->chart().legend();
        const int a = l.alignment();
        out += std::string(out.empty() ? "" : " ") + (!l.visible()      ? "none"
                                                      : a >= 0 && a < 4 ? ksides[a]
                                                                        : "?");
    }
    if (out.empty()) return "no visible chart";
    *detail = out;
    return "";
}

std::string kindname(int kind) {
    static const struct {
        int kind;
        const char* name;
    } knames[] = {{tchart::kLine, "line"},         {tchart::kBar, "bar"},
                  {tchart::kHorizBar, "horizbar"}, {tchart::kArea, "area"},
                  {tchart::kPoint, "point"},       {tchart::kPie, "pie"},
                  {tchart::kFastLine, "fastline"}, {tchart::kCandle, "candle"},
                  {tchart::kVolume, "volume"},     {tchart::kHighLow, "highlow"}};
    for (const auto& k : knames)
        if (k.kind == kind) return k.name;
    return std::to_string(kind);
}

std::string chartstate(const tchart::Chart& c) {
    static const char* const ksides[] = {"left", "right", "top", "bottom"};
    static const char* const kmarks[] = {"value", "percent", "label"};
    std::string kinds, marks;
    for (int i = 0; i < c.seriesCount(); ++i) {
        const tchart::Series& s = c.series(i);
        kinds.append(i ? "," : "").append(kindname(s.kind()));
        if (s.colorEachPoint()) kinds += "+each";
        const int style = s.marks().style();
        marks.append(i ? "," : "")
            .append(!s.marks().visible()      ? "-"
                    : style >= 0 && style < 3 ? kmarks[style]
                                              : std::to_string(style));
    }
    const tchart::Legend& l = c.legend();
    const int a = l.alignment();
    std::string grid;
    if (c.axes().left().gridPen().visible()) grid += "h";
    if (c.axes().bottom().gridPen().visible()) grid += "v";
    std::string labels;
    if (c.axes().left().labels().visible()) labels += "l";
    if (c.axes().bottom().labels().visible()) labels += "b";
    if (c.axes().right().labels().visible()) labels += "r";
    if (c.axes().top().labels().visible()) labels += "t";
    std::string back = "none";
    const COLORREF colour = c.panel().color();
    if (colour != tchart::kDefaultColour) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "#%02X%02X%02X", GetRValue(colour), GetGValue(colour),
                      GetBValue(colour));
        back = hex;
    }
    if (c.panel().gradient().visible()) back += "+gradient";
    if (!c.panel().backImage().empty()) back += "+picture";
    return "type=" + (kinds.empty() ? std::string("none") : kinds) + " legend=" +
           (!l.visible()      ? "none"
            : a >= 0 && a < 4 ? ksides[a]
                              : "?") +
           " grid=" + (grid.empty() ? "none" : grid) + " marks=" + (marks.empty() ? "none" : marks) +
           " labels=" + (labels.empty() ? "none" : labels) + " back=" + back;
}

std::string chartstates(const std::vector<std::string>& args, std::string* detail) {
    if (!args.empty()) return "chartstate takes nothing";
    std::string out;
    for (CTCHTChart* chart : visiblecharts())
        out.append(out.empty() ? "" : " | ").append(chartstate(chart->chart()));
    if (out.empty()) return "no visible chart";
    *detail = out;
    return "";
}

// axes: each visible chart's left and bottom ranges as drawn, " | "
// between charts.
std::string axes(const std::vector<std::string>& args, std::string* detail) {
    if (!args.empty()) return "axes takes nothing";
    std::string out;
    for (CTCHTChart* chart : visiblecharts()) {
        const tchart::Axes& a = chart->chart().axes();
        char text[160];
        std::snprintf(text, sizeof text, "left %.6g to %.6g bottom %.6g to %.6g", a.left().minimum(),
                      a.left().maximum(), a.bottom().minimum(), a.bottom().maximum());
        out.append(out.empty() ? "" : " | ").append(text);
    }
    if (out.empty()) return "no visible chart";
    *detail = out;
    return "";
}

// aspect: each visible chart's view, 3d or 2d, blank separated.
std::string aspect(const std::vector<std::string>& args, std::string* detail) {
    if (!args.empty()) return "aspect takes nothing";
    std::string out;
    for (CTCHTChart* chart : visiblecharts())
        out.append(out.empty() ? "" : " ").append(chart->chart().aspect().view3D() ? "3d" : "2d");
    if (out.empty()) return "no visible chart";
    *detail = out;
    return "";
}

int listunit(void* data, cvu::cv*, const char* kind) {
    auto* out = static_cast<std::string*>(data);
    if (!out->empty()) *out += ',';
    *out += mxtest::black_box_quote(kind ? kind : "");
    return 0;
}

std::string outsheets(const std::vector<std::string>& args, std::string* detail) {
    if (!args.empty()) return "outsheets takes nothing";
    std::string kinds;
    if (svc::output().walkunits("outdu", &listunit, &kinds) < 0) return "no output sheets";
    *detail = kinds;
    return "";
}

bool rowkind(CWnd* control) {
    return dynamic_cast<CListCtrl*>(control) || dynamic_cast<CGXGridWnd*>(control) ||
           dynamic_cast<CTreeCtrl*>(control);
}

// List, grid or tree control id of a visible window whose caption holds
// caption (any window for ""); of several, the one in the window in front.
CWnd* rowcontrol(int id, const std::string& caption) {
    CWnd* control = drivefind::control(id, caption, rowkind);
    return rowkind(control) ? control : nullptr;
}

// Its rows; -1 when there is none.
long controlrows(int id, const std::string& caption) {
    CWnd* control = rowcontrol(id, caption);
    if (auto* list = dynamic_cast<CListCtrl*>(control)) return list->GetItemCount();
    if (auto* grid = dynamic_cast<CGXGridWnd*>(control)) return static_cast<long>(grid->GetRowCount());
    if (auto* tree = dynamic_cast<CTreeCtrl*>(control)) return static_cast<long>(tree->GetCount());
    return -1;
}

// The visible list, grid and tree controls below window w, in window
// order, as "ID=ROWS".
void visiblelists(HWND w, std::string* out) {
    mx::window_record* r = mx::table_get(w);
    if (!r) return;
    for (HWND child : std::vector<HWND>(r->children)) {
        mx::window_record* c = mx::table_get(child);
        if (!c || !c->widget || !c->widget->isVisible()) continue;
        CWnd* control = CWnd::FromHandle(child);
        long rows = -1;
        if (auto* list = dynamic_cast<CListCtrl*>(control)) rows = list->GetItemCount();
        if (auto* grid = dynamic_cast<CGXGridWnd*>(control)) rows = static_cast<long>(grid->GetRowCount());
        if (auto* tree = dynamic_cast<CTreeCtrl*>(control)) rows = static_cast<long>(tree->GetCount());
        if (rows >= 0)
            out->append(out->empty() ? "" : " ")
                .append(std::to_string(c->id))
                .append("=")
                .append(std::to_string(rows));
        else
            visiblelists(child, out);
    }
}

std::string lists(const std::vector<std::string>& args, std::string* detail) {
    if (!args.empty()) return "lists takes nothing";
    cqdview* view = cqdview::get();
    if (!view || !view->m_hWnd) return "no query view";
    std::string out;
    visiblelists(view->m_hWnd, &out);
    *detail = out.empty() ? "none" : out;
    return "";
}

// A list's rows: their count, then the first column of each (up to 20).
std::string count(const std::vector<std::string>& args, std::string* detail) {
    long id = 0;
    if (args.size() != 2 || !number(args[0], &id)) return "count needs a control id and a caption";
    const long n = controlrows(static_cast<int>(id), args[1]);
    if (n < 0) return "no list " + args[0] + " in a window holding " + args[1];
    *detail = std::to_string(n) + " rows";
    if (auto* list = dynamic_cast<CListCtrl*>(rowcontrol(static_cast<int>(id), args[1])))
        for (int i = 0; i < list->GetItemCount() && i < 20; ++i) {
            *detail += ' ';
            *detail += mxtest::black_box_quote(list->GetItemText(i, 0).GetString());
        }
    return "";
}

// listselect ID FIRST LAST "CAPTION": rows FIRST to LAST of list ID (LAST
// -1: the last row) selected, the others not, as a shift click would.
std::string listselect(const std::vector<std::string>& args, std::string* detail) {
    long id = 0, first = 0, last = 0;
    if (args.size() != 4 || !number(args[0], &id) || !number(args[1], &first) || !number(args[2], &last))
        return "listselect needs a control id, the first and last rows and a caption";
    auto* list = dynamic_cast<CListCtrl*>(rowcontrol(static_cast<int>(id), args[3]));
    if (!list) return "no list " + args[0] + " in a window holding " + args[3];
    const int n = list->GetItemCount();
    if (last < 0) last = n - 1;
    if (first < 0 || first > last || last >= n) return "rows outside the list of " + std::to_string(n);
    for (int i = 0; i < n; ++i) {
        const UINT on = i >= first && i <= last ? LVIS_SELECTED : 0;
        list->SetItemState(i, on, LVIS_SELECTED);
    }
    *detail = std::to_string(last - first + 1) + " of " + std::to_string(n);
    return "";
}

std::string look(const std::vector<std::string>& args, std::string* detail) {
    if (!args.empty()) return "look takes nothing";
    std::string out;
    int n = 0;
    for (CTCHTChart* chart : visiblecharts()) {
        const tchart::Chart& model = chart->chart();
        out += n++ ? " | " : "";
        char colour[16];
        for (int i = 0; i < model.seriesCount(); ++i) {
            const COLORREF c = model.series(i).color();
            std::snprintf(colour, sizeof colour, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
            out += (i ? "; " : "") + model.series(i).title() + "=" + colour;
        }
        const auto span = [](const tchart::Axis& a) {
            char text[64];
            std::snprintf(text, sizeof text, "%g..%g", a.startPosition(), a.endPosition());
            return std::string(text);
        };
        out += " left " + span(model.axes().left());
        for (int k = 0; k < model.axes().customCount(); ++k)
            if (!model.axes().custom(k).horizontal())
                out += " c" + std::to_string(k) + " " + span(model.axes().custom(k));
    }
    if (!n) return "no visible chart";
    *detail = out;
    return "";
}

std::string rectext(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) +
           "x" + std::to_string(r.bottom - r.top);
}

std::string place(const std::vector<std::string>& args, std::string* detail) {
    if (args.size() != 1) return "place needs a caption";
    cmfcribbonbar* ribbon = theapp.getribbon();
    if (!ribbon || !ribbon->m_hWnd) return "the main window has no ribbon";
    for (HWND h : mx::table_all()) {
        mx::window_record* r = mx::table_get(h);
        if (!r || !r->widget || !r->widget->isVisible() || (r->style & WS_CHILD) ||
            r->text.find(args[0]) == std::string::npos)
            continue;
        RECT w{}, b{};
        ::GetWindowRect(h, &w);
        ribbon->GetWindowRect(&b);
        *detail = rectext(w) + " ribbon " + rectext(b);
        return "";
    }
    return "no visible window holding " + mxtest::black_box_quote(args[0]);
}

std::string listmenu(const std::vector<std::string>& args, std::string* detail) {
    long id = 0, cmd = 0;
    if (args.size() != 3 || !number(args[0], &id) || !number(args[1], &cmd))
        return "listmenu needs a control id, a command id and a caption";
    CWnd* control = rowcontrol(static_cast<int>(id), args[2]);
    CWnd* owner = control ? control->GetParent() : nullptr;
    if (!owner) return "no list " + args[0] + " in a window holding " + args[2];
    owner->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(cmd), 0), 0);
    return count({args[0], args[2]}, detail);
}

// clip "TEXT": the clipboard's text becomes TEXT.
std::string clip(const std::vector<std::string>& args, std::string*) {
    if (args.size() != 1) return "clip needs a text";
    cclipboard c;
    if (c.open("w") != 0) return "the clipboard does not open";
    const int put = c.puttext(args[0].c_str());
    c.close();
    return put < 0 ? "the clipboard did not take the text" : "";
}

// charted N: a visible chart window has at least N series.
bool charted(const std::vector<std::string>& args) {
    long want = 1;
    if (args.size() > 1 || (args.size() == 1 && !number(args[0], &want))) return false;
    for (CTCHTChart* chart : visiblecharts())
        if (chart->chart().seriesCount() >= want) return true;
    return false;
}

bool items(const std::vector<std::string>& args) {
    long id = 0, want = 0;
    if (args.size() != 3 || !number(args[0], &id) || !number(args[1], &want)) return false;
    return controlrows(static_cast<int>(id), args[2]) >= want;
}

struct registrar {
    registrar() {
        mxtest::drive_add_verb("select", &select);
        mxtest::drive_add_verb("gridcell", &gridcell);
        mxtest::drive_add_verb("charts", &charts);
        mxtest::drive_add_verb("legend", &legend);
        mxtest::drive_add_verb("chartdrag", &chartdrag);
        mxtest::drive_add_verb("chartlines", &chartlines);
        mxtest::drive_add_verb("aspect", &aspect);
        mxtest::drive_add_verb("gridbar", &gridbar);
        mxtest::drive_add_verb("axes", &axes);
        mxtest::drive_add_verb("chartstate", &chartstates);
        mxtest::drive_add_verb("outsheets", &outsheets);
        mxtest::drive_add_verb("count", &count);
        mxtest::drive_add_verb("listselect", &listselect);
        mxtest::drive_add_verb("place", &place);
        mxtest::drive_add_verb("clip", &clip);
        mxtest::drive_add_verb("listmenu", &listmenu);
        mxtest::drive_add_verb("look", &look);
        mxtest::drive_add_verb("lists", &lists);
        mxtest::drive_add_condition("items", &items);
        mxtest::drive_add_condition("charted", &charted);
    }
} const kregistrar;

}  // namespace
