#pragma once
// cbtpldlg (batch planner dialog, template 5033): the child pane of the
// planner view in which the analyst collects query commands instead of
// sending them, orders them and keeps them. From top to bottom: the tab
// control with the queue and history pages (btplpage.h), the planner list
// and the two move buttons; the user drags the gap between tabs and list
// to share the height.
//
// The files of the family: btpldlg_list.cpp (which texts the list takes,
// planner/io/plcmds.h; deleting, clearing, moving; the enabling answers),
// btpldlg_runs.cpp (running, copying, keys), btpldlg_edit.cpp (inserting,
// editing and pasting through the server's check), btpldlg_view.cpp (the
// query dialog of a command and its meaning; the drop target),
// btpldlg_tabs.cpp (opening, pages, queue refresh, the split).
//
// The special-command flag is the last answer of isspecialcmd; the pages'
// grids read it and clear it. Refused commands are dropped without a
// message; misuse is reported in message boxes. Enter and Escape do
// nothing. UI thread only.
#include <memory>
#include <string>
#include <vector>

#include "client/client_ids.h"
#include "core/cardialoglist.h"
#include "core/clistctrl.h"
#include "frame/csscryptdlg.h"
#include "frame/ctabctrl.h"
#include "mfc/wnd/afxole.h"
#include "mfc/wnd/dialog.h"
#include "mfc/wnd/imagelist.h"
#include "mfc/wnd/tooltipctrl.h"
#include "planner/btplpage.h"
#include "planner/errbtlistdlg.h"

class cbtpldlg : public CDialogEx {
public:
    enum { IDD = 5033 };
    static constexpr int ktab = 1248;
    static constexpr int klist = 1236;
    static constexpr int kup = 1741;
    static constexpr int kdown = 1742;
    static constexpr int kmenu = 411;
    static constexpr UINT kcmdcopy = ID_SEL_COPY, kcmdview = ID_PLAN_VIEWDLG, kcmdinsert = ID_PLAN_INSERT,
                          kcmdmeaning = ID_PLAN_MEANING, kcmdadd = ID_PLAN_ADD, kcmdinfo = ID_PLAN_INFO;
    static constexpr char ktitle[] = "Planner: List Of Commands (Double click on a command to edit)";
    static constexpr char kuptip[] = "Move up selected batch command by one position (CTRL + UP)";
    static constexpr char kdowntip[] = "Move down selected batch command by one position (CTRL + DOWN)";
    static constexpr UINT_PTR kviewtimer = 1;
    static constexpr UINT kviewms = 1100;
    static constexpr int kpath = 1024;

    explicit cbtpldlg(CWnd* parent = nullptr);
    ~cbtpldlg() override;

    // Appends one command after the list's checks; 1 when a row was added.
    int addcmd(const char* text);
    // The rows of a command triggered in plan mode (one per line, refused
    // as a whole when special or not plannable); the number added.
    int addcmds(const char* text);
    // 1 or 0 as plio::isspecialcmd, kept in the special-command flag.
    int isspecialcmd(const char* text) noexcept;
    int getspecial() const noexcept { return special_; }
    void clearspecial() noexcept { special_ = 0; }

    // Sends the selected rows top-down with plan mode off around each send,
    // then marks the output queue for fetching and refreshes once; without
    // a selected row the message "Please select a command in planner to
    // run". The number sent.
    int runcmds();
    // The selected rows, each with a line feed, as one clipboard text;
    // "No selection!" without one or when the clipboard cannot be opened.
    void copycmds();
    // The selected rows deleted ("No selection!" without one).
    void delcmds();
    // Every row deleted, both move buttons disabled.
    void clearcmds();
    // The one selected row exchanged with its neighbour; else the message
    // "Invalid Move up operation!" / "Invalid Move Down operation!".
    void moveup();
    void movedown();
    // Enabling answers of the view: 0 yes, -1 no; an empty or unknown verb 0.
    int canexec(const char* verb);
    // The number of rows.
    int rowcount() const { return list.GetItemCount(); }

