// cglob masters: the vocabulary master and "vocab.ini", the unit master,
// the currency table, the expression check and the database timestamp.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/appobjects.h"
#include "core/checks/cthedbi.h"
#include "core/cglob.h"
#include "core/glob/parts.h"
#include "core/svc/svcserver.h"
#include "core/svc/svcviewer.h"
#include "expr/cabsemi.h"
#include "expr/cdbi.h"
#include "expr/lister.h"
#include "expr/prog.h"
#include "expr/scope.h"
#include "shared/frameutil.h"
#include "mfc/base/afx.h"
#include "textutil/dlog.h"
#include "textutil/logsink.h"
#include "textutil/strings.h"
#include "win32/clock.h"
#include "win32/files.h"

namespace {

// The checksum request in loadvocabmaster() spells this name out again as "masters~mervint.ini",
// so the two must be changed together.
constexpr const char* kvocabmaster = "mervint.ini";
// A folder word and a file name joined by "~". loadunitmast() then opens unitmast.dt in mastersdir
// under its own literal, which has to name the same file.
constexpr const char* kunitspec = "masters~unitmast.dt";

// The five counts of a vocabulary master's first line; -1 when absent.
struct ccounts {
    // Starting at -1 keeps an absent count apart from a count of 0, which complete() accepts.
    long long rec = -1, fld = -1, idx = -1, seg = -1, ssp = -1;
    bool complete() const noexcept { return rec >= 0 && fld >= 0 && idx >= 0 && seg >= 0 && ssp >= 0; }
    // Tests the upper limit only; negative counts are already turned away by complete(). It has to
    // pass before the counts are cast to int for the schema.
    bool fitint() const noexcept {
        const long long lim = 0x7fffffff;
        return rec <= lim && fld <= lim && idx <= lim && seg <= lim && ssp <= lim;
    }
};

// The first line of the file (at most size-1 characters, line end cut);
// false when it cannot be read.
bool firstline(char* line, int size, const char* path) noexcept {
    std::FILE* f = win32::fopen(path, "rb");
    if (!f) return false;
    // An empty file also ends here as a failure, because fgets returns null when it reads no
    // character.
    const bool ok = std::fgets(line, size, f) != nullptr;
    std::fclose(f);
    if (!ok) return false;
    line[std::strcspn(line, "\r\n")] = 0;
    return true;
}

// Name/value words of the line after its first character, split at colons
// and blanks (at most 20 words). A negative or missing value stays -1.
ccounts readcounts(const char* line) noexcept {
    ccounts c;
    const char* words[20];
    int lens[20];
    int n = 0;
    // An empty line has no first character to skip, so p then stays on the terminator and no word
    // is found.
    const char* p = *line ? line + 1 : line;
    while (*p && n < 20) {
        p += std::strspn(p, ": \t");
        if (!*p) break;
        const int len = static_cast<int>(std::strcspn(p, ": \t"));
        // Words are kept as pointers into line with their lengths; the line itself is not changed,
        // so no word is terminated.
        words[n] = p;
        lens[n++] = len;
        p += len;
    }
    // Words are taken in pairs, so "#reccnt:120 fldcnt:900" gives rec 120 and fld 900. A last name
    // without a value is ignored, and 20 words allow ten pairs.
    for (int i = 0; i + 1 < n; i += 2) {
        char name[20] = {};
        // A name of up to 19 characters leaves at least one zero of the cleared buffer as its
        // terminator; a longer one cannot be a known name.
        if (lens[i] >= static_cast<int>(sizeof name)) continue;
        std::memcpy(name, words[i], static_cast<std::size_t>(lens[i]));
        char* end = nullptr;
        const long long v = std::strtoll(words[i + 1], &end, 10);
        // The number must fill its whole word: "12x" stops early and the pair is dropped. A number
        // too large for long long becomes the largest one, which fitint() refuses later.
        if (end != words[i + 1] + lens[i + 1]) continue;
        long long* slot = std::strcmp(name, "reccnt") == 0   ? &c.rec
                          : std::strcmp(name, "fldcnt") == 0 ? &c.fld
                          : std::strcmp(name, "idxcnt") == 0 ? &c.idx
                          : std::strcmp(name, "segcnt") == 0 ? &c.seg
                          : std::strcmp(name, "nssp") == 0   ? &c.ssp
                                                             : nullptr;
        // If a name occurs twice, the later value replaces the earlier one.
        if (slot) *slot = v;
    }
    return c;
}

}  // namespace

