// The start-up: a table of named steps run in order with one success flag;
// the first step that fails ends the start-up (steps after it show
// nothing).
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <ctime>

#include "app/cwinappex.h"
#include "client/client_ids.h"
#include "core/cglob.h"
#include "core/cmfcribbonbar.h"
#include "core/cmsgdlg.h"
#include "core/cstartupdlg.h"
#include "core/svc/svcmainwnd.h"
#include "core/svc/svcoutput.h"
#include "core/svc/svcviewer.h"
#include "frame/csplashwnd.h"
#include "grid/core/gxinit.h"
#include "mfc/wnd/cursor.h"
#include "link/net/webtask.h"
#include "settings/cwini.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "link/ui/cconndlg.h"
#include "link/ui/ctickbardlg.h"
#include "win32/files.h"
#include "win32/handles.h"
#include "win32/lasterror.h"
#include "win32/module.h"
#include "win32/mutex.h"
#include "win32/wintime.h"

int wineflag = 0;

namespace {

constexpr char kwaittext[] = "Please Wait as Merovanix diagnoses the environment settings to start...";
constexpr char klockfailed[] =
    "Failed to start Merovanix. Kindly terminate the previous instance of Merovanix and try again!";

void realpause(unsigned ms) { Sleep(ms); }

void settingtext(char* out, int size, const char* key) {
    out[0] = '\0';
    if (cwini* item = winifind("On_Merovanix_Start_Up", key)) item->totext(out, size, nullptr);
}

// The write test of the working folder: a new file named by the tick
// count (the next tick when the name exists, so no file is ever
// overwritten or deleted), its own path written into it, deleted.
bool writetest(const char* folder) {
    for (DWORD tick = GetTickCount(), tries = 0; tries < 1000; ++tick, ++tries) {
        char path[2 * cglob::kfolder];
        std::snprintf(path, sizeof path, "%s/%08u.tmp", folder, static_cast<unsigned>(tick % 100000000u));
        const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        const bool written = ::write(fd, path, std::strlen(path)) == static_cast<ssize_t>(std::strlen(path));
        ::close(fd);
        ::unlink(path);
        return written;
    }
    return false;
}

}  // namespace

// The start-up's state and its steps, in the order the table below runs
// them. A step answers whether the start-up goes on; the one that answers
// false has shown what the user is to see.
struct cwinappex::startup {
    // The progress window: made when first needed, shown with each text.
    class progress {
    public:
        ~progress() { close(); }
        void say(const char* text) {
            open();
            if (!dlg_.m_hWnd) return;
            dlg_.ShowWindow(SW_SHOW);
            dlg_.setmsg(text);
        }
        void open() {
            if (!dlg_.m_hWnd && !tried_) {
                tried_ = true;
                dlg_.Create(cmsgdlg::IDD);
            }
        }
        void hide() {
            if (dlg_.m_hWnd) dlg_.ShowWindow(SW_HIDE);
        }
        void close() {
            if (dlg_.m_hWnd) dlg_.DestroyWindow();
            tried_ = false;
        }

    private:
        cmsgdlg dlg_;
        bool tried_ = false;
    };

    explicit startup(cwinappex& a) : app(a), pause(a.lockpause ? a.lockpause : &realpause) {}

    cwinappex& app;
    progress msg;
    void (*pause)(unsigned);

    // One client at a time: the named lock, waited for while another
    // client holds it; after the last wait the failure is shown.
    bool takelock() {
        int ok = 1;
        HANDLE h = CreateMutexA(nullptr, TRUE, app.mutexname);
        for (int waits = 0; h && GetLastError() == ERROR_ALREADY_EXISTS;) {
            if (waits == 0) msg.say(kwaittext);
            pause(app.lockwaitms);
            ++waits;
            CloseHandle(h);
            h = CreateMutexA(nullptr, TRUE, app.mutexname);
            if (h && GetLastError() != ERROR_ALREADY_EXISTS) break;
            if (waits >= app.lockwaits) {
                msg.say(klockfailed);
                pause(app.lockwaitms);
                CloseHandle(h);
                h = nullptr;
                ok = 0;
            }
        }
        if (ok && !h) ok = 0;
        app.lock = ok ? h : nullptr;
        msg.close();
        return ok;
    }

    bool initglobals() {
        glob.init();
        return true;
    }

    // The working folder must be writable.
    bool checkworkdir() {
        if (writetest(glob.workdir)) return true;
        char text[cglob::kfolder + 60];
        std::snprintf(text, sizeof text, "[%s] Working Directory Is Write protected !!!", glob.workdir);
        AfxMessageBox(text, MB_OK | MB_ICONSTOP);
        return false;
    }

