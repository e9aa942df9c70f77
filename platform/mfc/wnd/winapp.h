#pragma once
// The application object and its run loop.
#include <initializer_list>

#include "mfc/wnd/appmgrs.h"
#include "mfc/wnd/wnd.h"

class CCommandLineInfo : public CObject {
public:
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, FileNothing = -1 };
    CCommandLineInfo() = default;
    ~CCommandLineInfo() override = default;
    // The base records nothing: it opens, prints and registers nothing.
    virtual void ParseParam(const char* param, BOOL flag, BOOL last);

    int m_nShellCommand = FileNew;
    CString m_strFileName;
    BOOL m_bShowSplash = TRUE;
};

class CDocManager;
struct PRINTDLGA;

// The shell manager and the restart manager have no counterpart here: the
// application makes and deletes the stand-in, the flags are kept.
class CShellManager : public CObject {
public:
    CShellManager() = default;
};
#ifndef AFX_RESTART_MANAGER_SUPPORT_RESTART
#define AFX_RESTART_MANAGER_SUPPORT_RESTART 0x01
#endif

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    // Answerable by AfxGetApp() from here on; makes no Qt call.
    explicit CWinApp(LPCSTR app_name = nullptr);
    ~CWinApp() override;

    LPCSTR m_pszAppName = nullptr;
    LPCSTR m_pszExeName = nullptr;
    LPCSTR m_pszRegistryKey = nullptr;
    LPCSTR m_pszProfileName = nullptr;
    LPSTR m_lpCmdLine = nullptr;  // the arguments after the program, quoted as on Windows
    HINSTANCE m_hInstance = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    CWnd* m_pMainWnd = nullptr;
    CDocManager* m_pDocManager = nullptr;      // the frame layer's (mfc/frame/doc.h); the program owns it
    DWORD m_dwRestartManagerSupportFlags = 0;  // kept, no effect

    virtual BOOL InitInstance();
    // Runs the loop until the quit and answers ExitInstance().
    virtual int Run();
    // Answers the exit status (the quit code unless overridden).
    virtual int ExitInstance();
    // Queued messages come here first: the base lets each object from the
    // target up to its top-level window look at them; TRUE drops one.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Runs before the loop sleeps after input, a posted message or a timer,
    // with n = 0, 1, ... until it answers FALSE.
    virtual BOOL OnIdle(LONG n);
    CWnd* GetMainWnd() { return m_pMainWnd; }

    void ParseCommandLine(CCommandLineInfo& info);
    BOOL ProcessShellCommand(CCommandLineInfo& info);

    // Start-up stand-ins: they succeed and keep what they are given.
    void SetRegistryKey(LPCSTR key);
    void SetRegistryKey(UINT id);
    void LoadStdProfileSettings(UINT max_mru = 4);
    void SetAppID(LPCSTR id);
    void EnableTaskbarInteraction(BOOL enable = TRUE);

    // Profile values (winapp_profile.cpp). After SetRegistryKey they live in
    // the registry under HKEY_CURRENT_USER, key
    // Software\<key>\<profile name>\<section>; before it, in the ini file <profile name> of the
    // configuration folder. The profile name is m_pszProfileName, else the
    // application's name. A missing value, or one of another type, answers
    // the default.
    HKEY GetAppRegistryKey();            // created when missing; null without a registry key
    HKEY GetSectionKey(LPCSTR section);  // the same for a section; the caller closes both
    UINT GetProfileInt(LPCSTR section, LPCSTR entry, int def);
    BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value);
    CString GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR def = nullptr);
    // value null deletes the entry; entry null deletes the section with
    // everything under it.
    BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value);

    // The application's printer settings (mfc/wnd/print.h): pd->hDevMode
    // and pd->hDevNames receive the application's own blocks, so an
    // orientation written into the DEVMODE applies to every later print
    // job, direct job and preview. FALSE only for a null pd.
    BOOL GetPrinterDeviceDefaults(PRINTDLGA* pd);
    // Makes the blocks the application's; free_old frees those replaced.
    void SelectPrinter(HGLOBAL devnames, HGLOBAL devmode, BOOL free_old = TRUE);

    // File New and File Open (ID_FILE_NEW, ID_FILE_OPEN, mapped by the
    // application; the frame layer's appfile.cpp): over the document
    // manager's templates. New opens a document of the first template; Open
    // asks the open-file dialog and opens the chosen path. Without a
    // manager or templates nothing happens.
    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    // Print setup (ID_FILE_PRINT_SETUP, mapped by the application): the
    // print-setup dialog (PD_PRINTSETUP); the printer chosen there becomes
    // the default of direct jobs and previews.
    afx_msg void OnFilePrintSetup();

    int quit_code() const noexcept { return m_quit_code; }

