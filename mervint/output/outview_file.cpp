// coutview's file commands: Save as Excel (the whole grid sheet or its
// selection, within Excel's limits), Save as Text (pipe or tab delimited)
// and Save as User Set (a server command that stores the sheet's companies
// as one user set or splits them into several).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/cglob.h"
#include "fields/ffvf.h"
#include "frame/cfiledialog.h"
#include "mfc/wnd/cursor.h"
#include "output/outdvgrid.h"
#include "output/outview.h"
#include "rcs/wrcs.h"
#include "streams/fdio.h"
#include "textutil/dlog.h"
#include "link/ui/cusrfiledlg.h"

namespace {

// The save dialogs' options: overwrite prompt, read-only box hidden, no
// read-only return, no test file.
constexpr DWORD kNoReadOnlyReturn = 0x00008000;
constexpr DWORD ksaveflags =
    OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | kNoReadOnlyReturn | OFN_NOTESTFILECREATE;

constexpr char ktoomanyrows[] = "Output has too many rows to Export to Excel";
constexpr char ktoomanycols[] = "Output has too many columns to Export to Excel";
constexpr char krangeover[] =
    "Some of the selected ranges are out of Excel Range limits. Cannot Export to Excel";
constexpr char ktotalover[] = "Total selected ranges are out of Excel Range limits. Cannot Export to Excel";
constexpr char kbadname[] = "The name and description cannot contain braces or line breaks.";

// HR and HC of the sheet's pair (loaded and written back); both 0 when
// neither file exists or the pair does not load.
void headercounts(const char* path, int* hr, int* hc) {
    *hr = *hc = 0;
    char f[coutdvgrid::kpathsize + 2], v[coutdvgrid::kpathsize + 2];
    std::snprintf(f, sizeof f, "%s.f", path);
    std::snprintf(v, sizeof v, "%s.v", path);
    if (!path[0] || (!fexist(f) && !fexist(v))) return;
    chfvkv::cffvf files(f, v);
    cwrcs store(&files);
    if (store.load() != 0) return;
    *hr = store.gethr() < 0 ? 0 : store.gethr();
    *hc = store.gethc() < 0 ? 0 : store.gethc();
    store.save(0);
}

// The file-name part of a path (after the last slash or backslash).
const char* filepart(const char* path) {
    const char* s = std::strrchr(path, '/');
    const char* b = std::strrchr(path, '\\');
    if (b && (!s || b > s)) s = b;
    return s ? s + 1 : path;
}

// A text that would end an option's braces or start a new command line.
bool unsafe(const std::string& s) { return s.find_first_of("{}\r\n") != std::string::npos; }

int runusersets(const char* listing, coutview::usersetreply* reply) {
    cusrfiledlg dlg("Save File", listing, "usersets", "|Userset Files (*.psu)", "set", 0, 0, nullptr);
    if (dlg.DoModal() != IDOK) return IDCANCEL;
    reply->dest = dlg.getpath();
    reply->desc = dlg.getdescription();
    reply->split = dlg.getsplit();
    reply->count = dlg.getsplitcount();
    reply->word = dlg.getcmdword();
    return IDOK;
}

}  // namespace

int (*coutview::askuserset)(const char* listing, usersetreply* reply) = &runusersets;

// ---- Save as Excel --------------------------------------------------------------------------

int coutview::excelranges(coutdvgrid* grid, int choice, int hr, int hc, std::string* out,
                          const char** message) {
    out->clear();
    *message = nullptr;
    const ROWCOL R = grid->GetRowCount(), C = grid->GetColCount();
    if (choice == 1) {
        const long long rows = static_cast<long long>(R) - hr, cols = static_cast<long long>(C) - hc;
        if (rows < kxlrows && cols < kxlcols) {
            *out = "0 0 0 0";
            return 0;
        }
        *message = rows >= kxlrows ? ktoomanyrows : ktoomanycols;
        return -1;
    }
    long long rows = 0, cols = 0;
    const CGXRangeList* list = grid->GetParam()->GetRangeList();
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        const CGXRange* r = list->GetNext(pos);
        if (!r) continue;
        const CGXRange a = r->IsCells() ? *r : r->ExpandRange(R, C);
        const long long h = static_cast<long long>(a.bottom) - a.top + 1,
                        w = static_cast<long long>(a.right) - a.left + 1;
        rows += h;
        cols += w;
        if (h > kxlrows || w > kxlcols) {
            *message = krangeover;
            return -1;
        }
        char group[100];
        std::snprintf(group, sizeof group, "%s%ld %ld %ld %ld", out->empty() ? "" : "|",
                      static_cast<long>(a.left), static_cast<long>(a.top), static_cast<long>(a.right),
                      static_cast<long>(a.bottom));
        *out += group;
    }
    if (rows > kxlrows && cols > kxlcols) {
        *message = ktotalover;
        return -1;
    }
    return out->empty() ? -1 : 0;
}