    // Controls, OLE and the framework's managers.
    bool initframework() {
        INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), 0x000000FF};  // the Windows-95 classes
        InitCommonControlsEx(&icc);
        AfxInitRichEdit2();
        AfxEnableControlContainer();
        app.EnableTaskbarInteraction(FALSE);
        if (!AfxOleInit()) {
            CString text;
            if (!text.LoadString(100))
                text =
                    "OLE initialization failed.  Make sure that the OLE libraries are the correct version.";
            AfxMessageBox(text, MB_OK | MB_ICONSTOP);
            return false;
        }
        app.SetRegistryKey("ZANT\\Products");
        app.LoadStdProfileSettings(4);
        app.InitContextMenuManager();
        app.InitKeyboardManager();
        app.InitTooltipManager();
        return true;
    }

    bool initgrid() {
        GXInit();
        GXEnableWorksheetFunctions();
        return true;
    }

    bool setribbontabs() {
        glob.catquery = kcatquery;
        glob.catoutput = kcatoutput;
        glob.catreport = kcatreport;
        glob.catworksheet = kcatworksheet;
        glob.catplanner = kcatplanner;
        return true;
    }

    bool loadmachinesettings() {
        char ini[2 * cglob::kfolder];
        std::snprintf(ini, sizeof ini, "%s/%s", glob.workdir, "local_settings.ini");
        strncpyz(glob.settingsini, ini);
        return app.loadsettings(0) == 0;
    }

    // The command line; /g shows only the connection-profile dialog.
    bool readcommandline() {
        app.ParseCommandLine(app.cmdinfo);
        app.cmdinfo.m_nShellCommand = CCommandLineInfo::FileNothing;
        app.takeswitches();
        if (!app.startupdlg) return true;
        cstartupdlg dlg(nullptr, 0);
        dlg.DoModal();
        return false;
    }

    // Downloads and temporary files of an earlier run, the templates, the
    // build line, the system's product name and the charting control.
    bool preparerun() {
        delfiles(glob.dldir, "*", "*");
        delfiles(glob.tmpdir, "*", "*");
        app.maketemplates();
        logbuild();
        return app.regchart() == 0;
    }

    bool checkplatform() {
        HMODULE nt = GetModuleHandleA("ntdll.dll");
        if (!nt) {
            dlog("Not running on NT.");
            return false;
        }
        if (FARPROC f = GetProcAddress(nt, "wine_get_version")) {
            wineflag = 1;
            using versionfn = const char* (*)();
            dlog("Platform Detected: WINE Simulator [%s]",
                 reinterpret_cast<versionfn>(reinterpret_cast<void*>(f))());
        } else {
            wineflag = 0;
        }
        return true;
    }

    bool makemainframe() {
        CFrameWnd* frame = svc::mainwnd().newmainframe();
        if (!frame || !frame->LoadFrame(3, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
            if (frame && frame->m_hWnd)
                frame->DestroyWindow();
            else
                delete frame;
            return false;
        }
        app.m_pMainWnd = frame;
        if (!app.ProcessShellCommand(app.cmdinfo)) return false;
        // Maximised, unless the last run left it restored elsewhere: then
        // at the size and place it had (kept on the screen).
        if (!app.ReloadWindowPlacement(frame)) app.m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
        app.m_pMainWnd->UpdateWindow();
        if (cmfcribbonbar* bar = app.getribbon()) bar->RecalcLayout();
        app.m_pMainWnd->SetWindowText(apptitle);
        app.m_pMainWnd->SetProp(app.mutexname, reinterpret_cast<HANDLE>(1));
        return true;
    }

    // A document manager, the progress window, and what runs into the log:
    // the program and the notifier beside it.
    bool logmodules() {
        if (!app.m_pDocManager) app.m_pDocManager = new CDocManager;
        msg.open();
        glob.logmd5(win32::module_path().c_str());
        if (glob.notifierexe[0]) glob.logmd5(glob.notifierexe);
        return true;
    }

    // The connection, then the login; the connection dialog's Exit (2)
    // ends the start-up, another answer but OK (1) skips the login.
    bool login() {
        msg.say("Examining your internet settings...");
        int ok = 1;
        int dologin = 1;
        if (!app.checkconnection()) {
            msg.hide();
            cconndlg dlg(1, app.m_pMainWnd);
            const INT_PTR rc = dlg.DoModal();
            if (rc == 2) {
                ok = 0;
                dologin = 0;
            } else if (rc != 1) {
                dologin = 0;
            }
        }
        msg.hide();
        if (ok && dologin) ok = app.login() == 1 ? 1 : 0;
        return ok;
    }

    // The registration log, the user's settings.
    bool loadusersettings() {
        if (app.reglog()[0]) dlog("%s", app.reglog());
        return app.loadsettings(1) == 0;
    }

    // The temporary folder emptied, the ticker started, the user's state
    // file fetched; /c then shows only the settings.
    bool fetchuserstate() {
        delfiles(glob.tmpdir, "*", "*");
        if (ctickbardlg* bar = ctickbardlg::current()) bar->start();
        msg.say("Loading User Profile information...");
        if (cwebtask* web = glob.webtask()) {
            char target[kpath], srvname[kpath];
            app.stapath(target, sizeof target);
            std::snprintf(srvname, sizeof srvname, "profile/%s", "merovanix.sta");
            web->downlfileas(target, "profile", srvname, nullptr, nullptr);
        }
        msg.hide();
        if (!app.settingsdlg) return true;
        app.onsettings();
        return false;
    }

    // The user's folders and profile, cached reports deleted, then the
    // server's worker.
    bool waitforworker() {
        glob.setuserdirs();
        glob.profile.init();
        delfiles(glob.userrepsdir, "*", "rcod");
        msg.say("Resource allocation in progress...");
        const bool ok = app.waitworker() == 0;
        msg.hide();
        return ok;
    }

    // Alerts, the work object.
    bool makeworkobject() {
        svc::output().startalerts();
        return glob.makeworkobj() == 0;
    }

    // The splash windows, unless /s.
    bool showsplash() {
        if (app.nosplash) return true;
        const int ids[2] = {app.splashid(), app.wssplashid()};
        for (int i = 0; i < 2; ++i) {
            if (!ids[i]) continue;
            auto* s = new csplashwnd(ids[i], 1000);
            if (!s->show()) {
                delete s;
                continue;
            }
            (i == 0 ? app.splash : app.wssplash) = s;
            if (i == 1 && s->m_hWnd) {
                s->SetFocus();
                s->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            }
        }
        return true;
    }

    // Critical masters and currencies.
    bool loadcriticalmasters() {
        msg.say("Loading critical masters. Please wait...");
        const bool ok = app.loadcriticalmasters() == 0;
        msg.hide();
        return ok;
    }

    bool loadvocabulary() { return glob.loadvocabmaster() == 0; }

    // The shared date help, the shared chart object, the chart dialog; the
    // report masters; the query window in front (or the output or
    // worksheet window the previous session's outputs left active).
    bool openwindows() {
        yearhelpdlg = nullptr;
        svc::viewer().makechart();
        app.getchartexdlg();
        CWaitCursor wait;
        if (app.initreports() != 0) AfxMessageBox("Failed to load report masters!", MB_OK | MB_ICONSTOP);
        if (glob.expired) return true;
        CFrameWnd* qf = app.getframe(app.querytemplate());
        CFrameWnd* of = app.getframe(app.outputtemplate());
        CFrameWnd* wf = app.getframe(app.worksheettemplate());
        cmfcribbonbar* bar = app.getribbon();
        if (bar) bar->SetActiveCategory(bar->GetCategory(glob.catquery));
        if (qf) qf->ShowWindow(SW_SHOWMAXIMIZED);
        if (bar) bar->showcategory(glob.catplanner, FALSE);
        svc::output().newoutputs(1);
        const int active = bar ? bar->GetCategoryIndex(bar->GetActiveCategory()) : -1;
        if (active == glob.catoutput && of) {
            bar->SetActiveCategory(bar->GetCategory(glob.catoutput));
            of->ShowWindow(SW_SHOWMAXIMIZED);
        } else if (active == glob.catworksheet && wf) {
            bar->SetActiveCategory(bar->GetCategory(glob.catworksheet));
            wf->ShowWindow(SW_SHOWMAXIMIZED);
        }
        if (CWnd* chart = app.getchartexdlg(); chart && chart->m_hWnd && chart->IsWindowVisible())
            chart->ShowWindow(SW_HIDE);
        return true;
    }

    // The currency of the settings, else the first.
    bool choosecurrency() {
        cmfcribbonbar* bar = app.getribbon();
        char text[kname];
        settingtext(text, sizeof text, "Currency");
        auto* cur = bar ? DYNAMIC_DOWNCAST(CMFCRibbonComboBox, bar->FindByID(ID_CURRENCY, FALSE)) : nullptr;
        int pos = -1;
        if (cur && text[0] && cur->SelectItem(text)) pos = cur->GetCurSel();
        if (pos < 0 || pos >= cglob::kcurrencies) {
            pos = 0;
            if (cur && !text[0]) cur->SelectItem(glob.currencies[0].name);
        }
        glob.curcurrency = glob.currencies[pos];
        return true;
    }

    // The exchange of the settings: "NSE", else "BSE".
    bool chooseexchange() {
        cmfcribbonbar* bar = app.getribbon();
        char text[kname];
        settingtext(text, sizeof text, "Exchange");
        const char* exch = strcmp(text, "NSE") == 0 ? "NSE" : "BSE";
        if (auto* ex =
                bar ? DYNAMIC_DOWNCAST(CMFCRibbonComboBox, bar->FindByID(ID_EXCHANGE, FALSE)) : nullptr)
            ex->SelectItem(exch);
        glob.curexchange.number = exch[0] == 'N' ? 1 : 0;
        strncpyz(glob.curexchange.name, exch);
        return true;
    }

    // The observation range: the first entry ("Default" is -1).
    bool chooseobservation() {
        cmfcribbonbar* bar = app.getribbon();
        CMFCRibbonCategory* cat = bar ? bar->GetCategory(glob.catreport) : nullptr;
        if (auto* obs = cat ? DYNAMIC_DOWNCAST(CMFCRibbonComboBox, cat->FindByID(ID_REPOBS)) : nullptr) {
            obs->SelectItem(0);
            const char* t = obs->GetCount() > 0 ? obs->GetItem(0) : "";
            glob.obscount = strcasecmp(t ? t : "", "Default") == 0 ? -1 : std::atoi(t ? t : "");
        }
        return true;
    }

    // The start-up query; the planner tab is shown in every case.
    bool startquery() {
        cmfcribbonbar* bar = app.getribbon();
        char text[kname];
        settingtext(text, sizeof text, "DefaultQueryStartUp");
        if (!text[0]) strncpyz(text, "Annual Financial Statements");
        const int opened = svc::mainwnd().startquery(app.getframe(app.querytemplate()), text);
        if (!opened) glob.uiready = 1;
        if (app.m_pMainWnd && bar) bar->showcategory(glob.catplanner, TRUE);
        return true;
    }
};