// Runs in a fixed order: get the file if it is absent, read the counts, lay out the schema area,
// then load into it. The result is that of loadvocabini(), so vocabloaded is what tells whether
// the master itself was loaded.
int cglob::loadvocabmaster() noexcept {
    if (vocabloaded == 1) return 0;
    char path[2 * kfolder];
    std::snprintf(path, sizeof path, "%s/%s", mastersdir, kvocabmaster);
    int rc = 0;
    if (win32::access(path, 0) != 0) {
        char sums[2 * kfolder];
        // The name carries the last five digits of the tick count: 1234567 gives "34567md5" and 42
        // gives "00042md5".
        std::snprintf(sums, sizeof sums, "%s/%05dmd5", tmpdir, static_cast<int>(win32::tickcount() % 100000));
        rc = svc::server().getmd5infile("masters~mervint.ini", sums);
        if (rc == 0) {
            static char line[20001];
            // Cleared first because the buffer is static and would otherwise still hold the line
            // of an earlier call. If the read then fails, checkfile() gets an empty line and
            // answers -1, which leads to the download.
            line[0] = 0;
            firstline(line, static_cast<int>(sizeof line), sums);
            if (checkfile(line, nullptr) != 1) {
                win32::mkdir(mastersdir);
                rc = svc::server().downloadfile("masters", kvocabmaster, mastersdir);
            }
        }
        // Runs after a failed request too, so a partly written checksum file does not stay in
        // tmpdir.
        if (win32::access(sums, 0) == 0) win32::unlink(sums);
    }
    char line[2001];
    if (rc == 0 && firstline(line, static_cast<int>(sizeof line), path)) {
        const ccounts c = readcounts(line);
        if (c.complete()) {
            // The counts come from the server's file: a layout beyond the area is refused.
            const long long need =
                c.fitint() ? crecol::cschema::areasize(kvocabtypes, static_cast<int>(c.rec),
                                                       static_cast<int>(c.fld), static_cast<int>(c.idx),
                                                       static_cast<int>(c.seg), static_cast<int>(c.ssp), 200)
                           : -1;
            // The tests depend on their order: layout() is reached only when need is neither
            // negative nor too large, so its int casts see only counts that passed fitint().
            if (need < 0 || need > static_cast<long long>(sizeof vocabarea) ||
                vocabschema.layout(vocabarea, static_cast<int>(sizeof vocabarea), 0, kvocabtypes,
                                   static_cast<int>(c.rec), static_cast<int>(c.fld), static_cast<int>(c.idx),
                                   static_cast<int>(c.seg), static_cast<int>(c.ssp), 200) < 0) {
                ::dlog("loadvocabmaster(): counts of [%s] do not fit the schema area, not loaded", path);
            } else if (vocabschema.load(path) == 0) {
                // Set only after both the layout and the load have succeeded. After a failure the
                // next call goes through all the steps again.
                vocabloaded = 1;
            }
        }
    }
    return loadvocabini();
}

// Only the presence of vocab.ini is tested, not its content. The message box appears for -1 alone;
// other failure codes go back to the caller silently.
int cglob::loadvocabini() noexcept {
    joinpath(vocabini, mastersdir, "vocab.ini");
    if (win32::access(vocabini, 0) == 0) return 0;
    const int rc = svc::server().downloadfile("masters", "vocab.ini", mastersdir);
    if (rc == -1) AfxMessageBox("Failed to download vocab file. Try opening the case again.", MB_OK);
    return rc;
}

// A nonzero code from the server step is returned unchanged, while a failure to set the path or
// load the local file gives -1. The server step must come first, since it deals with the file that
// reset() and load() then use.
int cglob::loadunitmast() noexcept {
    if (unitmast.isloaded()) return 0;
    const int rc = svc::server().dfileusingmd5(kunitspec);
    if (rc != 0) return rc;
    char path[2 * kfolder];
    std::snprintf(path, sizeof path, "%s/%s", mastersdir, "unitmast.dt");
    if (unitmast.reset(path) != 0) return -1;
    return unitmast.load() == 0 ? 0 : -1;
}

// Needs mcurrlist to be loaded already. Rows are copied in the order of the index "currlisk2", and
// rows beyond kcurrencies are left out without an error.
int cglob::loadcurrencies() noexcept {
    if (!mcurrlist.isloaded()) return -1;
    const int ndx = mcurrlist.findndx("currlisk2");
    const int cid = mcurrlist.findcol("cl_currency_id");
    const int cname = mcurrlist.findcol("cl_currency_name");
    if (ndx < 0 || cid < 0 || cname < 0 || mcurrlist.openndx(ndx) != 0) return -1;
    int i = 0;
    // Any nonzero code ends the walk, so the end of the index and a read error both lead to result
    // 0 with the rows copied so far.
    for (int rc = mcurrlist.first(ndx); rc == 0 && i < kcurrencies; rc = mcurrlist.next(ndx), ++i) {
        const char* id = mcurrlist.getstr(cid);
        const char* name = mcurrlist.getstr(cname);
        strncpyz(currencies[i].id, id ? id : "");
        strncpyz(currencies[i].name, name ? name : "");
    }
    mcurrlist.closendx(ndx);
    return 0;
}

