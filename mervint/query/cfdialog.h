#pragma once
// cfdialog (entity-list query dialog): the query dialog base in which the
// user picks entities (companies, indices, directors, products...) by
// name. It owns two lists, the found entities (1160) and the selected ones
// (1295), and the ways of filling the found list: the auto search as the
// user types in 1196 (timer 21, 2 s after the last key), the pattern
// search of 1168 (button 1262) and the full load (button 1103); it moves,
// removes, sorts and copies rows, keeps the selection limit and gives the
// selection as text and takes it back.
//
// Where the entities come from is the leaf's: the hooks below answer -1 in
// this base (so the step they start does nothing) and leaves override
// them. A row is "|~|%ld||%s": the entity's id as the row's item data and
// its column texts separated by "~". A begin hook that refuses leaves both
// lists untouched. Every control is checked before use: a leaf template
// without one skips that part. UI thread only; nothing throws.
#include <string>

#include "core/clistctrl.h"
#include "query/cqdialog.h"

class cfdialog;

// A list of the dialog: the shared list control whose column dividers obey
// the dialog's resize permissions.
class centitylist : public clistctrl {
public:
    centitylist(cfdialog* dlg, int selected) noexcept : clistctrl(-1), dlg_(dlg), selected_(selected) {}

protected:
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;

private:
    cfdialog* dlg_;
    int selected_;
};

class cfdialog : public cqdialog {
public:
    // The controls the base knows by id.
    enum : int {
        ksearch = 1196,
        kpattern = 1168,
        kpatternbtn = 1262,
        kfullload = 1103,
        kfound = 1160,
        ksel = 1295,
        kaddsel = 1173,
        kaddall = 1175,
        kremsel = 1177,
        kremall = 1179,
    };
    static constexpr UINT ksearchtimer = 21;
    static constexpr int ksearchms = 2000;
    static constexpr int kedit = 198;  // characters of the two search edits
    static constexpr int krow = 2000;  // a row's text
    static constexpr int kmsg = 2000;  // a progress message
    static constexpr int kname = 200;  // the auto-load section and key

    explicit cfdialog(UINT template_id, CWnd* parent = nullptr);
    ~cfdialog() override;

    // ---- fields, in declaration order (after cqdialog's) ----
    centitylist foundlist{this, 0};  // 1160
    centitylist sellist{this, 1};    // 1295
    CString searchtext;              // 1196
    CString patterntext;             // 1168
    int fullyloaded = 0;             // a full load ran to its end
    int maxsel = -1;                 // the selection limit; -1 none
    int foundsortcol = 0;
    int selsortcol = 0;
    int foundsortorder = 0;  // 1 ascending, 0 descending
    int selsortorder = 0;
    char autoloadsection[kname] = {};
    char autoloadkey[kname] = {};
    int emptysel = 0;  // 1: a press that made its command empties the selected list

    // ---- the added operations, in slot order ----
    virtual int setfoundsortcol(int column);
    virtual int getfoundsortcol();
    virtual int setselsortcol(int column);
    virtual int getselsortcol();
    // Texts of 200 characters or more are cut.
    virtual int setautoloadsection(const char* text);
    virtual const char* getautoloadsection();
    virtual int setautoloadkey(const char* text);
    virtual const char* getautoloadkey();
    // Before rows are added: 0, or -1 (with the limit's message) when the
    // target's rows plus the source's (kind 1 all, 2 highlighted) would
    // pass the limit. 0 without a limit or a list.
    virtual int checkmaxsel(clistctrl* source, clistctrl* target, int unused, int kind);
    // Hook run after rows were moved.
    virtual void afteradd(clistctrl* source, clistctrl* target, int merge, int kind);
    // Hooks run at initialisation when the list exists; non-zero makes
    // OnInitDialog answer 0.
    virtual int initfoundlist();
    virtual int initsellist();
    // The selection from text (setsellist): begin (non-zero stops), one row
    // of fields into a row text, its id and merge flag (0 adds, -2 skips,
    // else stops), end.
    virtual int beginsetsel();
    virtual int resolvesetsel(char* text, int size, int nfields, char** fields, long* id, int* merge);
    virtual int endsetsel();
    // The full load: begin (0 goes on, with the progress range and
    // caption), next row (0 with id, text, merge flag and a progress line),
    // end (always).
    virtual int beginfullload(int* start, int* end, char* msg, int msize);
    virtual int nextfullload(int index, long* id, char* text, int tsize, char* msg, int msize, int* merge);
    virtual int endfullload();
    // The auto search: begin with the pattern ("text*"), next matching
    // entity, end (after a begin that answered 0).
    virtual int beginsearch(const char* pattern);
    virtual int nextsearch(char* text, int size, const char* pattern, long* id, int* merge);
    // The caption and the progress line of the auto search's progress
    // window; both answer buf (unchanged for a null or empty buffer).
    virtual char* searchmsg(char* buf, int size);
    virtual char* foundmsg(char* buf, int size);
    virtual int endsearch();
    // The search within a fully loaded list: the column it compares (0 goes
    // on), end.
    virtual int getsearchcol(int* column);
    virtual int endfind();
    // The pattern search: begin (0 goes on, with caption and range), one
    // step (0 a match, -2 no match but go on, else ends), end.
    virtual int beginembsearch(char* msg, int msize, const char* pattern, int* start, int* end);
    virtual int nextembsearch(char* msg, int msize, char* text, int tsize, const char* pattern, int steps,
                              int matches, long* id, int* merge);
    virtual int endembsearch();
    virtual int reserved1(void*, void*, void*, void*, void*, void*);
    virtual int reserved2();
    // Hook run after rows were added to the selected list (leaves remove
    // repeats here with dellistdups).
    virtual int onseladded();
    // Hooks run whenever the found or the selected list changed.
    virtual int updatefoundcount();
    virtual int updateselcount();
    // Non-zero lets the user resize that column.
    virtual int canresizefound(int column);
    virtual int canresizesel(int column);
    // The row's record text (cut to size); answers buf.
    virtual char* getrowtext(clistctrl* list, char* buf, int size, int row);

