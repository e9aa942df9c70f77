// cbtpldlg: the planner's batches: saving the list as a batch on the local
// disk or the server, loading a batch into the list, and running a batch
// stored on the server.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/cglob.h"
#include "mfc/wnd/commdlg.h"
#include "mfc/wnd/cursor.h"
#include "link/net/webtask.h"
#include "planner/btpldlg.h"
#include "planner/io/plbatch.h"
#include "planner/io/plcmds.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "link/ui/cusrfiledlg.h"
#include "win32/files.h"

namespace {

constexpr char kfilter[] = "Batch Files (*.bt)|*.bt||";
constexpr char kusrfilter[] = "|UserBatch Files (*.bt)";
constexpr char knorunbatch[] =
    "Cannot Save RunBatch command in batchfile. \nRemove RunBatch command and save batch file again!!!";
constexpr DWORD kfileflags =
    OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOREADONLYRETURN | OFN_NOTESTFILECREATE;

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(tu::kFoldLower[static_cast<unsigned char>(c)]);
    return s;
}

}  // namespace

std::vector<std::string> cbtpldlg::batchrows() const {
    std::vector<std::string> rows;
    static char row[plio::kMaxCmd];
    const bool some = list.GetNextItem(-1, LVNI_SELECTED) >= 0;
    for (int i = 0; i < list.GetItemCount(); ++i) {
        if (some && !(list.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED)) continue;
        rows.emplace_back(list.getitemtext(row, i, 0));
    }
    return rows;
}

int cbtpldlg::readbt(const char* path) {
    std::string text;
    if (plio::readbtfile(path, text) != 0) {
        dlog("Couldnt open file %s", path ? path : "");
        return -1;
    }
    int added = 0;
    plio::batchlines(text, [&](std::string_view l) { added += addcmd(std::string(l).c_str()); });
    return added;
}

int cbtpldlg::ubatchlist(char* listing, int size) {
    std::snprintf(listing, static_cast<std::size_t>(size), "%s\\%s", glob.tmpdir, "ubatch.lst");
    win32::remove(listing);
    cwebtask* web = glob.webtask();
    return web ? web->downlfileas(listing, "ubatch", "", "listing", nullptr) : -1;
}

void cbtpldlg::onsavebt(int target) { savebt(target); }

int cbtpldlg::savebt(int target) {
    const std::vector<std::string> rows = batchrows();
    if (target) {
        CFileDialog dlg(FALSE, ".bt", "Untitled", kfileflags, kfilter, this);
        dlg.m_ofn.lpstrTitle = "Save Planner File As";
        dlg.m_ofn.lpstrInitialDir = glob.ubatchdir;
        if (dlg.DoModal() != IDOK) return 1;
        const std::string path = dlg.GetPathName().GetString();
        if (path.empty()) {
            dlog("Cannot access file/file name is empty");
            return -1;
        }
        // The container is built aside and moved over the chosen file only
        // when complete: a failure leaves the user's earlier file alone.
        char plain[cglob::kfolder], kdf[cglob::kfolder];
        glob.uniquetmpname(plain, "btsave", "txt");
        glob.uniquetmpname(kdf, "btsave", "kdf");
        if (plio::savebtfile(plio::batchtext(rows, nullptr, plio::eol::crlf), plain, kdf, path.c_str()) !=
            0) {
            dlog("Couldnt open file %s", path.c_str());
            return -1;
        }
        return 0;
    }
    char listing[cglob::kfolder + 16];
    ubatchlist(listing, sizeof listing);  // a stale or missing listing does not stop the save
    cusrfiledlg dlg("Save File", listing, "ubatch", kusrfilter, "batch", 1, 0, nullptr);
    if (dlg.DoModal() != IDOK) return 1;
    CWaitCursor wait;
    for (const std::string& r : rows)
        if (r.find("RunBatch") != std::string::npos) {
            AfxMessageBox(knorunbatch, MB_OK | MB_ICONEXCLAMATION);
            return -1;
        }
    char work[cglob::kfolder];
    glob.uniquetmpname(work, "btsave", "bt");
    if (plio::writetext(work, plio::batchtext(rows, nullptr, plio::eol::crlf)) != 0) {
        dlog("Couldnt open file %s", work);
        win32::remove(work);
        return -1;
    }
    int rc = -1;
    if (cwebtask* web = glob.webtask()) rc = web->uploadfile(work, "ubatch", lower(dlg.getpath()).c_str());
    win32::remove(work);
    return rc == 0 ? 0 : -1;  // the server link reports a failed upload
}

int cbtpldlg::loadbtlocal() {
    CFileDialog dlg(TRUE, ".bt", "Untitled", kfileflags, kfilter, this);
    dlg.m_ofn.lpstrTitle = "Load File";
    dlg.m_ofn.lpstrInitialDir = glob.ubatchdir;
    if (dlg.DoModal() != IDOK) return -1;
    const std::string path = dlg.GetPathName().GetString();
    char work[cglob::kfolder];
    glob.uniquetmpname(work, "btload", nullptr);
    if (path.find(".bt") == std::string::npos) {
        dlog("Couldnt open file %s", path.c_str());
        return -1;
    }
    // The extraction checks the container and reports a bad one itself.
    if (glob.extractfromkdf(work, path.c_str(), "ubatch") != 0) return -1;
    const int added = readbt(work);
    win32::remove(work);
    return added;
}

int cbtpldlg::loadbtremote() {
    char listing[cglob::kfolder + 16];
    const int listed = ubatchlist(listing, sizeof listing);
    cusrfiledlg dlg("Load File", listing, "ubatch", kusrfilter, "batch", 1, 0, nullptr);
    if (dlg.DoModal() != IDOK) return -1;
    CWaitCursor wait;
    if (listed != 0) return -1;
    char work[cglob::kfolder];
    glob.uniquetmpname(work, "btload", nullptr);
    if (glob.extractfromkdf(work, dlg.getpath(), "ubatch") != 0) return -1;
    const int added = readbt(work);
    win32::remove(work);
    return added;
}

int cbtpldlg::runbtfile() {
    CWaitCursor wait;
    int rc = -1;
    char listing[cglob::kfolder + 16];
    if (ubatchlist(listing, sizeof listing) == 0) {
        cusrfiledlg dlg("Execute", listing, "ubatch", kusrfilter, "batch", 1, 1, nullptr,
                        "Select file for batch execution");
        if (dlg.DoModal() == IDOK && dlg.getpath()[0]) {
            // A path that would change the command's braces is refused.
            if (!plio::safebatchpath(dlg.getpath())) {
                dlog("Batch path not sent: %s", dlg.getpath());
            } else {
                const std::string cmd = std::string("RunBatch -userbatch{") + dlg.getpath() + "}";
                const int mode = glob.planmode, off = glob.planoff;
                glob.planmode = 0;
                glob.planoff = 1;
                rc = glob.sendcmd(cmd.c_str(), 0);
                glob.planmode = mode;
                glob.planoff = off;
            }
        }
    }
    glob.outqdirty = 1;
    refresh();
    return rc;
}
