// cqdialog: construction, creation, the first load, release and the
// window messages.
#include "query/cqdialog.h"

#include "core/appobjects.h"
#include "core/cglob.h"
#include "core/clistctrl.h"
#include "core/cmsgdlg.h"
#include "mfc/frame/framewnd.h"
#include "mfc/wnd/resimage.h"
#include "mfc/wnd/winapp.h"
#include "query/datecheck.h"
#include "textutil/strings.h"
#include "textutil/words.h"

#include <cstdlib>

cqdhost qdhost;
int cqdialog::successms = 4000;

namespace {

// The dimension names: short form and long name, in the order they are put.
constexpr const char* kdims[][2] = {
    {"Addr", "Address"},
    {"Adtr", "Auditor"},
    {"Bnkr", "Banker"},
    {"Cos", "Merovan Company"},
    {"CParty", "Counter party"},
    {"Drctr", "Director"},
    {"Engy", "Energy"},
    {"FAddr", "Full Address"},
    {"Flag", "BSE group name"},
    {"Grade", "Rating grade"},
    {"Grp", "Group name"},
    {"ICos", "Invested in Company"},
    {"Idx", "Index"},
    {"Indc", "Indicator"},
    {"Issue", "Capital Issue"},
    {"IT", "Information type"},
    {"Loc", "Location"},
    {"News", "News"},
    {"Ownr", "Owner"},
    {"Pdf", "Pdf"},
    {"Prdt", "Product"},
    {"Proj", "Project"},
    {"RawM", "Raw material"},
    {"RelP", "Related party"},
    {"Sec", "Security"},
    {"Sets", "Sets"},
    {"Sgmt", "Segment"},
    {"Status", "Rating status"},
    {"Subs", "Subsidiary"},
    {"Time", "Time"},
    {"Type", "Deal type"},
    {"OSC", "Output Sheet of Companies"},
    {" WS", "Worksheet"},
    {"OSS", "Output Sheet of Sets"},
    {"OSSc", "Output Sheet of Sets in Columns"},
    {"OSX", "Output Sheet of Extracts"},
};

// The ticker's line while a query's parts load, and its colour.
constexpr char kloadingcolour[] = "#505CD3";
void loadingline(char (&line)[600], const char* kind) {
    std::snprintf(line, sizeof line, "Please wait as '%s' query trigger loads...", kind);
}

}  // namespace

cqdialog::cqdialog(UINT template_id, CWnd* parent)
    : CDialogEx(template_id, parent),
      refdatecheck(yrvocabcheck),
      outdatecheck(yovocabcheck),
      templateid(template_id) {
    strncpyz(legend, klegend);
}

cqdialog::~cqdialog() {
    if (GetSafeHwnd()) DestroyWindow();
}

BEGIN_MESSAGE_MAP(cqdialog, CDialogEx)
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_BN_CLICKED(cqdialog::kdatehelp, &cqdialog::OnDateHelp)
    ON_BN_CLICKED(cqdialog::kall, &cqdialog::OnDomain)
    ON_BN_CLICKED(cqdialog::kinos, &cqdialog::OnDomain)
    ON_EN_CHANGE(cqdialog::kdumpfile, &cqdialog::OnDumpFileChange)
END_MESSAGE_MAP()

int cqdialog::hasctl(int id) const { return GetSafeHwnd() && GetDlgItem(id) ? 1 : 0; }
int cqdialog::checked(int id) const { return hasctl(id) && IsDlgButtonChecked(id) == BST_CHECKED ? 1 : 0; }

const char* cqdialog::kinddescription() const {
    // The navigator's table of query kinds sits above this library.
    const char* d = qdhost.kinddescription ? qdhost.kinddescription(kindindex) : nullptr;
    return d ? d : title;
}

int cqdialog::create(CWnd* parent, const char* text) {
    glob.uiready = 0;
    int rc = Create(templateid, parent) ? activate(0) : -1;
    if (rc == 0 && text) {
        char copy[knamesize];
        strncpyz(copy, text);
        char wbuf[knamesize + 256];
        cwords w(wbuf, static_cast<int>(sizeof wbuf), "pd | word 20 wosp 2000");
        const int n = w.split(copy, 20);
        char first[knamesize] = "";
        if (n > 0 && w.word(0)) strncpyz(first, w.word(0));
        cvu::cmd(this, "setname", static_cast<const char*>(first));
        cvu::cmd(this, "settitle", static_cast<const char*>(first));
        if (n == 2 && w.word(1)) {
            char second[ktextsize];
            strncpyz(second, w.word(1));
            cvu::cmd(this, "settype", static_cast<const char*>(second));
        }
        strncpyz(queryname, first);
    }
    if (rc == 0 && hasctl(kgrid) && grid.SubclassDlgItem(kgrid, this)) {
        grid.Initialize();
        grid.setup();
        grid.setcallback(this, &cqdialog::ongridhit);
    }
    if (rc == 0) rc = oncreated(text);
    created = rc == 0 ? 1 : 0;
    setontopwnd(nullptr);
    setontopvu(0);
    return rc;
}

