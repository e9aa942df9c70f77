#pragma once
// cqvdlg (report viewer dialog): the container a report view hosts for a
// "reportcontainer" line. Dialog 5041 as a child of the view, with a
// report tree (the maker's reports, the user's favourites and own
// reports), an entity list (companies, indices and sets), a shade strip
// and the report grid that shows the report code the server returns. The
// "-type" option picks one of the layout kinds (cbaserepchart), which
// decides the panes shown and the layout delegate (ccbqvdata) that answers
// the questions depending on the layout.
//
// The viewer owns its controls' objects, the grid interpreter, the strip,
// its image lists and its delegates; the hosting view and the delegate
// given to the constructor are not owned. Failures answer -1 and leave the
// panes as they were; nothing is shown to the user here except through
// the dialogs the viewer opens. UI thread only.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

#include "chartdlg/cbaserepchart.h"
#include "client/client_ids.h"
#include "core/cardialoglist.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/imagelist.h"
#include "rcod/rcodgrid.h"
#include "viewer/qvtree.h"
#include "viewer/radiogrid.h"

class crepview;
class crepdoc;
class cxlwrap;
class clpd;

class cqvdlg : public cbaserepchart {
public:
    enum { IDD = 5041 };
    // Controls of dialog 5041.
    static constexpr int ktree = 1046, klist = 1201, kgrid = 1319, kstrip = 1716, krepsearch = 1713,
                         knext = 1016, krepcap = 1326, kcocap = 1322, kcosearch = 1819, kdesc = 1006,
                         kfmtcap = 1125, kfmtcombo = 1020;
    // Menu 342 and its commands.
    static constexpr int kmenu = 342;
    static constexpr UINT kaddfav = ID_FAV_ADD, kdelete = ID_FAV_DELETE, kdeleteall = ID_FAV_DELETEALL,
                          kcollapse = ID_SEL_COLLAPSEALL;
    // Icons of the tree (images 0-5) and the list (0-2), the small icon,
    // the list's watermark bitmap.
    static constexpr int ktreeicons[6] = {409, 410, 411, 3571, 342, 413};
    static constexpr int klisticons[3] = {409, 410, 411};
    static constexpr int kicon = 330;
    static constexpr int kwatermark = 375;
    // The tree's heading image and a user report file's image.
    static constexpr int kheading = 4, kuserfile = 5;
    // Item data of the favourites and user reports folders.
    static constexpr int kfavdata = 98, kuserdata = 99;
    static constexpr UINT_PTR ktreetimer = 51;
    static constexpr UINT ktreems = 500;
    static constexpr int kanchors = 20;
    static constexpr int kname = 200, ktitle = 200, kcode = 20, kline = 4000;
    static constexpr int kclasses = 80;  // entries of one report class list
    static constexpr COLORREF kgrey = RGB(128, 128, 128);
    static constexpr COLORREF kmiss = RGB(255, 128, 128);
    static constexpr char krepplaceholder[] = "  < Search Report >   ";
    static constexpr char kcoplaceholder[] = "  < Search Company / Index >    ";

    // ---- the layout delegate ----------------------------------------------
    // What depends on the layout: which report and entity, printing and
    // exporting. Texts go into caller buffers with sizes; 0 success, -1
    // failure unless said. This base answers neutrally: -1 for every getter
    // and setter, 0 for the questions and notifications.
    class ccbqvdata {
    public:
        ccbqvdata() noexcept = default;
        virtual ~ccbqvdata();
        virtual int isuserreport(crepview* v);
        virtual int openmasters(crepview* v, int flag);
        virtual int setreportkey(crepview* v, const char* key);
        virtual int getreportkey(crepview* v, char* buf, int size);
        virtual int setreport(crepview* v, const char* code, const char* shade);
        virtual int getreport(crepview* v, char* code, int codesize, char* shade, int shadesize);
        virtual int showreport(crepview* v, const char* code, const char* shade);
        virtual int getdocreport(crepview* v, char* code, int codesize, char* shade, int shadesize);
        virtual int getentities(crepview* v, char* buf, int size);
        virtual int getreporttitle(crepview* v, char* buf, int size);
        virtual int getentityname(crepview* v, char* buf, int size);
        virtual int getentity(crepview* v, char* buf, int size);
        virtual int setentity(crepview* v, const char* text);
        virtual int setprintcmd(crepview* v, const char* cmd);
        virtual int printcmd(crepview* v, char* buf, int size, int direct);
        // The one operation without the view: " (%s-%s)" of group and option.
        virtual int shadedesc(char* buf, int size, const char* shade);
        virtual int exportcmd(crepview* v, char* buf, int size, const char* path, const char* list);
        virtual int exportmanycmd(crepview* v, char* buf, int size, int mode, const char* cocodes,
                                  const char* repcodes, const char* path);
        virtual int parseexportcmd(crepview* v, char* path, int pathsize, char* options, int optsize,
                                   const char* cmd);
        virtual int parseexportmanycmd(crepview* v, const char* cmd, int* mode, char* cocodes, int cosize,
                                       char* path, int pathsize);
        virtual int entitychanged(crepview* v, const char* text);
        virtual int reportchanged(crepview* v, const char* text);
        virtual int init(crepview* v, const char* options);
        virtual int reset(crepview* v);
        virtual int clearentity(crepview* v);
        virtual int reportfile(crepview* v, const char* file, const char* shade);
        virtual int rememberreport(crepview* v, const char* text);
        virtual int rememberentity(crepview* v);

