// ctchartdlg: the company list (rows, heading, finding and adding), start
// sets, publishing the selection to the report document, the current
// entity; seltoentities.
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "app/cwinappex.h"
#include "core/appobjects.h"
#include "core/cglob.h"
#include "core/cprogressdlg.h"
#include "shared/frameutil.h"
#include "mfc/wnd/listappend.h"
#include "link/net/plainname.h"
#include "link/net/webtask.h"
#include "techcharts/tchartdlg.h"
#include "techcharts/tchartdlg_cosfile.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "textutil/wildcard.h"
#include "viewer/qvmaster.h"
#include "viewer/repdoc.h"
#include "win32/files.h"

namespace {

constexpr int kline = 2000;  // a start set's line: at most 1999 characters

// Splits text at sep into at most n fields.
std::vector<std::string> split(const char* text, char sep, int n) {
    std::vector<std::string> out;
    const char* p = text ? text : "";
    while (static_cast<int>(out.size()) < n) {
        const char* end = std::strchr(p, sep);
        out.emplace_back(p, end ? static_cast<std::size_t>(end - p) : std::strlen(p));
        if (!end) break;
        p = end + 1;
    }
    return out;
}

// The company master, fetched when its checksum differs and loaded once.
int loadcompanies() {
    if (commaster) return commaster->isloaded() ? 0 : -1;
    if (cwebtask* web = glob.webtask()) {
        int flag = 0;
        web->dfileusingmd5(nullptr, glob.mastersdir, "masters~cobkgrd.dt", &flag, 0);
    }
    char path[cglob::kfolder * 2];
    std::snprintf(path, sizeof path, "%s/%s", glob.mastersdir, "cobkgrd.dt");
    auto* m = new (std::nothrow) crecol::cmaster(path);
    if (!m) return -1;
    if (m->load() != 0) {
        delete m;
        return -1;
    }
    commaster = m;
    return 0;
}

// The company's name when the code is in the (loaded) company master.
bool companyname(const qv::index& ix, long long code, std::string* name) {
    crecol::cmaster* m = ix.master();
    if (!ix.ok() || code <= 0 || m->findeq(ix.ndx(), code) != 0) return false;
    if (name) *name = ix.text(ix.col("company_name"));
    return true;
}

// The selection's pairs "0|code" joined by "@", whole pairs only within
// limit-1 characters.
void joinpair(std::string& all, const std::string& pair, int limit, bool& full) {
    const std::size_t grown = all.size() + (all.empty() ? 0 : 1) + pair.size();
    if (full || static_cast<long long>(grown) >= limit) {
        full = true;
        return;
    }
    if (!all.empty()) all += "@";
    all += pair;
}

// A company's name as its row shows it: proper case, cut to kline - 1.
void rowname(char (&text)[kline], const char* name) {
    strncpyz(text, name);
    propercase(text);
}

// Appends a company row: the name, the code, item data 0. The row, or -1.
int appendrow(clistctrl& list, const char* name, const char* code) {
    char text[kline];
    rowname(text, name);
    const int row = list.InsertItem(LVIF_TEXT | LVIF_PARAM, list.GetItemCount(), text, 0, 0, 0, 0);
    if (row >= 0 && !list.SetItemText(row, 1, code)) dlog("addn setitem failed to add cocode");
    return row;
}

}  // namespace

// ---- the list --------------------------------------------------------------------------------------

void ctchartdlg::setlistheading() {
    if (!entities.m_hWnd) return;
    CRect c;
    entities.GetClientRect(&c);
    char spec[200];
    std::snprintf(spec, sizeof spec, "|.|0.Select Company (%ld)..%d|1...0",
                  static_cast<long>(entities.GetItemCount()), static_cast<int>(c.Width()));
    entities.setcolumns(spec);
}

