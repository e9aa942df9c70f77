// The built-in language texts and their layout in a splitter's buffer.
#include "textutil/shwords.h"
#include "textutil/words.h"

#include <cstring>

namespace {

const char kLangC[] =
    "w| \t\r\n\f|q|Q''e__C%Q\"\"e__C$|e|\\*\\abfnrtvyodxYODX0'\"|c| /* */ // \n|d@ O( O) O[ O] "
    "O{ O} O. O-> O++ O-- O~ O! O+ O- O* O/ O% Osizeof O<< O>> O& O^ O| O< O<= O== O> O>= O!= "
    "O<<= O>>= O## O|| O&& O+= O-= O*= O/= O%= O&= O^= O|= O= O? O: O, O# O;@k| Kauto Kbreak "
    "Kcase Kchar Kconst Kcontinue Kdefault Kdo Kdouble Kelse Kenum Kextern Kfloat Kfor Kgoto "
    "Kif Kint Klong Kregister Kreturn Kshort Ksigned Ksizeof Kstatic Kstruct Kswitch Ktypedef "
    "Kunion Kunsigned Kvoid Kvolatile Kwhile Kasm Ktypeof Kinline K__asm K__based K__cdecl "
    "K__declspec K__except K__fastcall K__finally K__inline K__int16 K__int32 K__int64 K__int8 "
    "K__leave K__stdcall K__try Kdllexport Kdllimport Knaked Kthread K#define K#elif K#else "
    "K#endif K#error K#if K#ifdef K#ifndef K#import K#include K#line K#pragma K#undef K#using "
    "Kdefine Kelif Kelse Kendif Kerror Kif Kifdef Kifndef Kimport Kinclude Kline Kpragma Kundef "
    "Kusing|";

const char kLangEv[] =
    "w| \t\r\n\f|q|Q''e__C%Q\"\"e__C$|e|\\*\\abfnrtvyodxYODX0'\"|c| /* */ // \n|d@ Oiand Oior "
    "Oxor Oand Oor Onot Oyes O** O**= O<=> O?? O:: O%%%= O%%= O%%% O%% O( O) O[ O] O{ O} O. "
    "O-> O++ O-- O~ O! O+ O- O* O/ O% Osizeof O<< O>> O& O^ O| O< O<= O== O> O>= O!= O<<= "
    "O>>= O## O|| O&& O+= O-= O*= O/= O%= O&= O^= O|= O= O? O: O, O# O;@k| Kvar Kgvar Kcase "
    "Kdefault Kdo Kelse Kelseif Kendif Kfor Kif Kthen Krepeat Kuntil Kloop Kswitch Kwhile|";

}  // namespace

const char* tu::langc_text() noexcept { return kLangC; }
const char* tu::langev_text() noexcept { return kLangEv; }

namespace {

// The sections of a language text, by their letters.
enum Section { kWhite, kQuotes, kEscapes, kComments, kOperators, kKeywords, kSections };
constexpr char kSectionLetters[] = "wqecdk";
constexpr int kListSections = kSections - kComments;

struct SectionText {
    const char* s = nullptr;
    int len = 0;
};

// Reads the sections "<letter>D content D" (blank-separated); a later
// section of the same letter replaces an earlier one. Returns 0, or -1 at
// an unknown letter or a letter at the very end (the sections before it
// are kept).
int readsections(const char* t, SectionText (&sec)[kSections]) noexcept {
    const char* p = t ? t : "";
    while (*p) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        const char* at = std::strchr(kSectionLetters, *p);
        if (!at || !p[1]) return -1;
        const char d = p[1];
        const char* s = p + 2;
        const char* e = std::strchr(s, d);
        if (!e) e = s + std::strlen(s);
        const int idx = static_cast<int>(at - kSectionLetters);
        const int max = idx < kComments ? 199 : 1999;
        sec[idx] = SectionText{s, static_cast<int>(e - s) > max ? max : static_cast<int>(e - s)};
        p = *e ? e + 1 : e;
    }
    return 0;
}

// A list section (first character = item separator) rebuilt as "D S items
// D" with the empty items dropped, for the splitter's list reader. False
// when the section holds no item.
bool packlist(const SectionText& sec, char (&out)[2100]) noexcept {
    if (!sec.s || sec.len < 1) return false;
    const char sep = sec.s[0];
    const char d = sep == '\x01' ? '\x02' : '\x01';
    int n = 0;
    out[n++] = d;
    out[n++] = sep;
    const char* q = sec.s + 1;
    const char* e = sec.s + sec.len;
    bool first = true;
    while (q < e) {
        const char* r = q;
        while (r < e && *r != sep) ++r;
        if (r > q) {
            if (!first) out[n++] = sep;
            std::memcpy(out + n, q, static_cast<size_t>(r - q));
            n += static_cast<int>(r - q);
            first = false;
        }
        q = r + 1;
    }
    out[n++] = d;
    out[n] = 0;
    return !first;
}

}  // namespace

// The lists (comment, operator and keyword lists) are laid out before the
// white set, quote table and escape class. The whole layout is measured
// first: a language is laid out whole or not at all, so that a splitter
// never reads with part of one.
int cwords::applylang(const char* t) noexcept {
    SectionText sec[kSections];
    const int rc = readsections(t, sec);
    List* const lists[kListSections] = {&lang_.com, &lang_.del, &lang_.key};
    const bool sorted[kListSections] = {false, true, true};
    const int itemmax[kListSections] = {18, 18, 38};
    char packed[kListSections][2100];
    bool has[kListSections];
    long long at = used_;
    for (int i = 0; i < kListSections; ++i) {
        has[i] = packlist(sec[kComments + i], packed[i]);
        if (!has[i]) continue;
        at += listbytes(packed[i], itemmax[i], 1999, at);
    }
    for (int idx = kWhite; idx < kComments; ++idx)
        if (sec[idx].s) at += sec[idx].len + 1;
    if (at > used_ && !fits(at - used_)) return -1;
    for (int i = 0; i < kListSections; ++i)
        if (has[i]) readlist(*lists[i], packed[i], nullptr, sorted[i], itemmax[i], 1999);
    const char** const texts[kComments] = {&lang_.white, &lang_.qopcl, &lang_.escls};
    for (int idx = kWhite; idx < kComments; ++idx)
        if (sec[idx].s) *texts[idx] = copytext(sec[idx].s, sec[idx].len, false);
    reindex();
    return rc;
}