        cqvdlg* owner = nullptr;  // set by cqvdlg::attach
    };

    // The report grid window: the interpreter's grid kind, knowing the
    // viewer and the interpreter.
    class crephypgrid : public crcod::crcodgrid::cthegrid {
    public:
        crephypgrid(cqvdlg* viewer, crcod::crcodgrid* interp) noexcept : cthegrid(interp), viewer(viewer) {}
        // Document links (qvlinks.cpp): the hand cursor over a body cell
        // with a link text; a click on a link opens its document.
        BOOL OnMouseMoveOver(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;
        BOOL OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;
        // The click's work without the base handling: 1 when the article
        // viewer was shown, 0 otherwise.
        int openlink(ROWCOL row, ROWCOL col);
        cqvdlg* viewer;
    };

    // The shade strip's callback: arms a run and takes the shade.
    class cradiocb : public cradiogrid::ccb {
    public:
        explicit cradiocb(cqvdlg* v) noexcept : viewer(v) {}
        int onclick(ROWCOL row, ROWCOL col, UINT flags, int x, int y) override;
        cqvdlg* viewer;
    };

    // The tree's qualifier: a click on a report arms a run after 500 ms.
    class cqvtreecb : public ctreectrl::cqualifier {
    public:
        explicit cqvtreecb(cqvdlg* v) noexcept : viewer(v) {}
        int lbuttondown(void* user, HTREEITEM item, data_t data, const char* text, int onicon, int modifier,
                        int x, int y) override;
        cqvdlg* viewer;
    };

    // The record of the report last shown.
    struct lastrun {
        char entityname[200];
        char entitycode[200];
        char file[200];
        char shade[20];
        char yearlist[2000];
        char peercategory[2000];
        int dispee;
    };

    // prefix: the start of the viewer's name; delegate: the current one
    // (null: the built-in neutral one); view: the hosting view.
    cqvdlg(const char* prefix, ccbqvdata* delegate, crepview* view, CWnd* parent);
    ~cqvdlg() override;

    // Registers the viewer under "reportcontainer" in the report view's
    // container registry (done once at start-up; tests again after they
    // replaced it).
    static void registercontainer();
    // Numbers the next viewer 1 again (tests).
    static void resetnames() { viewercount = 0; }

    // ---- set-up -------------------------------------------------------------
    // Dialog 5041 as a child of parent: 0, or -1 when it is not made.
    int create(CWnd* parent) override;
    // The option text of the window's line: the layout kind, the start set
    // ("-startset{kind|name}", else Report_Viewer / DefaultSetToLoad), the
    // panes, the delegate, the tree and the entity list. The delegate's init
    // result; -1 when the base fails or the kind has no panes.
    int init(const char* options) override;
    // delegate (null: the neutral one) becomes current with its owner; 0.
    int attach(ccbqvdata* delegate, crepview* view);
    // 1: the list shows bitmap 375 while empty; 0: the saved picture back.
    int setwatermark(int flag);
    // The report grid's print set-up: colour unless On_Merovanix_Start_Up /
    // PrintReportInColor is 0, margins 36.
    void setprintprops();
    ardlgentry* anchorlist() { return anchors; }
    int* anchorcount() { return &nanchors; }
    int anchorcapacity() const { return kanchors; }

