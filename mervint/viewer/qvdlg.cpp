// cqvdlg: construction, the dialog's set-up, init with the layout kinds,
// the delegate's neutral answers, the watermark, the print set-up and the
// routing of the panes' context commands.
#include "viewer/qvdlg.h"

#include <cstdio>
#include <cstring>

#include "app/cwinappex.h"
#include "core/appobjects.h"
#include "core/cglob.h"
#include "settings/cwini.h"
#include "mfc/wnd/findreplace.h"
#include "mfc/wnd/screen.h"
#include "textutil/cursor.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "viewer/qvkit.h"
#include "viewer/qvlayouts.h"
#include "viewer/repdoc.h"
#include "viewer/repview.h"
#include "win32/module.h"

// Brings a viewer window up in stages and ties it to its delegate. A static object registers the
// maker at program start; the constructor begins with the neutral delegate, OnInitDialog prepares
// images, grid, list and search boxes, and init settles the layout, puts the layout's own delegate
// in place of the neutral one and loads the panes. The constructor, attach and init leave delegate
// pointing at an object, so it is called without a null test. Context commands arrive in
// OnCommand, which picks the list or the tree by the cursor's position.
BEGIN_MESSAGE_MAP(cqvdlg, cbaserepchart)
    ON_WM_SIZE()
    ON_NOTIFY(NM_RCLICK, cqvdlg::klist, &cqvdlg::OnListRClick)
    ON_NOTIFY(NM_RCLICK, cqvdlg::ktree, &cqvdlg::OnTreeRClick)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDOWN()
    ON_WM_TIMER()
    ON_EN_CHANGE(cqvdlg::kcosearch, &cqvdlg::OnChangeCoSearch)
    ON_EN_CHANGE(cqvdlg::krepsearch, &cqvdlg::OnChangeRepSearch)
    ON_BN_CLICKED(cqvdlg::knext, &cqvdlg::OnNext)
    ON_EN_SETFOCUS(cqvdlg::kcosearch, &cqvdlg::OnSetFocusCoSearch)
    ON_EN_KILLFOCUS(cqvdlg::kcosearch, &cqvdlg::OnKillFocusCoSearch)
    ON_EN_SETFOCUS(cqvdlg::krepsearch, &cqvdlg::OnSetFocusRepSearch)
    ON_EN_KILLFOCUS(cqvdlg::krepsearch, &cqvdlg::OnKillFocusRepSearch)
    ON_NOTIFY(TVN_SELCHANGED, cqvdlg::ktree, &cqvdlg::OnTreeSelChanged)
    ON_NOTIFY(TVN_KEYDOWN, cqvdlg::ktree, &cqvdlg::OnTreeKeyDown)
    ON_NOTIFY(NM_CLICK, cqvdlg::klist, &cqvdlg::OnListClick)
    ON_NOTIFY(LVN_KEYDOWN, cqvdlg::klist, &cqvdlg::OnListKeyDown)
    ON_CBN_SELCHANGE(cqvdlg::kfmtcombo, &cqvdlg::OnFormatChange)
    ON_BN_CLICKED(cqvdlg::kdesc, &cqvdlg::OnReportDataDescriptions)
    ON_REGISTERED_MESSAGE(::RegisterWindowMessageA(FINDMSGSTRING), &cqvdlg::OnFindReplace)
END_MESSAGE_MAP()

namespace {

using qv::splitfields;

constexpr UINT kexlimittext = 0x0435;

// A view that is not a crepview becomes null in the cast, and the viewer is then made without a
// host. No delegate is given either, so init will choose one by layout.
cbaserepchart* makeviewer(CView* v) { return new cqvdlg("", nullptr, dynamic_cast<crepview*>(v), nullptr); }

// The program's start registers the viewer (mx_viewer is linked whole).
const struct registrar {
    // This runs during static initialisation, before main, so registration must not rely on
    // anything the program sets up later.
    registrar() { cqvdlg::registercontainer(); }
} registered;

// A setting's text into buf ("" when the item is missing); 1 when it exists.
int settingtext(char* buf, int size, const char* section, const char* key) {
    // An item that exists but is empty also gives 1, so callers must look at both the result and
    // the text.
    buf[0] = 0;
    cwini* item = winifind(section, key);
    if (!item) return 0;
    item->totext(buf, size, nullptr);
    return 1;
}

}  // namespace

// ---- the neutral delegate -------------------------------------------------------------------

