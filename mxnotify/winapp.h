#pragma once
// cwinapp (the notifier's application object): one run is one check of
// the user's command queue. Only one run lives at a time (the lock
// "mxnotifyformervint"); a second one ends at once, touching nothing. The
// run reads its command line (ccmdlineinfo into notify::cmdargs()), the
// settings file named by i and its deployment values, then lives in the
// hidden main dialog, whose first tick runs checkqueue. InitInstance
// always answers FALSE and the exit status is always 0.
#include "core/nargs.h"
#include "mfc/wnd/afxwin.h"
#include "settings/deploy.h"

class cdialogex;

// The command-line walk: every argument goes to notify::parseword.
class ccmdlineinfo : public CCommandLineInfo {
public:
    void ParseParam(const char* param, BOOL flag, BOOL last) override;
};

class cwinapp : public CWinApp {
public:
    cwinapp();

    char mutexname[260] = "mxnotifyformervint";
    settings::cdeploy deploy;

    BOOL InitInstance() override;
    int ExitInstance() override;
    // The check of the hidden dialog's first tick: downloads and counts,
    // writes the status files and shows the alert, or ends dlg at once.
    // Answers the last server call's status (0 on success).
    int checkqueue(cdialogex* dlg);
    // Every settings item from the file named by i (defaults where it
    // lacks a key), then its deployment values.
    int loadsettings();

private:
    HANDLE m_lock = nullptr;
    CShellManager* m_shell = nullptr;
};

namespace notify {

// The build stamp line "BUILD DATE: yyyymmdd (hh:mm)" of the release.
const char* buildstamp();

}  // namespace notify
