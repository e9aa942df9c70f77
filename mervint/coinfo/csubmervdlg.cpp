// csubmervdlg: the "Subsidiaries which are Merovan companies" page.
#include "coinfo/csubmervdlg.h"

#include <cstring>
#include <vector>

#include "query/cqdialog.h"
#include "rcs/clipboard.h"
#include "textutil/strings.h"

csubmervdlg::csubmervdlg(cqdialog* host) : CDialogEx(kidd), host_(host) {}

csubmervdlg::~csubmervdlg() {
    // Destroyed here, while the object is still a csubmervdlg; the base class's destructor would
    // run too late for this class's overrides.
    if (GetSafeHwnd()) DestroyWindow();
}

int csubmervdlg::getotkey(char* buf, int size) {
    if (!buf || size <= 0) return -1;
    strncpyz(buf, kotkey, size);
    return 0;
}

int csubmervdlg::paste() {
    cclipboard clip;
    if (clip.open("r") != 0) return -1;
    std::vector<char> line(cqdialog::kcmdmax);
    clip.getline(line.data(), cqdialog::kcmdmax);
    // Without a line ending strcspn answers the text's length, so the zero lands on the terminator
    // already there.
    line[std::strcspn(line.data(), "\r\n")] = 0;
    strtrimlr(line.data(), line.data(), " \t");
    int rc = 0;
    // sizeof counts the closing zero, so one less compares just the verb and lets its options
    // follow.
    if (host_ && stricmpn(line.data(), kverb, static_cast<int>(sizeof kverb - 1)) == 0) {
        host_->clearall();
        rc = host_->recallcmd(line.data(), 1);
    }
    clip.close();
    return rc;
}
