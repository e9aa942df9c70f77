#pragma once
// ctmplrdwt (template record reader-writer): the small text files of report
// templates. A file holds one type line ":Type= " + type and record lines
// "!" + text; every other line is ignored by the reader. A subclass
// overrides onrecord to receive the records as read; a writer sets the
// path, opens (the program deletes an old file and opens with "a"), sets
// the type and writes the records, the type line going first, once per
// object (the flag is never reset: one object writes one file).
//
// Texts are kept in fixed buffers of 20000 bytes (19999 characters); a
// longer path or type is cut. Failures answer -1 and show nothing.
#include <cstdio>

class ctmplrdwt {
public:
    static constexpr int ktext = 20000;  // type, path and line buffers

    ctmplrdwt() noexcept = default;
    virtual ~ctmplrdwt();
    ctmplrdwt(const ctmplrdwt&) = delete;
    ctmplrdwt& operator=(const ctmplrdwt&) = delete;

    // The record callback: data and arg as given to read, the text after
    // the "!", the record number counting record lines from 1. The base
    // answers 0; the answer is not used.
    virtual int onrecord(void* data, int arg, const char* text, int number);

    // Store the text (at most 19999 characters); null or "" changes nothing.
    void setpath(const char* path) noexcept;
    void settype(const char* type) noexcept;
    const char* getpath() const noexcept { return path_; }
    // The stored type; when it is empty, first a type-only read of the file.
    const char* gettype() noexcept;

    // Opens the stored path with the stdio mode: 0, or -1 for a null or
    // empty mode or a failed open. A file already open is closed first.
    int open(const char* mode) noexcept;
    // Closes the open file (none: nothing).
    void close() noexcept;
    int isopen() const noexcept { return file_ ? 1 : 0; }

    // Reads the stored path ("r"): type lines replace the stored type when
    // the text after their first seven characters is not empty (a type-only
    // read stops there); record lines go to onrecord. Lines are cut to 19999
    // characters (the rest of a longer line is skipped). 0, or -1 when the
    // file cannot be opened.
    int read(void* data, int arg, int typeonly) noexcept;

    // Appends "!text" (after ":Type= <type>" the first time) to the open
    // file, each line ended by "\n". 0, or -1 without a file, for a null or
    // empty text, or when writing fails.
    int writerec(const char* text) noexcept;

private:
    char type_[ktext] = {};
    char path_[ktext] = {};
    std::FILE* file_ = nullptr;
    int typewritten_ = 0;
};
