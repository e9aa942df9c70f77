#pragma once
// cbtpldlg (batch planner dialog, template 5033): the child pane of the
// planner view in which the analyst collects query commands instead of
// sending them, orders them and keeps them. This part holds the planner
// list: which texts it takes (planner/io/plcmds.h), the rows that plan
// mode adds, deleting, clearing and moving rows, and the enabling answers
// of the view's commands. Enter and Escape do nothing.
//
// The special-command flag is the last answer of isspecialcmd; the pages'
// grids read it and clear it. Refused commands are dropped without a
// message; the move operations report misuse in a message box.
#include "core/clistctrl.h"
#include "mfc/wnd/dialog.h"

class cbtpldlg : public CDialogEx {
public:
    enum { IDD = 5033 };
    static constexpr int ktab = 1248;
    static constexpr int klist = 1236;
    static constexpr int kup = 1741;
    static constexpr int kdown = 1742;
    static constexpr int kmenu = 411;
    static constexpr UINT kcmdcopy = 33167, kcmdview = 33200, kcmdinsert = 33237, kcmdmeaning = 33244,
                          kcmdadd = 33246, kcmdinfo = 33248;
    static constexpr char ktitle[] = "Planner: List Of Commands (Double click on a command to edit)";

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

    // Sends the selected rows top-down with plan mode off around each send
    // and marks the output queue for fetching; without a selected row the
    // message "Please select a command in planner to run". The number sent.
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
    // The row texts in order.
    int rowcount() const { return list.GetItemCount(); }

    clistctrl list;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override {}
    void OnCancel() override {}
    // Ctrl+C anywhere in the pane copies the selected rows.
    BOOL PreTranslateMessage(MSG* msg) override;
    afx_msg void onitemchanged(NMHDR* nm, LRESULT* result);
    afx_msg void onkeydown(NMHDR* nm, LRESULT* result);
    // Right click on the list: menu 411 without "Copy", "Add To Planner"
    // and "View Information ", "View  Dialog" and "Meaning" greyed without
    // a selected row.
    afx_msg void OnContextMenu(CWnd* w, CPoint pt);
    DECLARE_MESSAGE_MAP()

private:
    void appendrow(const char* text);
    void enablemoves();
    void fitcolumn();
    int selectedone() const;
    void exchange(int row, int other);

    int special_ = 0;
};
