// Keeping unsaved worksheets: the recovery files of the sheets.
#include "worksheet/awsrecover.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/cglob.h"
#include "core/vu/cvu.h"
#include "streams/cfh.h"
#include "streams/oflags.h"
#include "win32/files.h"
#include "win32/folders.h"
#include "win32/path.h"
#include "worksheet/asgrid.h"
#include "worksheet/awsfile.h"

namespace wsrecover {

namespace {
// Names the files of this run: fileof puts it before the ticket, and pending tells this run's
// files from earlier ones by it. It has to be set before the first keep and then stay the same. If
// it changed midway, discard would compute another name than keep wrote, and pending would offer
// files of sheets still open.
char stamp_[32] = "00000000-000000";
}

std::string folder() {
    if (!glob.userdir[0]) return std::string();
    return std::string(glob.userdir) + "\\awsrecovery";
}

// Local time, zero-padded with the year first: 5 March 2024, 09:07:02 becomes "20240305-090702".
// The fixed width makes text order equal time order, which the sort in pending uses.
void setstamp(std::time_t when) {
    std::tm t{};
    localtime_r(&when, &t);
    std::snprintf(stamp_, sizeof stamp_, "%04d%02d%02d-%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

const char* stamp() noexcept { return stamp_; }

// Computed afresh at each call without touching the disk, so keep and discard meet at the same
// path as long as stamp and ticket stay the same. Ticket 7 gives "<stamp>-7.aws". A null sheet
// gives "", which both callers take as nothing to do.
std::string fileof(const casgrid* g) {
    const std::string dir = folder();
    if (dir.empty() || !g) return std::string();
    char name[96];
    std::snprintf(name, sizeof name, "\\%s-%ld.aws", stamp_, static_cast<long>(g->ticket()));
    return dir + name;
}

int keep(casgrid* g) {
    const std::string target = fileof(g);
    if (target.empty() || !win32::ensure_private_dir(folder())) return -1;
    char temp[casgrid::kpath + 64];
    if (wsmaketemp(target.c_str(), temp, sizeof temp) != 0) return -1;
    int result = -1;
    {
        // The inner block ends the life of the writer and the file before the rename below.
        cab::cfh fh;
        if (fh.open(temp, cab::of::RDWR | cab::of::CREAT | cab::of::TRUNC | cab::of::BINARY) == 0) {
            casltdrec rec(g, &fh);
            rec.showprogress = 0;
            result = rec.save();
            // Data may still be buffered after save answers 0, so a failing flush or close also
            // counts as a failed write and the old recovery file is not replaced.
            if (result == 0 && fh.flush() != 0) result = -1;
            if (fh.close() != 0 && result == 0) result = -1;
        }
    }
    if (result == 0)
        result = wsreplacefile(temp, target.c_str());
    else
        win32::unlink(temp);
    // Set only on success: after a failure the counts still differ, and the next keepchanged tries
    // this sheet again.
    if (result == 0) g->keptchanges = g->changes;
    return result;
}

void discard(const casgrid* g) {
    const std::string file = fileof(g);
    if (!file.empty()) win32::unlink(file.c_str());
}

int keepchanged() {
    int written = 0;
    cvu::cudlr list(cvu::kworksheetlist);
    for (std::intptr_t it = list.down(cvu::cudlr::end); list.isvalid(it); it = list.right(it)) {
        auto* g = dynamic_cast<casgrid*>(cvu::tocv(it));
        // The tests run left to right, so keep is called just for a modified sheet whose count
        // moved since its last write. A failed keep is not counted and does not stop the walk.
        if (g && g->modified && g->changes != g->keptchanges && keep(g) == 0) ++written;
    }
    return written;
}

std::vector<std::string> pending() {
    std::vector<std::string> out;
    const std::string dir = folder();
    if (dir.empty()) return out;
    DIR* d = ::opendir(win32::hostpath(dir).c_str());
    if (!d) return out;
    // The dash ends the stamp, so the whole stamp has to match.
    const std::string mine = std::string(stamp_) + "-";
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        // The length test comes first because size() - 4 would wrap for shorter names; it also
        // drops a bare ".aws".
        if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".aws") != 0 || name[0] == '.') continue;
        // This run's own files belong to live sheets.
        if (name.compare(0, mine.size(), mine) == 0) continue;
        out.push_back(dir + "\\" + name);
    }
    ::closedir(d);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace wsrecover

// ---- the offer at the next start ---------------------------------------------------------------

#include "worksheet/asview.h"

int casview::offerrecovered() {
    const std::vector<std::string> files = wsrecover::pending();
    if (files.empty()) return 0;
    char text[400];
    std::snprintf(text, sizeof text,
                  "Worksheets with unsaved changes were kept when Merovanix last ended (%d).\n"
                  "Yes: open them now.\nNo: discard them.\nCancel: keep them and ask again next time.",
                  static_cast<int>(files.size()));
    const int answer = AfxMessageBox(text, MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    if (answer == IDCANCEL) return 0;
    int opened = 0;
    for (const std::string& file : files) {
        if (answer == IDYES) {
            // Without a new sheet the loop ends, and this file and those after it stay for the
            // next start.
            if (newsheet() != 0) break;
            casgrid* g = activegrid();
            // A file that does not open skips the unlink below and is offered again.
            if (!g || g->openfile(file.c_str()) != 0) continue;
            dlg.settabname("Recovered");
            // Unsaved work again, with no file of its own: the user saves
            // it under a name.
            g->filepath[0] = 0;
            g->SetModifiedFlag(TRUE);
            ++opened;
        }
        win32::unlink(file.c_str());
    }
    return opened;
}
