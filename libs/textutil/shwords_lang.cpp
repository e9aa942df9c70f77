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

// Sections are read first; the lists are laid out (comment, operator and
// keyword lists) before the white set, quote table and escape class. In a
// language text the items are the non-empty pieces between separators.
int cwords::applylang(const char* t) noexcept {
    struct Sec { const char* s = nullptr; int len = 0; };
    Sec sec[6];  // w q e c d k
    const char* p = t ? t : "";
    int rc = 0;
    while (*p) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        const char* letters = "wqecdk";
        const char* at = std::strchr(letters, *p);
        if (!at || !p[1]) {
            rc = -1;
            break;
        }
        const char d = p[1];
        const char* s = p + 2;
        const char* e = std::strchr(s, d);
        if (!e) e = s + std::strlen(s);
        const int idx = static_cast<int>(at - letters);
        const int max = idx < 3 ? 199 : 1999;
        sec[idx] = Sec{s, static_cast<int>(e - s) > max ? max : static_cast<int>(e - s)};
        p = *e ? e + 1 : e;
    }
    // Lists: rebuild each as "D S items D" with the empty pieces dropped, so
    // that the splitter's list reader lays it out.
    for (int idx = 3; idx < 6; ++idx) {
        List& l = idx == 3 ? lang_.com : idx == 4 ? lang_.del : lang_.key;
        if (!sec[idx].s || sec[idx].len < 1) continue;
        const char sep = sec[idx].s[0];
        char tmp[2100];
        int n = 0;
        const char d = sep == '\x01' ? '\x02' : '\x01';
        tmp[n++] = d;
        tmp[n++] = sep;
        const char* q = sec[idx].s + 1;
        const char* e = sec[idx].s + sec[idx].len;
        bool first = true;
        while (q < e) {
            const char* r = q;
            while (r < e && *r != sep) ++r;
            if (r > q) {
                if (!first) tmp[n++] = sep;
                std::memcpy(tmp + n, q, static_cast<size_t>(r - q));
                n += static_cast<int>(r - q);
                first = false;
            }
            q = r + 1;
        }
        tmp[n++] = d;
        tmp[n] = 0;
        if (first) continue;
        readlist(l, tmp, nullptr, idx != 3, idx == 5 ? 38 : 18, 1999);
    }
    const char** dst[3] = {&lang_.white, &lang_.qopcl, &lang_.escls};
    for (int idx = 0; idx < 3; ++idx)
        if (sec[idx].s) *dst[idx] = copytext(sec[idx].s, sec[idx].len, false);
    reindex();
    return rc;
}
