// The stock chart builder's run: the exchange with the server, the zip of
// sheet files, and the template lines the stock chart is given.
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include "chartdb/cchfdb.h"
#include "chartdb/chfwords.h"
#include "core/cglob.h"
#include "expr/cfenc.h"
#include "mfc/base/afx.h"
#include "link/net/plainname.h"
#include "rcharts/rcscht.h"
#include "streams/cfd.h"
#include "chtfile/ctchtfile.h"
#include "textutil/cursor.h"
#include "textutil/dates.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "win32/files.h"

// Carries one chart request from the caller's line to a drawn chart. run has the options and the
// query made, then exchange writes the query to a command file, sends it through the link and gets
// a zip back. The zip's names are checked before its members are unpacked into the working folder,
// and the stock chart then reads them from there. addseries and readcht feed the chart from the
// template, with getfuncopts and splitfunc making the options of each study. The exchange's files
// must outlive the drawing, since their owner deletes them on leaving.
cchfdb::transfer& chfdblink() noexcept;

namespace {

constexpr int kMembers = 20;  // members of a reply zip at most

// Removes the file when it is there.
void drop(const char* path) noexcept {
    // An empty path is normal here: after an early return the destructor of runfiles passes on
    // buffers that were never filled.
    if (path && path[0]) DeleteFileA(path);
}

// The files of one exchange, deleted whatever its outcome: the command
// file, the reply zip and the members listed from it.
struct runfiles {
    // All four start empty, so the destructor can run at any stage of the exchange and acts only
    // on what was set by then.
    char cmd[2 * cglob::kfolder] = {};
    char zip[2 * cglob::kfolder] = {};
    char folder[cglob::kfolder] = {};
    char members[cchfdb::kText] = {};
    ~runfiles() {
        std::string_view names[kMembers];
        // split answers the number of pieces in the whole list, which can exceed the array, so the
        // loop below is bounded by kMembers as well.
        const int n = chfdb::split(members, '|', names, kMembers, false);
        char path[3 * cglob::kfolder];
        for (int i = 0; i < n && i < kMembers; ++i) {
            // The views are not terminated, since each ends at a "|" or at the end of the list,
            // hence the explicit length. Folder "C:\w" and member "p.csv" give "C:\w\p.csv".
            std::snprintf(path, sizeof path, "%s\\%.*s", folder, static_cast<int>(names[i].size()),
                          names[i].data());
            drop(path);
        }
        drop(zip);
        drop(cmd);
    }
};

}  // namespace

// A non-zero status of setopts or makequery goes back to the caller unchanged; the failures found
// here answer -1.
int cchfdb::run(const char* line) noexcept {
    if (!line || !line[0] || !tmpl_) return -1;
    int status = setopts(line);
    if (status != 0) return status;
    // The function is noexcept, so a failed allocation must come back as null and not as an
    // exception.
    auto query = std::unique_ptr<char[]>(new (std::nothrow) char[kQuery]);
    if (!query) return -1;
    char accepted[kText];
    status = makequery(query.get(), kQuery, accepted, sizeof accepted);
    if (status != 0) return status;
    if (!accepted[0] || !query[0]) return -1;
    return exchange(query.get(), kQuery, accepted);
}

