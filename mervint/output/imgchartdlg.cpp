// cimgchartdlg: the size edits with their proportion and the save.
#include "output/imgchartdlg.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "chart/view/tchtchart.h"
#include "client/client_ids.h"
#include "core/cglob.h"
#include "mfc/wnd/commdlg.h"
#include "mfc/wnd/ddx.h"
#include "textutil/ascii.h"

// Shows a chart's canvas size in two number edits and saves the chart as a picture of the chosen
// kind and size. Typing in one edit strips what is not a digit and, with the proportion kept,
// starts that edit's timer; when it fires, the other edit is computed from the typed one and the
// canvas. Both edits take part in the same way, so the focus tells a typed text from a computed
// one. OK reads both texts afresh and checks their range before it asks for a path and touches the
// exporter.
static_assert(cimgchartdlg::IDD == IDD_IMGCHART);

namespace {

constexpr UINT_PTR kheighttimer = 1;  // the height changed: the width follows
constexpr UINT_PTR kwidthtimer = 2;   // the width changed: the height follows
constexpr UINT kdelay = 500;
constexpr int ktextsize = 21;  // a size text: at most 20 characters

struct kindinfo {
    int id;
    const char* filter;
    const char* extension;
};
// The first row is also the choice OnOK falls back on when no radio button reads as checked, so it
// should stay the kind that OnInitDialog checks.
constexpr kindinfo kkinds[] = {
    {cimgchartdlg::kbitmap, "Bitmap Files(*.bmp)|*.bmp|", "bmp"},
    {cimgchartdlg::kjpeg, "JPEG Files(*.jpg)|*.jpg|", "jpg"},
    {cimgchartdlg::kgif, "GIF Files(*.gif)|*.gif|", "gif"},
};

}  // namespace

BEGIN_MESSAGE_MAP(cimgchartdlg, CDialogEx)
    ON_EN_CHANGE(cimgchartdlg::kwidth, &cimgchartdlg::OnChangeWidth)
    ON_EN_CHANGE(cimgchartdlg::kheight, &cimgchartdlg::OnChangeHeight)
    ON_WM_TIMER()
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

cimgchartdlg::cimgchartdlg(CTCHTChart* c, CWnd* parent)
    : CDialogEx(static_cast<UINT>(IDD), parent), chart(c) {}

cimgchartdlg::~cimgchartdlg() = default;

long long cimgchartdlg::sizeof_text(const char* text) noexcept {
    if (!text) return 0;
    long long n = 0;
    for (const char* p = text; tu::isdigit(static_cast<unsigned char>(*p)); ++p) {
        const int d = *p - '0';
        // Tested before the multiplication, so n * 10 + d cannot overflow. Twenty nines end as
        // LLONG_MAX, which OnOK refuses and counterpart caps.
        if (n > (LLONG_MAX - d) / 10) return LLONG_MAX;
        n = n * 10 + d;
    }
    return n;
}

// With a canvas of 800 x 400 the ratio is 2: a width of 500 gives a height of 250, and a height of
// 2000 gives 4000, cut to 3000. A typed width of 5000 counts as 3000 and gives 1500, while its own
// edit keeps the 5000.
long long cimgchartdlg::counterpart(long long typed, int canvasw, int canvash, int fromwidth) noexcept {
    if (canvasw <= 0 || canvash <= 0) return -1;
    if (typed > kspinmax) typed = kspinmax;
    if (typed < 0) typed = 0;
    const double ratio = static_cast<double>(canvasw) / static_cast<double>(canvash);
    const double other = fromwidth ? static_cast<double>(typed) / ratio : static_cast<double>(typed) * ratio;
    long long n = static_cast<long long>(other);
    return n > kspinmax ? kspinmax : n;
}

void cimgchartdlg::DoDataExchange(CDataExchange* dx) {
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, kheight, heightedit);
    DDX_Control(dx, kwidth, widthedit);
    DDX_Control(dx, kwidthspin, widthspin);
    DDX_Control(dx, kheightspin, heightspin);
}

