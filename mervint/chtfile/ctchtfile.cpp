// ctchtfile: construction and the field accessors.
#include "chtfile/ctchtfile.h"

#include <cstring>

#include "textutil/strings.h"

namespace {

// Copies a stored text into a caller's buffer; null when there is none.
char* copyout(const char* text, char* buf, int size) noexcept {
    // Every copying getter ends here, so they share one rule: a null buffer or a size of zero or
    // less copies nothing and answers null, which a caller can tell from an empty text.
    if (!buf || size <= 0) return nullptr;
    return strncpyz(buf, text, size);
}

// The stored counts bound the loops over the fixed arrays, so they pass through here before being
// kept: with most 5, a request for 7 becomes 5 and one for -2 becomes 0.
std::int32_t clampcount(std::int32_t n, std::int32_t most) noexcept {
    return n < 0 ? 0 : (n > most ? most : n);
}

// Lets one getter serve both styles of call: the value is returned in any case and also stored
// when the caller gave a place for it.
std::int32_t putnumber(std::int32_t* out, std::int32_t n) noexcept {
    if (out) *out = n;
    return n;
}

}  // namespace

// The text arrays have no initialisers in the class, so clear() is what gives them their
// terminators. It leaves curseries and curstudy alone; load() sets those itself.
ctchtfile::ctchtfile() noexcept { clear(); }

int ctchtfile::clear() noexcept {
    tmplid = 0;
    prodid[0] = 0;
    prodname[0] = 0;
    ncos = 0;
    daterange[0] = 0;
    freq[0] = 0;
    // A series holds nothing but character arrays, so zero bytes make all its texts empty. A study
    // also holds kv_t values and is therefore emptied field by field below.
    for (series_t& s : data) std::memset(&s, 0, sizeof s);
    maxidata = 0;
    for (study_t& f : funcs) {
        f.indicator[0] = 0;
        f.srcdata = 0;
        f.pltype[0] = 0;
        f.plpos[0] = 0;
        f.pltitle[0] = 0;
        for (int k = 0; k < kparams; ++k) {
            f.ptext[k][0] = 0;
            // The value is emptied through its own method, not by overwriting its bytes. All three
            // slots are reset whatever maxp says, since setfparams() can fill slots beyond that
            // count.
            f.params[k].setna();
        }
        f.maxp = 0;
    }
    maxifunc = 0;
    title[0] = 0;
    indfile[0] = 0;
    indmaker = 0;
    return 0;
}

// ---- header ----

int ctchtfile::setids(std::int32_t number, const char* id, const char* name) noexcept {
    tmplid = number;
    strncpyz(prodid, id);
    strncpyz(prodname, name);
    return 0;
}

int ctchtfile::getids(std::int32_t* number, char* id, char* name) const noexcept {
    if (number) *number = tmplid;
    // A bare pointer carries no width, so the sizes are the field sizes: the caller's buffers must
    // really hold 20 and 200 bytes.
    if (id) strncpyz(id, prodid, kprodid);
    if (name) strncpyz(name, prodname, ktext);
    return 0;
}

// ---- template-wide fields ----

int ctchtfile::setncos(std::int32_t n) noexcept {
    // Kept as exactly 0 or 1; text() writes these as "Single" and "Multi", and parseline() turns
    // the words back.
    ncos = n ? 1 : 0;
    return 0;
}
std::int32_t ctchtfile::getncos(std::int32_t* out) const noexcept { return putnumber(out, ncos); }

int ctchtfile::setdaterange(const char* t) noexcept {
    strncpyz(daterange, t);
    return 0;
}
char* ctchtfile::getdaterange(char* buf, int size) const noexcept { return copyout(daterange, buf, size); }

int ctchtfile::setfreq(const char* t) noexcept {
    strncpyz(freq, t);
    return 0;
}
char* ctchtfile::getfreq(char* buf, int size) const noexcept { return copyout(freq, buf, size); }

int ctchtfile::settitle(const char* t) noexcept {
    strncpyz(title, t);
    return 0;
}
char* ctchtfile::gettitle(char* buf, int size) const noexcept { return copyout(title, buf, size); }

int ctchtfile::setindfile(const char* t) noexcept {
    strncpyz(indfile, t);
    return 0;
}
char* ctchtfile::getindfile(char* buf, int size) const noexcept { return copyout(indfile, buf, size); }

int ctchtfile::setindmaker(int maker) noexcept {
    indmaker = maker ? 1 : 0;
    return 0;
}
int ctchtfile::getindmaker(int* out) const noexcept {
    if (out) *out = indmaker;
    return indmaker;
}

// ---- data series ----

int ctchtfile::setmaxidata(std::int32_t n) noexcept {
    // Set the count before the series, because the setters below refuse indexes at or above it.
    // Lowering it does not wipe the slots beyond: going from 3 to 1 and back to 3 shows the old
    // texts again.
    maxidata = clampcount(n, kseries);
    return 0;
}
std::int32_t ctchtfile::getmaxidata(std::int32_t* out) const noexcept { return putnumber(out, maxidata); }

