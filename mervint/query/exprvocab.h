#pragma once
// exprvocab (expression-vocabulary checks): the token checks that the
// expression pages of the query dialogs hand to cglob::compileexpr. A check
// has the form of cev::vocabcheckfn and is bound to one section of the
// vocabulary file (cglob::vocabpath): the section's first line lists the
// functions allowed beyond a fixed built-in list, its second line the
// database records whose columns may be named. Each line is self-delimited
// (its first character separates the words) and taken without leading and
// trailing blanks, tabs and line ends; further lines are not read.
//
// Nothing is cached: each checked word reads the section afresh, so a
// changed file counts from the next word. A missing file or section leaves
// the built-in functions only and an empty record line. A refused word is
// written as "##VOCAB_ERROR##" and the word (one 200-byte line, the word
// cut to fit) to the message output of the compile in progress
// (cglob::curcompiler), which cglob::compileexpr collects as its error
// text; the checks show nothing. Static work storage, UI thread only.
#include "expr/ccg.h"

namespace exprvocab {
inline constexpr int kbuiltins = 47;  // fixed functions before the section's own
inline constexpr int kbody = 40000;   // bytes of a section body
inline constexpr int kline = 20000;   // a function or record line: 19999 characters
inline constexpr int kwords = 200;    // words of a line that are kept
inline constexpr int kentry = 2000;   // a function word: 1999 characters, longer ones cut
inline constexpr int kmsg = 200;      // the refusal line, terminator included
// The built-in functions, in their order (some stand twice).
extern const char* const builtins[kbuiltins];
}  // namespace exprvocab

// The check of section: 1 accepts the word, 0 refuses it.
// - A database name (token kind 15, code 343): accepted when its column
//   (tok->col) belongs to no record of glob.dbschema, or when the record's
//   name, trimmed of blanks and tabs, equals a name of the record line
//   exactly; an empty record line refuses every name that has a record.
// - An evaluator function (kind 15, code 344): accepted when it is a
//   built-in or a word of the function line; the list is walked in order,
//   exactly and case-sensitively, and ends at its first empty word.
// - Any other kind-15 token, and every kind but 0, is accepted; kind 0 (a
//   word the compiler left unclassified) and a null token are refused.
int exprvocabcheck(cev::tok_t* tok, const char* word, int code, const char* section) noexcept;

// The checks, one per section: (name, section, the dialog that installs it).
// clang-format off
#define MX_EXPRVOCABS(X)                                                \
    X(vfin, "vfin")       /* Annual Financial Statements */             \
    X(vindas, "vindas")   /* Annual Financial Statements - Ind AS */    \
    X(vitm, "vitm")       /* Interim Financial Statements */            \
    X(vafin, "vafin")     /* Aggregate Annual Financial Statements */   \
    X(vaitm, "vaitm")     /* Aggregate Interim Financial Statements */  \
    X(vrparty, "vrparty") /* Related Party Transactions */              \
    X(vshp, "vshp")       /* Equity Ownership */                        \
    X(vsin, "vsin")       /* Index Numbers */                           \
    X(vstk, "vstk")       /* Stock Prices & Ratios */
// clang-format on

#define MX_EXPRVOCAB_DECL(name, section) \
    int exprvocab_##name(cev::tok_t* tok, const char* word, int code) noexcept;
MX_EXPRVOCABS(MX_EXPRVOCAB_DECL)
#undef MX_EXPRVOCAB_DECL