    // ---- other names of the same operations ----
    int initfoundcols() { return initfoundlist(); }
    int initselcols() { return initsellist(); }
    template <class... A>
    int rowfromfields(A... a) {
        return resolvesetsel(a...);
    }
    template <class... A>
    int recallrow(A... a) {
        return resolvesetsel(a...);
    }
    template <class... A>
    int lookupnext(A... a) {
        return resolvesetsel(a...);
    }
    int recallbegin() { return beginsetsel(); }
    int onrecallbegin() { return beginsetsel(); }
    int lookupbegin() { return beginsetsel(); }
    int recallend() { return endsetsel(); }
    int onrecalled() { return endsetsel(); }
    int lookupend() { return endsetsel(); }
    template <class... A>
    int loadbegin(A... a) {
        return beginfullload(a...);
    }
    template <class... A>
    int loadnext(A... a) {
        return nextfullload(a...);
    }
    int loadend() { return endfullload(); }
    int searchbegin(const char* pattern) { return beginsearch(pattern); }
    template <class... A>
    int searchnext(A... a) {
        return nextsearch(a...);
    }
    int searchend() { return endsearch(); }
    char* searchcaption(char* buf, int size) { return searchmsg(buf, size); }
    char* searchtitle(char* buf, int size) { return searchmsg(buf, size); }
    char* searchprogress(char* buf, int size) { return foundmsg(buf, size); }
    char* searchstatus(char* buf, int size) { return foundmsg(buf, size); }
    template <class... A>
    int scanbegin(A... a) {
        return beginembsearch(a...);
    }
    template <class... A>
    int patternbegin(A... a) {
        return beginembsearch(a...);
    }
    template <class... A>
    int embedbegin(A... a) {
        return beginembsearch(a...);
    }
    template <class... A>
    int scannext(A... a) {
        return nextembsearch(a...);
    }
    template <class... A>
    int patternnext(A... a) {
        return nextembsearch(a...);
    }
    template <class... A>
    int embednext(A... a) {
        return nextembsearch(a...);
    }
    int scanend() { return endembsearch(); }
    int patternend() { return endembsearch(); }
    int embedend() { return endembsearch(); }
    int filtercol(int* column) { return getsearchcol(column); }
    int findcolumn(int* column) { return getsearchcol(column); }
    int filterbegin(int* column) { return getsearchcol(column); }
    int filterend() { return endfind(); }
    int findend() { return endfind(); }
    int dedupsel() { return onseladded(); }
    void onadded(clistctrl* s, clistctrl* t, int merge, int kind) { afteradd(s, t, merge, kind); }
    int updfoundhdr() { return updatefoundcount(); }
    int showfoundcount() { return updatefoundcount(); }
    int updselhdr() { return updateselcount(); }
    int showselcount() { return updateselcount(); }
    int cansizefoundcol(int column) { return canresizefound(column); }
    int cansizeselcol(int column) { return canresizesel(column); }
    char* rowrecord(clistctrl* l, char* buf, int size, int row) { return getrowtext(l, buf, size, row); }
    char* getrowrec(clistctrl* l, char* buf, int size, int row) { return getrowtext(l, buf, size, row); }

