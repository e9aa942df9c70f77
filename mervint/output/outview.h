#pragma once
// coutview (output view): the one view of the "output" document, where
// query results arrive as output sheets. Its client area is the sheet tab
// dialog (coutputdlg); every tab shows a sheet page (cmdlg) holding the
// sheets (coutv units of "outdu", made through the registry rtcout).
//
// showdata finds the sheet that shows a data name, or makes one of the
// kind, loads it ("update") and names its tab; addsheet makes a sheet and
// gives it a page and a tab; the lookups answer the on-top sheet by kind.
// The view keeps no sheet pointers: every lookup walks "outdu" again.
// Its ribbon commands with their availability (outview_cmds.cpp; the items
// of the chart menus in outview_chart.cpp), its
// printing with the grid's preview frame (outview_print.cpp, the preview's
// classes in outview_print.h) and its file commands (outview_file.cpp)
// act on the sheet in front. Failures answer -1 and show nothing. UI
// thread only.
#include <cstdint>
#include <string>

#include "mfc/frame/view.h"
#include "output/outputdlg.h"

namespace cvu {
class cv;
}
class coutv;
class coutdvgrid;
class CSingleDocTemplate;
class CTCHTChart;
class CCmdUI;

class coutview : public CView {
    DECLARE_DYNCREATE(coutview)
public:
    static constexpr int kname = 200;       // data names: at most 199 characters
    static constexpr int kdvtitle = 20000;  // a "dvtitle.list" title: at most 19999

    coutview();
    ~coutview() override;

    // The application's output view (the output template's), or null.
    static coutview* get();

    coutputdlg dlg;
    int sheetsperpage = 1;  // never changed: a page takes one sheet
    int rowsort = 1, colsort = 1;

    // Finds the sheet showing the data name (ignoring case; the newest
    // first) or makes one of the kind, sends it "update" with the kind's
    // load options and sets its status and tab from "dvtitle.list". 0; 0
    // and nothing done for a missing name or kind; -1 when the name is not
    // one plain file name (empty, ".", "..", a separator, a control
    // character, over 199 characters) or no sheet could be made; else the
    // non-zero answer of "update" (the sheet and its tab are removed).
    int showdata(const char* dataname, const char* kind, const char* text = nullptr, int flag = 0);
    // Makes a sheet of a grid kind or "Chart" (exact names, registered in
    // rtcout), on a new page with a new tab unless the current page has
    // room; brings it to front. 0 with the unit in *out (when given), -1.
    int addsheet(cvu::cv** out, const char* kind, int ignored = 0);

    // The on-top sheet, and the on-top sheet when it is of a group (else
    // null).
    coutv* getontop() const;
    coutv* getgridsheet() const;
    coutv* getchartsheet() const;
    coutv* getnewssheet() const;
    coutv* gettextsheet() const;
    coutv* gettranscriptsheet() const;
    coutv* getratingssheet() const;
    // When the on-top sheet is of the group: its unit into *out and its
    // canprint; else 0 with *out untouched.
    int gridavailable(cvu::cv** out) const;
    int chartavailable(cvu::cv** out) const;
    int newsavailable(cvu::cv** out) const;
    // The on-top sheet of the grid, news, text, transcript, ratings or
    // chart group (the first of them that is on top), or null.
    coutv* gettextverbsheet() const;
    // The verb to that sheet: its answer, or -1 without one.
    int sendtextverb(const char* verb);
    // The tab dialog's refreshstatus (0) and deleteontop.
    int refreshstatus();
    int deletesheet();

