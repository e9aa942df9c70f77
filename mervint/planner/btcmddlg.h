#pragma once
// cbtcmddlg (batch commands page, template 365): the commands of the batch
// that the batch explorer shows, one row each. The user ticks rows (a
// plain left click turns a row's tick over) and exports the ticked ones to
// the planner, copies the selected ones, or opens the query dialog that
// builds the selected command with the command pasted into it. The edit
// below the list shows the whole text of the selected command.
//
// The explorer creates, places, fills and empties the page; tooltips go on
// the explorer's tooltip control when it hands one over. Misuse is told in
// message boxes; Enter and Escape do nothing. UI thread only.
#include <string>
#include <vector>

#include "client/client_ids.h"
#include "core/clistctrl.h"
#include "mfc/wnd/dialog.h"
#include "mfc/wnd/imagelist.h"
#include "mfc/wnd/tooltipctrl.h"

class cbtcmddlg : public CDialogEx {
public:
    enum { IDD = 365 };
    static constexpr int kcaption = 1084, klist = 1201, kexport = 1038, kview = 1006, kedit = 1000;
    static constexpr int kmenu = 411;
    static constexpr UINT kcmdcopy = ID_SEL_COPY, kcmdview = ID_PLAN_VIEWDLG, kcmdinsert = ID_PLAN_INSERT,
                          kcmdmeaning = ID_PLAN_MEANING, kcmdadd = ID_PLAN_ADD, kcmdinfo = ID_PLAN_INFO;
    static constexpr int kunticked = 151, kticked = 156;
    static constexpr UINT_PTR kviewtimer = 1;
    static constexpr UINT kviewms = 1100;
    static constexpr char kcolumn[] = "Select To Export Batch Commands:";
    static constexpr char kempty[] = "Batch Commands:";

    // tips: the explorer's tooltip control (may be null).
    explicit cbtcmddlg(CWnd* parent = nullptr, CToolTipCtrl* tips = nullptr);
    ~cbtcmddlg() override;

    // The commands of the batch file (planner/io/plbatch.h, cmdrows) as
    // unticked rows; the caption "Batch Commands of '%s':" with title, else
    // the file-name part of path. 0; -1 with "File '%s' not found." when
    // the file cannot be read. With rows the first is selected and "View
    // Dialog" enabled, else it is disabled.
    int load(const char* path, const char* title);
    // No rows, an empty edit, the caption "Batch Commands:", "View Dialog"
    // disabled.
    void clear();
    // Each ticked row, in order, to the planner (plan-mode send); then the
    // ribbon restored and the planner's category in front. The number
    // exported; 0 with "No batch command selections found to export!".
    int exporttoplanner();
    // The selected rows, each with a line feed, as one clipboard text.
    void copy();
    // The query dialog of the last selected command: its verb (the text up
    // to the first "-") looked up among the query names ("No Dialog found
    // for this Query!" when unknown), the navigator's item selected, the
    // command put on the clipboard and, 1.1 s later, pasted into it.
    void viewdialog();
    // The last selected row's text, or with verbonly its verb trimmed of
    // blanks and tabs, cut to size ("" without a selection).
    char* getselverb(char* out, int size, int verbonly);
    // Every row's text, ticked or not, in order.
    std::vector<std::string> rows() const;

    clistctrl list;
    CImageList images;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override {}
    void OnCancel() override {}
    BOOL PreTranslateMessage(MSG* msg) override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnContextMenu(CWnd* w, CPoint pt);
    afx_msg void onitemchanged(NMHDR* nm, LRESULT* result);
    afx_msg void onexport() { exporttoplanner(); }
    afx_msg void onview() { viewdialog(); }
    afx_msg void oncopy() { copy(); }
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    // A plain left click on a row turns its tick over.
    class clcb : public clistctrl::cqualifier {
    public:
        explicit clcb(cbtcmddlg* owner) noexcept : owner_(owner) {}
        int onlbuttondown(CWnd* owner, int row, clistctrl::data_t data, const char* record, int onimage,
                          int modifier, int x, int y) override;

    private:
        cbtcmddlg* owner_;
    };

    void fitcolumn();
    void setcaption(const char* title);
    void enableview(bool on);

    clcb cb_{this};
    CToolTipCtrl* tips_;
};