    // ---- panes and split (qvpanes.cpp) ---------------------------------------
    // The placement callback of the anchor list (context: the viewer). 1.
    static int arrange(void* viewer, HWND w, int x, int y, int cx, int cy, int repaint);
    // 1 when the cursor lies in the gap between the tree and the grid.
    int insplitgap();
    // The "Select Report" caption's right edge x 1000 / client width.
    int setsplitratio();
    // Hides every pane and shows those of the kind: 0, or -1 for a kind
    // without panes (all stay hidden).
    int placepanes(int kind);
    // Kinds 10 and 11: the tree above the entity pane in one column.
    void stackpanes();
    // Records the rectangles of the controls (client coordinates).
    void recordrects();

    // ---- report tree (qvselect.cpp, qvtree.cpp) ------------------------------
    // Level fields of a report code with the widths of the report codes.
    static long long levelvalue(const char* code);
    static int levelof(const char* code);
    // The classes I, A, AC of the report master's type words, once a run.
    void loadreportclasses();
    static int reportclass(const char* code);
    static int classcount(int cls);                 // cls 1 I, 2 A, 3 AC
    static const char* classentry(int cls, int i);  // null outside
    static void clearclasses();                     // for tests
    void fillreporttree();
    void loadfavourites();
    void addfavourite();
    HTREEITEM favouritesroot() const;
    HTREEITEM userreportsroot() const;
    int loaduserreports(const char* path);
    int reloaduserreports();
    HTREEITEM nextitem(HTREEITEM item) const;
    int searchtree(HTREEITEM start, HTREEITEM stop, const char* text, int boxid);
    // The favourites file and the window position (qvfavour.cpp).
    void savefavourites();
    // The favourite code of an item's data: "0" before an odd number of
    // digits, zeros after, cut to the report-code length.
    static void favouritecode(char* buf, int size, long long data);

    // ---- entity list (qvselect.cpp) ------------------------------------------
    int entitykind(long long code);
    int addentityrow(const char* text, const char* options);
    int findentityrow(const char* text);
    int entitytext(char* buf, int size, int row);
    int showcounts();
    int entitylisthasmany();
    int selectedentities(char* buf, int size);
    int loadstartset(const char* set);
    int addentities(const char* text, int flag, const char* options) override;
    int refresh() override;
    int upload() override;
    int download() override;
    // ---- running (qvrun.cpp) -------------------------------------------------------
    // Runs the delegate's report for its entity when the run is armed
    // (changed): the result file from the user reports folder when the
    // report is cacheable and the file is there, else generated by the
    // server; loaded unless nothing changed since the last load. 0, -1 or
    // the server link's code. Clears the arming. A run asked for while one
    // is under way is done once it has ended.
    virtual int runreport();
    // The road of a user report ("99" codes): its file named by the last
    // part of its server path, fetched only when missing.
    int runuserreport();
    // Loads a report-code file into the grid through the report-code reader
    // (crcod::feedlines: its line rule, metadata lines into last): 0; -1
    // (grid left empty) when it cannot be opened, -1 (nothing touched)
    // while reports are frozen or for no path.
    int run(const char* path);
    // A metadata line of a report-code file as the report-code reader
    // (crcod::feedlines) hands it over, trimmed: a "yearlist…" or
    // "peercategory…" line (case ignored) stores its text from the first
    // ":" on in record, cut to the field's size (without a colon the field
    // keeps what it held), and answers 1; any other line answers 0.
    static int metaline(const char* line, lastrun& record) noexcept;
    // Empties the grid and the record of the report last shown: what a run
    // whose report could not be fetched leaves, so that the report shown
    // before is never shown under another report's name.
    void shownothing();

    // ---- formats and shades (qvformats.cpp) ---------------------------------------
    // Takes the tree's report (formats and shades rebuilt when withformats),
    // places the grid under the strip and hands report and shade to the
    // delegate. 0.
    int selectreport(int withformats);
    // The selected tree item's report code (a user report's "code|path"
    // when it fits): 0, or -1 when no item is read.
    int getselreportcode(char* buf, int size);
    // 1 for the favourites folder and the items under it.
    int isfavouriteitem(HTREEITEM item);
    // Fills the format box and collects the report's shades into the strip.
    void loadformats(const char* code);
    // One shade of a report: group order, order in the group, group name,
    // option name, shade code.
    struct shaderow {
        int group = 0, order = 0;
        char groupname[200] = {}, option[200] = {}, code[20] = {};
    };
    // The strip from the shades (sorted by group order, then order);
    // hidden for none.
    void fillshades(const std::vector<shaderow>& rows);
    // A user report path appended to code when the whole fits size: 0/-1.
    static int userreportcode(char* code, int size, const char* path) noexcept;

