// The expression-vocabulary checks: the section's two lines, the judging
// of one word, and the entry point of each section.
#include "query/exprvocab.h"

#include <cstdio>
#include <cstring>

#include "core/cglob.h"
#include "streams/cfd.h"
#include "streams/cini.h"
#include "textutil/strings.h"
#include "textutil/words.h"

using namespace exprvocab;

const char* const exprvocab::builtins[kbuiltins] = {
    "sprintf",    "strlen", "proper",  "kday",   "wday",   "year",    "comma",     "ym",
    "dateformat", "mm",     "md",      "growth", "abs",    "int",     "islisted",  "average",
    "aggregate",  "if",     "else",    "eret",   "nlet",   "naet",    "sep",       "error",
    "pow",        "sqrt",   "currval", "nav",    "ymdnow", "ymdadd",  "pow",       "log",
    "log10",      "exp",    "exp10",   "typeof", "tvtnav", "tvtnull", "tvterror",  "tvtnumber",
    "tvtdate",    "null",   "nav",     "error",  "strstr", "stristr", "getnumfmt",
};

namespace {

constexpr int klines = 20;         // lines of the body that are split
constexpr int klinespace = 60000;  // their space
constexpr int krecspace = 2000;    // word space of the record line's split
constexpr int kfunspace = 20000;   // word space of the function line's split

// Work storage, reused by every call (UI thread, one compile at a time).
char body[kbody];
char linespace[klinespace];
char funline[kline];
char recline[kline];
alignas(4) char funsplit[4 * kwords + kfunspace + 64];
alignas(4) char recsplit[4 * kwords + krecspace + 64];

// The section's body into body (empty when the file or section is missing),
// then its first two lines, cut and trimmed, into funline and recline.
void readsection(const char* section) noexcept {
    body[0] = funline[0] = recline[0] = 0;
    cab::cfd f;
    if (glob.vocabpath[0] && f.fopen(glob.vocabpath, "rb") == 0) {
        if (inisection(body, kbody, &f, section, 0, "\n") != 0) body[0] = 0;
        f.close();
    }
    char* lines[klines] = {};
    int count = 0;
    splitpd(lines, &count, klines, linespace, nullptr, klinespace, body, "\n");
    if (count >= 1 && lines[0]) strtrimlr(funline, strncpyz(funline, lines[0]), "\r\n\t ");
    if (count >= 2 && lines[1]) strtrimlr(recline, strncpyz(recline, lines[1]), "\r\n\t ");
}

// 1 when word is in the vocabulary: the built-ins, then the function line's
// words (each cut to 1999 characters); the walk ends at the first empty word.
int infunctions(const char* word) noexcept {
    for (const char* b : builtins)
        if (std::strcmp(b, word) == 0) return 1;
    if (!funline[0]) return 0;
    cwords w(funsplit, sizeof funsplit, "ld 1 word 200 wosp 20000");
    const int n = w.split(funline);
    char entry[kentry];
    for (int i = 0; i < n && i < kwords; ++i) {
        const char* f = w.word(i);
        if (!f || !*f) return 0;
        if (std::strcmp(strncpyz(entry, f), word) == 0) return 1;
    }
    return 0;
}

// 1 when the record of column col is named on the record line (or the
// column has no record).
int inrecords(int col) noexcept {
    const int rec = glob.dbschema.colrec(col);
    if (rec < 0) return 1;
    if (!recline[0]) return 0;
    char name[kentry];
    const char* given = glob.dbschema.recname(rec);
    strtrimlr(name, strncpyz(name, given ? given : ""), " \t");
    cwords w(recsplit, sizeof recsplit, "ld 1 word 200 wosp 2000");
    const int n = w.split(recline);
    for (int i = 0; i < n && i < kwords; ++i) {
        const char* r = w.word(i);  // null: beyond what the split keeps
        if (r && std::strcmp(r, name) == 0) return 1;
    }
    return 0;
}

}  // namespace

int exprvocabcheck(cev::tok_t* tok, const char* word, int code, const char* section) noexcept {
    if (!word) word = "";
    readsection(section ? section : "");
    int ok = 0;
    if (!tok)
        ok = 0;
    else if (tok->kind == cev::TK_REF && code == cev::T_DBICOLNO)
        ok = inrecords(tok->col);
    else if (tok->kind == cev::TK_REF && code == cev::T_VRF)
        ok = infunctions(word);
    else
        ok = tok->kind != cev::TK_NONE ? 1 : 0;
    if (!ok && glob.curcompiler) {
        char msg[kmsg];
        std::snprintf(msg, sizeof msg, "%s%s", cglob::cextdlog::kmarker, word);
        glob.curcompiler->wline(msg, -1);
    }
    return ok;
}

#define MX_EXPRVOCAB_DEF(name, section)                                          \
    int exprvocab_##name(cev::tok_t* tok, const char* word, int code) noexcept { \
        return exprvocabcheck(tok, word, code, section);                         \
    }
MX_EXPRVOCABS(MX_EXPRVOCAB_DEF)
