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
        char sel[200] = "";
        v->delegate->getentities(v->view, sel, sizeof sel);
        static thread_local char items[200][200];
        const int n = sel[0] ? qv::splitfields(sel, '@', items, 200) : 0;
        for (int i = 0; i < n; ++i) out.emplace_back(items[i]);
    }
    return out;
}

bool toomany(std::size_t n) {
    if (n <= static_cast<std::size_t>(kmaxentities)) return false;
    showqueryerr(21, 0, std::to_string(n).c_str());
    return true;
}

}  // namespace

int cqvdlg::exportcompanywise(const char* list, int mode, const char* prefix) {
    if (!m_hWnd || !list || (mode != 0 && mode != 1)) return 0;
    static thread_local char reports[200][200];
    const int nreports = qv::splitfields(list, '|', reports, 200);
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
            char cmd[2000];
            if (delegate->exportmanycmd(view, cmd, sizeof cmd, mode, cocodes.c_str(), list, path) == 0)
                exportreportxl_companywise(cmd);
        }
    }
    closeprogress();
    return 0;
}

int cqvdlg::exportreportwise(const char* list, int mode, const char* prefix) {
    if (!m_hWnd || !list || (mode != 2 && mode != 3)) return 0;
    static thread_local char reports[20][200];
    const int nreports = qv::splitfields(list, '|', reports, 20);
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
        char cmd[4000];
        if (delegate->exportmanycmd(view, cmd, sizeof cmd, mode, cocodes.c_str(), reports[i], path) == 0)
            exportreportxl_reportwise(cmd);
    }
    closeprogress();
    return 0;
}

// ---- the executors ----------------------------------------------------------------------------------------

namespace {

// The command's parts, read whole (an entity list of up to 4007
// characters, so that no entity is cut into another).
struct manycmd {
    int mode = 0;
    char cocodes[4008] = "";
    char repcodes[4000] = "";
    char path[260] = "";
};

bool readmany(cqvdlg* v, const char* cmd, manycmd& m) {
    if (!cmd) return false;
    char scratch[8];
    if (v->delegate->parseexportmanycmd(v->view, cmd, &m.mode, scratch, sizeof scratch, m.path,
                                        sizeof m.path) != 0)
        return false;
    qvcmd::readexportmanycmd(cmd, &m.mode, m.cocodes, sizeof m.cocodes, m.repcodes, sizeof m.repcodes, m.path,
                             sizeof m.path);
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
    static thread_local manycmd m;
    m = manycmd{};
    if (!readmany(this, cmd, m)) return 0;
    static thread_local char reports[200][200];
    const int n = m.repcodes[0] ? qv::splitfields(m.repcodes, '|', reports, 200) : 0;
    delegate->setentity(view, m.cocodes);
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
            const bool known = qv::splitfields(reports[i], '~', parts, 3) == 2;
            if (exportstep(xl, m.path, i, i == n - 1 && n >= 2, m.mode == 0, known ? parts[0] : nullptr,
                           parts[1], true, offset, lastrows, &rc) != 0)
                break;
        }
    }
    if (own) closeprogress();
    return rc;
}

int cqvdlg::exportreportxl_reportwise(const char* cmd) {
    static thread_local manycmd m;
    m = manycmd{};
    if (!readmany(this, cmd, m)) return 0;
    static thread_local char fields[200][200];
    const int nfields = m.cocodes[0] ? qv::splitfields(m.cocodes, '|', fields, 200) : 0;
    const int n = nfields / 2;
    char parts[3][200] = {};
    const bool tworeport = qv::splitfields(m.repcodes, '~', parts, 3) == 2;
    const int own = openprogress(n);
    int rc = 0;
    if (makefolder(this, m.path) && n > 0 && !stopped(progress)) {
        cxlwrap xl;
        int offset = -1, lastrows = 0;
        for (int i = 0; i < n && !stopped(progress); ++i) {
            changed = 1;
            const std::string entity = std::string(fields[2 * i]) + "|" + fields[2 * i + 1];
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