private:
    CString m_app_name_store;
    // The application object made before this one (a test's own object over
    // the program's): it is the application again when this one ends.
    CWinApp* m_prev_app = nullptr;
    CString m_cmdline_store;
    CString m_registry_store;
    CString m_appid_store;
    int m_quit_code = 0;
    friend int AfxWinMain(int, char**, std::initializer_list<const mx::resource_set*>);
};

class CWinAppEx : public CWinApp {
    DECLARE_DYNAMIC(CWinAppEx)
public:
    explicit CWinAppEx(BOOL resource_smart_update = FALSE) : CWinApp(nullptr) { (void)resource_smart_update; }
    BOOL InitContextMenuManager() { return TRUE; }
    BOOL InitKeyboardManager() { return TRUE; }
    BOOL InitTooltipManager() { return TRUE; }
    BOOL InitShellManager() { return TRUE; }
    // The application's managers (mfc/wnd/appmgrs.h), owned by it.
    CContextMenuManager* GetContextMenuManager() { return &m_context_menus; }
    CTooltipManager* GetTooltipManager() { return &m_tooltips; }

    // Values of the application's workspace: the profile section named by
    // the registry base ("Workspace" unless set), as GetProfileInt/String.
    void SetRegistryBase(LPCSTR section = nullptr);
    LPCSTR GetRegistryBase() const noexcept { return m_reg_base.GetString(); }
    int GetInt(LPCSTR entry, int def = 0);
    BOOL WriteInt(LPCSTR entry, int value);
    CString GetString(LPCSTR entry, LPCSTR def = "");
    BOOL WriteString(LPCSTR entry, LPCSTR value);
    virtual void PreLoadState() {}
    virtual void LoadCustomState() {}
    virtual void SaveCustomState() {}

    // The main frame's placement in the workspace's section
    // "WindowPlacement": "MainWindowRect" (left, top, right, bottom),
    // "Flags" and "ShowCmd". The main frame stores it when it closes. Load
    // answers FALSE (and leaves the values) when none or a broken one is
    // stored.
    BOOL LoadWindowPlacement(CRect& normal, int& flags, int& show);
    BOOL StoreWindowPlacement(const CRect& normal, int flags, int show);
    // Places and shows the frame as stored (kept on the screen); FALSE,
    // and nothing done, when nothing is stored (mfc/frame/framewnd.cpp).
    BOOL ReloadWindowPlacement(class CFrameWnd* frame);

private:
    CString m_reg_base = "Workspace";
    CContextMenuManager m_context_menus;
    CTooltipManager m_tooltips;
};

CWinApp* AfxGetApp() noexcept;
CWnd* AfxGetMainWnd() noexcept;

// Processes every pending event and posted message; FALSE when a quit is
// pending. Safe at any depth of the UI thread.
BOOL AfxPumpPendingMessages();

// Delivers the input (mouse buttons, wheel, keys) that reached the program
// while it was busy, dropping what is meant for w and the windows inside
// it; input for other windows, and every other event, is handled as
// usual. For a command that must not be started again by the clicks
// queued behind it while it ran. Safe at any depth of the UI thread; a
// null or dead w only pumps.
void AfxDropPendingInput(HWND w);

// Runs before QApplication exists (set by main before AfxWinMain).
void AfxSetProcessInitHook(void (*fn)());

// Starts the platform (display, style, locale, user-interface table,
// resource sets) and runs the application: InitInstance, Run, ExitInstance.
// After a failed InitInstance the main window is destroyed and
// ExitInstance's answer is still the exit status.
int AfxWinMain(int argc, char** argv, std::initializer_list<const mx::resource_set*> sets = {});

// The original arguments.
extern int __argc;
extern char** __argv;

// Stand-ins of start-up calls: they succeed.
struct INITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
};
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* icc);
BOOL AfxInitRichEdit2();
void AfxEnableControlContainer();
BOOL AfxOleInit();
void AfxOleTerm(BOOL just_release = FALSE);

namespace mx {
// Run by CWinApp::OnIdle's first pass (the frame layer's CCmdUI update).
void set_idle_update_hook(void (*fn)());
// Asked first by CWinApp::PreTranslateMessage for every key press, before
// the window the key is for and its parents: true takes the key (the frame
// layer's ribbon while it shows its key tips, which hear every key).
void set_keys_first_hook(bool (*fn)(MSG* msg));
// The platform without an application object (the test kit's main):
// creates QApplication with the same settings as AfxWinMain.
bool platform_start(int& argc, char** argv);
void platform_stop();
// The Windows-quoted command line of argv[1..].
std::string quote_command_line(int argc, char** argv);
}  // namespace mx
