// The stock chart builder's query: accepted codes, indicator and
// expression lists, index codes and the base date of the relative studies,
// the date range check.
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include "chartdb/cchfdb.h"
#include "chartdb/chfwords.h"
#include "core/appobjects.h"
#include "core/cglob.h"
#include "mfc/base/afx.h"
#include "query/datecheck.h"
#include "rcharts/rcscht.h"
#include "recol/master.h"
#include "chtfile/ctchtfile.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "values/kv.h"

// Defined in cchfdb.cpp: answers the transfer installed with settransfer, or the server link's own
// when none is installed.
cchfdb::transfer& chfdblink() noexcept;

namespace {

// The trailing space is needed, since makequery appends the next option directly behind this text.
constexpr const char kFixed[] =
    "QueryOnStockForChart -l{x} -ol{x} -refprox{Exact_Date} -outprox{Exact_Date} -ot{COMPANY} -source{NONE} ";

// An index of a loaded master, opened for one step and closed after it.
struct openedndx {
    // Stays null unless the index was found and opened. has() then answers false for each code and
    // the destructor closes nothing, so callers need no check of their own.
    crecol::cmaster* m = nullptr;
    int ndx = -1;
    openedndx(crecol::cmaster* master, const char* name) noexcept {
        if (!master || !master->isloaded()) return;
        const int n = master->findndx(name);
        if (n >= 0 && master->openndx(n) == 0) {
            m = master;
            ndx = n;
        }
    }
    ~openedndx() {
        if (m) m->closendx(ndx);
    }
    // A copy would close the same index a second time.
    openedndx(const openedndx&) = delete;
    openedndx& operator=(const openedndx&) = delete;
    bool has(std::int32_t code) noexcept { return m && m->find(ndx, static_cast<int>(code)) == 0; }
};

// A list split at its first character (empty words dropped).
int splitlist(const char* list, std::string_view* words, int max) noexcept {
    // The first character names the separator and is no part of a word: "|12|34" gives "12" and
    // "34". A list without that leading character would lose the first character of its first
    // word. Callers compare the count with max before they read the words.
    if (!list || !list[0]) return 0;
    return chfdb::split(std::string_view(list + 1), list[0], words, max, false);
}

// Appends a word to a list, after sep when the list is not empty: 0 or -1.
int join(char* list, int size, char sep, const char* word) noexcept {
    // The list must already hold a terminated text, if only an empty one, because its first
    // character decides whether sep is written.
    return list[0] ? chfdb::append(list, size, "%c%s", sep, word) : chfdb::append(list, size, "%s", word);
}

bool relative(const char* name, int all) noexcept {
    return std::strcmp(name, "Index Relative") == 0 ||
           (all && std::strcmp(name, "Relative Performance") == 0);
}

// The value of a live parameter "S~text" ("s~" too): the text, else "".
std::string_view livevalue(std::string_view param) noexcept {
    // Room for a third part lets a text with a second "~" be told from a proper pair: "S~12" gives
    // "12", while "S~1~2" gives nothing.
    std::string_view parts[3];
    if (chfdb::split(param, '~', parts, 3, true) != 2) return {};
    return parts[0] == "S" || parts[0] == "s" ? parts[1] : std::string_view{};
}

}  // namespace

