// The client's ribbon (resource 307) loaded into a real ribbon bar: every
// element of the command catalogue in its tab with its kind, label, key
// tip and prompt, nothing the frame adds in code, key tips unambiguous in
// each scope, every command disabled while nothing handles it, and a
// picture of the "Work Sheet" tab.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "client/client_ids.h"
#include "mfc/frame/framewnd.h"
#include "mfc/frame/ribbon.h"
#include "support/testkit.h"

// SetUp registers both sets before the frame is loaded. The prompt test that runs without a frame
// registers only the second one, for itself.
extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

// A main frame with the client's ribbon and no command handlers.
class Frame : public CMDIFrameWndEx {
public:
    // Held by value, so the bar object lives as long as its frame. Its window is made later, in
    // OnCreate, once the frame has a window that can be the parent.
    CMFCRibbonBar ribbon;
    afx_msg int OnCreate(LPCREATESTRUCT cs) {
        // The base class has to finish first, since the bar becomes a child of this window.
        // Returning -1 from WM_CREATE cancels the window, LoadFrame then fails and the assertion
        // in SetUp stops the test.
        if (CMDIFrameWndEx::OnCreate(cs) == -1) return -1;
        // The && binds tighter than the ?:, so 0 comes back only when the bar was created and then
        // filled from the resource. If Create fails, the resource is not loaded at all.
        return ribbon.Create(this) && ribbon.LoadFromResource(IDR_RIBBON) ? 0 : -1;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Frame, CMDIFrameWndEx)
    ON_WM_CREATE()
END_MESSAGE_MAP()

struct ClientRibbon : ::testing::Test {
    // The order matters: the resource sets come first, because LoadFrame and OnCreate look up
    // their resources by id. Size, layout and pumped messages follow, so that the tests see panels
    // already placed. The fixture is built anew for each test, so the same two sets are registered
    // again each time.
    void SetUp() override {
        mx::add_resource_set(&res_common);
        mx::add_resource_set(&res_client);
        ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRM));
        frame->MoveWindow(0, 0, width, 700);
        frame->ShowWindow(SW_SHOW);
        frame->RecalcLayout();
        mxtest::pump();
    }
    // There is no delete to go with the new below: an MFC frame window deletes itself at the end
    // of its destruction, and a second delete would free it twice.
    void TearDown() override { frame->DestroyWindow(); }
    // Index 0 is the main category behind the application button, 1 to 5 are the tabs from left to
    // right. The category field of kCatalogue counts in the same way.
    CMFCRibbonCategory* cat(int i) const { return frame->ribbon.GetCategory(i); }
    // The picture test depends on this width: it expects six panels side by side with none
    // collapsed, which a narrower frame would not give.
    static constexpr int width = 1920;  // the screen the frame is maximised on
    Frame* frame = new Frame;
};

// ---- the catalogue -------------------------------------------------------------

enum kind { btn, chk, menu, split, combo, cedit, font };

// One expected element. The id alone does not identify it, because a command may stand in several
// tabs (ID_EDIT_COPY is in 2, 3, 4 and 5). The lookup therefore uses category, id, label and menu
// together, and checks kind and key tip on what it finds.
struct element_row {
    int category;
    UINT id;
    kind k;
    const char* label;
    const char* keytip;
    UINT menu;  // the menu or split button holding it, 0 in a panel
};

