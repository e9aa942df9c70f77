// cqvdlg's exports of many reports: the front ends that walk the chosen
// entities or reports and name the workbooks, and the executors that run
// each report and copy it into one workbook, on sheets of their own or as
// blocks one below the other.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/cglob.h"
#include "frame/clpd.h"
#include "mfc/wnd/commdlg.h"
#include "query/showqueryerr.h"
#include "textutil/strings.h"
#include "tplwrap/xlwrap.h"
#include "viewer/qvcmdtext.h"
#include "viewer/qvdlg.h"
#include "viewer/qvkit.h"
#include "win32/files.h"
#include "win32/lasterror.h"

namespace {

constexpr int kmaxentities = 150;
// What the multi-report dialog lets through: 150 reports.
constexpr int kmaxreports = 150;
// The longest entity text of a selection, and the most the selection's
// entity texts can take (200 of them).
constexpr std::size_t kentitybytes = 830;
constexpr std::size_t kselectionbytes = 256000;
constexpr char kbadpath[] =
    "The specified filepath '%s' contains spaces or special characters.\nPlease correct appropriately and "
    "try again.";

// The two fields of an entity text that the commands carry: "flag|code".
std::string entityfields(const char* text) {
    char f[4][200];
    const int n = qv::splitfields(text, '|', f, 4);
    if (n < 3) return n == 2 ? std::string(f[0]) + "|" + f[1] : std::string();
    return std::string(f[0]) + "|" + f[2];
}

// The workbook of the next export: the automatic name number n of prefix
// ("%s-%03d.xls"), or the one chosen in the save dialog. False when the
// dialog was cancelled or the path cannot be used (the message shown).
bool workbookpath(cqvdlg* v, const char* prefix, int n, char* path, int size) {
    path[0] = 0;
    if (v->autoname) {
        std::snprintf(path, static_cast<std::size_t>(size), "%s%s%03d.xls", prefix ? prefix : "", "-", n);
    } else {
        CFileDialog dlg(FALSE, "xlsx", nullptr,
                        OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOREADONLYRETURN |
                            OFN_NOTESTFILECREATE,
                        "Excel Files (*.xlsx)|*.xlsx||", v);
        dlg.m_ofn.lpstrInitialDir = glob.textdir;
        if (dlg.DoModal() != IDOK) return false;
        strncpyz(path, dlg.GetPathName().GetString(), size);
    }
    if (!path[0]) return false;
    if (cqvdlg::badexportpath(path)) {
        char text[700];
        std::snprintf(text, sizeof text, kbadpath, path);
        v->MessageBox(text, nullptr, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

// Makes the folder of path when it is missing: true when it is there.
bool makefolder(cqvdlg* v, const char* path) {
    std::string folder = path;
    const std::size_t at = folder.find_last_of("/\\");
    if (at == std::string::npos) return true;
    folder.resize(at);
    if (folder.empty()) return true;
    if (::CreateDirectoryA(folder.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS) return true;
    char text[700];
    std::snprintf(text, sizeof text, "Cannot make directory %s", folder.c_str());
    v->MessageBox(text, nullptr, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

bool stopped(const clpd* pd) { return pd && pd->stop; }

// Every field of text split at sep, none cut: an export takes all that the
// dialog accepted.
std::vector<std::string> splitall(const char* text, char sep) {
    std::vector<std::string> out;
    if (!text || !*text) return out;
    for (const char* p = text;;) {
        const char* end = std::strchr(p, sep);
        out.emplace_back(p, end ? static_cast<std::size_t>(end - p) : std::strlen(p));
        if (!end) break;
        p = end + 1;
    }
    return out;
}

// The many-report command of one workbook, in a buffer as long as its
// parts need; "" when the delegate cannot write it.
std::string manycommand(cqvdlg* v, int mode, const std::string& cocodes, const char* reports,
                        const char* path) {
    std::vector<char> cmd(cocodes.size() + std::strlen(reports) + std::strlen(path) + 200);
    if (v->delegate->exportmanycmd(v->view, cmd.data(), static_cast<int>(cmd.size()), mode, cocodes.c_str(),
                                   reports, path) != 0)
        return std::string();
    return cmd.data();
}

void say(clpd* pd, const char* text, int type) {
    if (pd) pd->setmsg(text, type);
}

}  // namespace

// ---- the entities of a many-report export -------------------------------------------------------------

namespace {

// The entity texts of the export: the selected rows of the entity list
// (kinds 5, 11, 16) or the delegate's selection split at "@".
std::vector<std::string> exportentities(cqvdlg* v) {
    std::vector<std::string> out;
    const int kind = v->getlayout();
    if (kind == 5 || kind == 11 || kind == 16) {
        for (int r = 0; v->entities.m_hWnd && r < v->entities.GetItemCount(); ++r) {
            if (!(v->entities.GetItemState(r, LVIS_SELECTED) & LVIS_SELECTED)) continue;
            char text[2000] = "";
            v->entitytext(text, sizeof text, r);
            out.emplace_back(text);
            if (v->progress) v->progress->pumpmessages();
            if (stopped(v->progress)) break;
        }
    } else {
        // The delegate writes as many entity texts (each under 800 bytes) as
        // fit: a buffer with room for one more beside them holds all.
        std::vector<char> sel;
        for (std::size_t size = 4000; size <= kselectionbytes; size *= 4) {
            sel.assign(size, 0);
            v->delegate->getentities(v->view, sel.data(), static_cast<int>(size));
            if (std::strlen(sel.data()) + kentitybytes < size) break;
        }
        out = splitall(sel.data(), '@');
    }
    return out;
}

bool toomany(std::size_t n) {
    if (n <= static_cast<std::size_t>(kmaxentities)) return false;
    showqueryerr(21, 0, std::to_string(n).c_str());
    return true;
}

// More reports than the dialog accepts are refused before anything starts.
bool toomanyreports(cqvdlg* v, std::size_t n) {
    if (n <= static_cast<std::size_t>(kmaxreports)) return false;
    char text[200];
    std::snprintf(text, sizeof text,
                  "Too many reports selected.\nYou have selected %zu reports. Maximum allowed is %d", n,
                  kmaxreports);
    v->MessageBox(text, nullptr, MB_OK | MB_ICONEXCLAMATION);
    return true;
}

}  // namespace

int cqvdlg::exportcompanywise(const char* list, int mode, const char* prefix) {
    if (!m_hWnd || !list || (mode != 0 && mode != 1)) return 0;
    const std::vector<std::string> reports = splitall(list, '|');
    if (toomanyreports(this, reports.size())) return 0;
    const int nreports = static_cast<int>(reports.size());
    const bool fromlist = qvlayout == 5 || qvlayout == 11 || qvlayout == 16;
    const int selected = fromlist && entities.m_hWnd ? static_cast<int>(entities.GetSelectedCount()) : 1;
    openprogress(nreports * selected);
    const std::vector<std::string> ents = exportentities(this);
    if (!toomany(ents.size())) {
        int place = 0;
        for (const std::string& e : ents) {
            if (stopped(progress)) break;
            const std::string cocodes = entityfields(e.c_str());
            char path[260];
            if (!workbookpath(this, prefix, ++place, path, sizeof path)) continue;
            const std::string cmd = manycommand(this, mode, cocodes, list, path);
            if (!cmd.empty()) exportreportxl_companywise(cmd.c_str());
        }
    }
    closeprogress();
    return 0;
}

int cqvdlg::exportreportwise(const char* list, int mode, const char* prefix) {
    if (!m_hWnd || !list || (mode != 2 && mode != 3)) return 0;
    const std::vector<std::string> reports = splitall(list, '|');
    if (toomanyreports(this, reports.size())) return 0;
    const int nreports = static_cast<int>(reports.size());
    for (int i = 0; i < nreports && !stopped(progress); ++i) {
        const std::vector<std::string> ents = exportentities(this);
        if (toomany(ents.size())) break;
        std::string cocodes;
        for (const std::string& e : ents) {
            const std::string f = entityfields(e.c_str());
            if (f.empty()) continue;
            if (!cocodes.empty()) cocodes += "|";
            cocodes += f;
        }
        openprogress(static_cast<int>(ents.size()) * nreports);
        char path[260];
        if (!workbookpath(this, prefix, i, path, sizeof path)) continue;
        const std::string cmd =
            manycommand(this, mode, cocodes, reports[static_cast<std::size_t>(i)].c_str(), path);
        if (!cmd.empty()) exportreportxl_reportwise(cmd.c_str());
    }
    closeprogress();
    return 0;
}

// ---- the executors ----------------------------------------------------------------------------------------

namespace {

// The command's parts, read whole: the entity and report lists in
// buffers as long as the command, so that nothing is cut.
struct manycmd {
    int mode = 0;
    std::vector<char> cocodes, repcodes;
    char path[260] = "";
};

bool readmany(cqvdlg* v, const char* cmd, manycmd& m) {
    if (!cmd) return false;
    char scratch[8];
    if (v->delegate->parseexportmanycmd(v->view, cmd, &m.mode, scratch, sizeof scratch, m.path,
                                        sizeof m.path) != 0)
        return false;
    const std::size_t size = std::strlen(cmd) + 1;
    m.cocodes.assign(size, 0);
    m.repcodes.assign(size, 0);
    qvcmd::readexportmanycmd(cmd, &m.mode, m.cocodes.data(), static_cast<int>(size), m.repcodes.data(),
                             static_cast<int>(size), m.path, sizeof m.path);
    return m.path[0] != 0;
}

}  // namespace

int cqvdlg::exportstep(cxlwrap& xl, const char* path, int i, bool last, bool sheets, const char* repfile,
                       const char* shade, bool companywise, int& offset, int& lastrows, int* rc) {
    if (!xl.isattached()) return -1;
    int opened = 0;
    if (i == 0) {
        opened = xl.newworkbook(nullptr, 0);
    } else {
        opened = xl.openworkbook(path, 0);
        if (opened == 0 && sheets)
            opened = xl.addsheet(nullptr);
        else if (opened == 0)
            offset += lastrows + 5;
    }
    if (opened != 0) return -1;
    *rc = -1;
    if (repfile && delegate->setreport(view, repfile, shade) == 0) {
        if (strip.m_hWnd && strip.IsWindowVisible() && shade[0]) strip.selectcode(shade);
        *rc = runreport();
    }
    char name[200] = "", title[200] = "", text[400];
    delegate->getentityname(view, name, sizeof name);
    delegate->getreporttitle(view, title, sizeof title);
    std::snprintf(text, sizeof text, companywise ? "Exporting Company -> %s" : "Exporting Report -> %s",
                  companywise ? name : title);
    say(progress, text, 10);
    std::snprintf(text, sizeof text, companywise ? "Exporting Report - %d. %s" : "Exporting Company - %d. %s",
                  i + 1, companywise ? title : name);
    say(progress, text, 13);
    if (sheets) offset = -1;
    if ((*rc == 0 || *rc == -2) && copyblock(xl, offset) == 0)
        lastrows = static_cast<int>(grid.GetRowCount());
    else if (!sheets)
        lastrows = 0;
    xl.showgridlines(0);
    if (last) xl.activatefirstsheet();
    xl.saveas(1, path);
    if (progress) progress->stepit(8, 0);
    return 0;
}

int cqvdlg::exportreportxl_companywise(const char* cmd) {
    manycmd m;
    if (!readmany(this, cmd, m)) return 0;
    const std::vector<std::string> reports = splitall(m.repcodes.data(), '|');
    const int n = static_cast<int>(reports.size());
    delegate->setentity(view, m.cocodes.data());
    const int own = openprogress(n);
    int rc = 0;
    if (makefolder(this, m.path) && n > 0 && !stopped(progress)) {
        cxlwrap xl;
        int offset = -1, lastrows = 0;
        for (int i = 0; i < n && !stopped(progress); ++i) {
            changed = 1;
            char text[400];
            std::snprintf(text, sizeof text, "Exporting report-%d out of %d selected reports", i + 1, n);
            say(progress, text, 5);
            char parts[3][200] = {};
            const bool known =
                qv::splitfields(reports[static_cast<std::size_t>(i)].c_str(), '~', parts, 3) == 2;
            if (exportstep(xl, m.path, i, i == n - 1 && n >= 2, m.mode == 0, known ? parts[0] : nullptr,
                           parts[1], true, offset, lastrows, &rc) != 0)
                break;
        }
    }
    if (own) closeprogress();
    return rc;
}

int cqvdlg::exportreportxl_reportwise(const char* cmd) {
    manycmd m;
    if (!readmany(this, cmd, m)) return 0;
    // Every entity of the command, two fields each.
    const std::vector<std::string> fields = splitall(m.cocodes.data(), '|');
    const int n = static_cast<int>(fields.size() / 2);
    char parts[3][200] = {};
    const bool tworeport = qv::splitfields(m.repcodes.data(), '~', parts, 3) == 2;
    const int own = openprogress(n);
    int rc = 0;
    if (makefolder(this, m.path) && n > 0 && !stopped(progress)) {
        cxlwrap xl;
        int offset = -1, lastrows = 0;
        for (int i = 0; i < n && !stopped(progress); ++i) {
            changed = 1;
            const std::size_t at = 2 * static_cast<std::size_t>(i);
            const std::string entity = fields[at] + "|" + fields[at + 1];
            delegate->setentity(view, entity.c_str());
            char text[400];
            std::snprintf(text, sizeof text, "Exporting Company-%d out of %d selected companies", i + 1, n);
            say(progress, text, 5);
            if (exportstep(xl, m.path, i, i == n - 1 && n >= 2, m.mode == 2, tworeport ? parts[0] : nullptr,
                           parts[1], false, offset, lastrows, &rc) != 0)
                break;
        }
    }
    if (own) closeprogress();
    return rc;
}
