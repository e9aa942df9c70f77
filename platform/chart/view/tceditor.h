#pragma once
// The chart editor.
//
// CTCHTPropertiesDlg is the "Chart Properties" dialog over a chart window:
// a tab bar of pages, each a set of controls shown while its tab is
// chosen: Series (title, colour, kind, visibility, line width, marks and
// their style, pointer, bar width, pie radius, function and source),
// Axes (scaling, increment, title, labels, formats, grid, ticks), Titles
// (the four blocks), Legend, Panel (colour, gradient, margins, 3D, back
// wall), Paging and Tools (list, delete). Changes are kept while the
// dialog is open; OK applies them all as one change (settings left as
// they were are not set again), Cancel none.
//
// CTCHTeeEditor is the editor control a dialog template hosts (invisible;
// DDX_Control attaches it): it is linked to a chart by its link, holds the
// caption and the option switches, and Show() runs the dialog.
#include <map>
#include <string>
#include <vector>

#include "mfc/wnd/dialog.h"

class CTCHTChart;

// The dialog's template id and control ids.
inline constexpr UINT IDD_TCHT_EDITOR = 0xFF70;
inline constexpr int IDC_TCHT_SERIES = 0x7F01;   // list of series
inline constexpr int IDC_TCHT_TITLE = 0x7F02;    // edit
inline constexpr int IDC_TCHT_COLOUR = 0x7F03;   // button: the colour dialog
inline constexpr int IDC_TCHT_KIND = 0x7F04;     // drop list of kinds 0-6
inline constexpr int IDC_TCHT_VISIBLE = 0x7F05;  // check box
inline constexpr int IDC_TCHT_WIDTH = 0x7F06;    // edit, 1-20
inline constexpr int IDC_TCHT_MARKS = 0x7F07;    // check box
inline constexpr int IDC_TCHT_TABS = 0x7F08;     // the pages' tab bar
// Series page, more.
inline constexpr int IDC_TCHT_MARKSTYLE = 0x7F10;  // drop list, mark styles 0-9
inline constexpr int IDC_TCHT_POINTER = 0x7F11;    // drop list, pointer styles 0-9
inline constexpr int IDC_TCHT_BARWIDTH = 0x7F12;   // edit, per cent
inline constexpr int IDC_TCHT_PIEAUTO = 0x7F13;    // check box: automatic radius
inline constexpr int IDC_TCHT_FUNCTION = 0x7F14;   // edit: study type (-1 none)
inline constexpr int IDC_TCHT_SOURCE = 0x7F15;     // edit: source series names
inline constexpr int IDC_TCHT_PERIOD = 0x7F16;     // edit: study period
// Axes page.
inline constexpr int IDC_TCHT_AXIS = 0x7F20;       // drop list: left, top, right, bottom, custom...
inline constexpr int IDC_TCHT_AXAUTO = 0x7F21;     // check box
inline constexpr int IDC_TCHT_AXMIN = 0x7F22;      // edit
inline constexpr int IDC_TCHT_AXMAX = 0x7F23;      // edit
inline constexpr int IDC_TCHT_AXINC = 0x7F24;      // edit
inline constexpr int IDC_TCHT_AXTITLE = 0x7F25;    // edit
inline constexpr int IDC_TCHT_AXLABELS = 0x7F26;   // check box
inline constexpr int IDC_TCHT_AXVALFMT = 0x7F27;   // edit
inline constexpr int IDC_TCHT_AXDATEFMT = 0x7F28;  // edit
inline constexpr int IDC_TCHT_AXGRID = 0x7F29;     // check box
inline constexpr int IDC_TCHT_AXTICKS = 0x7F2A;    // edit, pixels
// Titles page.
inline constexpr int IDC_TCHT_BLOCK = 0x7F30;       // drop list: title, subtitle, footer, subfooter
inline constexpr int IDC_TCHT_BLKVISIBLE = 0x7F31;  // check box
inline constexpr int IDC_TCHT_BLKALIGN = 0x7F32;    // drop list: left, right, centre
inline constexpr int IDC_TCHT_BLKTEXT = 0x7F33;     // edit, one line a line
// Legend page.
inline constexpr int IDC_TCHT_LGVISIBLE = 0x7F40;  // check box
inline constexpr int IDC_TCHT_LGALIGN = 0x7F41;    // drop list: left, right, top, bottom
inline constexpr int IDC_TCHT_LGSTYLE = 0x7F42;    // drop list: styles 0-3
inline constexpr int IDC_TCHT_LGCHECKS = 0x7F43;   // check box
inline constexpr int IDC_TCHT_LGTRANSP = 0x7F44;   // check box
// Panel page.
inline constexpr int IDC_TCHT_PNCOLOUR = 0x7F50;   // button: the colour dialog
inline constexpr int IDC_TCHT_PNGRAD = 0x7F51;     // check box: gradient shown
inline constexpr int IDC_TCHT_PNGRADDIR = 0x7F52;  // drop list: directions 0-6
inline constexpr int IDC_TCHT_PNMARGIN = 0x7F53;   // four edits: left, top, right, bottom (per cent)
inline constexpr int IDC_TCHT_PN3D = 0x7F57;       // check box
inline constexpr int IDC_TCHT_PNWALL = 0x7F58;     // check box: back wall
// Paging page.
inline constexpr int IDC_TCHT_PGPOINTS = 0x7F60;   // edit: points per page
inline constexpr int IDC_TCHT_PGCURRENT = 0x7F61;  // edit: page shown
// Tools page.
inline constexpr int IDC_TCHT_TOOLS = 0x7F70;    // list of tools
inline constexpr int IDC_TCHT_TOOLDEL = 0x7F71;  // button: delete the selected tool