// Keep this list complete and its rows distinct. The test compares the number of rows of a
// category with the number of elements there, so a new element in the resource needs a row here,
// menu items included. Labels are compared byte for byte, with their padding and spelling as the
// resource has them.
const element_row kCatalogue[] = {
    {0, ID_APP_EXIT, btn, "Exit", "X", 0},
    {0, ID_VERINFO, btn, "Version Information", "U", 0},
    {0, ID_SETTING, btn, "Setting", "S", 0},
    {0, ID_APP_ABOUT, btn, "About", "A", 0},
    {0, 32944, btn, "Query View", "Q", 0},
    {0, 32945, btn, "Output View", "O", 0},
    {0, 32946, btn, "Work Sheet", "W", 0},
    {1, 8, btn, "Query Panel", "QS", 0},
    {1, ID_QPANE, chk, "Query Pane", "QV", 0},
    {1, ID_EDIT_CLEARALL, btn, "Clear", "QC", 0},
    {1, ID_EDIT_PASTE, btn, "Paste", "QP", 0},
    {1, ID_FLTYPECMB, combo, "", "FT", 0},
    {1, ID_FLDOWNLOAD, btn, "Download", "FD", 0},
    {1, ID_FLUPLOAD, btn, "Upload", "FU", 0},
    {1, ID_CURRENCY, combo, "Currency       :", "C", 0},
    {1, ID_EXCHANGE, combo, "Exchange     :", "E", 0},
    {1, ID_REPOBS, combo, "Observation  :", "OB", 0},
    {1, ID_ANNUALISE, btn, "Annualise OFF", "A", 0},
    {1, ID_PLANMODE, btn, "Planner OFF", "P", 0},
    {1, 32870, btn, "New Outputs", "N", 0},
    {1, ID_FILE_PRINT_PREVIEW, btn, "Print Preview", "V", 0},
    {1, ID_FILE_PRINT_DIRECT, btn, "Print", "R", 0},
    {1, ID_QDHELP, btn, "About", "QA", 0},
    {2, ID_FILE_EXCEL, btn, "Save as Excel", "XL", 0},
    {2, ID_FILE_SAVETEXT, btn, "Save as Text", "TX", 0},
    {2, ID_FILE_SET, btn, "Save as User Set", "US", 0},
    {2, ID_FILE_PRINTBT, btn, "Print", "PR", 0},
    {2, ID_FILE_PRINT_PREVIEW, btn, "Print Preview", "PV", 0},
    {2, ID_FILE_PAGE_SETUP, btn, "Page Setup", "PG", 0},
    {2, ID_FILE_PRINT_SETUP, btn, "Print Setup", "PS", 0},
    {2, ID_FILE_PRINT_DIRECT, btn, "Print Direct", "PD", 0},
    {2, ID_EDIT_CLEARALL, btn, "Clear All", "CA", 0},
    {2, ID_EDIT_COPY, btn, "Copy", "CP", 0},
    {2, 32912, menu, "Delete/Clear Options", "DO", 0},
    {2, ID_EDIT_DELROWS, btn, "Delete Rows", "R", 32912},
    {2, ID_EDIT_DELCOLS, btn, "Delete Columns", "C", 32912},
    {2, ID_EDIT_DELTAB, btn, "Delete Sheet", "DS", 0},
    {2, ID_EDIT_MULDEL, btn, "Delete Multiple Sheet", "DM", 0},
    {2, ID_CHANGENAME, btn, "Rename OSC Sheet", "RN", 0},
    {2, 33224, menu, "Sheet Status", "SS", 0},
    {2, ID_TOOLS_CURSTATUS, chk, "Set Current Sheet", "C", 33224},
    {2, ID_TOOLS_ROW_SORTOPTN, split, "Row Sorting", "SR", 0},
    {2, ID_TOOLS_SORTRASC, btn, "Ascending", "A", ID_TOOLS_ROW_SORTOPTN},
    {2, ID_TOOLS_SORTRDSC, btn, "Descending", "D", ID_TOOLS_ROW_SORTOPTN},
    {2, ID_TOOLS_SORTRADV, btn, "Multiple", "M", ID_TOOLS_ROW_SORTOPTN},
    {2, ID_TOOLS_COL_SORTOPTN, split, "Column Sorting", "SC", 0},
    {2, ID_TOOLS_SORTCASC, btn, "Ascending", "A", ID_TOOLS_COL_SORTOPTN},
    {2, ID_TOOLS_SORTCDSC, btn, "Decending", "D", ID_TOOLS_COL_SORTOPTN},
    {2, ID_TOOLS_SORTCADV, btn, "Multiple", "M", ID_TOOLS_COL_SORTOPTN},
    {2, ID_VIEW_FIND, btn, "Find", "FI", 0},
    {2, 32954, btn, "Mailing Labels", "ML", 0},
    {2, ID_CHART_INSERT, btn, "Insert Chart", "IC", 0},
    {2, ID_CHART_3D, chk, "3D Chart", "3D", 0},
    {2, ID_CHART_EDITOR, btn, "Chart Editor", "CE", 0},
    {2, ID_CHART_DELSERIES, btn, "Delete Series", "DE", 0},
    {2, ID_CHART_TYPE, menu, "Change Type", "CT", 0},
    {2, 32855, btn, "Bar", "B", ID_CHART_TYPE},
    {2, 32847, btn, "Line", "L", ID_CHART_TYPE},
    {2, 32848, btn, "Area", "A", ID_CHART_TYPE},
    {2, 32849, btn, "Pie", "P", ID_CHART_TYPE},
    {2, 32850, btn, "Point", "T", ID_CHART_TYPE},
    {2, ID_CHART_LEGEND, menu, "Legend", "LG", 0},
    {2, 32851, btn, "Show Legend", "S", ID_CHART_LEGEND},
    {2, 32852, btn, "Top", "T", ID_CHART_LEGEND},
    {2, 32853, btn, "Bottom", "B", ID_CHART_LEGEND},
    {2, 32854, btn, "Left", "L", ID_CHART_LEGEND},
    {2, 32856, btn, "Right", "R", ID_CHART_LEGEND},
    {2, ID_CHART_GLINE, menu, "Grid Line", "GL", 0},
    {2, 32857, btn, "Horizontal", "H", ID_CHART_GLINE},
    {2, 32858, btn, "Vertical", "V", ID_CHART_GLINE},
    {2, 32859, btn, "No Grid Lines", "N", ID_CHART_GLINE},
    {2, ID_CHART_SPLOT, menu, "Standard Plot", "SP", 0},
    {2, 32860, btn, "Line Plot", "L", ID_CHART_SPLOT},
    {2, 32961, btn, "Bar Plot", "B", ID_CHART_SPLOT},
    {2, 32962, btn, "Area Plot", "A", ID_CHART_SPLOT},
    {2, 32963, btn, "Pie Plot", "P", ID_CHART_SPLOT},
    {2, ID_CHART_EPLOT, menu, "Extended Plot", "EP", 0},
    {2, 32964, btn, "Candle", "C", ID_CHART_EPLOT},
    {2, 32967, btn, "High-Low", "H", ID_CHART_EPLOT},
    {2, 32968, btn, "Volume", "V", ID_CHART_EPLOT},
    {2, 32969, btn, "Point and Figure", "P", ID_CHART_EPLOT},
    {2, ID_CHART_MARKS, menu, "Marks", "MK", 0},
    {2, 32970, btn, "Show Marks", "S", ID_CHART_MARKS},
    {2, 32972, btn, "Values", "V", ID_CHART_MARKS},
    {2, 32973, btn, "Labels", "L", ID_CHART_MARKS},
    {2, 32974, btn, "Percent", "P", ID_CHART_MARKS},
    {2, ID_CHART_AXISLBL, menu, "Axis Labels", "AX", 0},
    {2, 32975, btn, "Left Axis", "L", ID_CHART_AXISLBL},
    {2, 32976, btn, "Bottom Axis", "B", ID_CHART_AXISLBL},
    {2, 32977, btn, "Right Axis", "R", ID_CHART_AXISLBL},
    {2, 32978, btn, "Top Axis", "T", ID_CHART_AXISLBL},
    {2, ID_CHART_BG, menu, "BackGround", "BG", 0},
    {2, 32979, btn, "Colour", "C", ID_CHART_BG},
    {2, 32980, btn, "Gradient", "G", ID_CHART_BG},
    {2, 32990, btn, "No Background", "N", ID_CHART_BG},
    {2, ID_VIEW_ZOOMIN, btn, "Zoom In", "ZI", 0},
    {2, ID_VIEW_ZOOMOUT, btn, "Zoom Out", "ZO", 0},
    {2, ID_VIEW_ZOOMNO, btn, "Zoom Normal", "ZN", 0},
    {2, ID_ANNUALISE, btn, "Annualise OFF", "AN", 0},
    {2, ID_PLANMODE, btn, "Planner OFF", "PL", 0},
    {2, 32870, btn, "New Outputs", "NO", 0},
    {3, ID_FILE_EXCEL, btn, "Save as Excel", "XL", 0},
    {3, ID_FILE_PRINTMULTIPLE, btn, "Multi Print / Export", "MP", 0},
    {3, ID_FILE_PRINTBT, btn, "Print", "PR", 0},
    {3, ID_FILE_PRINT_PREVIEW, btn, "Print Preview", "PV", 0},
    {3, ID_FILE_PRINT_DIRECT, btn, "Print Direct", "PD", 0},
    {3, ID_FILE_PRINT_SETUP, btn, "Print Setup", "PS", 0},
    {3, ID_FILE_EXPORT_OUTPUTSHEET, btn, "Export to OSC", "EO", 0},
    {3, ID_FILE_EXPORT_CHART_IMAGE, btn, "Export as Image", "EI", 0},
    {3, ID_EDIT_CLEARALLCPY, btn, "Clear All Companies", "CA", 0},
    {3, ID_EDIT_CLEARSELCPY, btn, "Clear Selected Companies", "CS", 0},
    {3, 32908, btn, "Clear Favorite Report", "CF", 0},
    {3, ID_EDIT_COPY, btn, "Copy", "CP", 0},
    {3, ID_VIEW_FIND, btn, "Find", "FI", 0},
    {3, ID_VIEW_TOGGLE, btn, "Toggle Screen", "TS", 0},
    {3, ID_VIEW_ZOOMIN, btn, "Zoom In", "ZI", 0},
    {3, ID_VIEW_ZOOMOUT, btn, "Zoom Out", "ZO", 0},
    {3, ID_VIEW_ZOOMNO, btn, "Zoom Normal", "ZN", 0},
    {3, ID_NXTVIEW, btn, "Report Viewer / Chart Plotter", "NV", 0},
    {3, 33170, btn, "Iterate Views", "IT", 0},
    {3, ID_RELOAD, btn, "Reload Report", "RL", 0},
    {3, ID_REPOBS, combo, "Observation  :", "OB", 0},
    {3, ID_CHTDELLINE, menu, "Delete", "DL", 0},
    {3, ID_EDIT_DELSELLINES, btn, "Selected", "S", ID_CHTDELLINE},
    {3, ID_EDIT_DELALLLINES, btn, "All", "A", ID_CHTDELLINE},
    {3, ID_CHTLEGEND, menu, "Legend", "LG", 0},
    {3, ID_VIEW_LEGEND_TOP, chk, "Top", "T", ID_CHTLEGEND},
    {3, ID_VIEW_LEGEND_BOTTOM, chk, "Bottom", "B", ID_CHTLEGEND},
    {3, ID_VIEW_LEGEND_LEFT, chk, "Left", "L", ID_CHTLEGEND},
    {3, ID_VIEW_LEGEND_RIGHT, chk, "Right", "R", ID_CHTLEGEND},
    {3, ID_VIEW_LEGEND_NONE, chk, "None", "N", ID_CHTLEGEND},
    {3, ID_CHTPAGES, menu, "Pages", "PG", 0},
    {3, ID_VIEW_PAGES_SINGLE, chk, "Single", "S", ID_CHTPAGES},
    {3, ID_VIEW_PAGES_MULTI, chk, "Multi", "M", ID_CHTPAGES},
    {3, ID_CHTRCLKAXN, menu, "Right Click Action", "RC", 0},
    {3, ID_VIEW_SCROLL, chk, "Scroll", "S", ID_CHTRCLKAXN},
    {3, ID_VIEW_LINE, chk, "Line", "L", ID_CHTRCLKAXN},
    {3, ID_EDIT_PROPERTIES, btn, "Properties", "PP", 0},
    {3, ID_FREEZEREPCHART, chk, "Freeze Reports", "FR", 0},
    {3, 32841, btn, "Select Layout Template", "SL", 0},
    {3, ID_LOADREPCHART_LAYOUT, btn, "Load Layout Template", "LL", 0},
    {3, ID_CLRREPCACHE, btn, "Clear Report Cache", "CC", 0},
    {3, ID_UPL_, btn, "Upload", "UP", 0},
    {3, 32865, btn, "Download", "DN", 0},
    {3, ID_CURRENCY, combo, "Currency       :", "CU", 0},
    {3, ID_EXCHANGE, combo, "Exchange     :", "EX", 0},
    {3, ID_ANNUALISE, btn, "Annualise OFF", "AN", 0},
    {3, ID_PLANMODE, btn, "Planner OFF", "PL", 0},
    {3, 32870, btn, "New Outputs", "NO", 0},
    {4, ID_FILE_NEW, btn, "New", "FN", 0},
    {4, ID_FILE_OPEN, btn, "Open", "FO", 0},
    {4, ID_FILE_SAVE, btn, "Save", "FS", 0},
    {4, ID_FILE_SAVE_AS, btn, "Save As", "FA", 0},
    {4, ID_FILE_EXCEL, btn, "Save as Excel", "XL", 0},
    {4, ID_FILE_SAVETEXT, btn, "Save as Text", "TX", 0},
    {4, ID_FILE_PRINTBT, btn, "Print", "PR", 0},
    {4, ID_FILE_PRINT_DIRECT, btn, "Quick Print", "QP", 0},
    {4, ID_FILE_PAGE_SETUP, btn, "Page Setup", "PG", 0},
    {4, ID_FILE_PRINT_PREVIEW, btn, "Print Preview", "PV", 0},
    {4, ID_FILE_PRINT_SETUP, btn, "Print Setup", "PS", 0},
    {4, ID_EDIT_UNDO, btn, "Undo", "UN", 0},
    {4, ID_EDIT_REDO, btn, "Redo", "RE", 0},
    {4, ID_EDIT_CUT, btn, "Cut", "CX", 0},
    {4, ID_EDIT_COPY, btn, "Copy", "CP", 0},
    {4, ID_EDIT_PASTE, btn, "Paste", "PA", 0},
    {4, ID_EDIT_COPYFORMULA, btn, "Copy Formula", "CF", 0},
    {4, ID_EDIT_CPFORMAT, btn, "Copy Format", "FC", 0},
    {4, ID_EDIT_PAFORMAT, btn, "Paste Format", "FP", 0},
    {4, 32912, menu, "Delete/Clear Options", "DO", 0},
    {4, ID_EDIT_CLEAR_ALL, btn, "Clear All", "A", 32912},
    {4, ID_EDIT_CLEAR_CELLS, btn, "Clear Cells", "C", 32912},
    {4, ID_EDIT_CLFORMAT, btn, "Clear Format", "F", 32912},
    {4, ID_EDIT_DELROWS, btn, "Delete Rows", "R", 32912},
    {4, ID_EDIT_DELCOLS, btn, "Delete Columns", "L", 32912},
    {4, ID_AWSDELCELL, menu, "Delete Sheet", "DS", 0},
    {4, ID_EDIT_DELTAB, btn, "Selected Sheet", "S", ID_AWSDELCELL},
    {4, ID_EDIT_MULDEL, btn, "Multiple Sheets", "M", ID_AWSDELCELL},
    {4, ID_TOOLS_SORT_ROWS, menu, "Sort Rows", "SR", 0},
    {4, ID_TOOLS_SORTRASC, btn, "Ascending", "A", ID_TOOLS_SORT_ROWS},
    {4, ID_TOOLS_SORTRDSC, btn, "Descending", "D", ID_TOOLS_SORT_ROWS},
    {4, ID_TOOLS_SORTRADV, btn, "Multiple", "M", ID_TOOLS_SORT_ROWS},
    {4, ID_TOOLS_COLS_SORT, menu, "Sort Columns", "SC", 0},
    {4, ID_TOOLS_SORTCASC, btn, "Ascending", "A", ID_TOOLS_COLS_SORT},
    {4, ID_TOOLS_SORTCDSC, btn, "Descending", "D", ID_TOOLS_COLS_SORT},
    {4, ID_TOOLS_SORTCADV, btn, "Multiple", "M", ID_TOOLS_COLS_SORT},
    {4, ID_CHANGENAME, btn, "Rename Sheet", "RN", 0},
    {4, ID_AWS_CURRENT, chk, "Current Sheet", "CS", 0},
    {4, ID_AWS_BLANK, chk, "Blank Sheet", "BS", 0},
    {4, ID_TOOLS_FORMULAWIZ, btn, "Formula Wizard", "FW", 0},
    {4, IDC_FNAME, font, "", "FF", 0},
    {4, IDC_FSIZE, cedit, "", "FZ", 0},
    {4, ID_FORMAT_BOLD, chk, "Bold", "BO", 0},
    {4, ID_FORMAT_ITALICS, chk, "Italic", "IT", 0},
    {4, ID_FORMAT_UNDERLINE, chk, "Underline", "UL", 0},
    {4, ID_FORMAT_IFSIZE, btn, "Increase Font Size", "FG", 0},
    {4, ID_FORMAT_DFSIZE, btn, "Decrease Font Size", "FK", 0},
    {4, ID_FORMAT_ANGLEU, btn, "Angle Up", "AU", 0},
    {4, ID_FORMAT_ANGLED, btn, "Angle Down", "AD", 0},
    {4, ID_FORMAT_IDECIMAL, btn, "Increase Decimal", "ID", 0},
    {4, ID_FORMAT_DDECIMAL, btn, "Decrease Decimal", "DD", 0},
    {4, ID_FORMAT_LEFTA, chk, "Align Left", "AL", 0},
    {4, ID_FORMAT_CENTERA, chk, "Center", "AC", 0},
    {4, ID_FORMAT_RIGHTA, chk, "Align Right", "AR", 0},
    {4, ID_FORMAT_COMMA, chk, "Comma", "CM", 0},
    {4, ID_FORMAT_PERCENT, chk, "Percent", "PT", 0},
    {4, ID_FORMAT_CURRENCY, chk, "Currency", "CY", 0},
    {4, ID_FORMAT_DEFAULT, chk, "Default", "DF", 0},
    {4, ID_FORMAT_LSHADE, btn, "Light Shade", "LS", 0},
    {4, ID_FORMAT_DSHADE, btn, "Dark Shade", "DK", 0},
    {4, ID_FORMAT_FILLCOLOR, btn, "Fill Color", "FL", 0},
    {4, ID_FORMAT_FCOLOR, btn, "Font Color", "FT", 0},
    {4, ID_FORMAT_CELLS, btn, "Format Cells", "FM", 0},
    {4, ID_FORMAT_BORDER, btn, "Border", "BD", 0},
    {4, ID_FORMAT_CNDFRMT, btn, "Conditional Format", "CD", 0},
    {4, ID_FORMAT_WIDTH, btn, "Column Width", "CW", 0},
    {4, ID_FORMAT_HEIGHT, btn, "Row Height", "RH", 0},
    {4, IDC_STYLENAME, combo, "", "SN", 0},
    {4, IDC_SAVESTYLE, btn, "Save Style", "SV", 0},
    {4, ID_INSERT_ROW, btn, "Insert Rows", "IR", 0},
    {4, ID_INSERT_COL, btn, "Insert Columns", "IC", 0},
    {4, 32820, btn, "Append Rows", "PW", 0},
    {4, 32821, btn, "Append Columns", "PK", 0},
    {4, ID_CHART_INSERT, btn, "Chart", "CH", 0},
    {4, ID_VIEW_ZOOMIN, btn, "Zoom In", "ZI", 0},
    {4, ID_VIEW_ZOOMNO, btn, "Zoom Normal", "ZN", 0},
    {4, ID_VIEW_ZOOMOUT, btn, "Zoom Out", "ZO", 0},
    {4, ID_VIEW_FIND, btn, "Find", "FI", 0},
    {5, ID_LDDISK, btn, "Load from Local Disk", "LD", 0},
    {5, ID_LDCLOUD, btn, "Load from Remote Storage", "LR", 0},
    {5, ID_FILE_SAVEL, btn, "Save to Local Disk", "SD", 0},
    {5, ID_FILE_SAVES, btn, "Save to Remote Storage", "SR", 0},
    {5, ID_PLANNER_CLEAR_ALL, btn, "Clear", "CL", 0},
    {5, ID_EDIT_COPY, btn, "Copy", "CP", 0},
    {5, ID_EDIT_PASTE, btn, "Paste", "PA", 0},
    {5, ID_BUTTON_INSERT_ROW, btn, "Insert Row", "IR", 0},
    {5, ID_BUTTON_DELETE_ROW, btn, "Delete Row", "DR", 0},
    {5, ID_RUNBT, btn, "Execute", "EX", 0},
    {5, IDC_EXPBTTOPL, btn, "Copy to Planner", "CT", 0},
    {5, ID_RUNFILE, btn, "Execute File", "EF", 0},
    {5, ID_VIEWTXTOP, btn, "View Text Directory", "VT", 0},
    {5, ID_FIND, btn, "Find", "FI", 0},
};

