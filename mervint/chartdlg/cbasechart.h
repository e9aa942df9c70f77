#pragma once
// cbasechart (chart host dialog): the report and chart window that hosts
// one chart window (control 1431) with its property editor (1442) and its
// page navigator (1350), and answers the chart window's commands on them:
// export to and import from the output view's chart sheets, export as a
// picture, printing and preview, pages, the legend's place, drawn lines,
// the right button's action, the property editor; the popup menu 319 on
// the chart (annotations, crosshair, mark tips); and the chart's events
// (the source caption, undoing the zoom, resetting dragged marks). The
// technical chart dialog (template 30048, a child of the report view) and
// the chart viewer (30051, a window of its own with menu 295 as its bar)
// derive from it.
//
// The wrappers, the menu and the layout table are owned by value; the
// icon is a resource. The commands act on the chart directly and check
// none of its answers; a chart error is caught per message by the chart
// window's edge. UI thread only.
#include "chart/view/tceditor.h"
#include "chart/view/tcevents.h"
#include "chart/view/tchtchart.h"
#include "chart/view/tcnavigator.h"
#include "chartdlg/cbaserepchart.h"
#include "core/cardialoglist.h"
#include "mfc/wnd/menu.h"

class cbasechart : public cbaserepchart {
public:
    enum { IDD = 30048 };
    static constexpr UINT kviewer = 30051;  // the chart viewer's template
    static constexpr UINT kchart = 1431;
    static constexpr UINT keditor = 1442;
    static constexpr UINT knavigator = 1350;
    static constexpr UINT kmenu = 295;   // the dialog's menu bar
    static constexpr UINT kpopup = 319;  // the chart's popup menu
    static constexpr UINT kicon = 296;
    static constexpr int kanchors = 40;                   // the layout table's capacity
    static constexpr int kpagepoints = 50;                // points per page of "Multi"
    static constexpr COLORREF kannotationcolour = 65280;  // green
    // The tool kinds the handlers use.
    enum : int { kcrosshair = 0, kmarksdrag = 1, klinedraw = 3, kmarktips = 8, kannotation = 10 };

    explicit cbasechart(CWnd* parent = nullptr);
    ~cbasechart() override;

    // The layout table, its count and capacity (the derived dialogs may
    // answer their own).
    virtual ardlgentry* getanchors();
    virtual int* getanchorcount();
    virtual int getmaxanchors();
    // Draws the chart again from the dialog's data: the base does nothing
    // and answers -1.
    virtual int replot();

    // Only the framework's creation from the template under parent.
    BOOL Create(UINT template_id, CWnd* parent = nullptr) override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

    // Prints pages first to last (-1: to the page count) when the chart is
    // paged, else the whole chart. 0.
    int printpages(int first, int last);
    // The main window runs the "Insert Chart" command (32931). 0.
    int insertchart();

    // ---- command handlers (menu 295 and the named commands) ----
    // A new "Chart" sheet of the output view (a document opened when there
    // is none) shows this chart with its data, the zoom undone first;
    // nothing is copied when the sheet on top is not a "Chart" sheet.
    void OnFileExportOutput();
    // This chart emptied (series, custom axes, tools) and replaced by the
    // output view's chart sheet on top; without one nothing changes. Items
    // 32825 and 33072 both reach it; a derived dialog may import its own.
    virtual void OnFileImportOutput();
    // "Export Chart As Image" over this chart, modal.
    void OnFileExportChart();
    void OnFilePrintPreview();
    // printpages(1, -1); the "&Print" item (33127) of every chart dialog.
    void OnFilePrintSetup();
    // Points per page 0 and 50.
    void OnViewPageSingle();
    void OnViewPageMulti();
    // The legend shown at the right, left, bottom or top; None hides it
    // and keeps its place.
    void OnViewLegendRight();
    void OnViewLegendLeft();
    void OnViewLegendBottom();
    void OnViewLegendTop();
    void OnViewLegendNone();
    // The selected or all lines of the first line-drawing tool, then a
    // repaint; nothing without such a tool.
    void OnEditDelSelLines();
    void OnEditDelAllLines();
    // The right button pans (the first line-drawing tool removed) or draws
    // lines (that tool, or a new one, drawing with button 2).
    void OnViewScroll();
    void OnViewLine();
    // The editor as "Chart Properties" with its switches on, modal.
    void OnEditProperties();
    // The popup menu's items: an annotation at the popup point (its text
    // asked for; Cancel adds none), one crosshair or one mark tips tool
    // (none added when there is one), the annotation selection dialog,
    // every crosshair or mark tips tool removed (repainting also when
    // there was none).
    void OnAddAnnotation();
    void OnAddCrosshair();
    void OnAddMarkTips();
    void OnDelAnnotation();
    void OnDelCrosshair();
    void OnDelMarkTips();

    // ---- events of the chart (1, 21, 22, 24, 26, 27) ----
    // The subfooter's first line becomes the source line (added when it
    // has none), in Arial 8, left; the dialog is redrawn now.
    void setsourcecaption();
    // The right button (2) opens popup menu 319 at the pointer; afterwards
    // the popup point holds the click's chart place. Other buttons: nothing.
    void OnChartButton(long button, long shift, long x, long y);
    void OnChartUnzoom();
    // The dragged marks of every marks-dragging tool's series go back.
    void resetmarks();

    CPoint popup{0, 0};  // the popup menu's place, then the click's
    CMenu menu;          // menu 295
    ardlgentry anchors[kanchors] = {};
    int anchorcount = 0;
    int maxanchors = kanchors;
    CTCHTChart chart;
    HICON icon = nullptr;
    CTCHTeeEditor editor;
    CTCHChartPageNavigator navigator;

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg void OnImport();
    DECLARE_MESSAGE_MAP()
    DECLARE_EVENTSINK_MAP()

private:
    // The first tool of kind in the tool list (its count read anew at each
    // step), or -1.
    int findtool(int kind);
    // The legend shown and aligned (0 left, 1 right, 2 top, 3 bottom).
    void legendat(int alignment);
    // Removes every tool of kind, from the last to the first, and repaints.
    void removetools(int kind);
    // Adds one tool of kind unless there is one; answers its index, -1 when
    // there was one.
    int addtool(int kind);
    // Invalidates the dialog, erases and paints it now.
    void redrawnow();
};
