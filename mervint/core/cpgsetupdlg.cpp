// cpgsetupdlg: the page setup dialog with its preview grid.
#include "core/cpgsetupdlg.h"

#include <cmath>
#include <climits>

#include "client/client_ids.h"

// Edits the print settings of a properties object while a sample grid shows their effect. On
// opening, initpreview ties the grid to the caller's properties and styles, syncgrid(0) copies the
// properties into the fields, and UpdateData shows the fields in the controls. The way back runs
// through accept: controls to fields, fields to properties, then the dialog ends. Because the
// preview works on the caller's own properties object, a click handled by onswitch writes to that
// object at once, before OK.
static_assert(cpgsetupdlg::IDD == IDD_PAGESETUP);

namespace {
// The check boxes and the fields they show.
constexpr int kPrintFrame = 1214;
// The numbers from kPrintFrame to kCenterH must stay contiguous, since the message map sends that
// whole range to onswitch.
constexpr int kVertLines = 1215;
constexpr int kHorzLines = 1216;
constexpr int kBlackWhite = 1217;
constexpr int kCenterV = 1218;
constexpr int kCenterH = 1219;
// The header boxes lie outside 1214-1219, so a click on them does not reach onswitch.
constexpr int kColHeaders = 1232;
constexpr int kRowHeaders = 1233;
constexpr int kLeft = 1210;
constexpr int kRight = 1211;
constexpr int kTop = 1212;
constexpr int kBottom = 1213;

// Inches to points, truncated toward zero; saturated, so that any number
// the user types gives a margin.
int points(double inches) {
    // For example, 0.79 inches is 56.88, which gives 56 points; -0.5 gives -36.
    double p = std::trunc(inches * 72);
    // Only NaN differs from itself. It has to be caught here, because both range tests below are
    // false for it and the cast would be undefined.
    if (!(p == p)) return 0;
    if (p >= INT_MAX) return INT_MAX;
    if (p <= INT_MIN) return INT_MIN;
    return static_cast<int>(p);
}
}  // namespace

BEGIN_MESSAGE_MAP(cpgsetupdlg, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, kPrintFrame, kCenterH, &cpgsetupdlg::onswitch)
    ON_BN_CLICKED(cpgsetupdlg::kprintpreview, &cpgsetupdlg::onprintpreview)
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

cpgsetupdlg::cpgsetupdlg(CGXProperties* p, CGXStylesMap* m, CWnd* parent)
    : CDialog(static_cast<UINT>(IDD), parent), properties(p), styles(m) {}

cpgsetupdlg::~cpgsetupdlg() = default;

// A margin that does not parse ends the exchange at that line, so the fields listed before it
// already hold their new values while the later ones keep the old.
void cpgsetupdlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Check(dx, kPrintFrame, printframe);
    DDX_Check(dx, kBlackWhite, blackwhite);
    DDX_Check(dx, kVertLines, vertlines);
    DDX_Check(dx, kHorzLines, horzlines);
    DDX_Check(dx, kCenterH, centerh);
    DDX_Check(dx, kCenterV, centerv);
    DDX_Text(dx, kBottom, bottom);
    DDX_Text(dx, kLeft, left);
    DDX_Text(dx, kRight, right);
    DDX_Text(dx, kTop, top);
    DDX_Check(dx, kRowHeaders, rowheaders);
    DDX_Check(dx, kColHeaders, colheaders);
}

BOOL cpgsetupdlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (initpreview() != 0) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    // The fields must be filled before UpdateData shows them; the other way round the controls
    // would show the zeros the fields start with.
    syncgrid(0);
    UpdateData(FALSE);
    return TRUE;
}

int cpgsetupdlg::initpreview() {
    if (!properties || !styles) return -1;
    if (!preview.SubclassDlgItem(kpreview, this)) return -1;
    auto* param = new CGXGridParam;
    // FALSE leaves the properties and the styles map with the caller, while TRUE in SetParam hands
    // the new parameter object to the grid, which deletes it.
    param->SetProperties(properties, FALSE);
    param->SetStylesMap(styles, FALSE);
    preview.SetParam(param, TRUE);
    displaylines(FALSE);
    preview.SetPrintLook(TRUE);
    preview.Initialize();
    preview.SetRowCount(10);
    preview.SetColCount(10);
    preview.SetValueRange(CGXRange(1, 1), "Hello,");
    preview.SetStyleRange(CGXRange(2, 1), CGXStyle().SetValue("world!").SetHorizontalAlignment(DT_RIGHT));
    return 0;
}