    // ---- searches, timers, divider (qvevents.cpp) -----------------------------------
    static constexpr UINT_PTR klisttimer = 1, kcotimer = 21, kreptimer = 31, kfocustimer = 41;
    static constexpr UINT klistms = 100, kcoms = 500, krepms = 2000, kfocusms = 100;
    // The pixels the divider keeps from the left pane's left edge and the
    // grid's right edge.
    static constexpr int kdividermargin = 20;
    void companysearch();
    void reportsearch();
    // The run arms itself when the document shows what this viewer's
    // delegate takes from it and that changed since the last refresh. A
    // viewer that takes its entity from the selection forgets it
    // (forgetentity) when the selection was emptied.
    void armfromdocument();

    // ---- commands ---------------------------------------------------------------
    // The selected rows of the entity list removed, or all of them. Either
    // way the current entity is forgotten (forgetentity), so that neither
    // command leaves a removed company's report on screen or lets a later
    // refresh ask for it.
    void OnEditClearSelCpy();
    void OnEditClearAllCpy();
    // No current entity: the run disarmed, the delegate's entity cleared
    // (code -1) and its last entity forgotten, so that the next one handed
    // over loads even when it is the one just removed; the grid emptied
    // (shownothing).
    void forgetentity();
    // The layouts with an entity list: the document's selection, which
    // named the rows removed, emptied, so that the windows that take their
    // entity from it forget it too (armfromdocument).
    void forgetselection();
    // Empties the favourites folder, saves the empty list and gives the
    // document the favourites hint (every viewer reloads the folder).
    void OnEditClearFavourite();
    crepdoc* document() const;
    // Hint 98 to the document with an update of its views, then hint 0.
    void notifyfavourites();

    // ---- named commands, printing and exports (qvcommands.cpp, qvprint.cpp,
    // qvexport.cpp, qvexport_many.cpp) ------------------------------------------
    // The command table of the report window's view: 0 for a name handled,
    // -1 for an unknown one (nothing done), or the answer the name gives.
    int vcmd(void* result, const char* name, cvu::argcur& args) override;
    void find() override;
    void OnFileSave() {}
    void OnFileExcel();
    void OnFilePrintMultiple();
    void OnViewToggle();
    void OnFilePrintSetup();
    void OnFilePrintPreview();
    void OnFilePrintDirect();
    void OnReportDataDescriptions();
    // 1 when a workbook path may not be used: its file-name part holds one
    // of `: / \ blank * ? " < > |`, the whole path a blank, `* ? " < > |`,
    // a brace (it would end the command's option early) or a control
    // character.
    static int badexportpath(const char* path) noexcept;
    // Prints the report of a print command (the dialog for direct 0): 0.
    virtual int printreport(const char* cmd, int direct);
    // The reports of list ("code~shade" joined by "|") for each entity: 0.
    int printreports(int direct, const char* list);
    // Copies the grid's cells (first..last row and column; -1: 0 for the
    // firsts, the counts for the lasts) into the wrapper's active sheet at
    // the target (-1: the first source row or column): 0, or -1 for cells
    // outside the sheet.
    virtual int gridtoexcel(cxlwrap* xl, int row, int col, int r1, int c1, int r2, int c2);
    virtual int exportreportxl(const char* cmd);
    virtual int exportcompanywise(const char* list, int mode, const char* prefix);
    virtual int exportreportxl_companywise(const char* cmd);
    virtual int exportreportwise(const char* list, int mode, const char* prefix);
    virtual int exportreportxl_reportwise(const char* cmd);
    // The export progress for n steps (nothing when one is open): 1 when
    // this call opened it. closeprogress destroys it.
    int openprogress(int n);
    void closeprogress();
    // The grid as a block at the row offset (-1: row 1), boxed: 0, or -1
    // when it is not copied (it would reach the sheet's last row).
    int copyblock(cxlwrap& xl, int offset);
    // Step i of n of a many-report export into the workbook at path: the
    // workbook made (first step) or opened again with a new sheet (sheets)
    // or the next block below the last one; the report repfile~shade set
    // and run (when given); the progress texts (company-wise or report-wise);
    // the grid copied, saved. -1 when the workbook cannot be made or opened
    // (the export stops), else 0; *rc gets the run's result.
    int exportstep(cxlwrap& xl, const char* path, int i, bool last, bool sheets, const char* repfile,
                   const char* shade, bool companywise, int& offset, int& lastrows, int* rc);
    int autoname = 0;          // the multi-report dialog's automatic names
    clpd* progress = nullptr;  // the export progress while it is open (owned)
    RECT keptrects[4]{};       // strip, format label, format box, grid while the panes are hidden

