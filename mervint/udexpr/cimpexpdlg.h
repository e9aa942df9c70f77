#pragma once
// cimpexpdlg (import of user-defined expressions, template 410): the page's
// user expressions in a tree, the records of a chosen ".uma" file in a
// list; the user marks rows and imports them into the tree, deletes and
// reorders tree items, and Done rebuilds the page's user file in tree order
// and tells the server ("UserExprCmd"). Everything before Done happens in a
// working copy "<user folder>/umactemp"; Escape stores nothing.
//
// The page constructs it on its stack, gives it the user file, runs browse
// and, when that answers 0, the dialog. The owner (udxowner.h) supplies the
// mask flag, the expression type, the maker-name test, the page's tree and
// its reload; it must be set.
//
// Sound forms kept here: lines are read whole (20000 bytes); descriptions
// and units lose "{", "}", CR and LF before they are written or sent; Done
// writes the new file beside the old one and renames it over, so a failure
// leaves the old file, the page and the working copy as they were and sends
// nothing; once the new file is in place the server's set is cleared
// ("UserExprCmd -op{clearall}") even when the file is empty, so deleted
// expressions do not come back from the server; a file of another
// extension chosen while the dialog is open leaves the previous file and
// its list in place.
#include "client/client_ids.h"
#include "core/clistctrl.h"
#include "frame/ctreectrl.h"
#include "mfc/wnd/dialog.h"
#include "mfc/wnd/imagelist.h"
#include "udexpr/udxowner.h"

class cimpexpdlg : public CDialog {
public:
    enum { IDD = 410 };
    static constexpr int kpath = 1816;
    static constexpr int kbrowse = 1391;
    static constexpr int klist = 1355;
    static constexpr int kimport = 1359;
    static constexpr int ktree = 1751;
    static constexpr int kup = 1741;
    static constexpr int kdown = 1742;
    static constexpr int kselectall = ID_SEL_SELECTALL;
    static constexpr int kunselectall = ID_SEL_DESELECTALL;
    static constexpr int kmenu = 351;
    static constexpr UINT_PTR ktimer = 1000;
    static constexpr UINT ktimerms = 500;
    static constexpr int kfolder = 1024;
    static constexpr char krootlabel[] = "User-defined Expressions";
    static constexpr char kfilter[] = "Merovan files (*.uma)|*.uma|";
    static constexpr char krefused[] =
        "The following expressions cannot be imported as it exists as ZANT Expression:\n%s";
    // Images of the import list and the states of its hidden column.
    enum { kunmarked = 0, kmarked = 1, klocked = 2 };
    enum { knew = 0, kexists = 1, kmaker = 2 };

    explicit cimpexpdlg(cimpexpowner* owner, CWnd* parent = nullptr);
    ~cimpexpdlg() override;

    // The page's user file (at most 1023 characters); null or "" ignored.
    void setumafile(const char* path) noexcept;
    // The open dialog for the import file: 0 when a ".uma" file (extension
    // in any case) was chosen and stored (the list reloaded when the window
    // exists); -1 on cancel or for another extension ("Unknown file
    // format!", the stored file kept).
    int browse();
    const char* getumafile() const noexcept { return umafile_; }
    const char* getworkfile() const noexcept { return workfile_; }
    const char* getimportfile() const noexcept { return importfile_; }

    // The steps behind the controls, for the page and the tests.
    // Reloads the import list from the import file.
    void loadlist();
    // Imports the marked rows (button 1359): 0, or -1 when declined or a
    // removal failed.
    int importmarked();
    // Removes the selected tree item and its records from the working copy
    // (Delete): 0; -1 for no name, an item not under the root, or a working
    // copy that cannot be read (the item is gone then).
    int removeselected();
    // Exchanges the selected item's label with its previous (up) or next
    // sibling's; 0, or -1 at the end or without a selection.
    int move(int up);
    // The item of this or another expression tree whose label holds
    // "[name]" ignoring case, depth-first; null for none or an empty name.
    static HTREEITEM findname(ctreectrl* tree, const char* name);
    HTREEITEM getroot() const noexcept { return root_; }

    clistctrl list;
    ctreectrl tree;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg BOOL OnHelpInfo(HELPINFO* info);
    afx_msg void onbrowse();
    afx_msg void onimport();
    afx_msg void onup();
    afx_msg void ondown();
    afx_msg void onselectall();
    afx_msg void onunselectall();
    afx_msg void ontreekey(NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    // The import list's callbacks: image clicks toggle, menu 351.
    class clcb : public clistctrl::cqualifier {
    public:
        int onlbuttondown(CWnd* owner, int row, clistctrl::data_t data, const char* record, int onimage,
                          int modifier, int x, int y) override;
        int getcontextmenu(CWnd* owner, int row, clistctrl::data_t data, const char* record, int* menuid,
                           char** menuname, int x, int y, int last) override;
        cimpexpdlg* dlg = nullptr;
    };

    void loadtree();
    // Removes the item's name (from its label) and its records.
    int removeitem(HTREEITEM item);
    int removerecords(const char* name);
    int appendrecord(const char* desc, const char* name, const char* value, const char* unit);
    // Done's steps: the new file and the commands; 0, or -1 with nothing
    // changed.
    int store();
    void setallmarks(int image);

    cimpexpowner* owner_;
    clcb clcb_;
    CImageList treeimages_;
    CImageList listimages_;
    HTREEITEM root_ = nullptr;
    char umafile_[kfolder] = {};
    char workfile_[kfolder] = {};
    char importfile_[kfolder] = {};
};
