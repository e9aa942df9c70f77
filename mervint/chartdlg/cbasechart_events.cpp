// cbasechart: the chart's events (source caption, popup menu, undoing the
// zoom, resetting dragged marks) and the popup menu's commands.
#include "chartdlg/cbasechart.h"
#include "core/appobjects.h"
#include "core/svc/svcviewer.h"
#include "frame/cinputdlg.h"
#include "mfc/wnd/screen.h"

namespace {

// Settings of the drawing surface without a role here: its first part's
// setting 2 and its sixth part's setting 9, kept on the canvas.
constexpr int ksurfacepart1setting2 = 0x0102;
constexpr int ksurfacepart6setting9 = 0x0609;
// The crosshair's switch 2 and the mark tips' settings 3 and 2.
constexpr int kcrosshairswitch2 = 2;
constexpr int kmarktipssetting3 = 3;
constexpr int kmarktipssetting2 = 2;

}  // namespace

void cbasechart::redrawnow() { RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }

void cbasechart::setsourcecaption() {
    tchart::Chart& c = chart.chart();
    c.canvas().setUnnamed(ksurfacepart1setting2, 1);
    c.canvas().setUnnamed(ksurfacepart6setting9, 255);
    tchart::Title& foot = c.subFooter();
    if (foot.text().count() >= 1)
        foot.text().setItem(0, sourcecaption);
    else
        foot.text().add(sourcecaption);
    tchart::Font& font = foot.font();
    font.setItalic(false);
    font.setBold(false);
    font.setName("Arial");
    font.setSize(8);
    foot.setAlignment(0);
    redrawnow();
}

void cbasechart::OnChartButton(long button, long, long x, long y) {
    if (button != 2) return;
    // While the right button draws lines (Right Click Action "Line") its
    // press starts a line: a menu would take the drag away from the chart.
    const int line = findtool(klinedraw);
    if (line >= 0) {
        const tchart::Tool& t = chart.chart().tools().tool(line);
        if (t.active() && t.button == 2) return;
    }
    CMenu loaded;
    if (!loaded.LoadMenu(kpopup)) return;
    if (CMenu* sub = loaded.GetSubMenu(0)) {
        POINT at = {0, 0};
        ::GetCursorPos(&at);
        popup = CPoint(at.x, at.y);
        sub->TrackPopupMenu(TPM_RIGHTBUTTON, popup.x, popup.y, this);
        // The chosen command is posted: it sees the click's chart place.
        popup = CPoint(static_cast<int>(x), static_cast<int>(y));
    }
    loaded.DestroyMenu();
}

void cbasechart::OnChartUnzoom() { chart.chart().zoom().undo(); }

void cbasechart::resetmarks() {
    tchart::Chart& c = chart.chart();
    tchart::Tools& tools = c.tools();
    for (int i = 0; i < tools.count(); ++i) {
        tchart::Tool& t = tools.tool(i);
        if (t.kind() != kmarksdrag) continue;
        const int s = t.asMarksDrag().series();
        if (s >= 0 && s < c.seriesCount()) c.series(s).marks().resetPositions();
    }
    redrawnow();
}

int cbasechart::addtool(int kind) {
    if (findtool(kind) >= 0) return -1;
    return chart.chart().tools().add(kind);
}

void cbasechart::removetools(int kind) {
    tchart::Tools& tools = chart.chart().tools();
    for (int i = tools.count() - 1; i >= 0; --i)
        if (tools.tool(i).kind() == kind) tools.remove(i);
    chart.Repaint();
}

void cbasechart::OnAddAnnotation() {
    cinputdlg::cole input("Annotation Text", "Enter Annotation text:", "Text", this);
    if (input.DoModal() != IDOK) return;
    tchart::Tools& tools = chart.chart().tools();
    tchart::AnnotationFacet note = tools.tool(tools.add(kannotation)).asAnnotation();
    note.shape().setLeft(popup.x);
    note.shape().setTop(popup.y);
    note.setText(input.value.GetString());
    note.shape().font().setColor(kannotationcolour);
    chart.Repaint();
}

void cbasechart::OnAddCrosshair() {
    const int k = addtool(kcrosshair);
    if (k < 0) return;
    tchart::Tool& t = chart.chart().tools().tool(k);
    // The first series, when the chart has one.
    if (chart.chart().seriesCount() > 0) t.asCrosshair().setSeries(0);
    t.setUnnamed(kcrosshairswitch2, 1);
    chart.Repaint();
}

void cbasechart::OnAddMarkTips() {
    const int k = addtool(kmarktips);
    if (k < 0) return;
    tchart::Tool& t = chart.chart().tools().tool(k);
    t.setUnnamed(kmarktipssetting3, 5);
    t.setUnnamed(kmarktipssetting2, 9);
    chart.Repaint();
}

void cbasechart::OnDelAnnotation() {
    if (findtool(kannotation) < 0) return;
    if (svc::viewer().annotedlg(&chart.chart().tools(), this) == 1) chart.Repaint();
}

void cbasechart::OnDelCrosshair() { removetools(kcrosshair); }

void cbasechart::OnDelMarkTips() { removetools(kmarktips); }