void coutview::saveasexcel() {
    coutdvgrid* g = availablegrid();
    if (!g) return;
    cspfiledlg dlg("Export to Excel", "Entire File", "Selection", FALSE, "xlsx", "Book1.xlsx", ksaveflags,
                   "Excel Files (*.xlsx)|*.xlsx||", this);
    dlg.m_ofn.lpstrInitialDir = glob.userdir;
    int hr = 0, hc = 0;
    headercounts(g->path, &hr, &hc);
    if (dlg.DoModal() != IDOK) return;
    CWaitCursor wait;
    const std::string target = dlg.GetPathName().GetString();
    std::string ranges;
    const char* message = nullptr;
    if (excelranges(g, dlg.choice, hr, hc, &ranges, &message) != 0) {
        if (message) AfxMessageBox(message);
        return;
    }
    g->exportexcel(target.c_str(), dlg.choice == 1 ? "F" : "S", ranges.c_str());
}

// ---- Save as Text -----------------------------------------------------------------------------

void coutview::saveastext() {
    coutdvgrid* g = availablegrid();
    if (!g && !newsavailable(nullptr)) return;
    cspfiledlg dlg("Save As Text", "Pipe Delimited", "Tab Delimited", FALSE, "txt", "Text1.txt", ksaveflags,
                   "Text Documents (*.txt)|*.txt||", nullptr);
    dlg.m_ofn.lpstrInitialDir = glob.userdir;
    if (dlg.DoModal() != IDOK) return;
    CWaitCursor wait;
    // Only grid sheets export text (no news sheet can be made).
    if (g) g->savetext(dlg.GetPathName().GetString(), dlg.choice == 1 ? "|" : "\t");
}

// ---- Save as User Set --------------------------------------------------------------------------

int coutview::usersetcommand(const usersetreply& reply, std::string* out) {
    out->clear();
    if (unsafe(reply.dest) || unsafe(reply.desc) || unsafe(reply.word)) {
        AfxMessageBox(kbadname);
        return -1;
    }
    // The "MakeOntopSheet" line of a grid sheet in front; false without one.
    auto ontopline = [this, out]() {
        coutv* sheet = getgridsheet();
        char path[coutv::kpath] = {};
        if (!sheet || sheet->getrcspath(path, sizeof path) != 0) return false;
        *out = std::string("MakeOntopSheet -rcsname{") + filepart(path) + "}\n";
        return true;
    };
    if (reply.split || reply.dest.empty()) {
        // The destination's words at "/" (at most 20): the folder and the base name.
        std::vector<std::string> words;
        for (std::size_t from = 0; words.size() < 20;) {
            const std::size_t at = reply.dest.find('/', from);
            words.push_back(reply.dest.substr(from, at == std::string::npos ? std::string::npos : at - from));
            if (at == std::string::npos) break;
            from = at + 1;
        }
        if (reply.dest.empty()) words.clear();
        std::string folder, base;
        if (!words.empty()) {
            base = words.back();
            words.pop_back();
        }
        for (const std::string& w : words) folder += (folder.empty() ? "" : "/") + w;
        if (!glob.planmode && !ontopline()) return 0;
        char set[40];
        std::snprintf(set, sizeof set, "%d", reply.count);
        *out += std::string("SplitSet -noset{") + set + "} -destpath{" + folder + "} -basename{" + base +
                "} -filedesc{" + reply.desc + "}";
    } else {
        if (!glob.planmode && !ontopline()) return 0;
        *out += reply.word + " -op{saveuserset} -destpath{" + reply.dest + "} -filedesc{" + reply.desc + "}";
    }
    // A text cut to the buffer would lose its closing brace: none is sent.
    if (out->size() >= static_cast<std::size_t>(kcommand)) {
        dlog("coutview::saveuserset: the command does not fit %d characters; nothing sent", kcommand - 1);
        out->clear();
        return -1;
    }
    return 0;
}

void coutview::saveuserset() {
    char listing[cglob::kfolder + 16];
    std::snprintf(listing, sizeof listing, "%s/%s", glob.tmpdir, "usersets.lst");
    usersetreply reply;
    if (askuserset(listing, &reply) != IDOK) return;
    CWaitCursor wait;
    std::string cmd;
    if (usersetcommand(reply, &cmd) != 0 || cmd.empty()) return;
    coutputdlg::sendcmd(cmd.c_str(), glob.planmode);
}
