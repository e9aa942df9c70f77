#pragma once
// ctchartdlg (technical chart dialog): the chart container of a report
// window, made by the report view for a "ChartContainer" line (registered
// under "chartcontainer" while static objects are made). It hosts one
// chart (1431, with its editor and page navigator from cbasechart) and,
// by the window's layout kind (1-17), a tree of chart templates with a
// search box and a list of companies. Windows of one report document share
// the company selection through the document: picking companies here
// redraws the charts of the others.
//
// Files: tchartdlg.cpp construction, set-up, init, the named commands,
// timers and the places the template and study work fills in;
// tchartdlg_layout.cpp the panels of each kind, the placement callback,
// the splitter and the full-chart view; tchartdlg_cos.cpp the company
// list, start sets and the current entity.
//
// The dialog owns its texts, the tree, the report-code chart and the study
// table by value; the hosting view (not owned) owns the dialog. Failures
// answer -1 and change nothing further; nothing is shown to the user
// except the progress window of a start set. UI thread only.
#include <map>
#include <string>

#include "chartdlg/cbasechart.h"
#include "frame/ctreectrl.h"
#include "mfc/wnd/imagelist.h"
#include "rcod/rcodchart.h"
#include "values/kv.h"

class cchart;
class crepdoc;
class crepview;

// Turns a selection text (kind and code joined by "|", pairs joined by
// "@") into entity records: kind 0 as "0|name|code" from the company
// master (fetched and loaded on first use), others as "1|name|code" from
// the industry master (index "indprk1"). Pairs not found are left out.
// 0 with at least one record, -1 (buf empty) otherwise or for a null buf.
int seltoentities(char* buf, int size, const char* selection);

class ctchartdlg : public cbasechart {
public:
    enum { IDD = 30048 };
    static constexpr int ktext = 200;        // every text member: at most 199 characters
    static constexpr int kstudies = 5;       // entries of the study table
    static constexpr int kpublish = 4000;    // a published selection: at most 3999 characters
    static constexpr int ksplitmargin = 20;  // pixels a splitter drag keeps from either end
    // Controls.
    static constexpr int ktree = 1334, kedit = 1470, klist = 1159, ksearch = 1713, knext = 1016;
    static constexpr int krefresh = 1169, kinfolabel = 1742, kinfo = 1746, kplottype = 1717;
    static constexpr int kstudy = 1585, kseries = 1415, kindicator = 1482, kfrequency = 1724;
    static constexpr int krange = 1690, kdays = 1583, kfreeze = 1584, kparam1 = 1146, kparam2 = 1141,
                         kparam3 = 1138;
    static constexpr int kcurrentsheet = 32825;  // the ribbon's "Current Sheet"
    // The technical and indicator rows.
    static constexpr int ktechrow[] = {1058, 1593, 1603, 1585, 1602, 1583, 1146, 1141, 1138, 1584, 1350};
    static constexpr int kindrow[] = {1726, 1415, 1718, 1482, 1719, 1717, 1721, 1690, 1724};
    // Tree images and the user-chart group code.
    static constexpr int ktreeicons[2] = {3530, 329};
    static constexpr char kusercode[] = "99000000000000";
    static constexpr char kprompt[] = "  < Search Technical / Indicator Charts >   ";
    static constexpr COLORREF kgrey = RGB(128, 128, 128);
    // Timers.
    static constexpr UINT_PTR ktimerpick = 2, ktimerindex = 3, ktimerpick2 = 4, ktimercos = 5, ktimerseries = 6,
                              ktimersearch = 31;
    static constexpr UINT kcosdelay = 500;  // ms from a company click to its publication

    // A study: its parameter count and three values.
    struct study {
        int count = 0;
        ckv::kv_t values[3];
    };

    explicit ctchartdlg(crepview* host = nullptr);
    ~ctchartdlg() override;
    // Registers the dialog as the report view's "chartcontainer".
    static void registercontainer();
    // The application-wide chart command object the dialog points at its
    // chart before it sends chart commands (over no control at first).
    static cchart& chartcommands();

    // ---- what the report view calls ----
    // The window from template 30048 under parent (stored as the owner):
    // 0, -1 when it could not be made.
    int create(CWnd* parent) override;
    // Reads the container line (below); the base's non-zero answer as it
    // is, else 0.
    int init(const char* line) override;
    // Adds a company to the list and/or makes it current (tchartdlg_cos).
    int addentities(const char* record, int makecurrent, const char* options) override;
    // Draws the chart when the entity or template changed since the last
    // drawing (only kinds with a chart, only while the reload mark is set):
    // 0, -1 when nothing was drawn.
    int refresh() override;
    // The user-files dialog over "usercht.lst": 0.
    int upload() override;
    int download() override;
    // Unselects every row of the company list: 0.
    int clearlist() override;
    // The "Refresh" button and the view's reload: runs the chart anew. 0.
    int reload();
    int vcmd(void* result, const char* name, cvu::argcur& args) override;