// Both casts give null when the element is of another class, so each case tests the pointer before
// it uses it. One element may pass both casts, as in MFC a combo box is itself a kind of ribbon
// button.
bool kind_is(CMFCRibbonBaseElement* e, kind k) {
    auto* b = DYNAMIC_DOWNCAST(CMFCRibbonButton, e);
    auto* c = DYNAMIC_DOWNCAST(CMFCRibbonComboBox, e);
    switch (k) {
    // Two things set a plain button apart: it does not toggle, which keeps check boxes out, and it
    // has no sub-items, which keeps out menus and split buttons.
    case btn: return b && !b->is_toggle() && b->GetSubItemCount() == 0;
    case chk: return e->IsKindOf(RUNTIME_CLASS(CMFCRibbonCheckBox));
    // A menu and a split button both hold sub-items, and only is_split tells them apart. Expecting
    // menu where the resource has a split button therefore fails, and the other way round.
    case menu: return b && !b->is_split() && b->GetSubItemCount() > 0;
    case split: return b && b->is_split() && b->GetSubItemCount() > 0;
    // In MFC the font box derives from the combo box, so without the last test it would also pass
    // as combo or cedit, depending on its edit field.
    case combo: return c && !c->HasEditBox() && !e->IsKindOf(RUNTIME_CLASS(CMFCRibbonFontComboBox));
    case cedit: return c && c->HasEditBox() && !e->IsKindOf(RUNTIME_CLASS(CMFCRibbonFontComboBox));
    case font: return e->IsKindOf(RUNTIME_CLASS(CMFCRibbonFontComboBox));
    }
    // Each enumerator returns from its own case, so this is reached only with a value outside the
    // enum.
    return false;
}

