// crcod: the report-code reader shared by the viewer, the other readers of
// report code and the fuzz programs: line ends, long lines, trimming,
// metadata lines.
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "rcod/rcodbase.h"
#include "textutil/ascii.h"

namespace {

bool prefixi(const char* s, const char* word) noexcept {
    for (; *word; ++s, ++word)
        if (!*s || tu::tolower(static_cast<unsigned char>(*s)) != *word) return false;
    return true;
}

bool lineend(char c) noexcept { return c == '\n' || c == '\r' || c == '\f'; }

// The first byte of [p, end) that ends a line or is 0, else end: 16 bytes
// at a time where SSE2 is, as most lines are longer than that.
[[gnu::always_inline]] inline const char* stopat(const char* p, const char* end) noexcept {
#ifdef __SSE2__
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), ff = _mm_set1_epi8('\f');
    const __m128i nul = _mm_setzero_si128();
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i m = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)),
                                       _mm_or_si128(_mm_cmpeq_epi8(v, ff), _mm_cmpeq_epi8(v, nul)));
        if (const int bits = _mm_movemask_epi8(m)) return p + __builtin_ctz(static_cast<unsigned>(bits));
    }
#endif
    while (p < end && !lineend(*p) && *p != 0) ++p;
    return p;
}

// Cuts text into lines as it arrives in pieces (a whole text, or a file's
// blocks) and runs each line. The line buffer belongs to one call of
// feedlines, so a run started from an interpreted line cannot overwrite
// the lines still to come; so does a file's block, where a line that lies
// whole in it runs where it stands (trimmed and terminated there).
class cutter {
public:
    cutter(crcod::crcodbase* target, char* buf, crcod::metafn on_meta, void* ctx) noexcept
        : target_(target), buf_(buf), onmeta_(on_meta), ctx_(ctx) {}

    // Takes the next n bytes: const ones (a caller's text) are copied line
    // by line into the line buffer; writable ones (the reader's own block)
    // are written into.
    template <class Byte>
    void feed(Byte* p, std::size_t n) noexcept {
        Byte* const end = p + n;
        while (p < end) {
            Byte* e = p + (stopat(p, end) - p);
            if constexpr (!std::is_const_v<Byte>) {
                // A whole line of the block, no zero byte, no cut.
                if (!any_ && e < end && *e != 0 && e - p < crcod::kLineSize) {
                    const bool crlf = iscrlf(e, end);
                    runat(p, e);
                    p = next(e, crlf);
                    continue;
                }
            }
            const char* zero = nullptr;
            if (e < end && *e == 0) {
                // The text stops at the zero byte; the line goes on to its
                // end (rare: byte by byte).
                zero = e;
                while (e < end && !lineend(*e)) ++e;
            }
            keep(p, static_cast<std::size_t>(e - p), zero);
            if (e == end) return;  // the line goes on in the next piece
            const bool crlf = iscrlf(e, end);
            runline();
            p = next(e, crlf);
        }
    }
    // The text has ended: a last line without its end runs when it holds
    // any byte. The number of command lines run.
    int finish() noexcept {
        if (any_) runline();
        return lines_;
    }

private:
    // A carriage return at e with its line feed after it in the piece.
    static bool iscrlf(const char* e, const char* end) noexcept {
        return *e == '\r' && end - e > 1 && e[1] == '\n';
    }
    // Where the line after the one ended at e starts. Between a CR and its
    // LF lies an empty line: it runs here at once, as the loop would run
    // it.
    template <class Byte>
    Byte* next(Byte* e, bool crlf) noexcept {
        if (!crlf) return e + 1;
        runline();
        return e + 2;
    }

    // Adds the bytes of the current line that fit; a zero byte ends the
    // line's text, and the bytes past kLineSize - 1 are dropped. zero: the
    // first zero byte of the n, or null for none.
    void keep(const char* p, std::size_t n, const char* zero) noexcept {
        if (n == 0) return;
        any_ = true;
        if (stopped_) return;
        std::size_t take = static_cast<std::size_t>(crcod::kLineSize - 1 - used_);
        if (take > n) take = n;
        if (zero && zero < p + take) {
            take = static_cast<std::size_t>(zero - p);
            stopped_ = true;
        }
        std::memcpy(buf_ + used_, p, take);
        used_ += static_cast<int>(take);
        if (used_ == crcod::kLineSize - 1) stopped_ = true;
    }

    // Trims the current line and runs it.
    void runline() noexcept {
        const int n = used_;
        used_ = 0;
        any_ = stopped_ = false;
        runat(buf_, buf_ + n);
    }

    // Trims the line [a, n) and runs it; writes its terminator at most at
    // n.
    void runat(char* a, char* n) noexcept {
        while (a < n && tu::isblank(*a)) ++a;
        while (n > a && tu::isblank(n[-1])) --n;
        *n = 0;
        // Only a line opening with "y" or "p" can be a metadata line.
        const int first = tu::tolower(static_cast<unsigned char>(*a));
        if ((first == 'y' || first == 'p') && crcod::ismetaline(a)) {
            if (onmeta_) onmeta_(ctx_, a);
            return;
        }
        int result = 0;
        target_->exec(result, a);
        ++lines_;
    }

    crcod::crcodbase* target_;
    char* buf_;
    crcod::metafn onmeta_;
    void* ctx_;
    int used_ = 0;
    int lines_ = 0;
    bool any_ = false;      // bytes of the current line seen
    bool stopped_ = false;  // the current line's text is complete
};

// A file is read in blocks of this size.
constexpr std::size_t kBlock = 1 << 16;

}  // namespace

bool crcod::ismetaline(const char* line) noexcept {
    if (!line) return false;
    while (tu::isblank(*line)) ++line;
    return prefixi(line, "yearlist") || prefixi(line, "peercategory");
}

int crcod::feedlines(crcodbase* target, const char* text, long long size, metafn on_meta,
                     void* ctx) noexcept {
    if (!target || !text) return -1;
    if (size < 0) size = static_cast<long long>(std::strlen(text));
    std::unique_ptr<char[]> buf(new (std::nothrow) char[kLineSize]);
    if (!buf) return -1;
    cutter c(target, buf.get(), on_meta, ctx);
    c.feed(text, static_cast<std::size_t>(size));
    return c.finish();
}

int crcod::feedlines(crcodbase* target, std::FILE* file, metafn on_meta, void* ctx) noexcept {
    if (!target || !file) return -1;
    std::unique_ptr<char[]> buf(new (std::nothrow) char[kLineSize + kBlock]);
    if (!buf) return -1;
    char* const block = buf.get() + kLineSize;
    cutter c(target, buf.get(), on_meta, ctx);
    for (;;) {
        const std::size_t got = std::fread(block, 1, kBlock, file);
        if (got == 0) break;
        c.feed(block, got);
    }
    return c.finish();
}