    // ---- editing (btpldlg_edit.cpp) ----
    // Inserts a checked command at the one selected row, else appends.
    void oninsert();
    // The command editor (or the delete-rows editor, unchecked, for a text
    // holding "DeleteRows"); the text trimmed of blanks and tabs must be a
    // plannable, not special command shorter than plio::kMaxCmd ("Invalid
    // Command" otherwise) and pass the server's check, whose rejections
    // the validation list shows; the command goes in at row once accepted.
    // A negative row does nothing. 1 when a row was inserted.
    int insertcmd(int row);
    // The same on the text of row, replacing it; 1 when it was replaced.
    int editcmd(int row);
    // The clipboard's lines (to the clipboard's end, every byte data)
    // checked by the server and appended through addcmd; a paste with a
    // rejected line adds nothing. Without text, server or reply nothing
    // happens. The rows added.
    int pastecmds();

    // ---- the query dialog of a command (btpldlg_view.cpp) ----
    // Brings forward the query dialog that builds the command and hands it
    // the command 1.1 s later ("No Dialog found for this Query!" for an
    // unknown verb).
    void viewdialog(const char* text);
    // The same with the description of the command in an information box.
    void meaning(const char* text);
    // The text of the last selected row into out ("" without one).
    char* getselcmd(char* out, int size);

    // ---- batches (btpldlg_batch.cpp) ----
    // A batch is the rows saved: the selected ones in list order, else all
    // (planner/io/plbatch.h for the text). Target 1 the local disk (a file
    // dialog; a keyed data file built aside and moved over the chosen
    // file), 0 the server (the user-files dialog; a row holding "RunBatch"
    // refused with a message, else the text uploaded under the chosen name
    // in lower case). 0 saved, 1 cancelled, -1 failed (the debug log, or
    // the server link's own message).
    void onsavebt(int target);
    int savebt(int target);
    // A batch read into the list through addcmd: from a local keyed data
    // file (a chosen path holding ".bt"), or from the server through the
    // user-files dialog. The rows added, -1 when nothing was read.
    int loadbtlocal();
    int loadbtremote();
    // The user picks a stored batch, sent as "RunBatch -userbatch{path}"
    // with plan mode off (a path with braces, "|" or control characters is
    // refused); the queue is then marked for fetching and refreshed in
    // every case. The send's result, -1 when nothing was sent.
    int runbtfile();
    // The rows of a batch text file read into the list; -1 when it cannot
    // be read.
    int readbt(const char* path);

    // ---- tabs, refresh and split (btpldlg_tabs.cpp) ----
    // The queue files fetched again when output is due and the current
    // page shown afresh.
    void refresh();
    // The current page's copy to the planner, find window; every page's
    // find window hidden.
    void copyfrompage();
    void findinpage();
    void hidefinds();
    // 1 while a page's find window is shown.
    int findshown();
    // The page of tab n (0 or 1), null before it was made.
    cbtplpage* page(int n) const noexcept { return n >= 0 && n < btpl::kpages ? pages_[n].get() : nullptr; }
    // Where the queue page reads its queue ("pendnoutq.txt" of the
    // temporary folder).
    const char* qpath() const noexcept { return qpath_; }
    // The split in per mille of the window height (-1 before a drag).
    int tabmille() const noexcept { return tabmille_; }
    int listmille() const noexcept { return listmille_; }

    clistctrl list;
    ctabctrl tab;
    CImageList images;
    CToolTipCtrl tips;
    // The executed-options window a page opens on first use.
    csscryptdlg cmdinfo;

    // The validation list of the server's check; in mode 1 the accepted
    // commands go to the planner's addcmd.
    class cerrbtlist : public cerrbtlistdlg {
    public:
        explicit cerrbtlist(cbtpldlg* owner) : cerrbtlistdlg(nullptr, owner), owner_(owner) {}
        void onvalidcmd(const char* text) override;