cqvdlg::ccbqvdata::~ccbqvdata() = default;
// The neutral object lets the dialog run without a layout. Requests it cannot serve are answered
// with -1, on which the print and export handlers stop.
int cqvdlg::ccbqvdata::isuserreport(crepview*) { return 0; }
int cqvdlg::ccbqvdata::openmasters(crepview*, int) { return -1; }
int cqvdlg::ccbqvdata::setreportkey(crepview*, const char*) { return -1; }
int cqvdlg::ccbqvdata::getreportkey(crepview*, char*, int) { return -1; }
int cqvdlg::ccbqvdata::setreport(crepview*, const char*, const char*) { return -1; }
int cqvdlg::ccbqvdata::getreport(crepview*, char*, int, char*, int) { return -1; }
int cqvdlg::ccbqvdata::showreport(crepview*, const char*, const char*) { return -1; }
int cqvdlg::ccbqvdata::getdocreport(crepview*, char*, int, char*, int) { return -1; }
int cqvdlg::ccbqvdata::getentities(crepview*, char*, int) { return -1; }
int cqvdlg::ccbqvdata::getreporttitle(crepview*, char*, int) { return -1; }
int cqvdlg::ccbqvdata::getentityname(crepview*, char*, int) { return -1; }
int cqvdlg::ccbqvdata::getentity(crepview*, char*, int) { return -1; }
int cqvdlg::ccbqvdata::setentity(crepview*, const char*) { return -1; }
int cqvdlg::ccbqvdata::setprintcmd(crepview*, const char*) { return -1; }
int cqvdlg::ccbqvdata::printcmd(crepview*, char*, int, int) { return -1; }
int cqvdlg::ccbqvdata::shadedesc(char*, int, const char*) { return 0; }
int cqvdlg::ccbqvdata::exportcmd(crepview*, char*, int, const char*, const char*) { return -1; }
int cqvdlg::ccbqvdata::exportmanycmd(crepview*, char*, int, int, const char*, const char*, const char*) {
    return -1;
}
int cqvdlg::ccbqvdata::parseexportcmd(crepview*, char*, int, char*, int, const char*) { return -1; }
int cqvdlg::ccbqvdata::parseexportmanycmd(crepview*, const char*, int*, char*, int, char*, int) { return -1; }
// Notifications are answered with 0: having nothing to do is no failure, and init can pass this
// answer on as success.
int cqvdlg::ccbqvdata::entitychanged(crepview*, const char*) { return 0; }
int cqvdlg::ccbqvdata::reportchanged(crepview*, const char*) { return 0; }
int cqvdlg::ccbqvdata::init(crepview*, const char*) { return 0; }
int cqvdlg::ccbqvdata::reset(crepview*) { return 0; }
int cqvdlg::ccbqvdata::clearentity(crepview*) { return 0; }
int cqvdlg::ccbqvdata::reportfile(crepview*, const char*, const char*) { return 0; }
int cqvdlg::ccbqvdata::rememberreport(crepview*, const char*) { return 0; }
int cqvdlg::ccbqvdata::rememberentity(crepview*) { return 0; }

// ---- construction -----------------------------------------------------------------------------

cqvdlg::cqvdlg(const char* prefix, ccbqvdata* given, crepview* host, CWnd* parent)
    : cbaserepchart(static_cast<UINT>(IDD), parent) {
    // The neutral delegate is part of the dialog, so falling back to it needs no allocation and no
    // cleanup.
    delegate = given ? given : &neutral;
    neutral.owner = this;
    view = host;
    hostview = host;
    // The counter is raised before it is printed: with prefix qv and a count of 4 the name is qv5.
    std::snprintf(qvname, sizeof qvname, "%s%d", prefix ? prefix : "", ++viewercount);
    dlog("qvname %s", qvname);
    strncpyz(repplaceholder, krepplaceholder);
    strncpyz(coplaceholder, kcoplaceholder);
}

cqvdlg::~cqvdlg() {
    closeprogress();
    // Only the delegate made by init belongs to the dialog. One passed to the constructor or to
    // attach is not deleted here and must outlive its use.
    delete layoutdelegate;
}

void cqvdlg::registercontainer() { crepview::registermaker("reportcontainer", {&makeviewer, nullptr}); }

int cqvdlg::create(CWnd* parent) { return Create(static_cast<UINT>(IDD), parent) ? 0 : -1; }

crepdoc* cqvdlg::document() const { return view ? view->GetDocument() : nullptr; }

