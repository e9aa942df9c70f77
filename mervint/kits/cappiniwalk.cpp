// cappiniwalk: the section index of an ini-style file.
#include "kits/cappiniwalk.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "textutil/dlog.h"
#include "textutil/strings.h"

namespace mxkits {

namespace {
appiniwalk_t theiniwalk;
}  // namespace

cappiniwalk* const appiniwalk = &theiniwalk;

cappiniwalk::cappiniwalk(inientry* table, int capacity, char* namebuf, int namesize, char* linebuf,
                         int linesize, const char* modes) noexcept
    : cini::cwalkbase(namebuf, namesize, linebuf, linesize, modes),
      table_(table),
      capacity_(table && capacity > 0 ? capacity : 0) {
    if (table_)
        std::memset(static_cast<void*>(table_), 0, sizeof(inientry) * static_cast<std::size_t>(capacity_));
}

cappiniwalk::~cappiniwalk() { file_.close(); }

int cappiniwalk::open(const char* path) noexcept {
    file_.close();
    if (!path || !*path) return -1;
    return file_.fopen(path, "rb") == 0 ? 0 : -1;
}

int cappiniwalk::close() noexcept {
    file_.close();
    return 0;
}

int cappiniwalk::inimodes(int* first, int* second, const char* text) noexcept {
    return inianchors(first, second, text);
}

int cappiniwalk::iniheadspan(int* headstart, int* headend, int* bodystart, int* lineend, int pos, int first,
                             int second, const int* b) noexcept {
    return iniseeks(headstart, headend, bodystart, lineend, pos, first, second, b);
}

int cappiniwalk::collect(void* self, int index, const char* name, const char*) {
    auto* w = static_cast<cappiniwalk*>(self);
    if (index < 0) return 0;
    if (index >= w->capacity_) {
        w->overflow_ = 1;
        return 0;
    }
    // A name of 200 characters or more keeps its first 199.
    strncpyz(w->table_[index].name, name ? name : "");
    w->count_ = index + 1;
    return 0;
}

// Pass two: each line with its line end; a head line starts the next
// entry's body, every line ends the current entry's body. A line longer
// than the buffer comes in pieces; only a piece that begins a line can be
// a head.
int cappiniwalk::offsets(char* line) noexcept {
    if (file_.seek(0, 0) != 0) return -1;
    int entry = -1;
    bool atstart = true;
    // A line read with its line end stores every byte it consumed, so the
    // position after it is the sum of the counts.
    long long pos = 0;
    int n;
    while ((n = file_.gets(line, klinesize)) > 0) {
        pos += n;
        if (pos > INT32_MAX) return -1;
        int b[12];
        if (atstart && iniparsehead(b, nullptr, line, n) == 1) {
            ++entry;
            if (entry < count_) table_[entry].start = static_cast<std::int32_t>(pos);
        }
        if (entry >= 0 && entry < count_) table_[entry].end = static_cast<std::int32_t>(pos);
        atstart = line[n - 1] == '\n';
    }
    return 0;
}

int cappiniwalk::indexsections() noexcept {
    if (!file_.isopen() || !table_) return -1;
    std::memset(static_cast<void*>(table_), 0, sizeof(inientry) * static_cast<std::size_t>(capacity_));
    count_ = 0;
    overflow_ = 0;
    std::unique_ptr<char[]> work(new (std::nothrow) char[kworksize]);
    std::unique_ptr<char[]> line(new (std::nothrow) char[klinesize]);
    if (!work || !line) return -1;
    if (file_.seek(0, 0) < 0) return -1;
    if (iniscan(collect, this, &file_, work.get(), kworksize, "\n") != 0) return -1;
    if (offsets(line.get()) != 0) return -1;
    if (overflow_) {
        dlog("cappiniwalk: more than %d sections; only the first %d are indexed", capacity_, capacity_);
        return -1;
    }
    return 0;
}

int cappiniwalk::findsection(int* start, int* end, const char* name) const noexcept {
    if (!name) return -1;
    for (int i = 0; i < count_; ++i) {
        if (stricmpn(table_[i].name, name, inientry::knamesize - 1) != 0) continue;
        if (start) *start = table_[i].start;
        if (end) *end = table_[i].end;
        return 0;
    }
    return -1;
}

}  // namespace mxkits