// Writes the currency's name, not its id, to out. With a null out it only tells whether the id is
// known; when nothing matches, out is left as it was.
int cglob::getcurrencyid(char* out, int size, const char* id) noexcept {
    // An empty id must not reach the search, because loadcurrencies() stores a null id as "" and
    // such an entry would match.
    if (!id || !*id) return -1;
    for (const ccurrency& c : currencies)
        if (strieq(c.id, id)) {
            if (out && size > 0) strncpyz(out, c.name, size);
            return 0;
        }
    return -1;
}

// Returns 1 when the text compiles, else 0. The program is local and dropped at the end, so this
// only checks the text. Null or empty text also gives 0, but err is then left unwritten.
int cglob::compileexpr(const char* text, cev::vocabcheckfn check, char* err, int size) noexcept {
    if (!text || !*text) return 0;
    cev::tprog<40000> prog;
    cevsymtabs names;
    cthedbi schemadbi;
    // The names come from the viewer's database interface when it has one, otherwise from the
    // vocabulary schema through schemadbi.
    cev::cdbi* dbi = svc::viewer().hostdbi();
    cev::cabsemi input(text);
    cev::ccg cg{&prog, &names, dbi ? dbi : &schemadbi, check};
    // The checks reach this compiler only while it runs: the pointer goes
    // back to the outer compile's (or null) before cg is gone.
    cev::ccg* const outer = currentcc;
    currentcc = &cg;
    // Here dlog is the member that collects the messages of the compile; the global logging
    // function is written ::dlog.
    cg.setsink(&dlog);
    // The code's listing is for the debug log while it is on; standard
    // output never gets it.
    const bool tracing = tu::dlog_on() != 0;
    cg.listing = tracing ? 1 : 0;
    clxl::cbase* const oldlist = tracing ? cev::setlistsink(&lxldlog) : nullptr;
    const int ok = cg.compilestream(&input) == 0 ? 1 : 0;
    if (tracing) cev::setlistsink(oldlist);
    currentcc = outer;
    if (!ok && dlog.collected()[0]) {
        if (err && size > 0) strncpyz(err, dlog.collected(), size);
        // Cleared even when err is null, so that these messages are not reported for the next
        // failing compile.
        dlog.clear();
    }
    return ok;
}

namespace {

// "yyyymmdd_hhmmss" into its six numbers; false when a part is missing.
bool splitstamp(const char* stamp, int* v) noexcept {
    const char* us = std::strchr(stamp, '_');
    if (!us || us == stamp || !us[1]) return false;
    char* end = nullptr;
    const long d = std::strtol(stamp, &end, 10);
    // The date digits must run right up to the underscore, and the time digits to the end of the
    // text.
    if (end != us) return false;
    const long t = std::strtol(us + 1, &end, 10);
    if (*end) return false;
    // Division and remainder cut the number apart: 20240315 gives 2024, 3 and 15. A time of 090500
    // is read in base 10 as 90500 and gives 9, 5 and 0.
    v[0] = static_cast<int>(d / 10000);
    v[1] = static_cast<int>(d / 100 % 100);
    v[2] = static_cast<int>(d % 100);
    v[3] = static_cast<int>(t / 10000);
    v[4] = static_cast<int>(t / 100 % 100);
    v[5] = static_cast<int>(t % 100);
    return true;
}

}  // namespace

// Fills out only when stamp is later than dbtimestamp; in every other case out keeps its old
// content. The stored stamp is not changed.
char* cglob::getdbtimestamp(char* out, int size, const char* stamp) noexcept {
    if (!out || size <= 0 || !stamp || !*stamp || !dbtimestamp[0]) return out;
    int given[6], stored[6];
    if (!splitstamp(stamp, given) || !splitstamp(dbtimestamp, stored)) return out;
    bool later = false;
    // Compares from year down to second, and the first difference decides: 2024-03-15 is later
    // than 2024-02-28 because 3 > 2, whatever the days are. Equal stamps are not later.
    for (int i = 0; i < 6; ++i)
        if (given[i] != stored[i]) {
            later = given[i] > stored[i];
            break;
        }
    if (!later) return out;
    char date[200];
    formatdate(date, "R3 %b %Y", given[0] * 10000 + given[1] * 100 + given[2]);
    std::snprintf(out, static_cast<std::size_t>(size), "Database Timestamp: %s,(%02d:%02d:%02d)", date,
                  given[3], given[4], given[5]);
    ::dlog("Mervint %s", out);
    return out;
}