// The menu or split button an element drops from (groups are no menus).
UINT menu_of(CMFCRibbonBaseElement* e) {
    // For "Delete Rows" of category 2 the parent is the menu 32912, and that id is returned. An
    // element placed straight in a panel has no parent element, and one in a buttons group has the
    // group as parent. Both give 0, the value kCatalogue uses for a panel.
    CMFCRibbonBaseElement* p = e->GetParentElement();
    return p && !p->IsKindOf(RUNTIME_CLASS(CMFCRibbonButtonsGroup)) ? p->GetID() : 0;
}

TEST_F(ClientRibbon, CategoriesInOrder) {
    CMFCRibbonBar& rb = frame->ribbon;
    // Fatal on purpose: the lines below index the categories 0 to 5 and would reach past the end
    // if there were fewer.
    ASSERT_EQ(rb.GetCategoryCount(), 6);
    EXPECT_EQ(rb.GetMainCategory(), cat(0));
    EXPECT_STREQ(rb.GetApplicationButton()->GetText(), "File");
    EXPECT_STREQ(rb.GetApplicationButton()->GetKeys(), "F");
    const char* const names[] = {"Query Builder", "Output View ", "Report Viewer/Chart Plotter", "Work Sheet",
                                 "Commands History and Planner"};
    // Starts at 1 because the main category has no tab, hence names[i - 1]. The comparison is
    // exact, so the blank that ends "Output View " is part of the expected name.
    for (int i = 1; i <= 5; ++i) {
        EXPECT_STREQ(cat(i)->GetName(), names[i - 1]) << i;
        EXPECT_TRUE(cat(i)->IsVisible()) << i;  // the application hides and shows the planner itself
    }
    EXPECT_EQ(rb.GetActiveCategory(), cat(1));
}

