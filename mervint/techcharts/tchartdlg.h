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
// list, start sets (their files read by tchartdlg_cosfile) and the
// current entity; tchartdlg_tree.cpp the
// template tree, search and template choice; tchartdlg_rows.cpp the rows
// set up for a template; tchartdlg_run.cpp the studies and the technical
// chart run; tchartdlg_ind.cpp the series of indicator templates and their
// lists (read by tchartdlg_indlist), tchartdlg_ind_range.cpp the range
// check, tchartdlg_ind_run.cpp the indicator chart run.
//
// The dialog owns its texts, the tree, the report-code chart and the study
// table by value; the hosting view (not owned) owns the dialog. Failures
// answer -1 and change nothing further; nothing is shown to the user
// except the progress window of a start set. UI thread only.
#include <map>
#include <string>

#include "chartdlg/cbasechart.h"
#include "client/client_ids.h"
#include "frame/ctreectrl.h"
#include "mfc/wnd/imagelist.h"
#include "rcod/rcodchart.h"
#include "chtfile/ctchtfile.h"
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
    static constexpr int kcurrentsheet = ID_AWS_CURRENT;  // the ribbon's "Current Sheet"
    // The technical and indicator rows.
    static constexpr int ktechrow[] = {1058, 1593, 1603, 1585, 1602, 1583, 1146, 1141, 1138, 1584, 1350};
    static constexpr int kindrow[] = {1726, 1415, 1718, 1482, 1719, 1717, 1721, 1690, 1724};
    // Tree images and the user-chart group code.
    static constexpr int ktreeicons[2] = {3530, 329};
    static constexpr char kusercode[] = "99000000000000";
    static constexpr char kprompt[] = "  < Search Technical / Indicator Charts >   ";
    static constexpr COLORREF kgrey = RGB(128, 128, 128);
    // Timers.
    static constexpr UINT_PTR ktimerpick = 2, ktimerindex = 3, ktimerpick2 = 4, ktimercos = 5,
                              ktimerseries = 6, ktimersearch = 31;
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
    // Adds a company to the list and/or makes it current (tchartdlg_cos);
    // a company made current is charted by the document's update that
    // follows, whatever the reload mark held (kept as it was).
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
    // The technical and indicator rows above the panels keep their places
    // in the template, drawn together when the dialog is narrower than
    // the rows: the controls' template rectangles (client pixels, read
    // before the first layout) and the rows' width.
    std::map<int, CRect> rowrects;
    int rowwidth = 0;
    void readrowrects();
    // Where a row control goes in a client area w wide (false: not a row
    // control).
    bool rowplace(int id, int w, CRect* r) const;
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
    // The company charted removed from the list, or the document's
    // selection a window charts emptied: no current company, and the chart
    // emptied, so that it shows no company the list lacks. Nothing when no
    // company is current or drawn.
    void forgetentity();
    // 1 for the kinds that keep their own current company and publish
    // their selection (3, 4, 5, 8, 9, 10, 11, 14, 15, 16); the others chart
    // the document's selection.
    static bool publishes(int kind) noexcept;
    void setlistheading();
    // Timer 5: publishes the selection when the reload mark is set.
    void oncompanytimer();

    // ---- indicator charts (tchartdlg_ind*) ----
    static constexpr int kmaxseries = 10;  // series records of an indicator template
    static constexpr int kinfos = 20;      // choices of the type text's "-info" option
    // A series: six texts and the template's maker flag (1 maker, 0 user).
    struct series {
        char label[ktext] = {};      // "Series %d", counted from 1
        char indicator[ktext] = {};  // the indicator's name as shown, "None" for none
        char plottype[ktext] = {};
        char info[ktext] = {};  // the value of the series' info choice
        char key[ktext] = {};   // the indicator's key in its list
        char file[ktext] = {};  // the template's indicator list
        int maker = 0;
    };
    // An info choice: what box 1746 shows and the value sent for it.
    struct infochoice {
        char display[ktext] = {};
        char value[ktext] = {};
    };
    // Step 7 of the row set-up of an indicator template (after the type
    // text's options): loads the indicator list into 1482, adds series
    // records from seriescount up to count (label also into 1415, "None",
    // defplot, the first info choice's value, maker, file), gives the first
    // series(es) the first indicator(s) and shows series 1.
    void setupseries(const char* file, int maker, int count, const char* defplot);
    // Empties the indicator map and fills it and 1482 from the list file
    // (maker ".tpc" kept current by MD5, user ".tpu" fetched when missing),
    // "None" last: 0; -1 (1482 empty) when the list cannot be had.
    int loadindicators(int maker, const char* name);
    // Word 0 of the first record of the list whose word 1 is name (case
    // ignored): 0; -1 with buf "" when none or the list cannot be had.
    int indicatorkey(char* buf, int size, const char* list, const char* name, int maker);
    // "Sales{2}" → name "Sales", argument "2"; without "{" the whole text
    // is the name and the argument "".
    static void splitindicator(char* name, int nsize, char* arg, int asize, const char* text);
    // The value of the info choice shown as display (and back): 0; -1 with
    // buf "" when no choice matches.
    int infovalue(char* buf, int size, const char* display);
    int infodisplay(char* buf, int size, const char* value);
    // Shows the series selected in 1415 in 1482, 1717 and 1746.
    void showseries();
    // Stores 1482, 1717 and 1746 into the series selected in 1415: 0; -1
    // with none selected or beyond the count.
    int storeseries();
    // Checks the date range or number of observations against the
    // frequency selected in 1724: 0; -1 (with a message box unless text is
    // empty) when it is refused.
    int checkrange(const char* text);
    // The same against a frequency name (null or "" for none).
    static int checkrange(const char* text, const char* frequency);
    // Sends the template's "IndicatorChart" command and draws the report
    // code of the answer into the chart: 0.
    int runindicatorchart(int maker, const char* file, const char* companies);
    // The command built from its parts, written to "indchart.cmd", sent,
    // and the one member of the answer's zip run as report code into the
    // chart: 0; -1 (with at most a log line) when nothing could be drawn.
    int sendindicatorchart(int maker, const char* file, const char* cocode, const char* freq,
                           const char* title, const char* range, const char* data);
    series seriestab[kmaxseries];  // seriescount of them used
    infochoice infotab[kinfos];    // entries with an empty display unused

    // ---- the template tree, the choice of a template and the technical run ----
    // (tchartdlg_tree: codes, the tree, lookups, search, editing;
    // tchartdlg_rows: the rows set up for a template's type text;
    // tchartdlg_run: the studies, the chart options, the run, import, copy.)
    static constexpr int kcodelen = 16;     // a template code's digits
    static constexpr int kfilename = 2000;  // template and indicator file names
    static constexpr int ktypetext = 400;   // a template's type text
    static constexpr int koptions = 2000;   // the options of a "ChartOnStock" line
    static constexpr int kuserdata = 99;    // item data of the user chart group
    static constexpr int kmenutree = 342;   // the tree's popup menu
    static constexpr UINT kcollapse = ID_SEL_COLLAPSEALL, kaddfavourite = ID_FAV_ADD, kdelete = ID_FAV_DELETE,
                          kdeleteall = ID_FAV_DELETEALL;
    static constexpr char kusergroup[] = "User Technical Charts";
    static constexpr char kindexrelative[] = "Index Relative";
    static constexpr COLORREF knohit = RGB(255, 128, 128);  // the search box when nothing matched

    // The value of the last non-zero level of code (at most 199 characters,
    // cut by the template-code widths; a level of value 0 or a width below
    // 1 ends the walk) and its index (0 top). -1 and -1 for an empty code
    // or a first level of 0.
    static int levelvalue(const char* code);
    static int leveldepth(const char* code);
    // Empties the tree and fills it from the template master and the user
    // chart list; selects the first root item. 0.
    int loadtemplates();
    // Downloads "usercht.lst" and adds it: 0, -1 when the download failed.
    int getuserlist();
    // Adds the user chart list at path below the group: 0, -1 when the file
    // cannot be read.
    int adduserlist(const char* path);
    // The code of item: each level's item data zero-padded to its width,
    // "0"-padded to len (at most 16) when pad is set, cut at len. buf ""
    // for a null item.
    char* itemcode(char* buf, int size, HTREEITEM item, int len = kcodelen, int pad = 1) const;
    // The selected item's code (and text): 0, -1 without a selection.
    int selectedcode(char* code, int size, char* title, int tsize) const;
    // The title of the template of code: the fixed name with the fixed flag
    // set, else the text of the first item (depth first) of that code. 0,
    // -1 (buf "") when none has it. (The member templatetitle holds the
    // current template's title, hence this name.)
    int codetitle(char* buf, int size, const char* code) const;
    // Looks code (null: the selected item's) up in the template master:
    // the maker flag, indicator file, template file and type text (type may
    // be null). 0, -1 for an empty code, a master without its index or
    // columns, or a file name that is no plain name.
    int findtemplate(int* makerflag, char* indfile, int isize, char* tfile, int tsize, char* type,
                     int typesize, const char* code);
    // The current template: maker flag, kind (0 technical, 1 indicator or
    // ".rpt", 2 ".ccr"), title and file name. 0, or -1.
    int selectedtemplate(int* makerflag, int* kind, char* title, int tsize, char* file, int fsize);
    // The current template code (kinds 3-12 the dialog's, else the
    // document's chart selection): 0, -1 (buf "") when empty.
    int gettemplatecode(char* buf, int size);
    // Kinds 3-12: the selected item's code becomes the current code and the
    // document's chart selection. 0, -1 when nothing was published.
    int publishtemplate();
    // -1 when the current code is the one drawn last, else 0.
    int templatechanged() const;
    // Sets the rows up for the template of code and loads it: 0, -1 when
    // it is not found.
    int applytemplate(const char* code);
    // A technical template's file (fetched as needed) loaded and its
    // studies shown; an indicator one's rows set up. 0, -1 when the file
    // could not be had.
    int loadtemplate(int indicator, int makerflag, const char* name, const char* type);
    // Timers 2 and 4: the picked template's rows, then its publication.
    void ontemplatetimer();
    // Searches the tree from the item after the selection for text (case
    // ignored), selecting the first hit: 0, -1 (with "&Next" disabled and
    // the box light red unless it holds the prompt) when none.
    int searchtree(const char* text);
    // Timer 31: the search after a change of the box.
    void onsearchtimer();
    // The search box's text, cut to size-1.
    void searchtext(char* buf, int size) const;

    // The rows for a template's type text (steps up to the series).
    void setuptemplate(const char* indfile, int makerflag, const char* type);
    void clearseries();
    void setinfo(const char* info);
    void setplottypes(const char* list);
    // Shows the technical row (1), the indicator row (2) or neither (0),
    // with "Refresh" beside either.
    void showrows(int which);
    // "Bar", "Line", "Point", "Area", "Pie" or "FastLine" as named (case
    // ignored), else "Bar".
    static char* plottype(char* buf, int size, const char* name);
    // Frequency codes and names both ways (case ignored); others pass.
    static char* freqname(char* buf, int size, const char* code);
    static char* freqcode(char* buf, int size, const char* name);

    // The studies of file into 1585 and the study table (mode 1), or the
    // typed parameters of the shown study into the table (file null, mode
    // 0). 0, -1 for a missing file in mode 1.
    int syncstudies(const ctchtfile* file, int mode);
    void showstudy();
    // "%ld", "%lf" or the text of v; "" for null.
    static char* paramtext(char* buf, int size, const ckv::kv_t& v);
    // The options of a "ChartOnStock" line for file: 0, -1 when they do not
    // fit size (buf "", one log line).
    int chartoptions(const ctchtfile& file, char* buf, int size, int live, const char* companies);
    // Runs the current template into the chart: 0, or -1.
    int runchart(int live, const char* companies);
    void resetchart();
    void setdateaxis();
    void formatchart();
    // Timer 3: the index picker for "Index Relative".
    void pickindex();
    // The output view's chart sheet copied into this chart: 0, -1 without
    // a "Chart" sheet.
    int importoutput();
    void OnFileImportOutput() override;
    void OnEditCopy();
    // The line a run hands to the chart data builder: when set, it gets the
    // line first and a non-zero answer skips the builder (tests).
    static inline int (*chartline)(ctchartdlg* dlg, const char* line) = nullptr;

    ctchtfile cht;              // the template file of the last load
    char lastdays[ktext] = {};  // 1583 before its last change
    afx_msg void OnTreeRClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnCollapseAll();
    afx_msg void OnSearchFocus();
    afx_msg void OnSearchBlur();
    afx_msg void OnStudyChange();
    afx_msg void OnParam2Focus();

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
    int maker = 0;      // a maker template (1) or a user one (0)
    int technical = 0;  // a technical template (1) or an indicator one (0)
    int seriescount = 0;
    std::map<std::string, std::string> indicators;
    study studies[kstudies];
    int templatechosen = 0;
    int searching = 1;
    int ccr = 0;
    char searchprompt[ktext] = {};
    char startset[ktext] = {};
    char cocode[ktext] = {};
    int iscompany = -1;  // -1 when the line gave none
    crcod::crcodchart rcchart;
    ctreectrl tree;
    CImageList treeimages;
    // Panels: the tree, the list, the chart and "Edit Templates".
    RECT rtree{}, rlist{}, rchart{}, redit{};
    // Saved for the full-chart view.
    RECT savedrects[6] = {};
    int splitpos = -1;  // per mille of the dialog's width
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
    // Indicator charts: 1415 picked; 1690 changed.
    afx_msg void OnSeriesPick();
    afx_msg void OnRangeText();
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
