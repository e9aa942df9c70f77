#pragma once
// cmacexp: the macro expander. Holds named formulas read from a macro file
// (and optionally a second, added file), answers lookups, finds which
// definition uses a name, and expands texts by replacing every whole word
// that names a definition with its formula, pass after pass.
//
// Macro file: one definition per line, "-Desc{...} -Name{...} -Value{...}
// -Unit{...}"; only -Name (at most 199 characters) and -Value (at most
// 7999) are read, a line is cut at its first CR or LF, and a line without
// both defines nothing. Mode 1 reads the file through the scrambling
// stream cfenc; mode 0 needs an injected line reader (see setmode0).
//
// An instance holds three large keyed stores: allocate it on the heap.
#include <string>
#include <vector>

#include "streams/cas.h"

class cmacexp {
public:
    // A line source for mode 0: each call gives the next line (without its
    // line end) in buf of size bytes and answers its length, or -1 at the
    // end.
    class linereader {
    public:
        virtual int getline(char* buf, int size) noexcept = 0;
        virtual ~linereader();
    };
    // Opens a mode-0 file; null when it cannot be opened. The expander
    // deletes the reader.
    using opener = linereader* (*)(const char* path);

    cmacexp() noexcept;
    cmacexp(const char* path, int mode) noexcept;
    cmacexp(const cmacexp&) = delete;
    cmacexp& operator=(const cmacexp&) = delete;
    virtual ~cmacexp();

    // Sets the path and reads it; the result of reload.
    int open(const char* path, int mode) noexcept;
    // Reads the main file again: 0, or -1 when a definition did not fit the
    // stores (or a mode-0 file could not be read). A missing file keeps
    // the old definitions and answers 0.
    int reload() noexcept;
    // Reads an added file: 0, or -1 when it exists but cannot be opened or
    // a definition did not fit. A missing file changes nothing.
    int loadfile(const char* path, int mode) noexcept;
    // Expands text into out (size bytes). limit: passes at most (-1: the
    // number of definitions + 100). 0, or -1 when the text or a
    // replacement had to be cut, or (limit -1) when the last pass still
    // replaced something (a definition that never converges).
    int expand(char* out, int size, const char* text, int limit) noexcept;
    int getvalue(char* out, int size, const char* name) noexcept;
    int getuservalue(char* out, int size, const char* name) noexcept;
    // 1 when a definition of the store (0 main, 1 added) other than name
    // itself uses name in its formula; out receives that definition's name
    // (or the last one walked).
    int findusage(const char* name, int flag, char* out, int size) noexcept;
    // Deletes name from the added store; 0 when it was there. The entry
    // table is kept, so the name still expands until the next read.
    int remove(const char* name) noexcept;
    int clear() noexcept;

    // Other pieces' names.
    int getsysdef(char* out, int size, const char* name) noexcept { return getvalue(out, size, name); }
    int getuserdef(char* out, int size, const char* name) noexcept { return getuservalue(out, size, name); }
    int findusers(const char* name, int flag, char* out, int size) noexcept {
        return findusage(name, flag, out, size);
    }
    int depth() const noexcept { return substcount; }
    void resetstatus() noexcept { substcount = -1; }

    void setmode0(opener o) noexcept { mode0_ = o; }

    int substcount = -1;  // passes of the last expansion that replaced something
    int total = 0;        // definitions read
    int mode = 1;
    char path[1024] = {};

private:
    // Reads a file into store; 0, -1 (a definition did not fit) or -2 (the
    // file could not be opened).
    int readfile(const char* file, int m, cas::cbase* store) noexcept;
    // "name  formula" entries of a store in name order.
    void entries(cas::cbase* store, std::vector<std::string>* out) noexcept;

    cas::tasmb<22400, 80000, 640000> main_;
    cas::tasmb<22400, 8000, 640000> added_;
    cas::tasmb<22400, 80000, 640000> all_;
    std::vector<std::string> mainent_;
    std::vector<std::string> addent_;
    opener mode0_ = nullptr;
};
