// The spreadsheet wrapper: attachment, showing, workbooks, sheets, saving.
#include "tplwrap/xlwrap.h"

#include <cstdio>

#include "mfc/base/afx.h"
#include "mfc/wnd/commdlg.h"
#include "mfc/wnd/winmsg.h"
#include "office/xl.h"

using office::xl::Application;
using office::xl::Workbook;
using office::xl::Worksheet;

namespace {

constexpr const char* kNotInstalled =
    "The Microsoft Excel version necessary for this feature, could not be found installed on this computer. "
    "Please install Microsoft Excel to use this feature.";
constexpr const char* kMainWindowClass = "XLMAIN";
constexpr const char* kSaveFilter = "Excel Files (*.xls)|*.xls||";

}  // namespace

// --- The style record --------------------------------------------------

void cxlwrap::cxlstyles::reset() {
    bgcolor = -1;
    fontcolor = -1;
    fontname[0] = '\0';
    fontsize = 0.0;
    bold = 0;
    underline = 0;
    isbgcolor = isfontcolor = isfontname = isfontsize = isbold = isunderline = 0;
}

int cxlwrap::cxlstyles::setbgcolor(COLORREF colour) {
    bgcolor = static_cast<std::int32_t>(colour);
    isbgcolor = 1;
    return 0;
}

int cxlwrap::cxlstyles::setfontcolor(COLORREF colour) {
    fontcolor = static_cast<std::int32_t>(colour);
    isfontcolor = 1;
    return 0;
}

int cxlwrap::cxlstyles::setfontname(const char* name) {
    std::snprintf(fontname, sizeof fontname, "%s", name ? name : "");
    isfontname = 1;
    return 0;
}

int cxlwrap::cxlstyles::setfontsize(double points) {
    fontsize = points;
    isfontsize = 1;
    return 0;
}

int cxlwrap::cxlstyles::setbold(std::int32_t value) {
    bold = value;
    isbold = 1;
    return 0;
}

int cxlwrap::cxlstyles::setunderline(std::int32_t value) {
    underline = value;
    isunderline = 1;
    return 0;
}

// --- Attachment --------------------------------------------------------

cxlwrap::cxlwrap() {
    app = Application::GetActive();
    if (app) {
        attached = 1;
    } else if ((app = Application::Create())) {
        attached = 1;
        started = 1;
    }
    if (!attached) {
        AfxMessageBox(kNotInstalled, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Every workbook the wrapper adds holds a single sheet.
    savedsheets = app->SheetsInNewWorkbook();
    app->SetSheetsInNewWorkbook(1);
}

cxlwrap::~cxlwrap() {
    sheet = nullptr;
    sheets = nullptr;
    workbook = nullptr;
    if (!attached) return;
    app->SetSheetsInNewWorkbook(savedsheets);
    if (started) app->Quit();
    app->Release();
    app = nullptr;
    attached = 0;
}

int cxlwrap::showapp(int visible) {
    if (!attached) return 0;
    HWND main = FindWindowA(kMainWindowClass, nullptr);
    if (!main) return 0;
    app->SetVisible(visible != 0);
    app->SetUserControl(true);
    ShowWindow(main, visible ? SW_SHOW : SW_HIDE);
    if (visible) {
        UpdateWindow(main);
        BringWindowToTop(main);
    }
    return 0;
}

// --- What the wrapper points at ----------------------------------------

Workbook* cxlwrap::book() const {
    if (!app || !workbook || app->quitting()) return nullptr;
    for (const auto& b : app->books)
        if (b.get() == workbook && b->number == booknumber) return workbook;
    return nullptr;
}

Worksheet* cxlwrap::activesheet() const {
    Workbook* b = book();
    if (!b || !sheet) return nullptr;
    for (const auto& s : b->sheets)
        if (s.get() == sheet) return sheet;
    return nullptr;
}

// The workbook becomes the wrapper's and the application's active one; its
// active sheet becomes the wrapper's.
int cxlwrap::adopt_active(Workbook* b) {
    workbook = b;
    booknumber = b ? b->number : 0;
    sheets = nullptr;
    sheet = nullptr;
    if (!b || !b->Activate()) {
        workbook = nullptr;
        return -1;
    }
    sheets = &b->Sheets();
    sheet = app->ActiveSheet();
    return sheet ? 0 : -1;
}

// --- Workbooks and sheets ----------------------------------------------

int cxlwrap::newworkbook(const char* sheetname, int show) {
    if (!attached) return -1;
    if (adopt_active(app->Workbooks().Add()) != 0) return -1;
    const int named = setsheetname(sheetname);
    if (show) showapp(1);
    return named;
}

int cxlwrap::openworkbook(const char* path, int show) {
    if (!attached) return -1;
    opened = 1;
    if (!path || !*path) return -1;
    if (adopt_active(app->Workbooks().Open(path)) != 0) return -1;
    if (show) showapp(1);
    return 0;
}

int cxlwrap::setsheetname(const char* name) {
    if (!attached) return -1;
    if (!name || !*name) return 0;
    Worksheet* s = activesheet();
    return s && s->SetName(name) ? 0 : -1;
}

int cxlwrap::addsheet(const char* name) {
    if (!attached || !book()) return -1;
    Worksheet* s = sheets->Add(nullptr, sheets->Item(sheets->Count()));
    if (!s) return -1;
    sheet = s;
    return setsheetname(name);
}

int cxlwrap::insertsheet(const char* name) {
    if (!attached || !book()) return -1;
    Worksheet* s = sheets->Add();
    if (!s || !s->Activate()) return -1;
    sheet = s;
    return setsheetname(name);
}

int cxlwrap::activatefirstsheet() {
    if (!attached || !book()) return -1;
    Worksheet* first = sheets->Item(1);
    return first && first->Activate() ? 0 : -1;
}

int cxlwrap::showgridlines(int show) {
    if (!attached) return -1;
    return app->ActiveWindow().SetDisplayGridlines(show != 0) ? 0 : -1;
}

int cxlwrap::savesheetas(const char* path) {
    if (!attached) return -1;
    Worksheet* s = activesheet();
    if (!s || !path || !*path) return -1;
    return s->SaveAs(path) ? 0 : -1;
}

// Saving writes through a temporary file renamed over the target (the
// engine's SaveAs), so an old file is never removed before the new one is
// complete. A workbook marked opened but without a file of its own (the
// open failed and a new workbook followed) is saved at the path given.
int cxlwrap::saveas(int save, const char* path) {
    if (!attached) return -1;
    Workbook* b = book();
    if (!b) {
        workbook = nullptr;
        sheets = nullptr;
        sheet = nullptr;
        return -1;
    }
    int rc = 0;
    if (save) {
        if (opened && !b->FullName().empty()) {
            rc = b->Save() ? 0 : -1;
        } else if (path && *path) {
            rc = b->SaveAs(path) ? 0 : -1;
        } else {
            CFileDialog dlg(FALSE, "xls", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kSaveFilter);
            rc = dlg.DoModal() == IDOK && b->SaveAs(dlg.GetPathName()) ? 0 : -1;
        }
    }
    sheet = nullptr;
    sheets = nullptr;
    b->Close(false);
    workbook = nullptr;
    return rc;
}
