#pragma once
// cosmultidlg (output sort multiple dialog): the modal dialog (template
// 5022) that picks, in order, the keys of a grid sheet's advanced sort and
// the direction of each (mode 0), or output sheets to delete (any other
// mode). The caller reads the two result texts after OK.
//
// Sort mode reads the candidate text: entries "<text>~<number>" each closed
// by "|" (a tail without "|" is not read; an entry that does not split at
// "~" into exactly two words is left out). At most 50 keys; a new key is
// ascending and a click on its image flips it. Deletion mode lists the tab
// titles of the "outdu" sheets with their unit handles.
//
// The owner sheet (may be null) is also the parent window and gives HC and
// HR for the by-list. Nothing is reported to the user. UI thread only.
#include <cstdint>
#include <string>

#include "core/clistctrl.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/dialog.h"
#include "mfc/wnd/imagelist.h"

class coutdvgrid;

class cosmultidlg : public CDialog {
public:
    enum { IDD = 5022 };
    static constexpr int ktitle = 2000;     // the caption: at most 1999 characters
    static constexpr int kresult = 200000;  // each result text: at most 199999
    static constexpr int kmaxkeys = 50;     // chosen rows in sort mode
    static constexpr int kcandidates = 1254, kaddall = 1223, kadd = 1255, kremove = 1193, kremoveall = 1256,
                         kchosen = 1257, kheadtext = 1085, kchosentext = 1008;
    static constexpr int kimgdsc = 0, kimgasc = 1;  // the direction images

    // The callback of the chosen list: a press on a row's image flips it,
    // a double-click removes a row.
    class clcb : public clistctrl::cqualifier {
    public:
        explicit clcb(cosmultidlg* dlg) noexcept : dlg_(dlg) {}
        int onlbuttondown(CWnd* owner, int row, clistctrl::data_t data, const char* record, int onimage,
                          int modifier, int x, int y) override;
        int onlbuttondblclk(CWnd* owner, int row, clistctrl::data_t data, const char* record, int onimage,
                            int modifier, int x, int y) override;

    private:
        cosmultidlg* dlg_;
    };

    // title null or empty: "Advanced sorting".
    cosmultidlg(const char* title, const char* candidates, coutdvgrid* owner, int mode);
    ~cosmultidlg() override;

    // The key list ("5 + |3 -", deletion mode "<title>~<handle>|...") and
    // the by-list ("asc 4|dsc 2"). With a buffer and a positive size a copy
    // cut to size-1 characters goes there too; the answer is the text.
    const char* getlist(char* buf, int size) const noexcept;
    const char* getbylist(char* buf, int size) const noexcept;

    // The buttons' work (also reachable by program).
    void addall();
    void addselected();
    void removeselected();
    void removeall();
    // Flips the direction image of a chosen row; -1 for no such row.
    int flip(int row);

    CListBox candidates;
    clistctrl chosen;

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    afx_msg BOOL OnHelpInfo(HELPINFO* info);
    afx_msg void OnAddAll() { addall(); }
    afx_msg void OnAdd() { addselected(); }
    afx_msg void OnRemove() { removeselected(); }
    afx_msg void OnRemoveAll() { removeall(); }
    DECLARE_MESSAGE_MAP()

private:
    void fillcandidates();
    void fillsheets();
    void addrow(int index);
    void updateok();

    std::string title_;
    std::string candidates_;
    coutdvgrid* owner_;
    int mode_;
    std::string keys_;
    std::string bys_;
    clcb cb_;
    CImageList images_;
};
