// casview: loading downloaded worksheet data into a sheet: the "rcs" route
// through a user report, the "rcod" route through the report-code
// interpreter with its progress window.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/cglob.h"
#include "core/svc/svcviewer.h"
#include "core/vu/cvu.h"
#include "frame/clpd.h"
#include "mfc/wnd/cursor.h"
#include "link/net/plainname.h"
#include "rcod/rcodgrid.h"
#include "textutil/strings.h"
#include "win32/files.h"
#include "win32/ini.h"
#include "worksheet/asgrid.h"
#include "worksheet/asview.h"
#include "worksheet/awsmdlg.h"

namespace {

int viewerrunaws(CGXGridCore* grid, const char* name, const char* text) {
    return svc::viewer().runaws(grid, name, text);
}

// The current "WS Sheet" (TB_CURNT), as any sheet of "awsdu" answers
// "getactivedv"; null without one.
cawsv* currentsheet() {
    cvu::cudlr list(cvu::kworksheetlist);
    const std::intptr_t first = list.down(cvu::cudlr::end);
    if (!list.isvalid(first)) return nullptr;
    cvu::cv* found = nullptr;
    if (cvu::cmdr(cvu::tocv(first), &found, "getactivedv", casview::kkind) != 0) return nullptr;
    return dynamic_cast<cawsv*>(found);
}

// Ends a line at its first CR, LF or FF, then drops trailing blanks and tabs.
void cutline(char* line) noexcept {
    line[std::strcspn(line, "\r\n\f")] = 0;
    std::size_t n = std::strlen(line);
    while (n > 0 && (line[n - 1] == ' ' || line[n - 1] == '\t')) line[--n] = 0;
}

// The number after "setcolcount " in line: -1 when it is no number.
long colcountof(const char* at) noexcept {
    while (*at == ' ' || *at == '\t') ++at;
    if (*at < '0' || *at > '9') return -1;
    errno = 0;
    char* end = nullptr;
    const long n = std::strtol(at, &end, 10);
    if (errno == ERANGE) return -1;
    return n;
}

}  // namespace

int (*casview::runaws)(CGXGridCore* grid, const char* name, const char* text) = &viewerrunaws;

// ---- the line filter ----------------------------------------------------------------

casview::cfeed::cfeed(long usedbottom, long usedright) noexcept
    : maxcols(usedright), nofreeze(usedbottom > kfreezeedge || usedright > kfreezeedge) {}

int casview::cfeed::take(char* line) noexcept {
    cutline(line);
    static constexpr char kcolcount[] = "setcolcount ";
    if (const char* at = std::strstr(line, kcolcount)) {
        const long n = colcountof(at + sizeof kcolcount - 1);
        if (n < 0 || n > kmaxcols || n <= maxcols) return kskip;
        maxcols = n;
    }
    const bool freeze = std::strstr(line, "freezerows ") || std::strstr(line, "freezecols ");
    ++counter;
    return freeze && nofreeze ? kignore : krun;
}

// ---- loading ------------------------------------------------------------------------

int casview::loadsheet(const char* kind, const char* name, const char* text, int mode) {
    if (!kind || (!strieq(kind, "rcs") && !strieq(kind, "rcod"))) return -1;
    // The name comes from the server and becomes a file of the temporary
    // folder and the sheet's name on the server.
    if (!mx::link::plainname(name) || std::strlen(name) >= static_cast<std::size_t>(kname) ||
        std::strpbrk(name, "{}"))
        return -1;
    cawsv* sheet = mode == 0 ? nullptr : currentsheet();
    const bool made = sheet == nullptr;
    if (sheet && mode == 2)
        if (auto* grid = dynamic_cast<casgrid*>(sheet)) grid->clearall();
    if (made) {
        cvu::cv* unit = nullptr;
        if (createsheet(&unit, kkind) != 0) return -1;
        sheet = dynamic_cast<cawsv*>(unit);
    }
    auto* grid = dynamic_cast<casgrid*>(sheet);
    if (!grid) return -1;

    char file[cglob::kfolder + 32];
    std::snprintf(file, sizeof file, "%s//wstitle.list", glob.tmpdir);
    static char title[kwstitle];
    GetPrivateProfileStringA(name, "title", "", title, sizeof title, file);
    dlg.refreshicons();
    if (made)
        dlg.settabname(title[0] ? title : name);
    else if (!sheet->ontop && dlg.tab.GetSafeHwnd())
        dlg.tab.HighlightItem(sheet->tabindex, TRUE);

    CGXRange used;
    used.top = used.left = used.bottom = used.right = 0;
    grid->getusedrange(used);
    int rc = 0;
    if (strieq(kind, "rcs")) {
        const BOOL was = grid->GetParam()->IsEnableUndo();
        grid->GetParam()->EnableUndo(FALSE);
        rc = runaws ? runaws(grid, name, text ? text : "") : -1;
        grid->GetParam()->EnableUndo(was);
        grid->setdataname(name);
    } else {
        char path[cglob::kfolder + kname + 8];
        std::snprintf(path, sizeof path, "%s\\%s.rcod", glob.tmpdir, name);
        grid->setdataname(name);
        rc = loadrcod(grid, path);
    }
    // Steps recorded before the load would apply to cells the load replaced.
    grid->GetParam()->EmptyUndoList();
    grid->GetParam()->EmptyRedoList();
    if (dlg.tab.GetSafeHwnd()) dlg.tab.selectitem(sheet->tabindex);
    grid->SetTopRow(static_cast<ROWCOL>(used.bottom + 1), GX_UPDATENOW);
    return rc;
}

