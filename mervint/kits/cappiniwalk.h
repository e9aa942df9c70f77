#pragma once
// cappiniwalk (application ini walker): an ini walker (cini::cwalkbase)
// with a section index over one file. open a file, indexsections records
// for each "[name]" section where its body begins (just after the head
// line) and ends (just after its last line before the next head, or the
// end of the file), and findsection finds a section by name, ignoring
// case. The report language runs the "init", "work" and "fini" sections of
// a report file this way, each as a stream window over its body.
//
// The caller owns the entry table and the walker buffers; tiniwalk carries
// them inside itself. Lines before the first head belong to no section.
// At most `capacity` sections are indexed: a file with more answers -1
// after indexing the first ones (one log line). Names are kept to their
// first 199 characters. A line longer than the 200000-character line
// buffer is read in pieces, and only a piece that begins a line can be a
// head. Nothing throws; failures answer -1. One thread at a time.
#include <cstdint>

#include "streams/cfh.h"
#include "streams/cini.h"

namespace mxkits {

// One section of the index.
struct inientry {
    static constexpr int knamesize = 200;
    char name[knamesize];  // terminated, at most 199 characters
    std::int32_t start;    // the body's first byte
    std::int32_t end;      // just after the body's last line
};

class cappiniwalk : public cini::cwalkbase {
public:
    static constexpr int kworksize = 2000000;  // the section collector's work area
    static constexpr int klinesize = 200000;   // one line with its line end

    // table: capacity entries, all cleared. The buffers and modes go to the
    // walker base ("DB": head text the name alone, body after the "]").
    cappiniwalk(inientry* table, int capacity, char* namebuf, int namesize, char* linebuf, int linesize,
                const char* modes) noexcept;
    // Closes the file.
    ~cappiniwalk() override;

    // Opens path for reading ("rb"), closing an earlier file first. 0, or
    // -1 when the file cannot be read.
    int open(const char* path) noexcept;
    // Indexes the open file's sections: 0; -1 without a file, when the
    // work areas cannot be had, or when the file has more sections than
    // the table holds (the first `capacity` are indexed).
    int indexsections() noexcept;
    // The body of the first section whose name equals name ignoring case
    // (over at most 199 characters); either out-pointer may be null. 0, or
    // -1 when no section has that name.
    int findsection(int* start, int* end, const char* name) const noexcept;
    int close() noexcept;

    int count() const noexcept { return count_; }
    int capacity() const noexcept { return capacity_; }
    const inientry* entries() const noexcept { return table_; }
    cab::cfh& file() noexcept { return file_; }

    // The line functions of streams/ini/iniline.h under the names the report
    // language uses.
    static int inimodes(int* first, int* second, const char* text) noexcept;
    static int iniheadspan(int* headstart, int* headend, int* bodystart, int* lineend, int pos, int first,
                           int second, const int* b) noexcept;

private:
    static int collect(void* self, int index, const char* name, const char* body);
    int offsets(char* line) noexcept;

    inientry* table_;
    int capacity_;
    int count_ = 0;
    int overflow_ = 0;
    cab::cfh file_;
};

// The storage of tiniwalk, built before the walker that points into it.
template <int S, int E>
struct tinistore {
    char namebuf_[S];
    char linebuf_[S];
    inientry entries_[E];
};

// A cappiniwalk with its two walker buffers (S characters each) and a
// table of E entries inside itself, modes "DB".
template <int S, int E>
class tiniwalk : private tinistore<S, E>, public cappiniwalk {
public:
    tiniwalk() noexcept
        : tinistore<S, E>{}, cappiniwalk(this->entries_, E, this->namebuf_, S, this->linebuf_, S, "DB") {}
};

// The client's one section index, built before start-up and destroyed at
// exit; the report language reaches it through appiniwalk.
using appiniwalk_t = tiniwalk<200, 2000>;
extern cappiniwalk* const appiniwalk;

}  // namespace mxkits