    // Where the context commands read the cursor (screen coordinates);
    // null: the platform's cursor. Tests point it at their own.
    static inline BOOL (*cursorhook)(POINT* pt) = nullptr;

    // ---- members, in their order ----------------------------------------------
    cradiocb radiocb{this};
    lastrun last{};
    cqvtreecb treecb{this};
    ccbqvdata* delegate = nullptr;
    ccbqvdata neutral;
    ccbqvdata* layoutdelegate = nullptr;
    ardlgentry anchors[kanchors];
    int nanchors = 0;
    RECT rcap{}, rtree{}, rdesc{}, rfmtcap{}, rfmtcombo{}, rcocap{}, rlist{}, rcosearch{}, rgrid{}, rstrip{};
    int splitratio = -1;
    int panehidden = 0;
    int splitdrag = 0;
    int gaphit = 0;
    POINT dragstart{};
    crcod::crcodgrid interp{kgrid, this};
    crephypgrid grid{this, &interp};
    cradiogrid strip{this, &radiocb};
    CImageList treeimages, listimages;
    char savedbk[1024] = {};
    int printstate = 0;
    char qvname[kname] = {};
    char repplaceholder[200] = {};
    char coplaceholder[200] = {};
    int searchon = 1;
    int years = -1, annualise = 0, reload = 0;
    char currency[200] = {}, exchange[200] = {};
    int formatchosen = 0;
    char format[200] = {};
    CStatic repcap, cocap;
    cqvtree tree{this};
    CRichEditCtrl cosearch;
    CString cosearchtext;
    crepview* view = nullptr;
    char startset[kname] = {};
    int running = 0, pendingrun = 0;
    char docreport[400] = {}, docshade[20] = {}, docselection[2000] = {};

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnListRClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnTreeRClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnChangeCoSearch();
    afx_msg void OnChangeRepSearch();
    afx_msg void OnNext();
    afx_msg void OnSetFocusCoSearch();
    afx_msg void OnKillFocusCoSearch();
    afx_msg void OnSetFocusRepSearch();
    afx_msg void OnKillFocusRepSearch();
    afx_msg void OnTreeSelChanged(NMHDR* nm, LRESULT* result);
    afx_msg void OnTreeKeyDown(NMHDR* nm, LRESULT* result);
    afx_msg void OnListClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnListKeyDown(NMHDR* nm, LRESULT* result);
    afx_msg void OnFormatChange();
    afx_msg LRESULT OnFindReplace(WPARAM wp, LPARAM lp);
    afx_msg void OnLButtonDown(UINT flags, CPoint pt);
    afx_msg void OnMouseMove(UINT flags, CPoint pt);
    afx_msg void OnLButtonUp(UINT flags, CPoint pt);
    DECLARE_MESSAGE_MAP()

private:
    // The keys of the entity list's rows (kind, then every text but the
    // label folded to lower case), so that the check for an equal row
    // needs no walk over the list when no row can be equal. Rebuilt
    // whenever the list's row or column count is not the one indexed.
    void syncrowkeys(int columns);
    static std::string rowkey(long long kind, const std::string* cells, int count);
    std::unordered_multiset<std::string> rowkeys;
    int keyrows = -1, keycols = -1;
    // Which pane lies under the cursor: 1 the list, 2 the tree, 0 none.
    int paneundercursor() const;
    void treecommand(UINT id);
    static inline int viewercount = 0;
    // The steps of a run (qvrun.cpp).
    int runsteps();
    int runentity(const char* file, const char* shade, int cacheable, const char* suffix, int dispee);
    int runuserfile(const char* entity, const char* path);
    // Asks the server for the report (cwebtask::drcodfile) into the user
    // reports folder under name: 0, -1 when no request can be built, else
    // the server link's code after the user has been told that the report
    // did not come (cannotfetch; not again after the server's own message).
    int fetch(const char* name, const char* file, const char* shade, const char* agg, const char* code,
              const char* entityname);
    // The message box of a report that did not come, naming it and the
    // entity.
    static void cannotfetch(const char* title, const char* entityname);
    int nothingchanged(const char* entity, const char* key);
    // 1 when entity is still the delegate's current entity text.
    int iscurrent(const char* entity);
    void rememberload();
    // The shades of the report file from the report list into the strip.
    void loadshades(const char* file);
    // Placeholder handling of the two search boxes.
    void searchfocus(int id, int gained);
    int treechanged = 0;
};