// The views handed to f may point into locals of this function, so f must copy what it wants to
// keep.
template <typename F>
void cchfdb::eachrelative(int all, F&& f) noexcept {
    // Live entries replace the template's studies altogether. The entry "Index
    // Relative$S~20240105|S~12" calls f with "20240105" and "12". With no entries read, nstudies_
    // is still -1 and the loop does not run.
    if (islive_) {
        for (int i = 0; i < nstudies_ && i < kStudies; ++i) {
            std::string_view halves[3];
            if (chfdb::split(studies_[i], '$', halves, 3, true) != 2) continue;
            char name[kName];
            chfdb::copy(name, halves[0]);
            if (!relative(name, all)) continue;
            std::string_view params[kWords];
            const int n = chfdb::split(halves[1], '|', params, kWords, true);
            // A missing parameter arrives as an empty text and the call is still made, so f has to
            // deal with empty values.
            f(n > 0 ? livevalue(params[0]) : std::string_view{},
              n > 1 ? livevalue(params[1]) : std::string_view{});
        }
        return;
    }
    const int count = tmpl_->getmaxifunc();
    for (int j = 0; j < count; ++j) {
        if (!relative(tmpl_->getfuncind(j), all)) continue;
        ckv::kv_t p[3];
        tmpl_->getfparams(j, &p[0], &p[1], &p[2]);
        char t0[kName] = {}, t1[kName] = {};
        // A negative answer counts as no value, so nothing left in the buffer by a failed copy
        // reaches f.
        if (p[0].copyst(t0, sizeof t0) < 0) t0[0] = 0;
        if (p[1].copyst(t1, sizeof t1) < 0) t1[0] = 0;
        f(std::string_view(t0), std::string_view(t1));
    }
}

int cchfdb::getindexcodes(char* buf, int size) noexcept {
    if (!buf || size <= 0) return -1;
    buf[0] = 0;
    int rc = -1;
    eachrelative(0, [&](std::string_view, std::string_view code) {
        // Once a code did not fit, later ones are skipped; otherwise a shorter code could still
        // fit and turn the answer back to 0.
        if (code.empty() || rc == -2) return;
        char word[kName];
        chfdb::copy(word, code);
        // The codes are never cut: a list that does not fit is refused.
        rc = join(buf, size, '|', word) == 0 ? 0 : -2;
    });
    return rc;
}

int cchfdb::getbase100(char* buf, int size) noexcept {
    if (!buf || size <= 0) return -1;
    int rc = -1;
    // Each study overwrites the one before, so the last decides even when its date is empty: a
    // dated study followed by an undated one answers -1. With no such study buf is left untouched,
    // so it may be read only after a 0.
    eachrelative(1, [&](std::string_view date, std::string_view) {
        chfdb::copy(buf, size, date);
        rc = buf[0] ? 0 : -1;
    });
    return rc;
}

int cchfdb::companymaster() noexcept {
    if (!commaster) {
        // A master that cannot be fetched or loaded stays null: the lists
        // then take kind 1, as with no master at all.
        char file[kText] = {};
        if (chfdblink().dfileusingmd5(file, sizeof file, glob.mastersdir, "masters~cobkgrd.dt", 0) != 0 ||
            !file[0])
            return -1;
        char path[2 * cglob::kfolder];
        if (std::snprintf(path, sizeof path, "%s/%s", glob.mastersdir, file) >= static_cast<int>(sizeof path))
            return -1;
        auto* m = new (std::nothrow) crecol::cmaster(path);
        if (!m) return -1;
        if (m->load() != 0) {
            delete m;
            return -1;
        }
        // Set only after load() answered 0. After a failure the pointer is still null, and the
        // next call tries the fetch again.
        commaster = m;
    }
    return commaster->isloaded() ? 0 : -1;
}

int cchfdb::getcotype(const char* list) noexcept {
    std::string_view words[kWords];
    const int n = splitlist(list, words, kWords);
    // companymaster() stands last because it may fetch a file from the server; an empty or
    // overlong list, or a missing index master, ends here without that.
    if (n == 0 || n > kWords || !mindbkgrd.isloaded() || companymaster() != 0) return 1;
    openedndx companies(commaster, "cobkgk1"), indices(&mindbkgrd, "indbkey");
    bool co = false, ix = false;
    for (int i = 0; i < n; ++i) {
        std::int32_t code = 0;
        if (!chfdb::wholeint(words[i], &code)) continue;
        // Companies are asked first, so a code known to both masters counts as a company. Codes
        // known to neither change nothing, and a list made only of those gives 0.
        if (companies.has(code))
            co = true;
        else if (indices.has(code))
            ix = true;
    }
    return co && ix ? 4 : co ? 2 : ix ? 3 : 0;
}