int cqvdlg::attach(ccbqvdata* d, crepview* v) {
    // Null brings back the neutral delegate. The former delegate is neither told nor deleted.
    delegate = d ? d : &neutral;
    view = v;
    hostview = v;
    delegate->owner = this;
    return 0;
}

void cqvdlg::DoDataExchange(CDataExchange* dx) {
    cbaserepchart::DoDataExchange(dx);
    DDX_Control(dx, krepcap, repcap);
    DDX_Control(dx, kcocap, cocap);
    DDX_Control(dx, kcosearch, cosearch);
    DDX_Control(dx, ktree, tree);
    DDX_Control(dx, klist, entities);
    DDX_Text(dx, kcosearch, cosearchtext);
}

// ---- the dialog's set-up ------------------------------------------------------------------------

BOOL cqvdlg::OnInitDialog() {
    // The base call must come first: it runs the data exchange that binds tree, entities and
    // cosearch to their windows, which the lines below use.
    cbaserepchart::OnInitDialog();
    nanchors = 0;
    CRect c;
    GetClientRect(&c);
    // The anchors are worked out for the template's size here and again in init, once the panes
    // have been placed for the layout.
    ardlgapply(anchors, &nanchors, kanchors, m_hWnd, c.Width(), c.Height(), &arrange, this);

    // An image's index is its position in ktreeicons, so reordering that array changes the icons
    // shown. The image list is a member because the tree only keeps its handle.
    if (treeimages.Create(16, 16, ILC_COLOR32 | ILC_MASK, 6, 0))
        for (int id : ktreeicons) treeimages.Add(AfxLoadIconRes(static_cast<UINT>(id)));
    tree.SetImageList(&treeimages, TVSIL_NORMAL);
    if (listimages.Create(16, 16, ILC_COLOR32 | ILC_MASK, 3, 0))
        for (int id : klisticons) listimages.Add(AfxLoadIconRes(static_cast<UINT>(id)));
    entities.SetImageList(&listimages, LVSIL_SMALL);

    if (strip.SubclassDlgItem(kstrip, this)) strip.setup();

    // The interpreter gets its grid before redir.begin; interp.begun tells afterwards whether the
    // grid is ready for the settings below.
    interp.setgrid(&grid);
    redir.addtarget(&interp);
    redir.begin();
    if (interp.begun) {
        // The report starts empty, and header row 0 and header column 0 are shrunk to nothing so
        // that no headers show.
        grid.SetRowCount(0);
        grid.SetColCount(0);
        grid.SetRowHeight(0, 0, 0);
        grid.SetColWidth(0, 0, 0);
        setprintprops();
        if (CGXGridParam* param = grid.GetParam())
            if (CGXProperties* props = param->GetProperties()) {
                // The source caption goes into the footer style, so it appears on printed pages
                // and not in the grid itself.
                CGXStyle s;
                s.SetValue(sourcecaption);
                s.SetFont(CGXFont().SetFaceName("Times New Roman"));
                props->GetDataFooter()->StoreStyleRowCol(1, 1, s);
            }
    }

    CRect lc;
    entities.GetClientRect(&lc);
    // One untitled column as wide as the list's client area.
    entities.InsertColumn(0, "", LVCFMT_LEFT, lc.Width());
    LVBKIMAGEA bk{};
    // The list's own background is read before the watermark replaces it; setwatermark(0) later
    // restores it from savedbk. Read after the next call, it would be the watermark itself.
    bk.pszImage = savedbk;
    bk.cchImageMax = sizeof savedbk;
    if (!entities.GetBkImage(&bk)) savedbk[0] = 0;
    setwatermark(1);

    for (int id : {krepsearch, kcosearch}) {
        auto* box = static_cast<CRichEditCtrl*>(GetDlgItem(id));
        if (!box) continue;
        CHARFORMAT cf{};
        cf.cbSize = sizeof cf;
        // The mask marks only the colour as valid, so the rest of the structure is ignored and the
        // font stays.
        cf.dwMask = CFM_COLOR;
        cf.crTextColor = kgrey;
        box->SetDefaultCharFormat(cf);
        // A rich edit control sends EN_CHANGE only when its event mask asks for it. Without this
        // the two search handlers in the message map would not run.
        box->SetEventMask(box->GetEventMask() | ENM_CHANGE);
        box->SetWindowText(id == krepsearch ? repplaceholder : coplaceholder);
    }
    if (CWnd* next = GetDlgItem(knext)) next->EnableWindow(FALSE);
    strip.ShowWindow(SW_HIDE);
    SetIcon(AfxLoadIconRes(kicon), FALSE);
    // The company search box takes at most 150 characters (EM_EXLIMITTEXT).
    cosearch.SendMessage(kexlimittext, 0, 150);
    if (CWnd* combo = GetDlgItem(kfmtcombo)) combo->EnableWindow(FALSE);
    return TRUE;
}