// Each use of the macro makes three methods for one text field. The setter answers 0 even when the
// index is refused, so a caller cannot tell from the answer. The plain getter hands out the
// object's own storage, which changes with the next set, clear or load; use the copying form to
// keep a text.
#define MX_CHT_SERIES_TEXT(setname, getname, field)                                                   \
    int ctchtfile::setname(int i, const char* t) noexcept {                                           \
        if (seriesok(i)) strncpyz(data[i].field, t);                                                  \
        return 0;                                                                                     \
    }                                                                                                 \
    const char* ctchtfile::getname(int i) const noexcept { return seriesok(i) ? data[i].field : ""; } \
    char* ctchtfile::getname(int i, char* buf, int size) const noexcept {                             \
        return seriesok(i) ? copyout(data[i].field, buf, size) : nullptr;                             \
    }
MX_CHT_SERIES_TEXT(setdataind, getdataind, indicator)
MX_CHT_SERIES_TEXT(setdatapltype, getdatapltype, pltype)
MX_CHT_SERIES_TEXT(setdataplpos, getdataplpos, plpos)
MX_CHT_SERIES_TEXT(setdatapltitle, getdatapltitle, pltitle)
#undef MX_CHT_SERIES_TEXT

// ---- studies ----

int ctchtfile::setmaxifunc(std::int32_t n) noexcept {
    // The same rule as for the series: the count comes first, and lowering it hides studies
    // without emptying them.
    maxifunc = clampcount(n, kstudies);
    return 0;
}
std::int32_t ctchtfile::getmaxifunc(std::int32_t* out) const noexcept { return putnumber(out, maxifunc); }

// The study twin of the series macro, tested against maxifunc. A refused index gives null from the
// copying getter and leaves the buffer untouched, while an empty field copies "".
#define MX_CHT_STUDY_TEXT(setname, getname, field)                                                    \
    int ctchtfile::setname(int j, const char* t) noexcept {                                           \
        if (studyok(j)) strncpyz(funcs[j].field, t);                                                  \
        return 0;                                                                                     \
    }                                                                                                 \
    const char* ctchtfile::getname(int j) const noexcept { return studyok(j) ? funcs[j].field : ""; } \
    char* ctchtfile::getname(int j, char* buf, int size) const noexcept {                             \
        return studyok(j) ? copyout(funcs[j].field, buf, size) : nullptr;                             \
    }
MX_CHT_STUDY_TEXT(setfuncind, getfuncind, indicator)
MX_CHT_STUDY_TEXT(setfuncpltype, getfuncpltype, pltype)
MX_CHT_STUDY_TEXT(setfuncplpos, getfuncplpos, plpos)
MX_CHT_STUDY_TEXT(setfuncpltitle, getfuncpltitle, pltitle)
#undef MX_CHT_STUDY_TEXT

int ctchtfile::setfuncsrcdata(int j, std::int32_t n) noexcept {
    if (studyok(j)) funcs[j].srcdata = n;
    return 0;
}
std::int32_t ctchtfile::getfuncsrcdata(int j, std::int32_t* out) const noexcept {
    // For a refused index *out is not written, and the 0 returned looks the same as a stored 0.
    if (!studyok(j)) return 0;
    return putnumber(out, funcs[j].srcdata);
}

int ctchtfile::setfuncmaxp(int j, std::int32_t n) noexcept {
    if (studyok(j)) funcs[j].maxp = clampcount(n, kparams);
    return 0;
}
std::int32_t ctchtfile::getfuncmaxp(int j, std::int32_t* out) const noexcept {
    if (!studyok(j)) return 0;
    return putnumber(out, funcs[j].maxp);
}

// The study's maxp is not changed here. Call setfuncmaxp() as well, or getfparams() will not hand
// the new values back.
int ctchtfile::setfparams(int j, const ckv::kv_t* p1, const ckv::kv_t* p2, const ckv::kv_t* p3) noexcept {
    if (!studyok(j)) return 0;
    const ckv::kv_t* in[kparams] = {p1, p2, p3};
    study_t& f = funcs[j];
    for (int k = 0; k < kparams; ++k) {
        // Emptied first so that a number or an empty value put over an earlier text leaves no
        // stale text form behind.
        f.ptext[k][0] = 0;
        if (!in[k]) {
            f.params[k].setna();
            continue;
        }
        f.params[k] = *in[k];
        if (in[k]->isst()) in[k]->getst(f.ptext[k], ktext);
    }
    return 0;
}

int ctchtfile::getfparams(int j, ckv::kv_t* p1, ckv::kv_t* p2, ckv::kv_t* p3) const noexcept {
    if (!studyok(j)) return 0;
    ckv::kv_t* out[kparams] = {p1, p2, p3};
    const study_t& f = funcs[j];
    // With maxp 2, p1 and p2 are filled and p3 keeps what the caller had in it.
    for (int k = 0; k < f.maxp && k < kparams; ++k) {
        if (!out[k]) continue;
        // A text is rebuilt from ptext, which may be shorter than the value itself: a loaded text
        // parameter keeps 19 characters there.
        if (f.params[k].isst())
            out[k]->setst(f.ptext[k]);
        else
            *out[k] = f.params[k];
    }
    return 0;
}
