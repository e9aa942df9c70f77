// ctchtfile: the line parsers of a load.
#include <cstring>

#include "shared/frameutil.h"
#include "chtfile/ctchtfile.h"
#include "textutil/cursor.h"
#include "textutil/numscan.h"
#include "textutil/strings.h"

namespace {

constexpr const char* kblanks = " \t";

// A field value: the part count at sep and where the first separator is.
int countparts(const char* v, char sep, const char** first) noexcept {
    // The count is one more than the number of separators: "I~14" gives 2 with *first at the
    // tilde. An empty text gives 1 and a null *first, so callers test for empty themselves.
    int n = 1;
    *first = std::strchr(v, sep);
    // The ++s steps past the separator just found; without it strchr would find the same one for
    // ever.
    for (const char* s = v; (s = std::strchr(s, sep)) != nullptr; ++s) ++n;
    return n;
}

// Expects lo <= hi; with 0 and 3, a 5 becomes 3 and a -1 becomes 0.
std::int32_t clampint(std::int32_t n, std::int32_t lo, std::int32_t hi) noexcept {
    return n < lo ? lo : (n > hi ? hi : n);
}

// "I~14", "F~2.5", "S~Nifty 50": the parameter and, for a text, its text
// form (19 characters). Anything else leaves both untouched.
void parseparam(const char* value, ckv::kv_t& param, char* text, int textsize) noexcept {
    const char* tilde = nullptr;
    // Exactly one tilde is accepted, so "S~a~b" is ignored. An empty value, which is how an empty
    // parameter is written, is ignored too and leaves the parameter as clear() made it.
    if (!*value || countparts(value, '~', &tilde) != 2) return;
    char kind[ctchtfile::ktext];
    // The size passed counts the terminator: for "I~14" the tilde is at offset 1, so the size is 2
    // and kind becomes "I".
    strncpyz(kind, value,
             static_cast<int>(tilde - value) + 1 < ctchtfile::ktext ? static_cast<int>(tilde - value) + 1
                                                                    : ctchtfile::ktext);
    strtrimlr(kind, kind, kblanks);
    const char* rest = tilde + 1;
    char* cur = const_cast<char*>(rest);
    if (strieq(kind, "I")) {
        param.setsn_si(scanint(&cur));
    } else if (strieq(kind, "F")) {
        param.setsr_sd(strtodnum(&cur));
    } else if (strieq(kind, "S")) {
        // The value receives the whole rest, untrimmed, while the text form is cut to 19
        // characters; getfparams() later answers from the text form.
        param.setst(rest);
        strncpyz(text, rest, textsize < ctchtfile::kparamtext ? textsize : ctchtfile::kparamtext);
    }
}

}  // namespace

// Options may stand in any order on the line. A branch with an empty body has done its work
// already, because keyfield() stores the value as part of the test.
int ctchtfile::parseline(const char* line) noexcept {
    cparse p;
    p.set(line);
    std::int32_t number = -1;  // a line without "-tmplid" is never checked
    char id[kprodid] = "";
    char name[ktext] = "";
    char value[ktext];
    while (p.skip(kblanks), p.more()) {
        if (p.key("-tmplid")) {
            number = p.getint();
        } else if (p.keyfield("-prodid", id) || p.keyfield("-prodname", name)) {
        } else if (p.keyfield("-ncos", value)) {
            // Any word other than "Multi" counts as single.
            ncos = strieq(value, "Multi") ? 1 : 0;
        } else if (p.keyfield("-daterange", daterange) || p.keyfield("-freq", freq) ||
                   p.keyfield("-title", title)) {
        } else if (p.keyfield("-indfile", value)) {
            // "name" is the maker's; "ZANT|name" too, "other|name" the user's.
            const char* bar = nullptr;
            // An empty value or one with two or more bars matches neither case below, so the
            // indicator file and mark that load() set beforehand stay.
            const int parts = value[0] ? countparts(value, '|', &bar) : 0;
            if (parts == 1) {
                setindfile(value);
                indmaker = 1;
            } else if (parts == 2) {
                setindfile(bar + 1);
                // The length test is needed beside the comparison of four characters: "ZANT|a.dat"
                // is the maker's, but "ZANTX|a.dat" would match on its first four and is the
                // user's.
                indmaker = (bar - value == 4 && stricmpn(value, "ZANT", 4) == 0) ? 1 : 0;
            }
        } else if (p.key("-maxidata")) {
            // This line has to come before the series lines, since parseseries() decides by the
            // current count whether a line is stored.
            setmaxidata(p.getint());
        } else if (p.key("-dataindicator")) {
            // The parser gets the line from its beginning and reads it with a cursor of its own,
            // so nothing is left to do here afterwards.
            parseseries(line);
            break;
        } else if (p.key("-maxifunc")) {
            setmaxifunc(p.getint());
        } else if (p.key("-funcindi")) {
            parsestudy(line);
            break;
        } else {
            // An unknown option is stepped over and does not fail the load.
            p.step();
        }
    }
    // The ids are checked and stored together or not at all: a line lacking one of the three, such
    // as "-maxidata{2}", goes straight to the answer 0.
    if (number != -1 && id[0] && name[0]) {
        // The refusal becomes -2, which makes load() stop reading; the ids of the refused line are
        // not stored.
        if (checkproduct(number, id, name) != 0) return -2;
        setids(number, id, name);
    }
    return 0;
}

void ctchtfile::parseseries(const char* line) noexcept {
    // A series line beyond the count is read but not stored.
    series_t spare;
    // The slot is filled in place over what clear() left, so an option missing from the line stays
    // empty.
    series_t& s = curseries < maxidata ? data[curseries] : spare;
    cparse p;
    p.set(line);
    while (p.skip(kblanks), p.more()) {
        if (p.keyfield("-dataindicator", s.indicator) || p.keyfield("-datapltype", s.pltype) ||
            p.keyfield("-datapltitle", s.pltitle)) {
        } else if (p.keyfield("-dataplpos", s.plpos)) {
            propercase(s.plpos);
        } else {
            p.step();
        }
    }
    // Counts lines, stored or not. With maxidata 2 the first two lines fill data[0] and data[1],
    // and a third goes to the spare.
    ++curseries;
}

void ctchtfile::parsestudy(const char* line) noexcept {
    study_t spare;
    // The lines of the file carry no study number; their order alone decides the slot, through
    // curstudy.
    study_t& f = curstudy < maxifunc ? funcs[curstudy] : spare;
    cparse p;
    p.set(line);
    while (p.skip(kblanks), p.more()) {
        if (p.keyfield("-funcindi", f.indicator)) {
        } else if (p.key("-funcsrcdata")) {
            f.srcdata = p.getint();
        } else if (p.keyfield("-funcpltype", f.pltype)) {
        } else if (p.keyfield("-funcplpos", f.plpos)) {
            propercase(f.plpos);
        } else if (p.keyfield("-funcpltitle", f.pltitle)) {
        } else if (p.key("-fparam1") || p.key("-fparam2") || p.key("-fparam3")) {
            // The digit is at offset 7 of the key, so "-fparam2" gives '2' - '1' = 1, the second
            // slot.
            const int k = p.lastkey()[7] - '1';  // "-fparamN"
            char value[ktext];
            p.field(value);
            parseparam(value, f.params[k], f.ptext[k], ktext);
        } else if (p.key("-funcmaxp")) {
            // The count of parameters a study has: 0 to 3.
            f.maxp = clampint(p.getint(), 0, kparams);
        } else {
            p.step();
        }
    }
    ++curstudy;
}