void cqvdlg::setprintprops() {
    CGXGridParam* param = grid.GetSafeHwnd() ? grid.GetParam() : nullptr;
    CGXProperties* props = param ? param->GetProperties() : nullptr;
    if (!props) return;
    int colour = 1;
    char text[40];
    // Colour is the default and also holds when the setting is missing. An item that atoi reads as
    // 0 turns it off, which includes empty text and words without leading digits.
    if (settingtext(text, sizeof text, "On_Merovanix_Start_Up", "PrintReportInColor") && std::atoi(text) == 0)
        colour = 0;
    props->SetBlackWhite(colour ? FALSE : TRUE);
    props->SetMargins(36, 36, 36, 36);
    props->SetPrintFrame(FALSE);
    props->SetPrintRowHeaders(FALSE);
    props->SetPrintColHeaders(FALSE);
    props->SetPrintVertLines(FALSE);
    props->SetPrintHorzLines(FALSE);
    props->SetCenterVertical(FALSE);
    // The one switch left on: the report centred across the page.
    props->SetCenterHorizontal(TRUE);
}

int cqvdlg::setwatermark(int flag) {
    if (!entities.m_hWnd) return 0;
    LVBKIMAGEA bk{};
    char address[1100];
    // A non-zero flag shows the watermark. Zero restores the saved background or, if there was
    // none, clears the image.
    if (flag) {
        char module[1024] = "";
        ::GetModuleFileName(nullptr, module, sizeof module);
        std::snprintf(address, sizeof address, "res://%s/#%d/#%d", module, 2, kwatermark);
        bk.ulFlags = LVBKIF_SOURCE_URL;
        bk.pszImage = address;
    } else if (savedbk[0]) {
        bk.ulFlags = LVBKIF_SOURCE_URL;
        bk.pszImage = savedbk;
    } else {
        bk.ulFlags = LVBKIF_SOURCE_NONE;
    }
    entities.SetBkImage(&bk);
    return 0;
}

// ---- init -------------------------------------------------------------------------------------

int cqvdlg::init(const char* options) {
    const int base = cbaserepchart::init(options);
    // A failure in the base class ends init before any pane is touched.
    if (base != 0) return base;
    // Three layout numbers are replaced by another: a request for 2 goes on as 3. The tests
    // further down therefore no longer meet 1, 2 or 13.
    if (qvlayout == 1)
        qvlayout = 6;
    else if (qvlayout == 13)
        qvlayout = 14;
    else if (qvlayout == 2)
        qvlayout = 3;

    // Cleared so that a repeated init does not keep the set of the previous one.
    startset[0] = 0;
    cparse p;
    p.set(options ? options : "");
    while (p.skip(" \t"), p.more()) {
        if (!p.keyfield("-startset", startset)) p.step();
    }
    // The setting counts only when the options name no start set. A setting with fewer than two
    // fields gives none.
    if (!startset[0]) {
        char setting[200];
        char fields[20][200];
        settingtext(setting, sizeof setting, "Report_Viewer", "DefaultSetToLoad");
        const int n = setting[0] ? splitfields(setting, '~', fields, 20) : 0;
        if (n > 1) {
            // "A~B" gives "A|B". After ZANT the second field is skipped: "ZANT~x~S" gives
            // "ZANT|S", and "ZANT~x" gives "ZANT|".
            const char* second = !strieq(fields[0], "ZANT") ? fields[1] : n > 2 ? fields[2] : "";
            // A set name cut short would name another set: none then.
            const int written = std::snprintf(startset, sizeof startset, "%s|%s", fields[0], second);
            if (written >= static_cast<int>(sizeof startset)) startset[0] = 0;
        }
    }

    if (placepanes(qvlayout) != 0) return -1;
    nanchors = 0;
    CRect c;
    GetClientRect(&c);
    ardlgapply(anchors, &nanchors, kanchors, m_hWnd, c.Width(), c.Height(), &arrange, this);
    // The size message is sent by hand because the window itself has not changed size, yet its
    // panes have. recordrects must follow it to store the final places.
    SendMessage(WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(c.Width(), c.Height()));
    recordrects();

    switch (qvlayout) {
    case 7:
    case 15:
    case 4:
    case 8:
    case 10: setcaption("Report Viewer:", "Report list", "Report display", "", ""); break;
    default: break;
    }
    // The layout's own delegate, unless the viewer was given one.
    if (delegate == &neutral && !layoutdelegate) layoutdelegate = makelayout(qvlayout);
    // A given delegate stays. If attach has reset the viewer to neutral, a later init takes up the
    // layout delegate already made instead of making a second one.
    if (delegate == &neutral && layoutdelegate) delegate = layoutdelegate;
    attach(delegate, view);
    // attach has set the owner by now, so the delegate can reach the dialog from its init. The
    // answer is returned at the end, but the loading below goes on even when it is not 0.
    const int rc = delegate->init(view, options);

    if (view && view->m_hWnd) view->SetFocus();
    loadreportclasses();
    // Layouts 7 to 12 show the report tree. The qualifier is set before the tree is filled, so it
    // is in place when the items arrive.
    if (qvlayout >= 7 && qvlayout <= 12) {
        tree.bindudlr();
        tree.setqualifier(&treecb, this);
        fillreporttree();
        loadfavourites();
    }
    if (hasentitylist(qvlayout)) loadstartset(startset);
    // These are the same five layouts that OnViewToggle accepts.
    switch (qvlayout) {
    case 5:
    case 9:
    case 11:
    case 12:
    case 16: setsplitratio(); break;
    default: break;
    }
    for (int id : {kfmtcap, kfmtcombo})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
    return rc;
}

