#pragma once
// ceab (scrambled file stream): the stream over a file handle whose bytes
// pass through a fixed byte substitution on their way to and from the file.
// Whatever is written through it reads back unchanged through it; on the
// disk every byte stands in its substituted form, which always differs from
// the plain byte. The substitution is its own inverse and fixed forever:
// every file ever written through a ceab must read back in later versions.
//
// Reading and writing go through read and write, so the base's text write,
// append and line readers are scrambled too (the base's fast line path
// never applies to a ceab). Open with fopen "rb"/"wb" or open by flags; a
// ceab is made as a local object of the function that uses the file.
#include <cstddef>

#include "expr/macexp.h"
#include "streams/cfh.h"

class ceab : public cab::cfh {
public:
    CAB_FRONTENDS

    // Over a handle (borrowed); -1: not open until an open by path.
    explicit ceab(int handle = -1) noexcept : cfh(handle, 0, 0) {}
    ~ceab() override;

    // Reads up to n bytes one at a time, unscrambled; stops at the first
    // read that does not deliver a byte (end of file, a failure, a stream
    // that is not open) and answers the count stored, never -1.
    int read(void* buf, int n) noexcept override;
    // Scrambles and writes n bytes; answers n, or the count written before
    // the first byte that could not be written, or -1 when not even the
    // first could be (a stream that is not open included).
    int write(const void* data, int n) noexcept override;

    // Reads one line into buf (size bytes): carriage returns are dropped
    // wherever they stand, a line feed ends the line (not stored) with 0;
    // once size-1 characters are stored the next byte is dropped and the
    // call answers 0; the end of the file (or a failed read) answers -1
    // with the characters read before it. A zero byte is stored like any
    // other. The text is always terminated; size below 1: -1, nothing read.
    virtual int readline(char* buf, int size) noexcept;
    template <std::size_t N>
    int readline(char (&buf)[N]) noexcept {
        return readline(buf, static_cast<int>(N));
    }

    // The substitution of one byte (its own inverse, no fixed point).
    static unsigned char scramble(unsigned char c) noexcept { return kTable[c]; }

private:
    static const unsigned char kTable[256];
};

// Opens a macro definition file of mode 0 through a ceab ("rb") for the
// macro expander (cmacexp::setmode0(ceabopener)); null when it cannot be
// opened. The reader gives one line per call, the last one also without a
// line feed. Nothing installs it by default.
cmacexp::linereader* ceabopener(const char* path);