// Works in both directions. Each row must find its element, and then each category must hold as
// many elements as it has rows. As the rows are distinct, equal counts leave no room for an
// element that the catalogue does not name.
TEST_F(ClientRibbon, EveryCatalogueElementInItsTab) {
    std::map<int, int> rows_per_category;
    for (const element_row& r : kCatalogue) {
        SCOPED_TRACE(std::to_string(r.category) + "/" + std::to_string(r.id) + " \"" + r.label + "\"");
        ++rows_per_category[r.category];
        std::vector<CMFCRibbonBaseElement*> same;
        // Collects each element of the tab with this id. Label and menu then choose among them, so
        // a command that stood both in a panel and in a menu would still be matched to the right
        // row.
        cat(r.category)->GetElementsByID(r.id, same);
        auto it = std::find_if(same.begin(), same.end(), [&](CMFCRibbonBaseElement* e) {
            return std::strcmp(e->GetText(), r.label) == 0 && menu_of(e) == r.menu;
        });
        // Has to be fatal, since the next line dereferences the iterator. The first missing
        // element ends the test, and the trace above names its row.
        ASSERT_NE(it, same.end());
        CMFCRibbonBaseElement* e = *it;
        EXPECT_TRUE(kind_is(e, r.k));
        EXPECT_STREQ(e->GetKeys(), r.keytip);
        EXPECT_EQ(e->GetParentCategory(), cat(r.category));
        // Only panel elements are also looked up with FindByID. For an item inside a menu the
        // search through GetElementsByID is the whole check.
        if (!r.menu) {
            EXPECT_NE(cat(r.category)->FindByID(r.id), nullptr);
        }
        // The command's prompt: its description, then its tooltip title.
        const char* prompt = mx::find_string(r.id);
        // A prompt is "description\ntitle". "Create a new document\nNew" gives the description
        // "Create a new document" and the tooltip "New". Without a line break the whole text is
        // the description and the tooltip is expected empty; without a prompt both are.
        const char* nl = prompt ? std::strchr(prompt, '\n') : nullptr;
        EXPECT_EQ(std::string(e->GetDescription()),
                  prompt ? std::string(prompt, nl ? nl - prompt : std::strlen(prompt)) : "");
        EXPECT_STREQ(e->GetToolTipText(), nl ? nl + 1 : "");
    }
    // Nothing beyond the catalogue (groups hold elements, they are none).
    for (int i = 0; i <= 5; ++i) {
        std::vector<CMFCRibbonBaseElement*> all;
        cat(i)->GetElements(all);
        // Menu items are counted like panel elements, because they have rows of their own. Groups
        // are left out, because they have none.
        long n = std::count_if(all.begin(), all.end(), [](CMFCRibbonBaseElement* e) {
            return !e->IsKindOf(RUNTIME_CLASS(CMFCRibbonButtonsGroup));
        });
        EXPECT_EQ(n, rows_per_category[i]) << i;
    }
    // What the frame adds in code is not in the resource.
    for (UINT id : {107u, 9u, 32947u, 32948u, 32949u})
        EXPECT_EQ(frame->ribbon.FindByID(id, FALSE), nullptr) << id;
    // Looked for in this tab only, unlike the ids above, which must be absent from the whole bar.
    // Their FALSE makes the search take in hidden elements too, so one that is merely invisible
    // would still be found.
    EXPECT_EQ(cat(1)->FindByID(102), nullptr);
    EXPECT_TRUE(frame->ribbon.tab_elements().empty());
}