int cqdialog::release() noexcept {
    setontopwnd(nullptr);
    setontopvu(0);
    // The shared output master lives for the run: a later dialog needs it.
    if (created) delete this;
    return 0;
}

BOOL cqdialog::OnInitDialog() {
    CDialogEx::OnInitDialog();
    resizer.relayout();
    // The header marks: image 0 descending (370), image 1 ascending (369);
    // magenta is their background.
    if (!headerimages.GetSafeHandle() && headerimages.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 0)) {
        sortup.LoadBitmap(ksortupbitmap);
        sortdown.LoadBitmap(ksortdownbitmap);
        headerimages.Add(&sortdown, RGB(255, 0, 255));
        headerimages.Add(&sortup, RGB(255, 0, 255));
    }
    glob.uiready = 0;
    tooltip.Create(this);
    tooltip.Activate(TRUE);
    if (dimnames.count() == 0)
        for (const auto& d : kdims) dimnames.putst(d[0], d[1]);
    initoptcaptions();
    if (hasctl(kdatehelp)) {
        // A picture button: the bitmap stands for the caption.
        CWnd* help = GetDlgItem(kdatehelp);
        help->ModifyStyle(0, BS_BITMAP);
        help->SetWindowText("");
        help->SendMessage(BM_SETIMAGE, IMAGE_BITMAP, static_cast<LPARAM>(kdatehelpbitmap));
        tooltip.AddTool(GetDlgItem(kdatehelp), "Help on Date/s");
    }
    return TRUE;
}

BOOL cqdialog::PreTranslateMessage(MSG* msg) {
    tooltip.RelayEvent(msg);
    return CDialogEx::PreTranslateMessage(msg);
}

int cqdialog::activate(int on) noexcept {
    if (!on) {
        if (GetSafeHwnd()) KillTimer(kloadtimer);
        return 0;
    }
    if (!colsready && initlistcols() == 0) colsready = 1;
    if (colsready && !(mastersloaded_ && postloaded)) {
        char line[600];
        loadingline(line, kinddescription());
        glob.tickermsg(line, -1, kloadingcolour, nullptr);
        if (GetSafeHwnd()) SetTimer(kloadtimer, 1000);
    }
    return 0;
}

void cqdialog::OnTimer(UINT_PTR id) {
    if (id != kloadtimer) {
        CDialogEx::OnTimer(id);
        return;
    }
    KillTimer(kloadtimer);
    if (colsready && !mastersloaded_) {
        // The window that has the focus gets it back when the dialog stays
        // behind: the message box below takes it and gives it to nobody.
        CWnd* had = CWnd::GetFocus();
        HWND hadwnd = had ? had->m_hWnd : nullptr;
        cmsgdlg msg(this, "Loading query components...");
        const BOOL shown = msg.Create(cmsgdlg::IDD, this);
        if (shown) msg.ShowWindow(SW_SHOW);
        if (loadmasters() == 0) mastersloaded_ = 1;
        if (shown) msg.DestroyWindow();
        if (mastersloaded_) {
            // The dialog comes forward only while its window is the one in
            // front: masters that finish loading after another window was
            // brought forward (the output picked in the start-up's Output
            // Downloader) leave that window in front under its own tab.
            if (infront())
                cvu::cmd(this, "setontopwnd", static_cast<CWnd*>(this));
            else {
                // Shown in its own view all the same, which stays behind:
                // the query tab shows it when the user goes there, instead
                // of an empty view under the query's caption.
                ontopwnd = this;
                ShowWindow(SW_SHOWMAXIMIZED);
                ::BringWindowToTop(m_hWnd);
                // The focus activates the main window again.
                if (hadwnd && CWnd::FromHandlePermanent(hadwnd))
                    ::SetFocus(hadwnd);
                else if (CMDIChildWnd* active = activechild(); active && active->GetActiveView())
                    active->GetActiveView()->SetFocus();
            }
            cvu::cmd(this, "setontopvu", nullptr);
        }
    }
    if (colsready && mastersloaded_ && !postloaded && postload() == 0) postloaded = 1;
    if (mastersloaded_ && postloaded) {
        // Loaded: the ticker's line that asked the user to wait goes.
        char line[600];
        loadingline(line, kinddescription());
        glob.tickermsg(line, 0, kloadingcolour, nullptr);
    }
    glob.uiready = 1;
    if (qdhost.showquerycategory) qdhost.showquerycategory();
}

void cqdialog::OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    resizer.onsize(cx, cy);
    layoutoutputopts();
}

void cqdialog::OnDestroy() {
    destroyhook1();
    destroyhook2();
    destroyhook3();
    CDialogEx::OnDestroy();
}

