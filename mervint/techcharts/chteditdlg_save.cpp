// ctedittmpldlg: saving as a new user template on the server.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/cglob.h"
#include "frame/csavemqvdlg.h"
#include "link/net/webtask.h"
#include "streams/cfd.h"
#include "techcharts/chteditdlg.h"
#include "textutil/strings.h"
#include "link/ui/clienthost.h"
#include "win32/files.h"

void ctedittmpldlg::OnOK() {
    for (;;) {
        csavemqvdlg ask(nullptr, this);
        ask.enabledesc(0);
        if (ask.DoModal() != IDOK) return;  // the editor stays open
        // The name dialog lets an empty name through: ask again.
        if (!ask.filename[0]) continue;
        char file[csavemqvdlg::knamesize + 8];
        std::snprintf(file, sizeof file, "%s.cht", ask.filename);
        if (existsonserver(file)) {
            char msg[sizeof file + 80];
            std::snprintf(msg, sizeof msg, "'%s' exist on server. Please specify a different filename", file);
            AfxMessageBox(msg);
            continue;
        }
        if (savetemplate(ask.filename) == 0) EndDialog(IDOK);
        return;
    }
}

int ctedittmpldlg::existsonserver(const char* file) {
    if (!file || !*file) return 0;
    char listing[kpath];
    std::snprintf(listing, sizeof listing, "%s/usercht.lst", glob.userdir);
    // A listing that cannot be had counts as "not on the server".
    if (getclientwebtask().downlfileas(listing, "usercht", "", "listing", nullptr) != 0) {
        win32::unlink(listing);
        return 0;
    }
    int found = 0;
    cab::cfd in;
    if (in.fopen(listing, "rb") == 0) {
        char line[ctchtfile::kline];
        while (!found && in.readline(nullptr, line, sizeof line, 'l') >= 0) {
            // The whole file name: the line's last "/" part.
            const char* slash = std::strrchr(line, '/');
            const char* base = slash ? slash + 1 : line;
            if (strieq(base, file)) found = 1;
        }
        in.close();
    }
    win32::unlink(listing);
    return found;
}

int ctedittmpldlg::savetemplate(const char* name) {
    transfer(1);
    char path[kpath];
    std::snprintf(path, sizeof path, "%s/%s.cht", glob.userchtdir, name);
    if (tmpl.save(path) != 0) {
        char msg[kpath + 40];
        std::snprintf(msg, sizeof msg, "Failed to save file '%s'!", path);
        AfxMessageBox(msg);
        return -1;
    }
    const std::string guide = std::string("usercht/") + name + ".cht";
    if (getclientwebtask().uploadfile(path, "usercht", guide.c_str()) != 0) {
        // The local file stays; the user learns that the server lacks it.
        char msg[kpath + 60];
        std::snprintf(msg, sizeof msg, "Failed to upload file '%s.cht' to the server.", name);
        AfxMessageBox(msg);
    }
    return 0;
}