// Needs no frame, only the string table, so it is a plain TEST. It registers the client's set
// itself because it may run alone or before any test of the fixture.
TEST(ClientRibbonText, PromptsOfCommandsWithoutElements) {
    mx::add_resource_set(&res_client);
    struct row {
        UINT id;
        const char* prompt;
    } rows[] = {
        {ID_FILE_NEW, "Create a new document\nNew"},
        {ID_FILE_OPEN, "Open an existing document\nOpen"},
        {102, "List of Visited Query Triggers\nQuery Trigger History"},
        {32947, "Minimises / Maximises the ribbon bar.\nToggle Ribbon Bar"},
        {107, "To Search The Query"},
        {32958, "Allows creation of notes for the selected Companies\nCreate Notes"},
        {33139, "Split Output Sheet\nSplit Output Sheet"},
        {33183, "Split Set\nSplit Set"},
        {33225, "Saves batch command to local disk\nSave"},
        {32829, "View batch history\nBatch History"},
        {32870,
         "Pops up a  list of the new outputs of Output view, Work Sheet, Text which are yet to be "
         "downloaded\nNew Outputs"},
    };
    for (const row& r : rows) {
        // LoadStringA cuts a text that does not fit. The longest prompt above, that of 32870, is
        // well below 256 characters, so the comparison sees the full text. Starting empty keeps a
        // failed load from comparing leftovers.
        char buf[256] = "";
        EXPECT_GT(LoadStringA(nullptr, r.id, buf, sizeof buf), 0) << r.id;
        EXPECT_STREQ(buf, r.prompt) << r.id;
    }
}