void cqdialog::OnDumpFileChange() {
    if (!hasctl(kdumpfile)) return;
    char text[knamesize] = "";
    GetDlgItemText(kdumpfile, text, knamesize);
    // Besides the ten characters no file name may hold, braces (which end
    // or open an option of the command) and control characters go.
    char clean[knamesize];
    int n = 0, dropped = 0;
    for (const char* p = text; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 32 || c == 127 || std::strchr(":/\\ *?\"<>|{}", c)) {
            ++dropped;
            continue;
        }
        clean[n++] = *p;
    }
    clean[n] = 0;
    if (!dropped) return;
    CEdit* edit = static_cast<CEdit*>(GetDlgItem(kdumpfile));
    edit->SetWindowText("");
    edit->ReplaceSel(clean);
}

CMDIChildWnd* cqdialog::activechild() {
    CMDIFrameWnd* main = DYNAMIC_DOWNCAST(CMDIFrameWnd, AfxGetMainWnd());
    return main ? main->MDIGetActive() : nullptr;
}

bool cqdialog::infront() const {
    CMDIChildWnd* active = activechild();
    return !active || active->IsChild(this);
}

CWnd* cqdialog::setontopwnd(CWnd* wnd) {
    CWnd* old = ontopwnd;
    ontopwnd = wnd;
    if (wnd && wnd->GetSafeHwnd()) {
        wnd->ShowWindow(SW_SHOWMAXIMIZED);
        ::BringWindowToTop(wnd->m_hWnd);
        wnd->SetFocus();
    }
    return old;
}

std::intptr_t cqdialog::setontopvu(std::intptr_t view) {
    const std::intptr_t old = ontopvu;
    ontopvu = view;
    return old;
}

int cqdialog::getcwnd(CWnd** out) noexcept {
    if (!GetSafeHwnd()) return -1;
    if (out) *out = this;
    return 0;
}

int cqdialog::pumpmessage() {
    if (!GetSafeHwnd()) return 0;
    // The platform's pump runs each pending message through its target's
    // pre-translation and handler.
    AfxPumpPendingMessages();
    return 0;
}

// ---- the base behaviour of the added operations ----
int cqdialog::setlistsel(CWnd* list, int column, int image) {
    auto* l = dynamic_cast<clistctrl*>(list);
    if (!l || column < 0 || !l->GetSafeHwnd()) return 0;
    const int n = l->getcolumncount();
    for (int c = 0; c < n; ++c) l->setheaderimage(&headerimages, c, c == column ? image : -2);
    return 0;
}
char* cqdialog::getqueryrec() { return helpkey; }
int cqdialog::initlistcols() { return 0; }
int cqdialog::destroyhook1() { return 0; }
int cqdialog::destroyhook2() { return 0; }
int cqdialog::destroyhook3() { return 0; }
int cqdialog::setoutputsel(const char* text) {
    if (!text || !hasgrid()) return 0;
    char copy[ktextsize];
    strncpyz(copy, text);
    char wbuf[600];
    cwords w(wbuf, static_cast<int>(sizeof wbuf), "pd | word 20 wosp 200");
    if (w.split(copy, 20) == 2 && w.word(1)) {
        char num[32];
        strncpyz(num, w.word(1));
        grid.setselnum(std::atoi(num));
    }
    return 0;
}
int cqdialog::getrepeatcomp() {
    if (!hasctl(ksortfriendly)) return -1;
    return IsDlgButtonChecked(ksortfriendly) == BST_CHECKED ? 1 : 0;
}
int cqdialog::setrepeatcomp(int state) {
    if (hasctl(ksortfriendly)) CheckDlgButton(ksortfriendly, state ? BST_CHECKED : BST_UNCHECKED);
    return -1;
}
int cqdialog::initlayout(int, int, UINT, int, int) { return 0; }
void cqdialog::setmasters(const char*) {}
int cqdialog::gethistory(char*, int) { return -1; }
const char* cqdialog::getqtopt() { return ""; }
int cqdialog::gettitle(char* buf, int size) {
    if (buf && size > 0) strncpyz(buf, title, size);
    return 0;
}
int cqdialog::oncreated(const char*) { return 0; }
const char* cqdialog::getclassname() { return "cqdialog"; }
int cqdialog::getseltype(char* buf, int size) {
    if (buf && size > 0) buf[0] = 0;
    return hasgrid() ? grid.getseltype(buf, size) : -1;
}

int cqdialog::ongridhit(cqdialog* dlg, int row, int col, UINT flags, int x, int y) {
    if (!dlg || row != 0 || col == 0) return 0;
    dlg->layoutoutputopts();
    return dlg->initlayout(row, col, flags, x, y);
}
void cqdialog::setdumpfile(const char* name) {
    if (name && *name && hasctl(kdumpfile)) SetDlgItemText(kdumpfile, name);
}
