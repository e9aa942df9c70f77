#pragma once
// Shared pieces of the application core's tests: the debug log kept in a
// file, a fake server link service, a list of settings items of a test's
// own, and a top-level window with a settings grid.
#include <string>
#include <vector>

#include "core/svc/svcserver.h"
#include "grid/view/gxall.h"
#include "settings/cwinitypes.h"
#include "dlogfile.h"
#include "tempdir.h"
#include "textutil/dlog.h"

namespace apptest {

// The debug log on into a file of its own while the object lives.
using logfile = mxtest::DlogFile;

// Records the ticker lines, answers the connection dialog and the login id
// as told; installed for the test's lifetime.
struct fakeserver : svcserver {
    std::vector<std::string> ticker;
    std::string profileasked;
    int answer = IDCANCEL;
    std::string connection;
    std::string login = "alice";

    fakeserver() { svc::install(this); }
    ~fakeserver() override { svc::install(static_cast<svcserver*>(nullptr)); }
    void tickermsg(const char* text, int mode, const char* colour, const char* extra) override {
        ticker.push_back(std::string(text) + "|" + std::to_string(mode) + "|" + colour + "|" + extra);
    }
    int editconnection(CWnd*, const char* profile, char* buf, int size) override;
    const char* loginid() override { return login.c_str(); }
};

// Items made by a test go into a list of their own.
struct privatelist {
    cwini* old = winisethead(nullptr);
    ~privatelist() { winisethead(old); }
};

// A top-level window holding a grid of one value column; row r shows the
// name of item r (column 0) and its value cell (column 1).
struct gridhost {
    CWnd top;
    CGXGridWnd grid;
    std::vector<cwini*> items;

    gridhost();
    ~gridhost();
    // Adds a row for the item, as the settings dialog does, and sends it
    // "init"; answers the row.
    ROWCOL add(cwini* item);
    int send(ROWCOL row, const char* event);
    CGXStyle style(ROWCOL row, ROWCOL col = 1) const;
    std::string value(ROWCOL row, ROWCOL col = 1) const;
    // Writes the cell as the user would have.
    void type(ROWCOL row, const char* text);
};

}  // namespace apptest