// ---- key tips -------------------------------------------------------------------

// Fails for two equal key tips of one scope, or one that starts another.
void expect_unambiguous(const std::string& scope, const std::vector<std::string>& keys) {
    // Goes through each ordered pair, not just i < j, because starting with another key is
    // one-sided: "C" starts "CA", but "CA" does not start "C".
    for (std::size_t i = 0; i < keys.size(); ++i)
        for (std::size_t j = 0; j < keys.size(); ++j) {
            if (i == j) continue;
            // rfind with position 0 can match only at the very start, so the result is 0 exactly
            // when keys[j] begins with keys[i]. Equal keys fail too, and an empty key would fail
            // against each other one, as it starts any text.
            EXPECT_NE(keys[j].rfind(keys[i], 0), 0u)
                << scope << ": \"" << keys[i] << "\" / \"" << keys[j] << "\"";
        }
}

// A scope is the set of tips that can be typed at one moment: first the tab row, then the chosen
// tab with its panels, then the items of an opened menu. Tips may repeat across scopes but not
// within one. "C" in a menu is no conflict with "CA" in its tab.
TEST_F(ClientRibbon, KeyTipsUnambiguousInEachScope) {
    CMFCRibbonBar& rb = frame->ribbon;
    // The tab row: the application button, the tabs and the frame's toggle "M".
    std::vector<std::string> row{rb.GetApplicationButton()->GetKeys(), "M"};
    for (int i = 1; i <= 5; ++i) row.push_back(cat(i)->GetKeys());
    expect_unambiguous("tab row", row);
    for (int i = 0; i <= 5; ++i) {
        // Gathers what competes once this tab is chosen: the frame's additions for tab 1, the
        // panels' tips and the elements that stand outside a menu. The main category adds no panel
        // tips.
        std::vector<std::string> tab;
        if (i == 1)  // what the frame appends to the first panel
            for (const char* k : {"QE", "QF", "QB", "QH", "QN"}) tab.push_back(k);
        // A panel's tip shows with the tab's when the panel is collapsed
        // (narrow window): every panel of a tab has one.
        if (i > 0)
            for (CMFCRibbonPanel* p : cat(i)->panels()) {
                EXPECT_STRNE(p->GetKeys(), "") << i << "/" << p->GetName();
                tab.push_back(p->GetKeys());
            }
        std::vector<CMFCRibbonBaseElement*> all;
        cat(i)->GetElements(all);
        for (CMFCRibbonBaseElement* e : all) {
            if (e->IsKindOf(RUNTIME_CLASS(CMFCRibbonButtonsGroup))) continue;
            EXPECT_STRNE(e->GetKeys(), "") << i << "/" << e->GetID();
            // Items of a menu stay out of the tab's scope, since their tips count only after the
            // menu's own tip was typed. They are compared among themselves further down.
            if (!menu_of(e)) tab.push_back(e->GetKeys());
            if (e->GetSubItemCount() == 0 || e->IsKindOf(RUNTIME_CLASS(CMFCRibbonButtonsGroup))) continue;
            // A split button opens a scope in the same way as a menu, since the sub-item count
            // decides here and not the kind of button.
            std::vector<std::string> items;
            for (int k = 0; k < e->GetSubItemCount(); ++k) items.push_back(e->GetSubItem(k)->GetKeys());
            expect_unambiguous(std::string(cat(i)->GetName()) + " menu " + e->GetText(), items);
        }
        expect_unambiguous(cat(i)->GetName(), tab);
    }
}