BOOL cimgchartdlg::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches the edits and spins; they cannot be used
    // before it.
    CDialogEx::OnInitDialog();
    widthspin.SetBuddy(&widthedit);
    widthspin.SetRange32(0, static_cast<int>(kspinmax));
    heightspin.SetBuddy(&heightedit);
    heightspin.SetRange32(0, static_cast<int>(kspinmax));
    // Works on the id range from kbitmap to kgif, so the ids of the three kinds must stay
    // consecutive.
    CheckRadioButton(kbitmap, kgif, kbitmap);
    // Without a chart both texts start as 0, a size OnOK refuses.
    int w = 0, h = 0;
    if (chart) chart->chart().canvasSize(&w, &h);
    char text[32];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(w));
    widthedit.SetWindowText(text);
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(h));
    heightedit.SetWindowText(text);
    CheckDlgButton(kaspect, BST_CHECKED);
    return TRUE;
}

void cimgchartdlg::edited(CEdit& edit, UINT_PTR timer) {
    // Texts the dialog writes itself arrive without the focus.
    CWnd* focus = CWnd::GetFocus();
    if (!focus || focus->GetSafeHwnd() != edit.GetSafeHwnd()) return;
    CString text;
    edit.GetWindowText(text);
    std::string digits;
    bool other = false;
    for (const char* p = text.GetString(); *p; ++p) {
        if (tu::isdigit(static_cast<unsigned char>(*p)))
            digits += *p;
        else
            other = true;
    }
    // For "12a" the edit is emptied and "12" inserted, which leaves the caret behind the digits. A
    // change notice raised by this finds digits only, so the rewriting does not repeat.
    if (other) {
        edit.SetWindowText("");
        edit.ReplaceSel(digits.c_str());
    }
    // Setting a running timer again restarts its delay, so typing 640 quickly computes the other
    // side once, after the last digit.
    if (IsDlgButtonChecked(kaspect) == BST_CHECKED) SetTimer(timer, kdelay, nullptr);
}

void cimgchartdlg::OnChangeWidth() { edited(widthedit, kwidthtimer); }
void cimgchartdlg::OnChangeHeight() { edited(heightedit, kheighttimer); }

void cimgchartdlg::follow(int fromwidth) {
    int w = 0, h = 0;
    if (chart) chart->chart().canvasSize(&w, &h);
    CString text;
    (fromwidth ? widthedit : heightedit).GetWindowText(text);
    const long long other = counterpart(sizeof_text(text.GetString()), w, h, fromwidth);
    if (other < 0) return;
    char out[32];
    std::snprintf(out, sizeof out, "%lld", other);
    (fromwidth ? heightedit : widthedit).SetWindowText(out);
}

void cimgchartdlg::OnTimer(UINT_PTR id) {
    if (id == kwidthtimer || id == kheighttimer) {
        // A window timer repeats until it is killed; one change is to give one computation.
        KillTimer(id);
        follow(id == kwidthtimer ? 1 : 0);
        return;
    }
    CDialogEx::OnTimer(id);
}

// TRUE marks the help request as handled, so F1 does nothing here.
BOOL cimgchartdlg::OnHelpInfo(HELPINFO*) { return TRUE; }

void cimgchartdlg::OnOK() {
    char wt[ktextsize] = {}, ht[ktextsize] = {};
    GetDlgItemText(kwidth, wt, ktextsize);
    GetDlgItemText(kheight, ht, ktextsize);
    const long long w = sizeof_text(wt), h = sizeof_text(ht);
    if (w < 1 || w > kmaxside || h < 1 || h > kmaxside) {
        MessageBox("Image size must be between 1 and 16384 pixels.", nullptr, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const kindinfo* kind = &kkinds[0];
    for (const kindinfo& k : kkinds)
        if (IsDlgButtonChecked(k.id) == BST_CHECKED) kind = &k;
    CFileDialog save(FALSE, kind->extension, "", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kind->filter, this);
    // Only the pointer is stored, so the folder text must stay in place until DoModal returns.
    if (glob.userchtdir[0]) save.m_ofn.lpstrInitialDir = glob.userchtdir;
    if (save.DoModal() != IDOK) return;
    const CString path = save.GetPathName();
    if (!path.IsEmpty() && chart) {
        CTCHTExport& out = chart->exportObject();
        CTCHTPicture& picture = kind->id == kjpeg  ? out.asJPEG()
                                : kind->id == kgif ? out.asGIF()
                                                   : out.asBMP();
        picture.setWidth(static_cast<long>(w));
        picture.setHeight(static_cast<long>(h));
        picture.saveToFile(path.GetString());
    }
    EndDialog(IDOK);
}