int cchfdb::getexprlists(char* ind, int isize, char* expr, int esize, const char* list) noexcept {
    if (!ind || !expr || isize <= 0 || esize <= 0) return -1;
    ind[0] = expr[0] = 0;
    char exch[64] = {};
    switch (getcotype(list)) {
    case 2: std::snprintf(exch, sizeof exch, "%s", glob.curexchange.name); break;
    case 3: std::snprintf(exch, sizeof exch, "INDEX"); break;
    case 4: std::snprintf(exch, sizeof exch, "%s~INDEX", glob.curexchange.name); break;
    // Kinds 0 and 1 leave exch empty, which skips the data indicators and the flags record; the
    // event record below can still be added.
    default: break;
    }
    char record[kText + 64];
    if (exch[0]) {
        // Joining all indicators and splitting again at commas also separates a series whose own
        // text holds several: "a, b" and "c" become three words, trimmed below.
        char joined[kText] = {};
        const int count = tmpl_->getmaxidata();
        for (int i = 0; i < count; ++i)
            if (chfdb::append(joined, sizeof joined, i ? ", %s" : "%s", tmpl_->getdataind(i)) != 0) return -2;
        std::string_view words[kWords];
        const int n = chfdb::split(joined, ',', words, kWords, true);
        auto out = std::unique_ptr<char[]>(new (std::nothrow) char[kQuery]);
        if (!out) return -2;
        crcscht chart(control_);
        for (int i = 0; i < n && i < kWords; ++i) {
            std::string_view w = words[i];
            while (!w.empty() && (w.front() == ' ' || w.front() == '\t')) w.remove_prefix(1);
            while (!w.empty() && (w.back() == ' ' || w.back() == '\t')) w.remove_suffix(1);
            if (w.empty()) continue;
            char word[kText];
            chfdb::copy(word, w);
            out[0] = 0;
            chart.expandexpr(out.get(), kQuery, word, 0);
            // A comma in the expansion decides the list: such a text goes whole into the
            // expression list. Otherwise the word itself, not its expansion, becomes a record; for
            // kind 3 the word "abc" gives "abc|INDEX|||UC".
            if (std::strchr(out.get(), ',')) {
                if (join(expr, esize, ',', out.get()) != 0) return -2;
            } else {
                // A record cut short would name another indicator.
                const int written = std::snprintf(record, sizeof record, "%s|%s|||UC", word, exch);
                if (written >= static_cast<int>(sizeof record)) return -2;
                if (join(ind, isize, '@', record) != 0) return -2;
            }
        }
        if (shexdt_) {
            std::snprintf(record, sizeof record, "flags|%s|||XD", exch);
            if (join(ind, isize, '@', record) != 0) return -2;
        }
    }
    if (event_ && join(ind, isize, '@', "bm_event|EVENT|||EVENT") != 0) return -2;
    return ind[0] || expr[0] ? 0 : -1;
}

// Unlike getexprlists, each indicator text is expanded whole, without a split at commas, and needs
// no code list. On overflow buf is emptied, so no partial list is left behind.
int cchfdb::getdataexprs(char* buf, int size) noexcept {
    if (!buf || size <= 0) return -1;
    buf[0] = 0;
    auto out = std::unique_ptr<char[]>(new (std::nothrow) char[kQuery]);
    if (!out) return -1;
    crcscht chart(control_);
    const int count = tmpl_->getmaxidata();
    for (int i = 0; i < count; ++i) {
        out[0] = 0;
        chart.expandexpr(out.get(), kQuery, tmpl_->getdataind(i), 0);
        if (out[0] && join(buf, size, '@', out.get()) != 0) {
            buf[0] = 0;
            return -1;
        }
    }
    return buf[0] ? 0 : -1;
}

