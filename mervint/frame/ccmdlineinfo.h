#pragma once
// CCmdLineInfo (command-line information): the client's command-line
// parser. The application owns one, hands it to ParseCommandLine and then
// sets the shell command to "nothing". Every argument is recorded in the
// command text the restart passes on, and single-letter switches act:
// judged by the first character of the argument (either case, with or
// without its "/" or "-"), so a plain argument "data" is switch d with the
// path "ata". Other first characters go to the base handling.
//
// Values of the global state: r -> glob.envno (0..3), x -> glob.minrate,
// y -> glob.certlog, i -> glob.settingsini. The application's values are
// the public fields below. The password of /w is never kept, logged or
// recorded: the command text holds "/w" and the user name only.
#include "mfc/wnd/winapp.h"

class CCmdLineInfo : public CCommandLineInfo {
public:
    static constexpr int kcmdtext = 2000;  // characters of the command text
    static constexpr int kfield = 200;     // texts of /b and /w, terminator included

    CCmdLineInfo() noexcept;
    void ParseParam(const char* param, BOOL flag, BOOL last) override;
    // The command text: " /" and each argument (without its own "/" or
    // "-"), cut at 2000 characters.
    const char* getcmdtext() const noexcept { return cmdtext_; }

    int startupdlg = 0;   // g: only the connection-profile start-up dialog
    int settingsdlg = 0;  // c: the settings dialog after login
    int nosplash = 0;     // s: no splash windows
    int notplcheck = 0;   // m: chart templates without their version check
    int debugmode = 0;    // d: debug logging was asked for
    int eflag = 0;        // e, u, z: kept without use
    int uflag = 0;
    int zflag = 0;
    char btext[kfield] = {};  // b: the text and its kind (0 u, 1 c, 2 p; -1 none)
    int bkind = -1;
    int autologin = 0;  // w: automatic login with this user name
    char username[kfield] = {};

private:
    void record(const char* text) noexcept;
    void debuglog(const char* value);
    void versionfile(const char* path);

    char cmdtext_[kcmdtext + 1] = {};
};