namespace {

using stepfn = bool (cwinappex::startup::*)();

// The steps of the start-up, in order; the first that answers false ends
// it.
constexpr stepfn ksteps[] = {
    &cwinappex::startup::takelock,             // one client at a time
    &cwinappex::startup::initglobals,          // the global state
    &cwinappex::startup::checkworkdir,         // the working folder is writable
    &cwinappex::startup::initframework,        // controls, OLE, the framework's managers
    &cwinappex::startup::initgrid,             // the grid kit
    &cwinappex::startup::setribbontabs,        // the ribbon tabs' numbers
    &cwinappex::startup::loadmachinesettings,  // "local_settings.ini" of the working folder
    &cwinappex::startup::readcommandline,      // the switches; /g ends here
    &cwinappex::startup::preparerun,           // old files, templates, build line, charting
    &cwinappex::startup::checkplatform,        // NT (and whether under WINE)
    &cwinappex::startup::makemainframe,        // the main window
    &cwinappex::startup::logmodules,           // document manager, progress window, MD5s
    &cwinappex::startup::login,                // the connection and the login
    &cwinappex::startup::loadusersettings,     // the user's settings over the machine's
    &cwinappex::startup::fetchuserstate,       // ticker, the user's state file; /c ends here
    &cwinappex::startup::waitforworker,        // the user's folders, the server's worker
    &cwinappex::startup::makeworkobject,       // alerts, the work object
    &cwinappex::startup::showsplash,           // the splash windows
    &cwinappex::startup::loadcriticalmasters,  // critical masters and currencies
    &cwinappex::startup::loadvocabulary,       // the vocabulary
    &cwinappex::startup::openwindows,          // chart object, report masters, the windows
    &cwinappex::startup::choosecurrency,       // the currency
    &cwinappex::startup::chooseexchange,       // the exchange
    &cwinappex::startup::chooseobservation,    // the observation range
    &cwinappex::startup::startquery,           // the start-up query, the planner tab
};

}  // namespace

BOOL cwinappex::InitInstance() {
    exitcode = 0;
    bool ok = true;
    {
        startup s(*this);
        for (stepfn step : ksteps)
            if (!(s.*step)()) {
                ok = false;
                break;
            }
        s.msg.close();
    }
    if (!ok && !startupdlg && !settingsdlg) exitcode = 1;
    return ok ? TRUE : FALSE;
}