int cchfdb::makequery(char* buf, int size, char* accepted, int asize) noexcept {
    if (!buf || size <= 0 || !accepted || asize <= 0) return -1;
    buf[0] = accepted[0] = 0;
    // Gathers the size checks: after the first text that does not fit, the appends guarded by it
    // are skipped, and the message is shown once at the check below.
    bool fits = chfdb::append(buf, size, "%s", kFixed) == 0;

    // The accepted codes: the company codes and the index codes that one
    // of the two masters knows, each written as the number it is.
    char idx[kIndexCodes];
    const int irc = getindexcodes(idx, sizeof idx);
    // Holds both texts at their longest, the two bars and the terminator. The leading bar tells
    // splitlist the separator: "12|34" with index code "56" becomes "|12|34|56".
    char list[kText + kIndexCodes + 8];
    if (irc == 0)
        std::snprintf(list, sizeof list, "|%s|%s", cocodes_, idx);
    else
        std::snprintf(list, sizeof list, "|%s", cocodes_);
    fits = fits && irc != -2;
    std::string_view words[kWords];
    const int n = splitlist(list, words, kWords);
    // With too many words or either master not loaded, accepted stays empty and the query carries
    // an empty -cocode.
    if (n <= kWords && mcobkstk.isloaded() && mindbkgrd.isloaded()) {
        openedndx stocks(&mcobkstk, "bkstk1"), indices(&mindbkgrd, "indbkey");
        for (int i = 0; i < n; ++i) {
            std::int32_t code = 0;
            if (!chfdb::wholeint(words[i], &code)) {
                dlog("cchfdb: code [%.*s] is no number", static_cast<int>(words[i].size()), words[i].data());
                continue;
            }
            // Each code is written with its bar in front, giving "|12|56", the form getcotype
            // splits again. A code given twice is kept twice.
            if ((stocks.has(code) || indices.has(code)) &&
                chfdb::append(accepted, asize, "|%d", static_cast<int>(code)) != 0)
                fits = false;
        }
    }
    fits = fits && chfdb::append(buf, size, "-cocode{%s} ", accepted) == 0;

    auto expr = std::unique_ptr<char[]>(new (std::nothrow) char[kQuery]);
    char ind[kText];
    if (!expr) return -1;
    // Works on the accepted codes, not on those asked for. An answer of -1 only leaves both list
    // options out; -2 refuses the query.
    const int lrc = getexprlists(ind, sizeof ind, expr.get(), kQuery, accepted);
    if (lrc == -2)
        fits = false;
    else if (lrc == 0)
        fits = fits && chfdb::append(buf, size, "-ficexprlist{%s} -chexpr{%s} ", ind, expr.get()) == 0;
    fits = fits && chfdb::append(buf, size, "-ncos{%d} ", static_cast<int>(tmpl_->getncos())) == 0;
    fits = fits && chfdb::append(buf, size, "-freq{%s} ", tmpl_->getfreq()) == 0;
    // Stands before the date checks, so a query that is already too large ends with the size
    // message and its dates are not examined.
    if (!fits) {
        AfxMessageBox(kTooMuch);
        return -1;
    }

    if (!glob.compileexpr(range_, yovocabcheck, nullptr, 0)) {
        AfxMessageBox("Date is not valid!");
        return -1;
    }
    // The status goes back to the caller as it is, without a message from here.
    if (const int rc = glob.checkdate(range_, 1, 0); rc != 0) return rc;
    fits = chfdb::append(buf, size, "-refyear{L} -outyear{%s} ", range_) == 0;
    fits = fits && chfdb::append(buf, size, "-exchange{%s} ", glob.curexchange.name) == 0;
    // Takes 19 characters of the date at most. A missing or left-out base date does not stop the
    // query; it just has no -base100 option.
    char base[kBase];
    if (getbase100(base, sizeof base) == 0) {
        // The date comes from a study's text: one that could close the
        // option or start a line of the command is left out.
        if (std::strpbrk(base, "{}\r\n"))
            dlog("cchfdb: base date [%s] left out", base);
        else
            fits = fits && chfdb::append(buf, size, "-base100{%s} ", base) == 0;
    }
    if (!fits) {
        AfxMessageBox(kTooMuch);
        return -1;
    }
    return 0;
}