void cpgsetupdlg::displaylines(BOOL on) {
    if (!properties) return;
    properties->SetDisplayVertLines(on);
    properties->SetDisplayHorzLines(on);
}

// Any direction other than 1 reads. The result is 0 even when the grid has no properties and
// nothing was copied.
int cpgsetupdlg::syncgrid(int direction, CGXGridWnd* grid) {
    if (!grid) grid = &preview;
    CGXProperties* p = grid->GetProperties();
    if (!p) return 0;
    if (direction == 1) {
        p->SetPrintFrame(printframe);
        p->SetBlackWhite(blackwhite);
        p->SetPrintRowHeaders(rowheaders);
        p->SetPrintColHeaders(colheaders);
        p->SetPrintVertLines(vertlines);
        p->SetPrintHorzLines(horzlines);
        p->SetCenterHorizontal(centerh);
        p->SetCenterVertical(centerv);
        // SetMargins takes top, left, bottom, right, the same order in which GetMargins fills its
        // arguments below.
        p->SetMargins(points(top), points(left), points(bottom), points(right));
        // A grid that has no window yet still gets its settings, only without the redraw.
        if (grid->m_hWnd) grid->Redraw();
    } else {
        printframe = p->GetPrintFrame();
        blackwhite = p->GetBlackWhite();
        rowheaders = p->GetPrintRowHeaders();
        colheaders = p->GetPrintColHeaders();
        vertlines = p->GetPrintVertLines();
        horzlines = p->GetPrintHorzLines();
        centerh = p->GetCenterHorizontal();
        centerv = p->GetCenterVertical();
        int t = 0, l = 0, b = 0, r = 0;
        p->GetMargins(t, l, b, r);
        // The divisor must be a double: 54 points read as 0.75 inches, where integer division
        // would give 0.
        top = t / 72.0;
        left = l / 72.0;
        bottom = b / 72.0;
        right = r / 72.0;
    }
    return 0;
}

// A print switch changes the preview at once; the margins and the header
// switches wait for OK, so only the six switches are read here.
void cpgsetupdlg::onswitch(UINT) {
    // The buttons are read one by one, because UpdateData would also parse the margin boxes and
    // could refuse a half-typed number on a mere click.
    printframe = IsDlgButtonChecked(kPrintFrame) ? 1 : 0;
    blackwhite = IsDlgButtonChecked(kBlackWhite) ? 1 : 0;
    vertlines = IsDlgButtonChecked(kVertLines) ? 1 : 0;
    horzlines = IsDlgButtonChecked(kHorzLines) ? 1 : 0;
    centerh = IsDlgButtonChecked(kCenterH) ? 1 : 0;
    centerv = IsDlgButtonChecked(kCenterV) ? 1 : 0;
    CGXProperties* p = preview.GetProperties();
    p->SetPrintFrame(printframe);
    p->SetBlackWhite(blackwhite);
    p->SetPrintVertLines(vertlines);
    p->SetPrintHorzLines(horzlines);
    p->SetCenterHorizontal(centerh);
    p->SetCenterVertical(centerv);
    preview.Redraw();
}

void cpgsetupdlg::OnOK() { accept(0); }

// A margin that is no number keeps the dialog open as it was (and asks for
// no preview).
void cpgsetupdlg::accept(int preview_too) {
    // This comes first, so that a refused margin leaves previewrequested, the display lines and
    // the properties untouched.
    if (!UpdateData(TRUE)) return;
    if (preview_too) previewrequested = 1;
    displaylines(TRUE);
    syncgrid(1);
    EndDialog(IDOK);
}

void cpgsetupdlg::OnCancel() {
    displaylines(TRUE);
    EndDialog(IDCANCEL);
}

void cpgsetupdlg::onprintpreview() { accept(1); }

// TRUE reports the help request as handled, so F1 opens nothing.
BOOL cpgsetupdlg::OnHelpInfo(HELPINFO*) { return TRUE; }