namespace {

// The progress window of a load: shown when it could be made, its owner's
// redrawing suspended while it is up.
struct loadprogress {
    clpd pd{nullptr};
    CWnd* owner = nullptr;
    bool up = false;
    std::chrono::steady_clock::time_point last{};

    void open() {
        if (!pd.create()) return;
        up = true;
        owner = pd.owner;
        if (owner && owner->GetSafeHwnd()) owner->SetRedraw(FALSE);
        pd.ShowWindow(SW_SHOW);
        pd.showanim(1);
        pd.startanim(7);
        for (int id : {clpd::kbar, 2, clpd::kpercent})
            if (CWnd* w = pd.GetDlgItem(id)) w->ShowWindow(SW_HIDE);
        pd.setmsg("Preparing WS sheet", clpd::kcaptiontype);
    }
    // The text and a step at most every 50 ms, so that repaints do not
    // dominate a long file; true when the user pressed Abort.
    bool step(const char* text) {
        if (!up) return false;
        const auto now = std::chrono::steady_clock::now();
        if (now - last >= std::chrono::milliseconds(50)) {
            last = now;
            pd.setmsg(text, 5);
            pd.stepit(8, 0);
        }
        return pd.stop == 1;
    }
    void close() {
        if (up) pd.DestroyWindow();
        if (owner && owner->GetSafeHwnd()) owner->SetRedraw(TRUE);
        up = false;
    }
};

// The worksheet's interpreter behind the load's line filter and progress
// window. The report-code reader hands it every line (cut, trimmed, a long
// line's rest dropped); the filter may skip it or only count it; after
// Abort nothing more runs. Lines a command runs in turn go straight on.
class filteredgrid : public crcod::crcodgrid {
public:
    filteredgrid(casview::cfeed& feed, loadprogress& progress)
        : crcodgrid(0, nullptr), feed_(feed), progress_(progress) {}

    int exec(int& result, const char* line) override {
        if (depth_ > 0) return crcodgrid::exec(result, line);
        if (aborted_ || !line) return 0;
        text_.assign(line);
        const int counter = feed_.counter;
        const int fate = feed_.take(text_.data());
        if (fate == casview::cfeed::kskip) return 0;
        int rc = 0;
        if (fate == casview::cfeed::krun) {
            ++depth_;
            rc = crcodgrid::exec(result, text_.c_str());
            --depth_;
        }
        char progress[64];
        std::snprintf(progress, sizeof progress, "Processing line number: %d...", counter);
        if (progress_.step(progress)) aborted_ = true;
        return rc;
    }

private:
    casview::cfeed& feed_;
    loadprogress& progress_;
    std::string text_;
    int depth_ = 0;
    bool aborted_ = false;
};

}  // namespace

int casview::loadrcod(casgrid* grid, const char* path) {
    if (!grid) return -1;
    CGXRange used;
    used.top = used.left = used.bottom = used.right = 0;
    grid->getusedrange(used);
    const long bottom = static_cast<long>(used.bottom), right = static_cast<long>(used.right);
    const long left = static_cast<long>(used.left);
    CWaitCursor wait;
    const BOOL locked = grid->LockUpdate(TRUE);
    loadprogress progress;
    cfeed feed(bottom, right);
    // The worksheet's grid is already set up, so the interpreter starts
    // begun without taking a control over.
    filteredgrid rcod(feed, progress);
    rcod.setgrid(grid);
    rcod.begun = 1;
    rcod.enableundo(0);
    rcod.setrowcount(static_cast<int>(bottom + 2));
    rcod.setcolcount(static_cast<int>(right > 1 ? right : 1));
    rcod.sethome(static_cast<int>(bottom + 2), static_cast<int>(left > 1 ? left : 1));

    int rc = 0;
    std::FILE* file = path && *path ? win32::fopen(path, "rb") : nullptr;
    if (!file) {
        rc = -1;
    } else {
        progress.open();
        // The one reader of report code: its line ends, its long lines.
        crcod::feedlines(&rcod, file, nullptr, nullptr);
        progress.close();
        std::fclose(file);
    }
    rcod.enableundo(1);
    grid->LockUpdate(locked);
    grid->Redraw();
    return rc;
}