    // ---- placement (tchartdlg_layout) ----
    ardlgentry* getanchors() override { return anchors; }
    int* getanchorcount() override { return &anchorcount; }
    int getmaxanchors() override { return kanchors; }
    int* getanchorflag() { return &anchorcount; }
    // The placement callback of the anchor pass (context: the dialog).
    static int arrange(void* context, HWND w, int x, int y, int cx, int cy, int repaint);
    // Hides the panels and shows and places those of kind: 0, -1 for a
    // kind outside 1-17.
    int placepanels(int kind);
    // The panels' rectangles read again from their controls.
    void readrects();
    // The panels' rectangles of the dialog template fitted to the client.
    void templaterects();
    // 1 when the layout has a chart beside its left column.
    static int hassplitter(int kind) noexcept;
    // The full-chart view on or off (kinds 5, 9, 11, 12, 16): 0, -1 in
    // other kinds.
    int toggleview();
    // The left column's right edge in client pixels for the stored
    // position (-1 while none is stored).
    int splitx() const;

    // ---- the company list (tchartdlg_cos) ----
    // 1 when a row is at hand and flag is set (selected / scrolled as the
    // options say), else 0.
    int addcompany(const char* record, const char* options, int flag);
    // The first row with the record's name and code (case ignored), or -1.
    int findcompany(const char* record);
    // Fills the list from "USER|name" or "<kind>|viewer name": 0, -1 when
    // the set, its file or the company master is missing.
    int loadstartset(const char* set);
    int publishcompanies();
    int getentity(char* buf, int size);
    int entitychanged();
    void clearselcompanies();
    void clearallcompanies();
    void setlistheading();
    // Timer 5: publishes the selection when the reload mark is set.
    void oncompanytimer();

    // ---- places of the template, study and indicator work ----
    // Each does nothing yet; those that answer give -1.
    int loadtemplates();
    int loadtemplate();
    int applytemplate(const char* code);
    int gettemplatecode(char* buf, int size);
    int runchart(int live, const char* companies);
    int syncstudies(void* table, int flag);
    void OnFileImportOutput() override;
    void OnEditCopy();

    crepdoc* document() const;

    // ---- state ----
    crepview* view = nullptr;
    char curentity[ktext] = {};
    char curtemplate[ktext] = {};
    char lastentity[ktext] = {};
    char lasttemplate[ktext] = {};
    int fixedtemplate = 0;
    char fixedname[ktext] = {};
    char makerexp[ktext] = {};
    char userexp[ktext] = {};
    char templatetitle[ktext] = {};
    char entitytitle[ktext] = {};
    char templatetype[ktext] = {};
    char templatefile[ktext] = {};
    char indicatorfile[ktext] = {};
    int maker = 0;          // a maker template (1) or a user one (0)
    int technical = 0;      // a technical template (1) or an indicator one (0)
    int seriescount = 0;
    std::map<std::string, std::string> indicators;
    study studies[kstudies];
    int templatechosen = 0;
    int searching = 1;
    int ccr = 0;
    char searchprompt[ktext] = {};
    char startset[ktext] = {};
    char cocode[ktext] = {};
    int iscompany = -1;     // -1 when the line gave none
    crcod::crcodchart rcchart;
    ctreectrl tree;
    CImageList treeimages;
    // Panels: the tree, the list, the chart and "Edit Templates".
    RECT rtree{}, rlist{}, rchart{}, redit{};
    // Saved for the full-chart view.
    RECT savedrects[6] = {};
    int splitpos = -1;      // per mille of the dialog's width
    int fullchart = 0, dragging = 0, draggededge = 0;
    POINT lastpoint{0, 0};
    int initialised = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnMouseMove(UINT flags, CPoint p);
    afx_msg void OnLButtonDown(UINT flags, CPoint p);
    afx_msg void OnLButtonUp(UINT flags, CPoint p);
    afx_msg void OnCurrentSheet();
    afx_msg void OnListClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnTreeClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnRefreshButton();
    afx_msg void OnEditTemplates();
    afx_msg void OnNext();
    afx_msg void OnSearchChange();
    afx_msg void OnRangeChange();
    afx_msg void OnIndicatorRow();
    DECLARE_MESSAGE_MAP()

private:
    // The "-template" option; the company or index lookups of init.
    void readtemplate(const char* value);
    void lookupentity();
    // 1 when the point (client) lies in the splitter's gap.
    int ingap(POINT p) const;
    // Shows the controls the layout shows (after the full-chart view).
    void showlayout();
};