// query is changed in place: qsize is its full capacity, not its length, and needs room for one
// more character.
int cchfdb::exchange(char* query, int qsize, const char* accepted) noexcept {
    if (chfdb::append(query, qsize, "\n") != 0) {
        AfxMessageBox(kTooMuch);
        return -1;
    }
    // Declared before the first file is made, so each return below cleans up. The chart is
    // declared later and so destroyed earlier, which keeps the sheets on disk while it draws.
    runfiles files;
    // The sheets go where the stock chart reads them.
    strncpyz(files.folder, glob.workdir);
    std::snprintf(files.cmd, sizeof files.cmd, "%s\\tecchart.cmd", glob.tmpdir);
    // The name is the same for every run. With the old file gone, a failed open below leaves no
    // earlier query under that name to be sent.
    drop(files.cmd);
    {
        cab::cfd out;
        if (out.fopen(files.cmd, "wb") == 0) {
            // The query stands between two marker lines; the newline appended at the top of the
            // function is what puts DATA2 on a line of its own.
            out.write("DATA0\n", 6);
            out.write(query, static_cast<int>(std::strlen(query)));
            out.write("DATA2\n", 6);
            out.close();
        }
    }
    std::snprintf(files.zip, sizeof files.zip, "%s\\%d%d.zip", glob.tmpdir, ymdtoday(), nowhms());
    transfer& link = chfdblink();
    if (link.ufiletodfile(files.zip, files.cmd, "techchart") != 0) return -1;
    // This pass, with 1 as its last argument, only yields the list of names. The pass that unpacks
    // has 0 there and comes after the names are checked.
    if (link.strip(files.zip, "*.*", files.folder, 0, 1) != 0) return -1;
    const char* listed = link.getzipfilelist();
    // A list cut to fit would hide its last members from both the check below and the clean-up, so
    // an overlong one ends the exchange.
    if (std::strlen(listed ? listed : "") >= sizeof files.members) return -1;
    strncpyz(files.members, listed ? listed : "");
    // Members become files of the working folder: plain names only, else
    // nothing is unpacked.
    std::string_view names[kMembers];
    // n counts all members, even those beyond the array, and the loop runs to n on purpose: with
    // 21 members, i = 20 reaches the refusal. An empty list passes with no turn of the loop.
    const int n = chfdb::split(files.members, '|', names, kMembers, false);
    for (int i = 0; i < n; ++i) {
        char name[kText];
        chfdb::copy(name, i < kMembers ? names[i] : std::string_view{});
        // The index test comes first, so names[i] is not read past the array. The size test
        // refuses a name that was cut on copying, because plainname saw only the cut text.
        if (i >= kMembers || !mx::link::plainname(name) || names[i].size() >= sizeof name) {
            dlog("cchfdb: zip member [%s] refused", name);
            // Nothing has been unpacked yet, so the list is emptied to keep the destructor from
            // deleting files that merely bear these names.
            files.members[0] = 0;
            return -1;
        }
    }
    // If this fails the list stays set, so members already unpacked are still deleted.
    if (link.strip(files.zip, "*.*", files.folder, 0, 0) != 0) return -1;
    drop(files.zip);

    // The stock chart reads only the options it knows, from the first 1999
    // characters: it gets those alone, so none is lost behind a long query.
    char opts[crcscht::kOptions] = {};
    // Once one piece does not fit, the later ones are skipped and the chart is not drawn. Code
    // "AB" with members "p.csv" and "q.csv" begins "-cocode{AB} -rcspath{p.csv|q.csv} ".
    bool fits = chfdb::append(opts, sizeof opts, "-cocode{%s} ", accepted) == 0;
    fits = fits && chfdb::append(opts, sizeof opts, "-rcspath{%s} ", files.members) == 0;
    if (event_) fits = fits && chfdb::append(opts, sizeof opts, "-level1{1} ") == 0;
    fits = fits && chfdb::append(opts, sizeof opts, "-shexdt{%d} ", shexdt_) == 0;
    crcscht chart(control_);
    if (!fits || chart.setopts(opts) != 0) {
        AfxMessageBox(kTooMuch);
    } else {
        addseries(&chart);
        chart.draw();
    }
    // Also reached after the message box, so 0 tells that the exchange succeeded, not that a chart
    // was drawn.
    return 0;
}

// ---- the template lines ----------------------------------------------------------------------------

int cchfdb::addseries(crcscht* chart) noexcept {
    readcht(chart);
    return 0;
}

// Goes through the template line by line and hands each known key to the chart. A template that
// can't be opened adds nothing and still answers 0.
int cchfdb::readcht(crcscht* chart) noexcept {
    if (!chart) return 0;
    cab::cfd file;
    if (file.fopen(path_, "rb") != 0) return 0;
    cfenc enc(&file);
    char line[kText];
    char opts[kText];
    int limit = 0, taken = 0;
    while (enc.readline(nullptr, line, sizeof line, 's') >= 0) {
        line[std::strcspn(line, "\r\n\f")] = 0;
        // Trailing blanks go too, as the whole line may be passed on: "-maxifunc 2 " becomes
        // "-maxifunc 2".
        for (std::size_t n = std::strlen(line); n > 0 && std::strchr(" \n\t\f", line[n - 1]); --n)
            line[n - 1] = 0;
        cparse p;
        p.set(line);
        while (p.skip(" \t"), p.more()) {
            char title[kName];
            if (p.key("-ncos")) {
                // The number is read only to get past it.
                p.getint();
            } else if (p.keyfield("-title", title)) {
                chart->settitle(title);
            } else if (p.key("-maxidata")) {
                chart->setmaxidata(p.getint());
                break;
            } else if (p.key("-dataindicator")) {
                chart->adddataseries(line);
                break;
            } else if (p.key("-maxifunc")) {
                limit = p.getint();
                chart->setmaxifunc(limit);
                break;
            } else if (p.key("-funcindi")) {
                // limit is 0 until a -maxifunc line is met, so studies listed before it are not
                // taken. taken also picks the live study: with a limit of 2, the first two lines
                // use studies 0 and 1 and a third adds nothing.
                if (taken < limit) {
                    getfuncopts(opts, sizeof opts, taken, line);
                    chart->addfuncseries(opts);
                    ++taken;
                    break;
                }
            } else {
                p.step();
            }
        }
    }
    file.close();
    return 0;
}