    // ---- operations ----
    // The selection limit (-1: none).
    void setmaxsel(int limit) { maxsel = limit; }
    // Move the highlighted (addsel) or all (addall) found rows to the
    // selected list, within the limit; remove the highlighted (tidysel) or
    // all (removeall) selected rows. 0.
    int addsel();
    int addall();
    int tidysel();
    int removeall();
    // The copy step of adding: checkmaxsel, then every (kind 1) or every
    // highlighted (kind 2) source row's record text added with merge.
    // 0, or checkmaxsel's refusal.
    int moverows(clistctrl* source, clistctrl* target, int merge, int kind);
    // Deletes all (kind 1) or the highlighted (kind 2) rows of list. 0.
    int deleterows(clistctrl* list, int kind);
    // Delete (46) removes the list's highlighted rows. 0.
    int ondelkey(clistctrl* list, UINT key);
    // Add buttons enabled while the found list has rows, remove buttons
    // while the selected list has rows. 0.
    int updatebuttons();
    // updatebuttons, both counts, the found list's sort mark. 0.
    int refreshlists();
    // The list's highlighted rows, columns 0..ncols-1 joined by "|", one a
    // line, onto the clipboard. 0; -1 when the clipboard cannot be opened.
    int copysel(clistctrl* list, int ncols);
    // The listed columns ("0|2", at most 20) of every selected row, joined
    // by colsep, rows joined by rowsep. 0; -1 without a column, or when a
    // row of 2000 characters or more or the next row does not fit (the rows
    // written so far stay).
    int getsellist(char* buf, int size, const char* columns, const char* rowsep, const char* colsep);
    // Rows of text (at most 2000 in 20000 characters, each at most 20
    // fields in 200) through the hooks into the selected list. The last
    // hook answer; -1 for a text without rows.
    int setsellist(const char* text, const char* rowsep, const char* colsep);
    // The auto search's timer (re)started; the full load and the pattern
    // search (show 1 with progress windows); the search within the loaded
    // rows. Each answers its begin hook's answer (0 when it did not run).
    void onsearchtext();
    int fullload(int show);
    int embsearch(int show);
    int findloaded(const char* pattern);
    // Reads the controls, empties both texts and the found list, writes the
    // controls back, tells a query-type dialog (chdialog::onquerytype) the
    // query-type text, refreshlists. onquerytype's answer (0 without one).
    int resetsearch();
    // Other names.
    int embeddedsearch(int show) { return embsearch(show); }
    int patternsearch(int show) { return embsearch(show); }
    int embedsearch(int show) { return embsearch(show); }
    int filterlist(const char* pattern) { return findloaded(pattern); }
    int addselected() { return addsel(); }
    int removeselected() { return tidysel(); }
    int addrows(clistctrl* s, clistctrl* t, int merge, int kind) { return moverows(s, t, merge, kind); }

    // ---- overrides ----
    // The found list's right-click menu at the screen point (the base
    // calls it for a right click on 1160 at the cursor): nothing here; a
    // leaf shows its own.
    virtual void foundmenu(CPoint screen);
    // With emptysel: the selected list emptied, refreshlists.
    void cmdmade() override;
    int loadmasters() override;
    int clearall() noexcept override;
    int exec(void* result, const char* verb, cvu::argcur& args) noexcept override;
    BOOL OnInitDialog() override;
    const char* getclassname() override { return "cfdialog"; }

protected:
    friend int ontimerfdialog(cfdialog* dialog, UINT_PTR id);
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnFoundRClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnFullLoad() { fullload(1); }
    afx_msg void OnSearchText() { onsearchtext(); }
    afx_msg void OnPatternText();
    afx_msg void OnPatternSearch() { embsearch(1); }
    afx_msg void OnAddSel() { addsel(); }
    afx_msg void OnAddAll() { addall(); }
    afx_msg void OnRemSel() { tidysel(); }
    afx_msg void OnRemAll() { removeall(); }
    afx_msg void OnFoundDblClk(NMHDR*, LRESULT*) { addsel(); }
    afx_msg void OnSelDblClk(NMHDR*, LRESULT*) { tidysel(); }
    afx_msg void OnFoundColumn(NMHDR* nm, LRESULT* result);
    afx_msg void OnSelColumn(NMHDR* nm, LRESULT* result);
    afx_msg void OnSelKey(NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()

    // The controls into the members (get) and back (put); put does not
    // restart the auto search.
    void getdata();
    void putdata();
    // Sorts list by the clicked column in the flipped order, marked in its
    // header.
    void sortclick(clistctrl& list, int column, int& order);
    // Adds one row "|~|%ld||%s" with the merge flag.
    static int addentity(clistctrl& list, long id, const char* text, int merge);

private:
    // The auto search of timer 21.
    void autosearch();
    int putting_ = 0;
};

// The last step of a leaf's own timer handler: the timer goes on to the
// base's (the auto search of timer 21). 0; -1 for no dialog.
int ontimerfdialog(cfdialog* dialog, UINT_PTR id);
// The list sorted by column, ascending (1) or descending (0), under the
// wait cursor; clistctrl::sortbycolumn's answer.
int sortlistbycolumn(clistctrl* list, int column, int ascending);
// Sorts the list ascending by column and removes the first of each pair
// of neighbouring rows whose texts there are equal (compared exactly): an
// entity added twice stays once. 0; -1 for a missing list or column
// (nothing is deleted).
int dellistdups(clistctrl* list, int column);