// The steps are one continued typing sequence on a single frame, so each depends on the state left
// by the one before. Alt starts the choice, O picks the tab, D and O together make the tip "DO",
// and C then belongs to the opened menu.
TEST_F(ClientRibbon, KeyTipsReachAMenuItemThroughItsMenu) {
    struct step {
        UINT vk;
        int active;
        bool mode;  // still choosing afterwards
    } steps[] = {
        {VK_MENU, 1, true}, {'O', 2, true},  // the "Output View " tab
        {'D', 2, true},     {'O', 2, true},  // "Delete/Clear Options" opens its items' turn
        {'C', 2, false},                     // its "Delete Columns", not "Clear All" of the tab
    };
    for (const step& s : steps) {
        // Gets one key at a time. After the first D the mode must go on, because "DO", "DS", "DM"
        // and "DE" all still fit.
        frame->ribbon.ProcessKeyTip(s.vk);
        EXPECT_EQ(frame->ribbon.GetActiveCategory(), cat(s.active)) << s.vk;
        // The comparison with FALSE turns the BOOL into a bool, so any nonzero value counts as
        // true when it is compared with s.mode.
        EXPECT_EQ(frame->ribbon.IsKeyTipMode() != FALSE, s.mode) << s.vk;
    }
}

// ---- states and picture -------------------------------------------------------------

TEST_F(ClientRibbon, NothingHandledEverythingDisabled) {
    // Each tab is made active in turn and its commands are updated before the check. The elements
    // end up disabled because the frame has no handlers for them, which is how MFC treats a
    // command nobody handles.
    for (int i = 1; i <= 5; ++i) {
        ASSERT_TRUE(frame->ribbon.SetActiveCategory(cat(i)));
        mxtest::pump();
        mx::update_command_ui();
        // The main category has no tab to activate, so it is checked again beside each of the five
        // tabs.
        for (int c : {0, i}) {
            std::vector<CMFCRibbonBaseElement*> all;
            cat(c)->GetElements(all);
            for (CMFCRibbonBaseElement* e : all) {
                if (e->IsKindOf(RUNTIME_CLASS(CMFCRibbonButtonsGroup))) continue;
                EXPECT_TRUE(e->IsDisabled()) << c << "/" << e->GetID() << " " << e->GetText();
                EXPECT_FALSE(e->IsChecked()) << c << "/" << e->GetID();
            }
        }
    }
}

// The rectangles of panels and elements are used directly as pixel positions in the grabbed
// picture, so the picture must start at the bar's own top left corner.
TEST_F(ClientRibbon, PictureOfTheWorkSheetTab) {
    ASSERT_TRUE(frame->ribbon.SetActiveCategory(cat(4)));
    mxtest::pump();
    mxtest::image img = mxtest::grab(frame->ribbon.m_hWnd);
    // Clips the rectangle to the picture first, so a panel reaching past the edge cannot read
    // outside it. A pixel counts as dark when red, green and blue are all below 110.
    auto dark_pixels = [&](const CRect& r) {
        int n = 0;
        for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, img.height); ++y)
            for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, img.width); ++x) {
                COLORREF c = img.at(x, y);
                if (GetRValue(c) < 110 && GetGValue(c) < 110 && GetBValue(c) < 110) ++n;
            }
        return n;
    };
    // Six panels side by side, none folded, each with its caption drawn.
    const char* const panels[] = {"File", "Edit", "Tools", "Format", "Insert", "View"};
    ASSERT_EQ(cat(4)->GetPanelCount(), 6);
    // The right edge of the panel before. Each panel must start at or beyond it, so neighbours may
    // touch but not overlap, and their order on screen must be that of the list.
    int right = 0;
    for (int i = 0; i < 6; ++i) {
        CMFCRibbonPanel* p = cat(4)->GetPanel(i);
        EXPECT_STREQ(p->GetName(), panels[i]);
        CRect r = p->GetRect();
        EXPECT_FALSE(r.IsRectEmpty()) << panels[i];
        EXPECT_FALSE(p->IsCollapsed()) << panels[i];
        EXPECT_GE(r.left, right) << panels[i];
        EXPECT_LE(r.right, img.width) << panels[i];
        right = r.right;
        // Looks for the caption in the lowest 16 rows of the panel. More than 10 dark pixels are
        // taken as drawn text; what it says is checked through GetName above.
        EXPECT_GT(dark_pixels(CRect(r.left, r.bottom - 16, r.right, r.bottom)), 10) << panels[i];
    }
    // The font box and the size box: a white field in a frame, the font's
    // name written in it.
    for (UINT id : {UINT(IDC_FNAME), UINT(IDC_FSIZE)}) {
        CMFCRibbonBaseElement* e = cat(4)->FindByID(id);
        ASSERT_NE(e, nullptr);
        CRect r = e->GetRect();
        ASSERT_FALSE(r.IsRectEmpty()) << id;
        int white = 0;
        // Scans one row at half height and leaves out 3 pixels on the left and 20 on the right, so
        // the edges of the box do not count. Only pure white counts, and the text in the box may
        // cover part of the row.
        for (int x = r.left + 3; x < r.right - 20; ++x)
            white += img.at(x, r.CenterPoint().y) == RGB(255, 255, 255);
        EXPECT_GT(white, 5) << id;
    }
}

}  // namespace