    // ---- commands (outview_cmds.cpp) ----
    // The view's command table routes the ribbon's commands of the output
    // view and decides their availability from the on-top sheet (walked
    // afresh on every call). The handlers do nothing while the sheet they
    // need is not in front.
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* info) override;
    // Runs the command of id through the table as a press would; FALSE when
    // the view has no handler for it.
    BOOL runcommand(UINT id);
    // The on-top grid sheet when grid available, else null.
    coutdvgrid* availablegrid() const;
    // Set Current Sheet, Row and Column Sorting (the toggles above), Delete
    // Multiple Sheet, Insert Chart.
    void setcurrent();
    void rowsorting();
    void colsorting();
    void deletemultiple();
    void insertchart();
    // The scan of Delete Multiple Sheet's key list: each item after a "~"
    // (up to "|" or the end) whose leading digits are the ticket of a live
    // "outdu" sheet selects that sheet's tab and deletes the tab's on-top
    // sheet; any other item is passed over. The sheets deleted.
    int deletelisted(const char* list);

    // ---- the chart menus (outview_chart.cpp) ----
    // The items of the "Chart" panel's menus (Change Type, Legend, Grid
    // Line, Standard Plot, Extended Plot, Marks, Axis Labels, BackGround)
    // act on the chart of the chart sheet in front: the series' class, the
    // legend, grid lines, marks, axis labels and background. An item is
    // enabled with a chart sheet in front, those of the series with at
    // least one series; Candle and High-Low only when every series holds
    // the highs and lows (and opens) they draw; "Point and Figure", which
    // the chart control cannot draw, never. Toggles and choices show
    // checked as the chart stands.
    // The chart window of the chart sheet in front, or null.
    CTCHTChart* frontchart() const;
    // 1 when id is such an item, else 0.
    static int ischartmenu(UINT id);
    // Enables and checks ui for the item; -1 (ui untouched) for another id.
    int updatechartmenu(UINT id, CCmdUI* ui) const;
    // Runs the item as a press would ("Colour" asks the colour dialog;
    // Cancel changes nothing): 0; -1 for another id, no chart sheet in
    // front, an item not enabled or a chart error (the chart as it was up
    // to the error, a debug-log line).
    int runchartmenu(UINT id);

    // ---- printing (outview_print.cpp) ----
    // The forwarding view of a grid's preview frame, and the preview view
    // whose Print closes the preview and prints the output view.
    class cview;
    class cppreview;
    // The temporary preview template while a grid preview runs, and the
    // view that started the last one (the shared preview's, cpreviewproxy).
    static CSingleDocTemplate*& previewtemplate;
    static CView*& previewview;
    // Print (grid or chart available), Print Preview, Page Setup (grid).
    void print();
    void printpreview();
    void pagesetup();
    // The check between the grid's begin-printing and the document's start:
    // a grid sheet without print area, no preview and no "Selection" asks
    // "Print Alert" for the pages; FALSE (print nothing) on No.
    BOOL printalert(CPrintInfo& info);
    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
    BOOL OnPreparePrinting(CPrintInfo* info) override;
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    void OnEndPrinting(CDC* dc, CPrintInfo* info) override;
    void OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* view) override;

    // ---- file commands (outview_file.cpp) ----
    static constexpr int kxlrows = 65536;  // the Excel limits the exports keep
    static constexpr int kxlcols = 256;
    static constexpr int kcommand = 20000;  // a command text: at most 19999
    void saveasexcel();
    void saveastext();
    void saveuserset();
    // The range text of an export of grid (choice 1 the entire sheet past
    // hr header rows and hc header columns, 2 its selected ranges) into
    // out; 0, or -1 with the limit's message in *message (null when the
    // export fails silently: no selection).
    static int excelranges(coutdvgrid* grid, int choice, int hr, int hc, std::string* out,
                           const char** message);
    // What the user-files dialog answered for a user set.
    struct usersetreply {
        std::string dest, desc, word;
        int split = 0, count = 0;
    };
    // Runs the user-files dialog on the listing: IDOK with the reply.
    // Tests replace it.
    static int (*askuserset)(const char* listing, usersetreply* reply);
    // The command text of a user set (empty: nothing to send); -1 with the
    // message shown when the name or description holds a brace or a line
    // break, else 0.
    int usersetcommand(const usersetreply& reply, std::string* out);

    // The data name of a sheet's data path: the file-name part cut before
    // its first "." (at most 199 characters) into out; out.
    static char* dataname(char* out, int size, const char* path) noexcept;
    // The group tests (exact names).
    static int isgridkind(const char* kind) noexcept;
    static int ischartkind(const char* kind) noexcept;

    void OnDraw(CDC* dc) override;
    void OnActivateView(BOOL activate, CView* activate_view, CView* deactive_view) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    // Brings the ribbon's output category forward (outview_cmds.cpp).
    afx_msg void OnSetFocus(CWnd* old);
    DECLARE_MESSAGE_MAP()

private:
    // The load options of a kind into out (empty for kinds without them).
    static void loadoptions(char* out, int size, const char* kind);
    // "iscurrent" 1: 4, then 3 or 2 by the pending-commands flag; else 1.
    static void applycurrent(coutv* sheet, int iscurrent);
};
