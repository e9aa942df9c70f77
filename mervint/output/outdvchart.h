#pragma once
// coutdvchart (output data-view chart): the chart output sheet, kind
// "Chart". One chart window (CTCHTChart, control id 1431) on a page of the
// output view that is at the same time an output sheet unit (coutv, unit
// type "outdu"). Charts reach it through its control (the chart windows
// copy their chart in and out as one value); the sheet itself answers the
// chart verbs (zoom, editor, 3D, legend, grid lines, series class, copy),
// prints with the source line in the footer, writes the value under the
// mouse into the main window's status bar and scrolls with the arrow keys.
//
// The object is the window: release deletes a created sheet, which tears
// down the unit and then the window. The model's ChartError is caught in
// every verb and handler (the verb answers -1). UI thread only.
#include "chart/view/tchtchart.h"
#include "output/outv.h"

class coutdvchart : public CTCHTChart, public coutv {
public:
    static constexpr UINT kcontrol = 1431;  // the chart window's id
    static constexpr int kstatus = 400;     // the status-bar text (at most 399)

    coutdvchart();
    ~coutdvchart() override;

    // The chart window as a child of parent (bordered, 1 x 1 until the page
    // places it); text "kind|list" names the unit (exactly two "|" words,
    // else -1; null: the unit stays unnamed). On success the tab number is
    // the parent page's tab count. 0 (created 1) or -1.
    virtual int create(CWnd* parent, const char* text) noexcept;
    // Keeps path as the chart file path (cut to kpath-1); null or empty
    // answers -1 and keeps nothing. No file is written: the sheet has no
    // chart file content of its own.
    virtual int savefile(const char* path) noexcept;

    // ---- the unit's operations ----
    // "canzoom" "zoomin" "zoomout" "zoomnormal" "charteditor" "3dview"
    // "copy" "shlegend" "legend" (position) "shhoriaxis" "shvertaxis"
    // "shbothaxis" "shnoneaxis" "type" (series class) "delete", compared
    // exactly; then coutv's verbs. A model error answers -1.
    int exec(void* result, const char* verb, cvu::argcur& args) noexcept override;
    // The operations of those verbs the output view calls: "canzoom" 0
    // with at least one series and no pie, else -1; the zoom steps; the
    // chart editor (the tab is not used); the 3D view toggled; the chart
    // onto the clipboard as a bitmap. A model error answers -1.
    int canzoom() noexcept override;
    int zoomin() noexcept override;
    int zoomout() noexcept override;
    int zoomnormal() noexcept override;
    int charteditor(int tab) noexcept override;
    int view3d() noexcept override;
    int copy() noexcept override;
    int getcwnd(CWnd** out) noexcept override;
    int activate(int on) noexcept override;
    // 1 with at least one series, else 0.
    int canprint() noexcept override;
    // No series, the first header line "Empty", the chart file path empty;
    // the first hook's answer.
    int clear() noexcept override;
    // The source caption as a last footer line (right-aligned) while the
    // chart prints on the default printer; the footer is as before
    // afterwards. 0.
    int print() noexcept override;
    // Deletes a created sheet; 0.
    int release() noexcept override;

    // ---- events of the control ----
    // Brings the sheet to front and repaints its page.
    void onclick();
    void onseriesclick(long series, long index, long button, long shift, long x, long y);
    // The status text of the point under (x, y) into the status bar's
    // pane 0 (and statustext).
    void onmousemove(long shift, long x, long y);

    // The status text for a cursor at (x, y) in client coordinates.
    void statusat(char* buf, int size, long x, long y);

    int created = 0;
    char statustext[kstatus] = {};  // the last text written by a mouse move

protected:
    afx_msg void OnKeyDown(UINT vk, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()
    DECLARE_EVENTSINK_MAP()

private:
    int verb(void* result, const char* verb, cvu::argcur& args);
    void zoomby(int delta);
    // fn(), or -1 and the debug-log line "chart sheet verb <what>: ..."
    // when the model throws.
    template <class F>
    int guarded(const char* what, F fn) noexcept;
};
