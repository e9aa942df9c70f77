#pragma once
// datecheck (date-word checks): the token checks that the expression
// compiler asks about every word of a query dialog's date texts (the
// Query-on date and the Output dates). A check has the form of
// cev::vocabcheckfn: (token record, word, token code) -> non-zero accepts.
//
// Numbers and dates (token kinds 4 and 8, and a name-tree integer constant
// such as "ALL" or "AP", which stands for its number) are judged by value:
// the date-word ranges (low to low + 3650) of the letters L A T F Q M W D N,
// a few special codes, 0 to 1900 and the periods of cglob::isvalidperiod.
// Any other word is looked up in the date vocabulary of the vocabulary file
// (cglob::vocabpath): section "YRVocab" for the Query-on date, "YOVocab"
// for Output dates. Nothing is cached: each such word reads the file again;
// a missing file, section or list refuses the word. The checks show nothing
// and keep no state (the word table is static storage reused per call, UI
// thread only).
#include "expr/ccg.h"

namespace datecheck {
inline constexpr int kwords = 200;      // words of a vocabulary list
inline constexpr int kwordsize = 2000;  // bytes of one word (1999 characters)
}  // namespace datecheck

// 1 when word equals an entry of the table (exact, case-sensitive); the
// walk stops at the first empty entry or after kwords entries. The token
// record and code are not used.
int vocabfind(cev::tok_t* tok, const char* word, const char (*table)[datecheck::kwordsize],
              int code) noexcept;
// The date-vocabulary lookup: 1 when word is in the list of the first
// section named section (body read into bodysize bytes), else 0. The body
// is trimmed of CR, LF, tab and blank at both ends; its first character is
// the delimiter; at most 200 words, a word of 2000 characters or more is
// not stored.
int vocablookup(const char* section, int bodysize, cev::tok_t* tok, const char* word, int code) noexcept;

// The base checks: Query-on date (the O, C and "LA"/"AA" ranges too;
// "YRVocab", 20000-byte body) and Output dates ("AP" 123123123 too;
// "YOVocab", 2000-byte body).
int yrvocabcheck(cev::tok_t* tok, const char* word, int code) noexcept;
int yovocabcheck(cev::tok_t* tok, const char* word, int code) noexcept;
// yrvocabcheck that refuses an empty word and every word beginning with
// "L" or "N".
int yrvocabcheck_noln(cev::tok_t* tok, const char* word, int code) noexcept;

// The validators: a base check and a refusal set. A member refuses a word
// its base accepted when an item of its set starts the word's first 199
// characters and the token's value lies in one of that letter's four
// ranges (plain, A, O, C), or when the item is "ALL" and the word begins
// with "ALL". A number typed in digits is never refused by the set.
// (letters, set, base): 'b' both members, 'r' the Query-on date one only.
// clang-format off
#define MX_DATECHECKS(X)                   \
    X(fqmn, "|F|Q|M|N", b)                 \
    X(fqmwn, "|F|Q|M|W|N", b)              \
    X(fqmwln, "|F|Q|M|W|L|N", b)           \
    X(tfqmwn, "|T|F|Q|M|W|N", r)           \
    X(tfqwdn, "|T|F|Q|W|D|N", b)           \
    X(tn, "|T|N", r)                       \
    X(tln, "|T|L|N", b)                    \
    X(tmwn, "|T|M|W|N", b)                 \
    X(tmwdn, "|T|M|W|D|N", b)              \
    X(tqmwdn, "|T|Q|M|W|D|N", b)           \
    X(tfqmwdalln, "|T|F|Q|M|W|D|ALL|N", b) \
    X(fqmw, "|F|Q|M|W", b)                 \
    X(fqmwl, "|F|Q|M|W|L", r)
// clang-format on

// A member's verdict: base verdict r, refusal set set.
int datecheckrefuse(int r, cev::tok_t* tok, const char* word, const char* set) noexcept;

#define MX_DATECHECK_YR(letters, set, base)                                                   \
    int yrcheck_##letters(cev::tok_t* tok, const char* word, int code) noexcept;              \
    inline int checkrefdate##letters(cev::tok_t* tok, const char* word, int code) noexcept {  \
        return yrcheck_##letters(tok, word, code);                                            \
    }                                                                                         \
    inline int refdatecheck_##letters(cev::tok_t* tok, const char* word, int code) noexcept { \
        return yrcheck_##letters(tok, word, code);                                            \
    }
#define MX_DATECHECK_YO_b(letters)                                                            \
    int yocheck_##letters(cev::tok_t* tok, const char* word, int code) noexcept;              \
    inline int checkoutdate##letters(cev::tok_t* tok, const char* word, int code) noexcept {  \
        return yocheck_##letters(tok, word, code);                                            \
    }                                                                                         \
    inline int outdatecheck_##letters(cev::tok_t* tok, const char* word, int code) noexcept { \
        return yocheck_##letters(tok, word, code);                                            \
    }
#define MX_DATECHECK_YO_r(letters)
#define MX_DATECHECK_YO(letters, set, base) MX_DATECHECK_YO_##base(letters)
MX_DATECHECKS(MX_DATECHECK_YR)
MX_DATECHECKS(MX_DATECHECK_YO)