class CTCHTPropertiesDlg : public CDialog {
    DECLARE_DYNAMIC(CTCHTPropertiesDlg)
public:
    // series: the one selected at first (-1 or out of range: the first
    // series, none in a chart without series); caption: the dialog's
    // caption ("" keeps "Chart Properties").
    CTCHTPropertiesDlg(CTCHTChart* chart, long series, CWnd* parent = nullptr,
                       const std::string& caption = "");

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The pages (the tab bar's order).
    enum Page {
        series_page,
        axes_page,
        titles_page,
        legend_page,
        panel_page,
        paging_page,
        tools_page,
        page_count
    };
    void ShowPage(int page);

    // What the Series page holds for one series.
    struct Entry {
        std::string title;
        COLORREF colour = 0;
        int kind = 0;
        bool visible = true;
        int width = 1;
        bool marks = false;
        int mark_style = 0;
        int pointer = 0;
        int bar_width = 70;
        bool pie_auto = false;
        int function = -1;
        std::string source;
        double period = 0;
    };
    const std::vector<Entry>& entries() const noexcept { return entries_; }

protected:
    afx_msg void OnSelectSeries();
    afx_msg void OnColour();
    afx_msg void OnSelectAxis();
    afx_msg void OnSelectBlock();
    afx_msg void OnPanelColour();
    afx_msg void OnDeleteTool();
    afx_msg void OnTab(NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    struct AxisEntry {
        bool automatic = true;
        double min = 0, max = 0, increment = 0;
        std::string title, value_format, date_format;
        bool labels = true, grid = true;
        int ticks = 4;
    };
    struct BlockEntry {
        bool visible = true;
        int alignment = 2;
        std::vector<std::string> lines;
    };
    void load(int i);
    void store();
    void load_axis(int i);
    void store_axis();
    void load_block(int i);
    void store_block();
    void store_pages();
    double number(int id, double fallback);
    std::string text(int id);
    CTCHTChart* chart_;
    long first_;
    std::string caption_;
    int current_ = -1, axis_ = -1, block_ = -1;
    std::string shown_text_;  // the block's text as loaded into its edit
    std::vector<Entry> entries_;
    std::vector<AxisEntry> axes_;
    BlockEntry blocks_[4];
    struct {
        bool visible = true, checks = false, transparent = false;
        int alignment = 1, style = 0;
    } legend_;
    struct {
        COLORREF colour = 0;
        bool gradient = false, view3d = false, wall = true;
        int direction = 0;
        double margins[4] = {0, 0, 0, 0};
    } panel_;
    int per_page_ = 0, page_ = 1;
    std::vector<int> tools_;  // the tools kept, by their index when the dialog opened
};

// The editor's option switches (stored; the dialog shows every page).
class CTCHTEditorSwitches {
public:
    void SetSwitch(int n, BOOL on) { s_[n] = on != FALSE; }
    BOOL GetSwitch(int n) const {
        const auto it = s_.find(n);
        return it != s_.end() && it->second ? TRUE : FALSE;
    }

private:
    std::map<int, bool> s_;
};

class CTCHTeeEditor : public CWnd {
    DECLARE_DYNAMIC(CTCHTeeEditor)
public:
    CTCHTeeEditor() = default;
    // The chart to edit (CTCHTChart::GetChartLink); a stale or unknown
    // link links nothing.
    void SetChartLink(long link);
    long GetChartLink() const noexcept { return link_; }
    // The dialog's caption ("Chart Properties" while none is set).
    void SetTitle(LPCSTR title);
    std::string GetTitle();
    CTCHTEditorSwitches& Options() noexcept { return options_; }
    CTCHTEditorSwitches& Object7() noexcept { return object7_; }
    // Runs the dialog over the linked chart, modal; IDOK or IDCANCEL, and
    // -1 (a log line) without a chart.
    INT_PTR Show();

private:
    void take_saved();
    long link_ = 0;
    std::string title_;
    bool title_set_ = false, saved_taken_ = false;
    CTCHTEditorSwitches options_, object7_;
};

namespace tcview {
// The template control classes of dialog templates that host a chart,
// its editor, its page navigator and the editor's panel (registered at
// start-up).
void register_host_classes();
}  // namespace tcview
