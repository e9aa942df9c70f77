#pragma once
// cpanedlg (navigator pane): one page of the navigation bar, a child
// dialog (template 316) with a one-column list of query titles. Filling
// the page appends its rows to the table of query kinds (querykinds.h) and
// the navigator maps. A click on a title (while the application is ready)
// marks it current with the red mark, marks the title current before with
// the grey mark, records it in the ribbon's trigger history and shows its
// query dialog in the query view. Enter, Escape and the context menu do
// nothing. UI thread only.
#include "core/cbasedlg.h"
#include "core/clistctrl.h"
#include "mfc/wnd/imagelist.h"

class cmfcoutlookbar;

class cpanedlg : public cbasedlg {
public:
    enum { IDD = 316 };
    static constexpr int klist = 1002;
    static constexpr int khistorymax = 30;  // history entries kept
    static constexpr int kcolumnwidth = 250;

    // The list's click callback: the pane's click step.
    class clcb : public clistctrl::cqualifier {
    public:
        explicit clcb(cpanedlg* pane) noexcept : pane_(pane) {}
        ~clcb() override;
        int onlbuttondown(CWnd* owner, int row, clistctrl::data_t data, const char* record, int onimage,
                          int modifier, int x, int y) override;

    private:
        cpanedlg* pane_;
    };

    cpanedlg(cmfcoutlookbar* bar, int pageindex);
    ~cpanedlg() override;

    // Fills the rows of the page whose title stands at pageindex in the
    // main frame's query-tab combo; nothing without the frame or the combo.
    void fillitems();
    // A click's record text: nothing while uiready is 0 or for an empty
    // text; exactly four words pass the fourth to selectitem(word, row, 1).
    void onclick(int row, const char* record);
    // Marks and opens an item: name is a display text (display 1) or an
    // item name (display 0); row -1 finds the row by its text.
    void selectitem(const char* name, int row, int display);
    // The current row, if any, gets image 2 and loses its highlight.
    void unmark();
    // Records the item (by item name) in the trigger history.
    static void recordtrigger(const char* item);
    // The same by display text.
    static void addtoquerycombo(const char* display);

    clistctrl& list() noexcept { return list_; }
    const int pageindex;
    int currentrow = -1;
    cmfcoutlookbar* const bar;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnContextMenu(CWnd* wnd, CPoint pt);
    DECLARE_MESSAGE_MAP()

private:
    clcb cb_;
    CImageList images_;
    CFont font_;
    clistctrl list_;
};
