// The application object: its identity, globals and document templates.
#include "app/cwinappex.h"

#include "core/cglob.h"
#include "core/cstartupdlg.h"
#include "core/svc/svcmainwnd.h"
#include "core/svc/svcoutput.h"
#include "core/svc/svcplanner.h"
#include "core/svc/svcviewer.h"
#include "core/svc/svcworksheet.h"
#include "chtfile/ctchtfile.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"

// Sets up the application object and the process-wide values that other code reaches through
// setters and getters. The constructor stores the id, the mutex name and the restart hook. Later,
// takeswitches copies the parsed command line into members, and maketemplates turns the table rows
// that the identity allows into document templates. These sit in the templates array, which the
// accessors read and deletetemplates empties again. The identity holder appid decides which
// templates exist and supplies resource numbers for them and the splash bitmaps.
char apptitle[kapptitle] = "Merovanix (3.00)";
unsigned char freezereports = 0;
crecol::cmaster* tlvlmaster = nullptr;

namespace {

constinit CWnd* currepwnd = nullptr;
constinit CWnd* curchtwnd = nullptr;

// The context menu the application registers.
constexpr UINT kmenuedit = 119;
constexpr UINT kstringedit = 306;

// The hook takes a plain function, so this one forwards to the virtual restart. The constructor
// stores just its address, and theapp is not touched until the hook is called.
void restartapp() { theapp.restart(); }

// One template row: item of the identity table, default resource, the
// neighbour that answers the classes. The report template needs no row.
struct templaterow {
    // Index into templates, independent of the row's position: the rows run query, worksheet,
    // output, while the slots run query, output, worksheet.
    int slot;
    // Null means the row skips the identity check and uses resid unchanged.
    const char* item;
    int resid;
    int (*classes)(svc::docclasses& out);
};

const templaterow ktemplaterows[] = {
    {cwinappex::tquery, "query", 130, [](svc::docclasses& o) { return svc::mainwnd().docclasses(o); }},
    {cwinappex::tworksheet, "asheet", 142, [](svc::docclasses& o) { return svc::worksheet().docclasses(o); }},
    {cwinappex::toutput, "output", 140, [](svc::docclasses& o) { return svc::output().docclasses(o); }},
    {cwinappex::tplanner, "batchplan", 163, [](svc::docclasses& o) { return svc::planner().docclasses(o); }},
    {cwinappex::treport, nullptr, 372, [](svc::docclasses& o) { return svc::viewer().docclasses(o); }},
};

}  // namespace

void setcurrepwnd(CWnd* w) noexcept { currepwnd = w; }
CWnd* getcurrepwnd() noexcept { return currepwnd; }
CWnd* getcurchtwnd() noexcept { return curchtwnd; }
void setcurchtwnd(CWnd* dlg) noexcept { curchtwnd = dlg; }

cwinappex theapp;

cwinappex::cwinappex() : CWinAppEx(TRUE) {
    SetAppID(kappuserid);
    std::snprintf(mutexname, sizeof mutexname, kmutexformat, buildymd());
    cstartupdlg::setrestarthook(&restartapp);
}

cwinappex::~cwinappex() = default;

void cwinappex::PreLoadState() {
    CString name;
    if (!name.LoadString(kstringedit)) name = "Edit";
    GetContextMenuManager()->AddMenu(name, kmenuedit);
}

void cwinappex::takeswitches() noexcept {
    startupdlg = cmdinfo.startupdlg;
    settingsdlg = cmdinfo.settingsdlg;
    nosplash = cmdinfo.nosplash;
    autologin = cmdinfo.autologin;
    strncpyz(username, cmdinfo.username);
    // Chart templates are checked against the application's display name
    // unless /m switches the check off.
    notplcheck = cmdinfo.notplcheck;
    ctchtfile::setcheckoverride(notplcheck);
    ctchtfile::setdisplayname(cwcw::gettext(appid.name(), "appname", "*", "Merovan"));
}

int cwinappex::maketemplates() {
    for (const templaterow& row : ktemplaterows) {
        // A filled slot is left alone, so a second call adds the missing templates without leaking
        // the existing ones.
        if (templates[row.slot]) continue;
        if (row.item && !cwcw::has(appid.name(), row.item, "*")) continue;
        svc::docclasses c;
        // A non-zero answer or one null class leaves the slot null, and the loop goes on with the
        // next row.
        if (row.classes(c) != 0 || !c.doc || !c.frame || !c.view) continue;
        const int resid = row.item ? cwcw::getresid(appid.name(), row.item, "*", row.resid) : row.resid;
        try {
            templates[row.slot] = new CMultiDocTemplate(static_cast<UINT>(resid), c.doc, c.frame, c.view);
        } catch (...) {
            templates[row.slot] = nullptr;
        }
    }
    // The application keeps its templates itself: the framework's manager
    // stays empty.
    if (!m_pDocManager) {
        try {
            m_pDocManager = new CDocManager;
        } catch (...) {}
    }
    return 0;
}

void cwinappex::deletetemplates() {
    // Deleting null does nothing, so empty slots, such as tsixth, which no table row fills, need
    // no test. Nulling each slot lets maketemplates fill it again.
    for (int slot : {tplanner, tsixth, tworksheet, toutput, tquery, treport}) {
        delete templates[slot];
        templates[slot] = nullptr;
    }
}

int cwinappex::splashid() const noexcept { return cwcw::getresid(appid.name(), "splash", "*", 407); }

int cwinappex::wssplashid() const noexcept { return cwcw::getresid(appid.name(), "splash_ws", "*", 416); }
