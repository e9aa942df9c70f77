// coutdvgrid's selection links: a selection change arms short window
// timers; when one fires, the report view, the chart dialog or the
// constituents window follows the selection.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/cwinappex.h"
#include "core/svc/svcviewer.h"
#include "output/outdvgrid.h"
#include "rcs/gdspec.h"
#include "textutil/strings.h"
#include "textutil/strwarn.h"

namespace {

constexpr char kaggindicator[] = "Aggregate Indicator Sheet";
constexpr UINT_PTR ktimerrep = 1, ktimerchart = 2, ktimerconst = 3;
constexpr UINT kdelay = 500;
constexpr char kongo[] = "select{1} visible{1} checkunique{1}";
constexpr int kmaxwords = 20;   // offsets of one list
constexpr int kmaxbytes = 200;  // and their bytes in all

CView* apprepview() { return theapp.getrepview(); }
CWnd* appchartdlg() { return theapp.getchartexdlg(); }

// The offsets of a "|" list: at most kmaxwords words within kmaxbytes.
std::vector<long> offsets(const char* list) {
    std::vector<long> out;
    char text[kmaxbytes + 1] = {};
    strncpyz(text, list ? list : "");
    for (char* p = text; *p && static_cast<int>(out.size()) < kmaxwords;) {
        char* bar = std::strchr(p, '|');
        if (bar) *bar = '\0';
        out.push_back(std::strtol(p, nullptr, 10));
        if (!bar) break;
        p = bar + 1;
    }
    return out;
}

// The layout of the sheet as the links read it.
struct linkspec {
    long fr = 0, fc = 0;
    int flow = 1;
    int indicator = 0;
    std::vector<long> derc, oerc;
};

linkspec readspec(const CString& text) {
    linkspec out;
    if (text.IsEmpty()) return out;
    cgdspec spec(text.GetString());
    out.fr = spec.getfr() < 0 ? 0 : spec.getfr();
    out.fc = spec.getfc() < 0 ? 0 : spec.getfc();
    out.flow = spec.getoeflow();
    out.indicator = stricmpn(spec.getrk(), kaggindicator, 1 << 20) == 0 ? 1 : 0;
    out.derc = offsets(spec.getderc());
    out.oerc = offsets(spec.getoerc());
    return out;
}

}  // namespace

CView* (*coutdvgrid::repview)() = &apprepview;
CWnd* (*coutdvgrid::chartdlg)() = &appchartdlg;

void coutdvgrid::OnChangedSelection(const CGXRange* changed, BOOL dragging, BOOL by_key) {
    CGXGridWnd::OnChangedSelection(changed, dragging, by_key);
    if (!canprint()) return;
    if (std::strcmp(name(), kaggindicator) != 0 && repview && repview()) {
        SetTimer(ktimerrep, kdelay, nullptr);
        syncarmed(true);
    }
    CWnd* dlg = chartdlg ? chartdlg() : nullptr;
    if (dlg && svc::viewer().chartvisible(dlg) == 1) SetTimer(ktimerchart, kdelay, nullptr);
    if (constituentsshown && constituents && constituents->GetSafeHwnd() && constituents->IsWindowVisible())
        SetTimer(ktimerconst, kdelay, nullptr);
}

void coutdvgrid::syncarmed(bool on) noexcept {
    if (on != syncwaits) syncswaiting += on ? 1 : -1;
    syncwaits = on;
}

void coutdvgrid::OnTimer(UINT_PTR id) {
    if (id == ktimerrep) {
        KillTimer(id);
        syncselection();
        syncarmed(false);
    } else if (id == ktimerchart) {
        KillTimer(id);
        CWnd* dlg = chartdlg ? chartdlg() : nullptr;
        if (dlg && dlg->GetSafeHwnd() && svc::viewer().chartvisible(dlg) == 1 &&
            std::strcmp(name(), kaggindicator) != 0)
            svc::viewer().chartfromsel(dlg, this, 0, path);
    } else if (id == ktimerconst) {
        KillTimer(id);
        showconstituents();
    }
    CGXGridWnd::OnTimer(id);
}