    private:
        cbtpldlg* owner_;
    };
    cerrbtlist errlist;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override {}
    void OnCancel() override {}
    // Every message goes to the tooltips and the dialog's own handling
    // first; then Ctrl+C anywhere in the pane copies the selected rows,
    // Ctrl+V pastes, and Insert in the list inserts a command.
    BOOL PreTranslateMessage(MSG* msg) override;
    afx_msg void onitemchanged(NMHDR* nm, LRESULT* result);
    afx_msg void onkeydown(NMHDR* nm, LRESULT* result);
    // Right click on the list: menu 411 without "Copy", "Add To Planner"
    // and "View Information ", "View  Dialog" and "Meaning" greyed without
    // a selected row.
    afx_msg void OnContextMenu(CWnd* w, CPoint pt);
    // A double-click on a row edits it.
    afx_msg void ondblclk(NMHDR* nm, LRESULT* result);
    // The menu's "View  Dialog" and "Meaning" on the last selected row;
    // timer 1 hands the command to the query dialog.
    afx_msg void onviewcmd();
    afx_msg void onmeaningcmd();
    afx_msg void oninsertcmd() { oninsert(); }
    afx_msg void OnTimer(UINT_PTR id);
    // The auto-resize places, the tabs and list by the dragged split; the
    // drag itself (a press in the gap between tabs and list).
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnLButtonDown(UINT flags, CPoint pt);
    afx_msg void OnMouseMove(UINT flags, CPoint pt);
    afx_msg void OnLButtonUp(UINT flags, CPoint pt);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // The tab control's callbacks: pages made when their tab is added,
    // shown, hidden and placed on the page area.
    class tabcb : public ctabctrl::cqualifier {
    public:
        explicit tabcb(cbtpldlg* owner) : cqualifier("Batch_Planner"), owner_(owner) {}
        int gettabctrl(ctabctrl** control) override;
        int activate(int index, LPARAM page, const char* key) override;
        int show(int index, LPARAM page, const char* key) override;
        int hide(int index, LPARAM page, const char* key) override;
        int resize(int index, LPARAM page, const char* key, int left, int top, int right,
                   int bottom) override;

    private:
        CWnd* pagewnd(LPARAM page) const;
        cbtpldlg* owner_;
    };
    // The auto-resize list, which asks placecontrol for the tabs and list.
    class arlist : public tardialoglist<200> {
    public:
        explicit arlist(cbtpldlg* owner) : tardialoglist<200>(owner), owner_(owner) {}
        int move(HWND w, int x, int y, int cx, int cy, int repaint) override;

    private:
        cbtpldlg* owner_;
    };
    // Shows the drag image while a drag passes; refuses the drop.
    class droptarget : public COleDropTarget {
    public:
        DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD key_state, CPoint point) override;
        DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD key_state, CPoint point) override;
        BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point) override;
        void OnDragLeave(CWnd* wnd) override;
    };

    // The rows a batch takes; the listing "ubatch.lst" of the temporary
    // folder fetched afresh (its path into listing): the download's result.
    std::vector<std::string> batchrows() const;
    int ubatchlist(char* listing, int size);
    void appendrow(const char* text);
    void enablemoves();
    void fitcolumn();
    int selectedone() const;
    void exchange(int row, int other);
    // Editing steps: 1 for a text that may be planned, else "Invalid
    // Command" and 0 (the special flag cleared); 0 when the server's check
    // of one command accepted it, else -1; the accepted text put at row
    // (inserted or replacing it), the only row selected.
    int plannable(const char* text);
    int checkone(const char* text);
    void putrow(int row, const char* text, bool insert);
    // The opening steps and the pages.
    void opentabs();
    void makepage(int n);
    int downloadqueues();
    // The split: the tabs' and the list's place once the user dragged it
    // (false: the auto-resize place stands); the per mille values again.
    bool placecontrol(HWND w, int& x, int& y, int& cx, int& cy);
    void savesplit();
    bool ingap(CPoint pt);

    int special_ = 0;
    tabcb tabcb_{this};
    arlist ar_{this};
    droptarget drop_;
    std::unique_ptr<cbtplpage> pages_[btpl::kpages];
    char qpath_[kpath] = {};
    int pastestart_ = 0;
    int dragging_ = 0;
    CPoint lastpt_;
    CRect listrc_, tabrc_;
    int tabmille_ = -1;
    int listmille_ = -1;
};
