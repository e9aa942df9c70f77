// The core's server service in the client: the server link, the ticker bar
// and the connection dialog, installed when the program starts.
#include <cstring>

#include "core/cglob.h"
#include "core/svc/svcserver.h"
#include "link/net/downloader.h"
#include "link/net/user.h"
#include "link/net/webtask.h"
#include "textutil/strings.h"
#include "link/ui/cconndlg.h"
#include "link/ui/clienthost.h"
#include "link/ui/ctickbardlg.h"
#include "link/ui/ctimers.h"
#include "win32/ui.h"

namespace {

class linkserver final : public svcserver {
public:
    void tickermsg(const char* text, int mode, const char* colour, const char* extra) override {
        ctickbardlg* bar = ctickbardlg::current();
        if (bar && win32::has_main_window()) bar->addmsg(text, mode, colour, extra);
    }
    int editconnection(CWnd* owner, const char* profile, char* buf, int size) override {
        cconndlg dlg(0, owner);
        dlg.setprofile(profile);
        const INT_PTR rc = dlg.DoModal();
        if (rc != IDOK) return IDCANCEL;
        if (buf && size > 0) dlg.getconnection(buf, size);
        return IDOK;
    }
    const char* loginid() override { return getclientuser().getloginid(); }
    int sendquery(const char* folder, const char* file, char* reply, int size) override {
        char none[8] = "";
        if (!reply || size <= 0) reply = none, size = static_cast<int>(sizeof none);
        return getclientwebtask().sendquery(reply, size, folder, file, 0) == 0 ? 0 : -1;
    }
    int downloadfile(const char* word, const char* file, const char* dir) override {
        return getclientwebtask().downloadfile(dir, word, file, nullptr) == 0 ? 0 : -1;
    }
    int getmd5infile(const char* spec, const char* path) override {
        return getclientwebtask().getmd5infile(path, spec, 0) == 0 ? 0 : -1;
    }
    int dfileusingmd5(const char* spec) override {
        if (!spec) return -1;
        // The local folder of the master's folder word.
        char word[cglob::kfolder] = "/";
        const char* tilde = std::strchr(spec, '~');
        if (!tilde) return -1;
        const int n = static_cast<int>(tilde - spec);
        if (n <= 0 || n + 2 > static_cast<int>(sizeof word)) return -1;
        std::memcpy(word + 1, spec, static_cast<std::size_t>(n));
        word[n + 1] = 0;
        char folder[cglob::kfolder] = "";
        if (std::strcmp(word, "/masters") == 0)
            strncpyz(folder, glob.mastersdir);
        else if (glob.foldermap.getst(word, folder, static_cast<int>(sizeof folder)) < 0)
            folder[0] = 0;
        if (!folder[0]) return -1;
        int flag = 0;
        return getclientwebtask().dfileusingmd5(nullptr, folder, spec, &flag, 0);
    }
    int getworker(const char* work) override { return getclientwebtask().getworker(work); }
};

linkserver& server() {
    static linkserver s;
    return s;
}

// Installed while static objects are made: the core's calls reach the
// server link from the start.
// The global state may be made after this object: it is not touched here.
struct installer {
    installer() {
        mx::link::sethost(&getclienthost());
        svc::install(&server());
    }
} const install_at_start;

}  // namespace

void installclient() noexcept {
    mx::link::sethost(&getclienthost());
    svc::install(&server());
    gettimers();
    getclientwebtask();
}
