// crcod: the report-code reader shared by the viewer, the other readers of
// report code and the fuzz programs: line ends, long lines, trimming,
// metadata lines.
#include <cstring>
#include <memory>
#include <new>

#include "rcod/rcodbase.h"
#include "textutil/ascii.h"

namespace {

bool prefixi(const char* s, const char* word) noexcept {
    for (; *word; ++s, ++word)
        if (!*s || tu::tolower(static_cast<unsigned char>(*s)) != *word) return false;
    return true;
}

bool lineend(char c) noexcept { return c == '\n' || c == '\r' || c == '\f'; }

// Cuts text into lines as it arrives in pieces (a whole text, or a file's
// blocks) and runs each line. The line buffer belongs to one call of
// feedlines, so a run started from an interpreted line cannot overwrite
// the lines still to come.
class cutter {
public:
    cutter(crcod::crcodbase* target, char* buf, crcod::metafn on_meta, void* ctx) noexcept
        : target_(target), buf_(buf), onmeta_(on_meta), ctx_(ctx) {}

    // Takes the next n bytes.
    void feed(const char* p, std::size_t n) noexcept {
        const char* const end = p + n;
        while (p < end) {
            const char* e = p;
            while (e < end && !lineend(*e)) ++e;
            keep(p, static_cast<std::size_t>(e - p));
            if (e == end) return;  // the line goes on in the next piece
            runline();
            p = e + 1;
        }
    }
    // The text has ended: a last line without its end runs when it holds
    // any byte. The number of command lines run.
    int finish() noexcept {
        if (any_) runline();
        return lines_;
    }

private:
    // Adds the bytes of the current line that fit; a zero byte ends the
    // line's text, and the bytes past kLineSize - 1 are dropped.
    void keep(const char* p, std::size_t n) noexcept {
        if (n == 0) return;
        any_ = true;
        if (stopped_) return;
        std::size_t take = static_cast<std::size_t>(crcod::kLineSize - 1 - used_);
        if (take > n) take = n;
        if (const void* zero = std::memchr(p, 0, take)) {
            take = static_cast<std::size_t>(static_cast<const char*>(zero) - p);
            stopped_ = true;
        }
        std::memcpy(buf_ + used_, p, take);
        used_ += static_cast<int>(take);
        if (used_ == crcod::kLineSize - 1) stopped_ = true;
    }

    // Trims the current line and runs it.
    void runline() noexcept {
        int a = 0, n = used_;
        while (a < n && tu::isblank(buf_[a])) ++a;
        while (n > a && tu::isblank(buf_[n - 1])) --n;
        buf_[n] = 0;
        used_ = 0;
        any_ = stopped_ = false;
        const char* line = buf_ + a;
        if (crcod::ismetaline(line)) {
            if (onmeta_) onmeta_(ctx_, line);
            return;
        }
        int result = 0;
        target_->exec(result, line);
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