// ---- one study ---------------------------------------------------------------------------------------

int cchfdb::splitfunc(const char* entry, char* name, int nsize, char (*params)[kName]) noexcept {
    // Takes an entry of the form name$p1|p2|p3 with one to three parameters, which may be empty:
    // "X$9||3" gives "9", "" and "3". Exactly one "$" is required. With nothing after it the
    // answer is -1, though name has been written by then.
    std::string_view halves[3];
    if (!entry || chfdb::split(entry, '$', halves, 3, true) != 2) return -1;
    if (name) chfdb::copy(name, nsize, halves[0]);
    std::string_view parts[4];
    const int n = chfdb::split(halves[1], '|', parts, 4, true);
    if (n < 1 || n > 3) return -1;
    for (int i = 0; i < n && params; ++i) chfdb::copy(params[i], kName, parts[i]);
    return 0;
}

int cchfdb::getfuncopts(char* buf, int size, int n, const char* line) noexcept {
    if (!buf || size <= 0) return -1;
    char name[kName] = {};
    char live[3][kName] = {};
    // When there is no such study or its entry is malformed, live stays empty, and the parameters
    // go out empty rather than taken from the template line.
    if (islive_ && n >= 0 && n < kStudies && n < nstudies_) splitfunc(studies_[n], name, sizeof name, live);

    char indi[kName] = {}, pltype[kName] = {}, plpos[kName] = {}, title[kName] = {};
    char fp[3][kName] = {};
    int src = 0, maxp = 0;
    cparse p;
    p.set(line ? line : "");
    while (p.skip(" \t"), p.more()) {
        // The body is empty because each keyfield call stores its own value; the chain stops at
        // the first key that matches.
        if (p.keyfield("-funcindi", indi) || p.keyfield("-funcpltype", pltype) ||
            p.keyfield("-funcplpos", plpos) || p.keyfield("-funcpltitle", title) ||
            p.keyfield("-fparam1", fp[0]) || p.keyfield("-fparam2", fp[1]) || p.keyfield("-fparam3", fp[2])) {
        } else if (p.key("-funcsrcdata")) {
            src = p.getint();
        } else if (p.key("-funcmaxp")) {
            maxp = p.getint();
        } else {
            p.step();
        }
    }
    char(*params)[kName] = islive_ ? live : fp;

    char text[kText] = {};
    chfdb::append(text, sizeof text, "-funcindi{%s} -funcsrcdata{%d} -funcpltype{%s} -funcplpos{%s}", indi,
                  src, pltype, plpos);
    bool days = false;
    static constexpr const char* kAverages[] = {"Simple Mov. Avg", "Simple Moving Avg", "Weighted Mov. Avg",
                                                "Exponential Moving Average"};
    for (const char* a : kAverages) days = days || strieq(indi, a);
    std::string_view parts[3];
    // Only the averages get a day count, and only when the first parameter has exactly one "~":
    // title "SMA" with "C~20" gives "SMA(20 Days)".
    if (days && chfdb::split(params[0], '~', parts, 3, true) == 2)
        chfdb::append(text, sizeof text, "-funcpltitle{%s(%d Days)}", title,
                      static_cast<int>(chfdb::leadint(parts[1])));
    else
        chfdb::append(text, sizeof text, "-funcpltitle{%s}", title);
    chfdb::append(text, sizeof text, "-fparam1{%s} -fparam2{%s} -fparam3{%s}", params[0], params[1],
                  params[2]);
    chfdb::append(text, sizeof text, "-funcmaxp{%d}", maxp);
    strncpyz(buf, text, size);
    return 0;
}
