#pragma once
// CTCHTeeEditor: the "Chart Properties" dialog over a chart window, with
// its series page: the series list, and for the selected series its
// title, colour, kind (0 line to 6 fast line), visibility, line width and
// marks. Changes are kept per series while the dialog is open; OK applies
// them all, Cancel none.
#include <string>
#include <vector>

#include "mfc/wnd/dialog.h"

class CTCHTChart;

// The editor's template id and control ids.
inline constexpr UINT IDD_TCHT_EDITOR = 0xFF70;
inline constexpr int IDC_TCHT_SERIES = 0x7F01;   // list of series
inline constexpr int IDC_TCHT_TITLE = 0x7F02;    // edit
inline constexpr int IDC_TCHT_COLOUR = 0x7F03;   // button: the colour dialog
inline constexpr int IDC_TCHT_KIND = 0x7F04;     // drop list of kinds 0-6
inline constexpr int IDC_TCHT_VISIBLE = 0x7F05;  // check box
inline constexpr int IDC_TCHT_WIDTH = 0x7F06;    // edit, 1-20
inline constexpr int IDC_TCHT_MARKS = 0x7F07;    // check box

class CTCHTeeEditor : public CDialog {
    DECLARE_DYNAMIC(CTCHTeeEditor)
public:
    // series: the one selected at first (-1: none).
    CTCHTeeEditor(CTCHTChart* chart, long series, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // What the page holds for one series.
    struct Entry {
        std::string title;
        COLORREF colour = 0;
        int kind = 0;
        bool visible = true;
        int width = 1;
        bool marks = false;
    };
    const std::vector<Entry>& entries() const noexcept { return entries_; }

protected:
    afx_msg void OnSelectSeries();
    afx_msg void OnColour();
    DECLARE_MESSAGE_MAP()

private:
    void load(int i);
    void store();
    CTCHTChart* chart_;
    long first_;
    int current_ = -1;
    std::vector<Entry> entries_;
};