int ctchartdlg::findcompany(const char* record) {
    const auto f = split(record, '|', 4);
    if (!record || !*record) {
        dlog("OnGo data input wrong");
        return -1;
    }
    const char* name = f.size() > 1 ? f[1].c_str() : "";
    const char* code = f.size() > 2 ? f[2].c_str() : "";
    char cell[ktext];
    const int rows = entities.m_hWnd ? entities.GetItemCount() : 0;
    for (int r = 0; r < rows; ++r) {
        if (!strieq(entities.getitemtext(cell, r, 0), name)) continue;
        if (strieq(entities.getitemtext(cell, r, 1), code)) return r;
    }
    return -1;
}

int ctchartdlg::addcompany(const char* record, const char* options, int flag) {
    if (!record || !*record || !entities.m_hWnd) return 0;
    const char* opts = options ? options : "";
    const auto f = split(record, '|', 4);
    int row = -1;
    if (!wildeq(opts, "*checkunique{0}*", 1)) row = findcompany(record);
    if (row < 0 && f.size() == 3 && std::atoi(f[0].c_str()) == 0 && !f[0].empty())
        row = appendrow(entities, f[1].c_str(), f[2].c_str());
    if (!flag || row < 0) return 0;
    if (wildeq(opts, "*select{1}*", 1))
        entities.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    if (wildeq(opts, "*visible{1}*", 1)) entities.EnsureVisible(row, FALSE);
    return 1;
}

int ctchartdlg::addentities(const char* record, int makecurrent, const char* options) {
    if (freezereports) return -1;
    if (hasentitylist(qvlayout)) {
        addcompany(record, options, makecurrent);
        setlistheading();
    }
    const auto f = split(record, '|', 4);
    if (makecurrent && f.size() == 3) {
        const bool own = qvlayout != 3 && qvlayout != 8 && qvlayout != 9 && qvlayout != 14;
        if (own) strncpyz(curentity, record);
        // The company made current is charted at once, as a click on its
        // row charts it: the run is armed for the update the document
        // sends, so that the row shown selected is the one drawn.
        const std::uint8_t armed = changed;
        if (own) changed = 1;
        if (crepdoc* doc = document()) doc->settitle((f[0] + "|" + f[2]).c_str());
        changed = armed;
    }
    return 0;
}

int ctchartdlg::clearlist() { return cbaserepchart::clearlist(); }

void ctchartdlg::clearselcompanies() {
    if (!entities.m_hWnd) return;
    // The company the chart shows ("0|name|code") goes with its row.
    const std::vector<std::string> shown = split(curentity, '|', 3);
    bool gone = false, removed = false;
    char code[ktext];
    for (int r = entities.GetNextItem(-1, LVNI_SELECTED); r >= 0;
         r = entities.GetNextItem(-1, LVNI_SELECTED)) {
        entities.getitemtext(code, r, 1);
        gone = gone || (shown.size() >= 3 && shown[2] == code);
        if (!entities.DeleteItem(r)) break;
        removed = true;
    }
    setlistheading();
    if (gone) forgetentity();
    // The selection published named the rows removed.
    if (removed)
        if (crepdoc* doc = document()) doc->clearselection();
}

void ctchartdlg::clearallcompanies() {
    if (!entities.m_hWnd) return;
    entities.DeleteAllItems();
    setlistheading();
    forgetentity();
    if (crepdoc* doc = document()) doc->clearselection();
}

// ---- start sets --------------------------------------------------------------------------------------

