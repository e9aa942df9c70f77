// cbasechart: the chart window's commands (export and import through the
// output view, picture, printing, pages, legend, drawn lines, the right
// button's action, the property editor) and insertchart.
#include "app/cwinappex.h"
#include "chartdlg/cbasechart.h"
#include "client/client_ids.h"
#include "core/vu/cvu.h"
#include "output/imgchartdlg.h"
#include "output/outv.h"
#include "output/outview.h"
#include "textutil/strings.h"

namespace {

// The editor's option switches that Properties turns on, in this order.
constexpr int keditorswitches[] = {5, 7, 4, 2, 9, 3, 6, 0xa, 0xb, 0xe, 1, 0x10, 0xf, 0xd, 0xc, 8};
constexpr int keditorobject7switch = 6;
constexpr char keditortitle[] = "Chart Properties";
// This text is both the kind given to addsheet and the name the top sheet must carry afterwards,
// so the two uses have to stay equal.
constexpr char kchartkind[] = "Chart";  // the output view's chart sheets

// The application's output view (a document opened when there is none).
coutview* outputview() { return dynamic_cast<coutview*>(theapp.getview(theapp.outputtemplate())); }

// The chart window of an output sheet, or null.
CTCHTChart* sheetchart(coutv* sheet) {
    CWnd* w = nullptr;
    // getcwnd reports success as 0; any other answer counts as no window.
    if (!sheet || sheet->getcwnd(&w) != 0) return nullptr;
    return dynamic_cast<CTCHTChart*>(w);
}

}  // namespace

// Copies this chart into a newly added output sheet by writing it to a stream that the sheet's own
// chart loads. Each lookup that fails ends the command before either chart is changed.
void cbasechart::OnFileExportOutput() {
    coutview* view = outputview();
    if (!view) return;
    view->addsheet(nullptr, kchartkind);
    // The sheet on top after adding, found by the walk of the open sheets.
    cvu::cudlr walk(cvu::koutputlist);
    coutv* top = nullptr;
    for (std::intptr_t item = walk.down(cvu::cudlr::end); walk.isvalid(item); item = walk.right(item)) {
        auto* sheet = dynamic_cast<coutv*>(cvu::tocv(item));
        if (sheet && sheet->ontop) {
            top = sheet;
            break;
        }
    }
    // Without this name check, a sheet of another kind that happens to be on top could be
    // overwritten.
    if (!top || !streq(top->name(), kchartkind)) return;
    CTCHTChart* target = sheetchart(top);
    if (!target) return;
    tchart::Zoom& zoom = chart.chart().zoom();
    // The zoom is undone on the live chart before it is written, so this window loses its zoom
    // too.
    if (zoom.isZoomed()) zoom.undo();
    target->importObject().loadFromStream(chart.exportObject().native().saveToStream(true));
}

void cbasechart::OnFileImportOutput() {
    coutview* view = outputview();
    CTCHTChart* source = view ? sheetchart(view->getchartsheet()) : nullptr;
    // A chart that is its own source must stop here: the clearing below would empty it before it
    // is saved to the stream.
    if (!source || source == &chart) return;
    tchart::Chart& c = chart.chart();
    // Clearing starts only once a source is known, so a failed lookup leaves the current chart as
    // it was.
    c.removeAllSeries();
    c.axes().removeAllCustom();
    c.tools().clear();
    chart.Repaint();
    chart.importObject().loadFromStream(source->exportObject().native().saveToStream(true));
    navigator.SetChartLink(chart.GetChartLink());
}

void cbasechart::OnFileExportChart() {
    cimgchartdlg dlg(&chart, this);
    dlg.DoModal();
}

void cbasechart::OnFilePrintPreview() { chart.printer().showPreview(); }

void cbasechart::OnFilePrintSetup() { printpages(1, -1); }

// Prints a range of pages, where a last of -1 means up to the final page: with 4 pages, (1, -1)
// becomes printPages(1, 4). When the chart is not paged, the range is ignored and the chart is
// printed whole.
int cbasechart::printpages(int first, int last) {
    tchart::Pages& pages = chart.chart().pages();
    if (last == -1) last = pages.pageCount();
    if (pages.pointsPerPage() > 0)
        chart.printer().printPages(first, last);
    else
        chart.printer().print();
    return 0;
}

// Zero points per page is the unpaged state that printpages tests for.
void cbasechart::OnViewPageSingle() { chart.chart().pages().setPointsPerPage(0); }

void cbasechart::OnViewPageMulti() { chart.chart().pages().setPointsPerPage(kpagepoints); }

void cbasechart::legendat(int alignment) {
    tchart::Legend& legend = chart.chart().legend();
    // Choosing a side also brings back a legend that OnViewLegendNone has hidden.
    legend.setVisible(true);
    legend.setAlignment(alignment);
}

void cbasechart::OnViewLegendRight() { legendat(1); }
void cbasechart::OnViewLegendLeft() { legendat(0); }
void cbasechart::OnViewLegendBottom() { legendat(3); }
void cbasechart::OnViewLegendTop() { legendat(2); }
void cbasechart::OnViewLegendNone() { chart.chart().legend().setVisible(false); }

// Gives the index of the first tool of this kind, or -1. The index holds only until tools are
// added or removed, so callers look it up afresh.
int cbasechart::findtool(int kind) {
    tchart::Tools& tools = chart.chart().tools();
    for (int i = 0; i < tools.count(); ++i)
        if (tools.tool(i).kind() == kind) return i;
    return -1;
}

void cbasechart::OnEditDelSelLines() {
    const int k = findtool(klinedraw);
    if (k < 0) return;
    chart.chart().tools().tool(k).asDrawLine().deleteSelected();
    chart.Repaint();
}

void cbasechart::OnEditDelAllLines() {
    const int k = findtool(klinedraw);
    if (k < 0) return;
    // Only the lines go; the tool stays, so drawing can continue.
    chart.chart().tools().tool(k).asDrawLine().lines().clear();
    chart.Repaint();
}

void cbasechart::OnViewLine() {
    int k = findtool(klinedraw);
    tchart::Tools& tools = chart.chart().tools();
    // An existing tool is reused, so repeating the command does not stack up line tools.
    if (k < 0) k = tools.add(klinedraw);
    tchart::DrawLineFacet line = tools.tool(k).asDrawLine();
    line.setActive(true);
    // Button 2 is the right button. OnChartButton checks for an active tool on it and then leaves
    // out the popup menu.
    line.setButton(2);
}

void cbasechart::OnViewScroll() {
    const int k = findtool(klinedraw);
    // With the tool gone, findtool answers -1, so the right button opens the popup menu again and
    // the line-deleting commands do nothing.
    if (k >= 0) chart.chart().tools().remove(k);
    chart.chart().scroll().setEnable(3);
}

void cbasechart::OnEditProperties() {
    for (int n : keditorswitches) editor.Options().SetSwitch(n, TRUE);
    editor.SetTitle(keditortitle);
    editor.Object7().SetSwitch(keditorobject7switch, TRUE);
    editor.Show();
}

int cbasechart::insertchart() {
    // SendMessage returns only after the main window has handled the command; without a main
    // window nothing is sent, and the answer is still 0.
    if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_COMMAND, ID_CHART_INSERT, 0);
    return 0;
}
