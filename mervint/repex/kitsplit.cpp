// The word-splitter kit: splitters with their own buffers and the registry
// of live ones.
#include "kitsplit.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_set>

#include "expr/kits/kitargs.h"
#include "textutil/clocale.h"
#include "textutil/dlog.h"
#include "textutil/words.h"

namespace crepex::splitk {

namespace {

using cev::kitargs::at;
using ckv::cv_t;
using ckv::kv_t;

// Makes word splitters for the expression language, lets programs split texts with them and read
// the words, and deletes them. A program first calls a maker, which enters the new splitter in
// live(), then splits, reads the count and the words, and finally calls delmcv. Pointers coming
// back from the program pass through handle, which accepts just those found in live(). A splitter
// holds one split at a time, so a new split replaces the words of the one before.
constexpr int kWordMax = 19999;  // characters of a word handed out
constexpr int kDelimMax = 19;    // characters of a delimiter set
constexpr int kOptions = 200;    // an option text, terminator included

// A splitter with its buffer and the text of its last split (its words
// may point into that text).
struct splitter {
    // Must stay declared before words: members are built in this order and words is built over
    // buffer.get(). Destruction runs the other way, so words goes while its buffer still exists.
    std::unique_ptr<char[]> buffer;
    cwords words;
    std::string last;
    splitter(std::unique_ptr<char[]> b, int size, const char* options)
        : buffer(std::move(b)), words(buffer.get(), size, options) {}
};

std::unordered_set<splitter*>& live() {
    // Never destroyed: splitters a program did not delete stay known.
    static auto* s = new std::unordered_set<splitter*>;
    return *s;
}

// The address is looked up in the set before anything is read through it, so a deleted splitter's
// pointer is turned down without touching freed memory.
splitter* handle(const kv_t* v) noexcept {
    if (!v || v->kind != KV_KPD || !v->payload.pd) return nullptr;
    auto* s = static_cast<splitter*>(v->payload.pd);
    return live().count(s) ? s : nullptr;
}

bool sizeok(int v) noexcept { return v >= 0 && v <= kMaxSize; }

// A new splitter over a buffer of size bytes, or null.
splitter* make(long long size, const char* options) {
    // Size 0 still allocates one byte, so the splitter gets a real buffer, though it is told the
    // size 0. A failed allocation gives null, not an exception.
    auto buf =
        std::unique_ptr<char[]>(new (std::nothrow) char[static_cast<std::size_t>(size > 0 ? size : 1)]);
    if (!buf) return nullptr;
    auto* s = new (std::nothrow) splitter(std::move(buf), static_cast<int>(size), options);
    if (s) live().insert(s);
    return s;
}

int split(kv_t* r, const cv_t* a, bool lead) {
    splitter* s = handle(at(a, 0));
    const kv_t* t = at(a, 1);
    // The text is copied into the splitter itself, since a word may be read in a later call when
    // the argument is gone. A bad handle or a non-text stops before the copy and leaves the
    // earlier split intact.
    if (!s || !t || t->kind != KV_KST || !cev::kitargs::textcopy(t, &s->last)) return r->setsn_si(-1), 0;
    r->setsn_si(lead ? s->words.splitld(s->last.c_str()) : s->words.splitpd(s->last.c_str()));
    return 0;
}

}  // namespace

int mcv(kv_t* r, cv_t* a, cv_t*, cev::cex*) { return split(r, a, false); }
int mldcv(kv_t* r, cv_t* a, cv_t*, cev::cex*) { return split(r, a, true); }

// Answers the number of words, or -1 for a bad handle, which keeps that case apart from a split
// without words.
int mcvc(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    splitter* s = handle(at(a, 0));
    r->setsn_si(s ? s->words.count() : -1);
    return 0;
}

int mcvv(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    splitter* s = handle(at(a, 0));
    int i;
    // The order of the tests matters: i has a value only after integer succeeds, and word is asked
    // only for 0 to count - 1.
    const char* w = s && cev::kitargs::integer(at(a, 1), &i) && i >= 0 && i < s->words.count()
                        ? s->words.word(i)
                        : nullptr;
    if (!w) return r->setst(""), 0;
    // Words longer than kWordMax are cut to that length.
    cev::kitargs::settext(r, w, static_cast<int>(strnlen(w, kWordMax)));
    return 0;
}

int makmcv(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    int words, extra, wosp;
    std::string delims;
    const kv_t* d = at(a, 3);
    // The null answer is set first, so the early return below needs no answer of its own.
    r->setpd_pd(nullptr);
    if (!cev::kitargs::integer(at(a, 0), &words) || !cev::kitargs::integer(at(a, 1), &extra) ||
        !cev::kitargs::integer(at(a, 2), &wosp) || !d || d->kind != KV_KST ||
        !cev::kitargs::textcopy(d, &delims) || delims.size() > kDelimMax || words < 0 || words > kMaxWords ||
        !sizeok(extra) || !sizeok(wosp)) {
        dlog("Failed to extract params");
        return 0;
    }
    char options[kOptions];
    // The limits above keep this text short: 19 delimiter characters, 6 digits for words and 8 for
    // wosp make 48 characters at most, well within kOptions.
    tu::snprintf_c(options, sizeof options, "pd %s word %d wosp %d", delims.c_str(), words, wosp);
    // The buffer takes twice the sum of extra and wosp: 100 and 50 give 300 bytes. At the limits
    // this is 67108864, which still fits the int that make passes on.
    r->setpd_pd(make(2LL * (static_cast<long long>(extra) + wosp), options));
    return 0;
}

// Takes the buffer size directly as its third argument and answers null for bad arguments without
// a log entry.
int makmldcv(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    int words, wosp, size, lead;
    r->setpd_pd(nullptr);
    if (!cev::kitargs::integer(at(a, 0), &words) || !cev::kitargs::integer(at(a, 1), &wosp) ||
        !cev::kitargs::integer(at(a, 2), &size) || !cev::kitargs::integer(at(a, 3), &lead) || words < 0 ||
        words > kMaxWords || !sizeok(wosp) || !sizeok(size) || !sizeok(lead))
        return 0;
    char options[kOptions];
    tu::snprintf_c(options, sizeof options, "ld %d word %d wosp %d", lead, words, wosp);
    r->setpd_pd(make(size, options));
    return 0;
}

int delmcv(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    splitter* s = handle(at(a, 0));
    if (!s) return r->setsn_si(-1), 0;
    // The entry leaves the registry before the memory is freed, so a second delmcv with the same
    // pointer finds nothing and answers -1.
    live().erase(s);
    dlog("Delete new block");
    delete s;
    r->setsn_si(0);
    return 0;
}

}  // namespace crepex::splitk