// ---- the context commands ------------------------------------------------------------------------

int cqvdlg::paneundercursor() const {
    // Answers 1 for the entity list, 2 for the tree and 0 for neither or when the position cannot
    // be read. cursorhook, when set, takes the place of the system call and must answer non-zero
    // on success.
    POINT pt{};
    if (cursorhook ? !cursorhook(&pt) : !::GetCursorPos(&pt)) return 0;
    auto inside = [&pt](const CWnd& w) {
        // A hidden pane still has a rectangle, so visibility is tested before the position.
        if (!w.m_hWnd || !w.IsWindowVisible()) return false;
        CRect r;
        w.GetWindowRect(&r);
        return r.PtInRect(CPoint(pt.x, pt.y)) != FALSE;
    };
    if (inside(entities)) return 1;
    if (inside(tree)) return 2;
    return 0;
}

void cqvdlg::notifyfavourites() {
    if (crepdoc* doc = document()) {
        // The hint carries kfavdata only for this moment and is then reset, so that it does not
        // stick to later updates.
        doc->sethint(kfavdata, 1);
        doc->sethint(0, 0);
    }
}

void cqvdlg::treecommand(UINT id) {
    if (id == kdelete) {
        HTREEITEM item = tree.GetSelectedItem();
        HTREEITEM root = tree.rootof(item);
        // Only a leaf below the favourites root may be deleted: not the root, not an item with
        // children and nothing from the report branches.
        if (item && root && root != item && !tree.ItemHasChildren(item) && tree.getdata64(root) == kfavdata) {
            tree.DeleteItem(item);
            // The item is gone from the tree before the favourites are saved, and the document is
            // told last.
            savefavourites();
            notifyfavourites();
        }
    } else if (id == kdeleteall) {
        OnEditClearFavourite();
    } else if (id == kaddfav) {
        addfavourite();
    } else if (id == kcollapse) {
        for (HTREEITEM i = tree.GetRootItem(); i; i = tree.ctreectrl::nextitem(i))
            tree.Expand(i, TVE_COLLAPSE);
    }
}

BOOL cqvdlg::OnCommand(WPARAM wp, LPARAM lp) {
    const UINT id = LOWORD(wp);
    // lp is 0 for menu and accelerator commands; a control's notification carries its window there
    // and is not mistaken for one of these.
    if (lp == 0 && (id == kdelete || id == kdeleteall || id == kaddfav || id == kcollapse)) {
        // Both panes use the same command ids, so the pane under the cursor when the command
        // arrives decides. With the cursor elsewhere nothing is done here.
        const int pane = paneundercursor();
        if (pane == 1) {
            if (id == kdelete)
                OnEditClearSelCpy();
            else if (id == kdeleteall)
                OnEditClearAllCpy();
        } else if (pane == 2) {
            treecommand(id);
        }
    }
    // The base class also gets the commands handled above, so a handler mapped to one of these ids
    // would run as well.
    return cbaserepchart::OnCommand(wp, lp);
}