std::string coutdvgrid::selectionline(ROWCOL r, ROWCOL c) noexcept {
    try {
        const linkspec spec = readspec(GetValueRowCol(1, 1));
        const long long rows = GetRowCount(), cols = GetColCount();
        // A cell the layout names outside the grid reads as "".
        const auto text = [&](long long row, long long col) -> std::string {
            if (row < 0 || col < 0 || row > rows || col > cols) return {};
            return GetValueRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col)).GetString();
        };
        const auto cell = [&](long word) {
            return spec.flow == 1 ? text(static_cast<long long>(r), spec.fc + 1LL + word)
                                  : text(spec.fr + 1LL + word, static_cast<long long>(c));
        };
        std::string d, o;
        // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
        MX_STRING_WARNINGS_OFF
        for (std::size_t i = 0; i < spec.derc.size(); ++i) d += (i ? " ~ " : "") + cell(spec.derc[i]);
        for (std::size_t i = 0; i < spec.oerc.size(); ++i) o += (i ? "|" : "") + cell(spec.oerc[i]);
        MX_STRING_WARNINGS_ON
        return std::to_string(spec.indicator) + "|" + d + "|" + o;
    } catch (...) {
        return {};
    }
}

void coutdvgrid::syncselection() noexcept {
    CView* view = repview ? repview() : nullptr;
    if (!view) return;
    try {
        syncto(view);
    } catch (...) {
        // Out of memory: the viewer stays as it was.
    }
}

void coutdvgrid::syncto(CView* view) {
    const linkspec spec = readspec(GetValueRowCol(1, 1));
    // The lines first: a selection whose cells name no entity (a sheet
    // whose layout names no entity columns, or empty cells) leaves the
    // viewer as it is, never an entity without a name or code.
    std::vector<std::pair<std::string, int>> lines;
    int made = 0;
    const auto send = [&](ROWCOL r, ROWCOL c, int flag) {
        ++made;
        std::string line = selectionline(r, c);
        const std::size_t bar = line.find('|');
        if (bar != std::string::npos && line.find_first_not_of("| ~", bar) != std::string::npos)
            lines.emplace_back(std::move(line), flag);
    };
    CRowColArray rows, cols;
    const ROWCOL nr = GetSelectedRows(rows, FALSE, TRUE);
    const ROWCOL nc = GetSelectedCols(cols, FALSE, TRUE);
    CGXRangeList* list = GetParam() ? GetParam()->GetRangeList() : nullptr;
    if (list && !list->IsEmpty() && (nr > 1 || nc > 1)) {
        const ROWCOL lastrow = GetRowCount(), lastcol = GetColCount();
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            const CGXRange* range = list->GetNext(pos);
            if (!range || !range->IsValid()) continue;
            // Whole columns reach every row, whole rows every column.
            const bool allrows = range->IsCols() || range->IsTable();
            const bool allcols = range->IsRows() || range->IsTable();
            const ROWCOL top = allrows ? 1 : range->top, bottom = allrows ? lastrow : range->bottom;
            const ROWCOL left = allcols ? 1 : range->left, right = allcols ? lastcol : range->right;
            if (spec.flow == 1) {
                for (ROWCOL r = top; r <= bottom && r >= 1; ++r)
                    if (static_cast<long>(r) > spec.fr) send(r, left, 0);
            } else {
                for (ROWCOL c = left; c <= right && c >= 1; ++c)
                    if (static_cast<long>(c) > spec.fc) send(top, c, 0);
            }
        }
    }
    ROWCOL r = 0, c = 0;
    if (GetCurrentCell(&r, &c) && ((spec.flow == 1 && static_cast<long>(r) > spec.fr) ||
                                   (spec.flow != 1 && static_cast<long>(c) > spec.fc)))
        send(r, c, 1);
    if (made > 0 && lines.empty()) return;
    // Without a current cell among the rows (a row chosen by its header
    // has none) the first row selected is the viewer's current entity, so
    // that a report picked next runs for it.
    if (!lines.empty() && std::none_of(lines.begin(), lines.end(),
                                       [](const std::pair<std::string, int>& l) { return l.second; }))
        lines.front().second = 1;
    svcviewer& viewer = svc::viewer();
    viewer.repcmd(view, "clearselections", nullptr, 0, nullptr);
    for (const auto& [line, flag] : lines) viewer.repcmd(view, "ongo", line.c_str(), flag, kongo);
}