namespace {

// The local file of a start set ("USER|name" or "<kind>|viewer name"),
// fetched from the server first, and the name the progress window shows:
// 0, -1 when the set names no file that may be had.
int startsetfile(const std::vector<std::string>& f, std::string* path, std::string* display) {
    const std::string& name = f[1];
    cwebtask* web = glob.webtask();
    if (strieq(f[0].c_str(), "USER")) {
        *display = name;
        // The name comes from settings and layouts: its last "/" part,
        // a plain file name, is the local file.
        const std::size_t slash = name.rfind('/');
        std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
        if (stristr(name.c_str(), ".psu")) file += ".psu";
        if (!mx::link::plainname(file.c_str())) {
            dlog("tchartdlg: the user set \"%s\" is not a plain file name", name.c_str());
            return -1;
        }
        *path = std::string(glob.usersetsdir) + "/" + file;
        if (web) web->downlfileas(path->c_str(), "usersets", name.c_str(), "", nullptr);
        return 0;
    }
    qv::index ix(&mindproj, "indprk3");
    if (!ix.ok() || mindproj.findge(ix.ndx(), name.c_str()) != 0) return -1;
    if (!strieq(ix.text(ix.col("ind_mqvname")), name.c_str()) || !streq(ix.text(ix.col("has_co")), "Y"))
        return -1;
    const std::string code = ix.text(ix.col("industry_gp_code"));
    *display = ix.text(ix.col("industry_name"));
    const std::string file = "cs" + code + ".psc";
    if (code.empty() || !mx::link::plainname(file.c_str())) {
        dlog("tchartdlg: the set code \"%s\" is not a plain file name", code.c_str());
        return -1;
    }
    *path = std::string(glob.zantsetsdir) + "/" + file;
    ::DeleteFileA(path->c_str());
    char guide[300];
    std::snprintf(guide, sizeof guide, "-zantset{%s}", code.c_str());
    if (web) web->downlfileas(path->c_str(), "getcofromcset", "", guide, "bz2");
    return 0;
}

// One load of a start set into the list: the master's index and name
// column looked up once, the progress window, the rows found.
struct setload {
    clistctrl& list;
    qv::index& ix;
    int namecol;
    cprogressdlg& progress;
    bool shown;
    const std::string& display;
    int added = 0;
    std::chrono::steady_clock::time_point lastshown{};

    // A code of the set: its company appended (as addcompany appends a
    // record "0|name|code" it finds no fault with), the progress stepped.
    // 1 when "&Stop" was pressed.
    static int each(void* ctx, const char* code) {
        auto& s = *static_cast<setload*>(ctx);
        crecol::cmaster* m = s.ix.master();
        const long long n = std::strtoll(code, nullptr, 10);
        if (n <= 0 || m->findeq(s.ix.ndx(), n) != 0) return 0;
        const char* name = s.ix.text(s.namecol);
        // A "|" in either part would split the record into more than three.
        if (!std::strchr(name, '|') && !std::strchr(code, '|')) s.append(name, code);
        ++s.added;
        s.step();
        return s.shown && s.progress.cancelled ? 1 : 0;
    }
    // The row appendrow would add, in one step: the dialog follows no
    // insertions into its list, so the per-row notification is left out.
    void append(const char* name, const char* code) {
        char text[kline];
        rowname(text, name);
        const LPCSTR texts[2] = {text, code};
        ListAppendRow(list, LVAPPENDROWA{texts, 2, 0, 0}, 0);
    }
    // The count and the spinner at most every 50 ms (the first row
    // always): repainting them per row cost far more than the rows.
    void step() {
        if (!shown) return;
        const auto now = std::chrono::steady_clock::now();
        if (added != 1 && now - lastshown < std::chrono::milliseconds(50)) return;
        lastshown = now;
        progress.ShowWindow(SW_SHOW);
        char msg[400];
        std::snprintf(msg, sizeof msg, "Entities of %s:%d", display.c_str(), added);
        progress.setmsg(msg);
        progress.spin();
    }
};

}  // namespace

int ctchartdlg::loadstartset(const char* set) {
    const auto f = split(set, '|', 3);
    if (f.size() != 2) return -1;
    std::string display, path;
    if (startsetfile(f, &path, &display) != 0) return -1;
    std::FILE* in = win32::fopen(path.c_str(), "rb");
    if (!in) return -1;
    if (loadcompanies() != 0) {
        std::fclose(in);
        return -1;
    }
    qv::index ix(commaster, "cobkgk1");
    cprogressdlg progress;
    const bool shown = progress.create(this) != 0;
    if (shown) {
        progress.ShowWindow(SW_HIDE);
        progress.SetWindowText("Updating Entity List");
        progress.SetDlgItemText(IDCANCEL, "&Stop");
    }
    if (m_hWnd) SetRedraw(FALSE);
    if (ix.ok() && entities.m_hWnd) {
        setload load{entities, ix, ix.col("company_name"), progress, shown, display};
        cosfile::read(in, &setload::each, &load);
    }
    std::fclose(in);
    if (m_hWnd) {
        SetRedraw(TRUE);
        Invalidate(TRUE);
    }
    if (shown) progress.DestroyWindow();
    setlistheading();
    if (entities.GetItemCount() > 0)
        entities.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    if (m_hWnd) SetTimer(ktimercos, kcosdelay, nullptr);
    return 0;
}

