// The executor's runs: the report's three sections, the worksheet road,
// the text road, the sheet store's context and the path guard of a run.
#include <climits>
#include <memory>
#include <cstdlib>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "core/cglob.h"
#include "csectex.h"
#include "expr/pathguard.h"
#include "fields/ffvf.h"
#include "grid/core/gxcore.h"
#include "kitgrid.h"
#include "kits/cappiniwalk.h"
#include "rcs/wrcs.h"
#include "settings/cwini.h"
#include "streams/fdio.h"
#include "textutil/clocale.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "win32/files.h"
#include "win32/path.h"

namespace crepex {

namespace {

constexpr int kPath = 1024;      // a path, terminator included
constexpr int kContext = 20000;  // the sheet's context text, terminator included
constexpr char kNoData[] = "No data provided to execute report";

// The real path of an existing folder, or "".
std::string realfolder(const char* folder) {
    if (!folder || !*folder) return {};
    char buf[PATH_MAX];
    const std::string host = win32::hostpath(folder);
    return !host.empty() && ::realpath(host.c_str(), buf) ? std::string(buf) : std::string();
}

// Where a path leads: the real path of what exists, or the real folder
// and the name of a file to be made there; "" when it cannot be told (a
// link whose target is missing, a missing folder, a name "." or "..").
std::string resolved(const char* path) {
    const std::string host = win32::hostpath(path);
    if (host.empty()) return {};
    char buf[PATH_MAX];
    if (::realpath(host.c_str(), buf)) return buf;
    struct stat st;
    if (::lstat(host.c_str(), &st) == 0) return {};
    const std::size_t slash = host.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : host.substr(0, slash);
    const std::string name = slash == std::string::npos ? host : host.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return {};
    if (!::realpath(dir.c_str(), buf)) return {};
    const std::string d(buf);
    return d == "/" ? "/" + name : d + "/" + name;
}

bool inside(const std::string& path, const std::string& folder) {
    if (folder.empty() || path.compare(0, folder.size(), folder) != 0) return false;
    return path.size() == folder.size() || path[folder.size()] == '/' || folder == "/";
}

// The guard of a run: the temporary folder, the text-output folder and the
// user's report folder.
int reportguard(void*, const char* path, int) {
    if (path) {
        const std::string where = resolved(path);
        if (!where.empty())
            for (const char* folder : {glob.tmpdir, glob.textdir, glob.userrepsdir})
                if (!streq(folder, ".") && inside(where, realfolder(folder))) return 1;
    }
    dlog("refused path %s", path ? path : "null");
    return 0;
}

bool readable(const char* path) { return win32::access(path, R_OK) == 0; }

}  // namespace

void csectex::resetcontext() noexcept {
    setctxstr("rcspath", "");
    setctxstr("dumpfname", "");
    setctxnum("awsheadrow", -1);
    setctxnum("awsheadcol", -1);
    setctxnum("sdatarow", 0);
    setctxnum("sdatacol", 0);
    setctxstr("rcsheaderrows", "");
}

// Resets the context and reads the sheet's context text (WSINFO) from its
// part files when both are there, saving the store back with its head at
// the fixed rows and columns. 0, or -1 (messages appended) when the store
// cannot be loaded.
int csectex::prepare(const char* sheet, char* context, int size) noexcept {
    resetcontext();
    context[0] = 0;
    char fpath[kPath], vpath[kPath];
    tu::snprintf_c(fpath, sizeof fpath, "%s\\%s.f", glob.tmpdir, sheet);
    tu::snprintf_c(vpath, sizeof vpath, "%s\\%s.v", glob.tmpdir, sheet);
    if (!fexist(fpath) || !fexist(vpath)) return 0;
    std::optional<chfvkv::cffvf> fv(std::in_place, fpath, vpath);
    std::optional<cwrcs> store(std::in_place, &*fv);
    if (store->load() != 0) {
        adderror("RCS init failed");
        adderror("Setqvdata failed");
        return -1;
    }
    store->sethead(store->getfr(), store->getfc());
    strncpyz(context, store->getwsinfo(), size);
    store->save(0);
    store.reset();
    fv.reset();
    return 0;
}

int csectex::run(const char* name) noexcept {
    if (!plainname(name)) {
        adderror(kNoData);
        return -1;
    }
    // A top-level run starts a fresh step count and puts the guard up.
    cev::pathguardfn oldguard = nullptr;
    void* oldcontext = nullptr;
    if (runs_++ == 0) {
        steps = 0;
        stopped = 0;
        cev::setpathguard(&reportguard, this, &oldguard, &oldcontext);
    }
    char p[kPath], q[kPath];
    tu::snprintf_c(p, sizeof p, "%s\\%s.rpt", glob.tmpdir, name);
    tu::snprintf_c(q, sizeof q, "%s\\%s.ccr", glob.tmpdir, name);
    linepos_ = 0;
    line_[0] = 0;
    int result = -1;
    if (readable(p)) {
        mxkits::appiniwalk->open(p);
        mxkits::appiniwalk->indexsections();
        result = execsect("init") == 0 ? execsect("work") : -1;
        execsect("fini");
        mxkits::appiniwalk->close();
        if (stopped) result = -1;
    } else if (!readable(q)) {
        char msg[kPath + 64];
        tu::snprintf_c(msg, sizeof msg, "Report file '%s' does not exists", name);
        adderror(msg);
    }
    if (--runs_ == 0) cev::setpathguard(oldguard, oldcontext);
    return result;
}

int csectex::runaws(CGXGridCore* grid, const char* sheet, const char* report) noexcept {
    int result = -1;
    if (!grid || !plainname(sheet) || !plainname(report)) {
        adderror(kNoData);
    } else {
        auto context = std::make_unique<char[]>(kContext);
        if (prepare(sheet, context.get(), kContext) == 0) {
            setcontext(context.get());
            CGXGridCore* const old = settargetgrid(grid);
            const BOOL lock = grid->LockUpdate(TRUE);
            ROWCOL top = 0, left = 0, bottom = 0, right = 0;
            grid->GetUsedRange(&top, &left, &bottom, &right);
            char path[kPath];
            tu::snprintf_c(path, sizeof path, "%s\\%s", glob.tmpdir, sheet);
            setctxstr("rcspath", path);
            setctxnum("awsheadrow", static_cast<int>(bottom));
            setctxnum("awsheadcol", static_cast<int>(right));
            result = run(report);
            grid->LockUpdate(lock);
            grid->Redraw(GX_INVALIDATE);
            settargetgrid(old);
        }
    }
    if (grid && result != 0 && errlen_ > 0) {
        grid->SetRowCount(10);
        grid->SetColCount(10);
        grid->SetCoveredCellsRowCol(1, 1, 9, 9);
        grid->SetValueRange(CGXRange(1, 1), err_);
    }
    return result;
}

int csectex::runtext(const char* dump, const char* report, const char* sheet, int mode) noexcept {
    if (!dump || !plainname(report) || !plainname(sheet)) {
        adderror(kNoData);
        return -1;
    }
    auto context = std::make_unique<char[]>(kContext);
    if (prepare(sheet, context.get(), kContext) != 0) return -1;
    setcontext(context.get());
    char path[kPath];
    tu::snprintf_c(path, sizeof path, "%s\\%s", glob.tmpdir, sheet);
    setctxstr("rcspath", path);
    char name[kPath];
    strncpyz(name, dump);
    setctxstr("dumpfname", name);
    if (cwini* item = winifind("On_Merovanix_Start_Up", "Text_Dir")) {
        item->totext(glob.textdir);
        setctxstr("userdocdir", glob.textdir);
    }
    setctxstr("fopenmode", mode == 1 ? "a+" : "w");
    // A text run's errors reach the debug log only.
    return run(report);
}

}  // namespace crepex
