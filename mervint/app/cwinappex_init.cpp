// The start-up: one ok flag, the steps in order; the first step that clears
// the flag ends the start-up (steps after it show nothing).
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <ctime>

#include "app/cwinappex.h"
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
#include "net/webtask.h"
#include "settings/cwini.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "ui/cconndlg.h"
#include "ui/ctickbardlg.h"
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
constexpr UINT kcurrencycombo = 32837;
constexpr UINT kexchangecombo = 32830;
constexpr UINT kobservationcombo = 33230;

void realpause(unsigned ms) { Sleep(ms); }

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

BOOL cwinappex::InitInstance() {
    int ok = 1;
    exitcode = 0;
    progress msg;
    void (*pause)(unsigned) = lockpause ? lockpause : &realpause;

    // 1. One client at a time.
    HANDLE h = CreateMutexA(nullptr, TRUE, mutexname);
    for (int waits = 0; h && GetLastError() == ERROR_ALREADY_EXISTS;) {
        if (waits == 0) msg.say(kwaittext);
        pause(lockwaitms);
        ++waits;
        CloseHandle(h);
        h = CreateMutexA(nullptr, TRUE, mutexname);
        if (h && GetLastError() != ERROR_ALREADY_EXISTS) break;
        if (waits >= lockwaits) {
            msg.say(klockfailed);
            pause(lockwaitms);
            CloseHandle(h);
            h = nullptr;
            ok = 0;
        }
    }
    if (ok && !h) ok = 0;
    lock = ok ? h : nullptr;
    msg.close();

    // 2. The global state.
    if (ok) glob.init();
    // 3. The working folder must be writable.
    if (ok && !writetest(glob.workdir)) {
        char text[cglob::kfolder + 60];
        std::snprintf(text, sizeof text, "[%s] Working Directory Is Write protected !!!", glob.workdir);
        AfxMessageBox(text, MB_OK | MB_ICONSTOP);
        ok = 0;
    }
    // 4. Controls and the framework.
    if (ok) {
        INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), 0x000000FF};  // the Windows-95 classes
        InitCommonControlsEx(&icc);
        AfxInitRichEdit2();
        AfxEnableControlContainer();
        EnableTaskbarInteraction(FALSE);
        if (!AfxOleInit()) {
            CString text;
            if (!text.LoadString(100))
                text = "OLE initialization failed.  Make sure that the OLE libraries are the correct version.";
            AfxMessageBox(text, MB_OK | MB_ICONSTOP);
            ok = 0;
        }
    }
    if (ok) {
        SetRegistryKey("ZANT\\Products");
        LoadStdProfileSettings(4);
        InitContextMenuManager();
        InitKeyboardManager();
        InitTooltipManager();
        // 5. The grid kit.
        GXInit();
        GXEnableWorksheetFunctions();
        // 6. The ribbon tabs.
        glob.catquery = kcatquery;
        glob.catoutput = kcatoutput;
        glob.catreport = kcatreport;
        glob.catworksheet = kcatworksheet;
        glob.catplanner = kcatplanner;
        // 7. The machine settings.
        char ini[2 * cglob::kfolder];
        std::snprintf(ini, sizeof ini, "%s/%s", glob.workdir, "local_settings.ini");
        strncpyz(glob.settingsini, ini);
        if (loadsettings(0) != 0) ok = 0;
    }
    // 8. The command line; /g shows only the connection-profile dialog.
    if (ok) {
        ParseCommandLine(cmdinfo);
        cmdinfo.m_nShellCommand = CCommandLineInfo::FileNothing;
        takeswitches();
        if (startupdlg) {
            cstartupdlg dlg(nullptr, 0);
            dlg.DoModal();
            ok = 0;
        }
    }
    if (ok) {
        // 9. Downloads and temporary files from an earlier run.
        delfiles(glob.dldir, "*", "*");
        delfiles(glob.tmpdir, "*", "*");
        // 10-11. Templates, the build line.
        maketemplates();
        logbuild();
        // 12-13. The system's product name and the charting control.
        if (regchart() != 0) ok = 0;
    }
    // 14. The platform.
    if (ok) {
        HMODULE nt = GetModuleHandleA("ntdll.dll");
        if (!nt) {
            dlog("Not running on NT.");
            ok = 0;
        } else if (FARPROC f = GetProcAddress(nt, "wine_get_version")) {
            wineflag = 1;
            using versionfn = const char* (*)();
            dlog("Platform Detected: WINE Simulator [%s]", reinterpret_cast<versionfn>(reinterpret_cast<void*>(f))());
        } else {
            wineflag = 0;
        }
    }
    // 15. The main frame.
    if (ok) {
        CFrameWnd* frame = svc::mainwnd().newmainframe();
        if (!frame || !frame->LoadFrame(3, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
            if (frame && frame->m_hWnd)
                frame->DestroyWindow();
            else
                delete frame;
            ok = 0;
        } else {
            m_pMainWnd = frame;
            if (!ProcessShellCommand(cmdinfo)) ok = 0;
        }
        if (ok) {
            // Maximised, unless the last run left it restored elsewhere:
            // then at the size and place it had (kept on the screen).
            if (!ReloadWindowPlacement(frame)) m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
            m_pMainWnd->UpdateWindow();
            if (cmfcribbonbar* bar = getribbon()) bar->RecalcLayout();
            m_pMainWnd->SetWindowText(apptitle);
            m_pMainWnd->SetProp(mutexname, reinterpret_cast<HANDLE>(1));
        }
    }
    if (ok) {
        // 16-17. A document manager, the progress window.
        if (!m_pDocManager) m_pDocManager = new CDocManager;
        msg.open();
        // 18. What runs: the program and the notifier beside it.
        glob.logmd5(win32::module_path().c_str());
        if (glob.notifierexe[0]) glob.logmd5(glob.notifierexe);
        // 19. The connection and the login.
        msg.say("Examining your internet settings...");
        int dologin = 1;
        if (!checkconnection()) {
            msg.hide();
            cconndlg dlg(1, m_pMainWnd);
            const INT_PTR rc = dlg.DoModal();
            if (rc == 2) {
                ok = 0;
                dologin = 0;
            } else if (rc != 1) {
                dologin = 0;
            }
        }
        msg.hide();
        if (ok && dologin) ok = login() == 1 ? 1 : 0;
    }
    // 20-21. The registration log, the user's settings, the temporary folder.
    if (ok) {
        if (reglog()[0]) dlog("%s", reglog());
        if (loadsettings(1) != 0) ok = 0;
    }
    if (ok) {
        delfiles(glob.tmpdir, "*", "*");
        // 22. The ticker.
        if (ctickbardlg* bar = ctickbardlg::current()) bar->start();
        // 23. The user's state file.
        msg.say("Loading User Profile information...");
        if (cwebtask* web = glob.webtask()) {
            char target[kpath], srvname[kpath];
            stapath(target, sizeof target);
            std::snprintf(srvname, sizeof srvname, "profile/%s", "merovanix.sta");
            web->downlfileas(target, "profile", srvname, nullptr, nullptr);
        }
        msg.hide();
        // 24. /c shows only the settings.
        if (settingsdlg) {
            onsettings();
            ok = 0;
        }
    }
    if (ok) {
        // 25-26. The user's folders and profile; cached reports.
        glob.setuserdirs();
        glob.profile.init();
        delfiles(glob.userrepsdir, "*", "rcod");
        // 27. The server's worker.
        msg.say("Resource allocation in progress...");
        if (waitworker() != 0) ok = 0;
        msg.hide();
    }
    if (ok) {
        // 28-29. Alerts, the work object.
        svc::output().startalerts();
        if (glob.makeworkobj() != 0) ok = 0;
    }
    if (ok && !nosplash) {
        // 30. The splash windows.
        const int ids[2] = {splashid(), wssplashid()};
        for (int i = 0; i < 2; ++i) {
            if (!ids[i]) continue;
            auto* s = new csplashwnd(ids[i], 1000);
            if (!s->show()) {
                delete s;
                continue;
            }
            (i == 0 ? splash : wssplash) = s;
            if (i == 1 && s->m_hWnd) {
                s->SetFocus();
                s->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            }
        }
    }
    if (ok) {
        // 31-32. Critical masters and currencies, the vocabulary.
        msg.say("Loading critical masters. Please wait...");
        if (loadcriticalmasters() != 0) ok = 0;
        msg.hide();
    }
    if (ok && glob.loadvocabmaster() != 0) ok = 0;
    if (ok) {
        // 33-34. The shared date help, the shared chart object, the chart
        // dialog.
        yearhelpdlg = nullptr;
        svc::viewer().makechart();
        getchartexdlg();
        // 35. The windows.
        CWaitCursor wait;
        if (initreports() != 0) AfxMessageBox("Failed to load report masters!", MB_OK | MB_ICONSTOP);
        if (!glob.expired) {
            CFrameWnd* qf = getframe(querytemplate());
            CFrameWnd* of = getframe(outputtemplate());
            CFrameWnd* wf = getframe(worksheettemplate());
            cmfcribbonbar* bar = getribbon();
            if (bar) bar->SetActiveCategory(bar->GetCategory(glob.catquery));
            if (qf) qf->ShowWindow(SW_SHOWMAXIMIZED);
            if (bar) bar->showcategory(glob.catplanner, FALSE);
            prevsessionoutputs();
            const int active = bar ? bar->GetCategoryIndex(bar->GetActiveCategory()) : -1;
            if (active == glob.catoutput && of) {
                bar->SetActiveCategory(bar->GetCategory(glob.catoutput));
                of->ShowWindow(SW_SHOWMAXIMIZED);
            } else if (active == glob.catworksheet && wf) {
                bar->SetActiveCategory(bar->GetCategory(glob.catworksheet));
                wf->ShowWindow(SW_SHOWMAXIMIZED);
            }
            if (CWnd* chart = getchartexdlg(); chart && chart->m_hWnd && chart->IsWindowVisible())
                chart->ShowWindow(SW_HIDE);
        }
    }
    if (ok) {
        cmfcribbonbar* bar = getribbon();
        // 36. The currency.
        char text[kname];
        settingtext(text, sizeof text, "Currency");
        auto* cur = bar ? DYNAMIC_DOWNCAST(CMFCRibbonComboBox, bar->FindByID(kcurrencycombo, FALSE)) : nullptr;
        int pos = -1;
        if (cur && text[0] && cur->SelectItem(text)) pos = cur->GetCurSel();
        if (pos < 0 || pos >= cglob::kcurrencies) {
            pos = 0;
            if (cur && !text[0]) cur->SelectItem(glob.currencies[0].name);
        }
        glob.curcurrency = glob.currencies[pos];
        // 37. The exchange.
        settingtext(text, sizeof text, "Exchange");
        const char* exch = strcmp(text, "NSE") == 0 ? "NSE" : "BSE";
        if (auto* ex = bar ? DYNAMIC_DOWNCAST(CMFCRibbonComboBox, bar->FindByID(kexchangecombo, FALSE)) : nullptr)
            ex->SelectItem(exch);
        glob.curexchange.number = exch[0] == 'N' ? 1 : 0;
        strncpyz(glob.curexchange.name, exch);
        // 38. The observation range.
        CMFCRibbonCategory* cat = bar ? bar->GetCategory(glob.catreport) : nullptr;
        if (auto* obs = cat ? DYNAMIC_DOWNCAST(CMFCRibbonComboBox, cat->FindByID(kobservationcombo)) : nullptr) {
            obs->SelectItem(0);
            const char* t = obs->GetCount() > 0 ? obs->GetItem(0) : "";
            glob.obscount = strcasecmp(t ? t : "", "Default") == 0 ? -1 : std::atoi(t ? t : "");
        }
        // 39-40. The start-up query; the planner tab is shown in every case.
        settingtext(text, sizeof text, "DefaultQueryStartUp");
        if (!text[0]) strncpyz(text, "Annual Financial Statements");
        const int opened = svc::mainwnd().startquery(getframe(querytemplate()), text);
        if (!opened) glob.uiready = 1;
        if (m_pMainWnd && bar) bar->showcategory(glob.catplanner, TRUE);
    }
    // 41.
    msg.close();
    if (!ok && !startupdlg && !settingsdlg) exitcode = 1;
    return ok ? TRUE : FALSE;
}