// ---- the selection and the current entity ----------------------------------------------------------------

bool ctchartdlg::publishes(int kind) noexcept {
    switch (kind) {
    case 3:
    case 4:
    case 5:
    case 8:
    case 9:
    case 10:
    case 11:
    case 14:
    case 15:
    case 16: return true;
    default: return false;
    }
}

void ctchartdlg::oncompanytimer() {
    if (!changed) return;
    templatechosen = 0;
    publishcompanies();
    changed = 0;
}

void ctchartdlg::forgetentity() {
    if (!curentity[0] && !lastentity[0]) return;
    curentity[0] = 0;
    lastentity[0] = 0;
    chart.SetRedraw(FALSE);
    resetchart();
    chart.SetRedraw(TRUE);
    chart.Invalidate(TRUE);
}

int ctchartdlg::publishcompanies() {
    if (!publishes(qvlayout) || !entities.m_hWnd) return 0;
    std::string all;
    bool full = false, first = true;
    char name[ktext], code[ktext];
    for (int r = entities.GetNextItem(-1, LVNI_SELECTED); r >= 0;
         r = entities.GetNextItem(r, LVNI_SELECTED)) {
        entities.getitemtext(code, r, 1);
        if (first) {
            entities.getitemtext(name, r, 0);
            strncpyz(curentity, (std::string("0|") + name + "|" + code).c_str());
            first = false;
        }
        joinpair(all, std::string("0|") + code, kpublish, full);
    }
    if (crepdoc* doc = document()) doc->settitle(all.c_str());
    return 0;
}

int ctchartdlg::getentity(char* buf, int size) {
    if (!buf || size < 1) return -1;
    buf[0] = 0;
    if (publishes(qvlayout)) {
        strncpyz(buf, curentity, size);
    } else if (crepdoc* doc = document()) {
        char sel[crepdoc::ktitle];
        doc->gettitle(sel, sizeof sel);
        char records[kpublish];
        if (seltoentities(records, sizeof records, sel) == 0) {
            strncpyz(curentity, records);
            strncpyz(buf, curentity, size);
        }
    }
    return buf[0] ? 0 : -1;
}

int ctchartdlg::entitychanged() {
    char entity[ktext];
    if (getentity(entity, sizeof entity) == 0 && strieq(entity, lastentity)) return -1;
    return 0;
}

// ---- seltoentities ----------------------------------------------------------------------------------------

int seltoentities(char* buf, int size, const char* selection) {
    if (!buf || size < 1) return -1;
    buf[0] = 0;
    std::string all;
    bool full = false;
    for (const std::string& pair : split(selection, '@', 1000)) {
        const auto f = split(pair.c_str(), '|', 3);
        if (f.size() != 2 || f[1].empty()) continue;
        std::string name;
        if (std::atoi(f[0].c_str()) == 0) {
            if (loadcompanies() != 0) continue;
            qv::index ix(commaster, "cobkgk1");
            if (!companyname(ix, std::strtoll(f[1].c_str(), nullptr, 10), &name)) continue;
            joinpair(all, "0|" + name + "|" + f[1], size, full);
        } else {
            qv::index ix(&mindproj, "indprk1");
            if (!ix.ok() || mindproj.findeq(ix.ndx(), f[1].c_str()) != 0) continue;
            joinpair(all, std::string("1|") + ix.text(ix.col("industry_name")) + "|" + f[1], size, full);
        }
    }
    strncpyz(buf, all.c_str(), size);
    return buf[0] ? 0 : -1;
}
