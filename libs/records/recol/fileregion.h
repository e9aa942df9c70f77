#pragma once
// Records kept in files: equal-sized regions of an open file exchanged in
// place (the file counterparts of the record swap and three-way rotation),
// and the line index of a text file.
//
// The exchanges work in chunks of at most 8,096 bytes from the regions'
// starts (read every region's chunk, then write each where it moves). They
// return -1 for a missing handle or stream and for any failed seek, read or
// write; the file may then be partly exchanged. A count of 0 or less does
// nothing.
#include <cstdint>
#include <cstdio>

inline constexpr int kRegionChunk = 8096;

int fdswap(const int* fh, std::int64_t a, std::int64_t b, std::int64_t n) noexcept;
// a takes b's bytes, b takes c's, c takes a's old bytes.
int fdrot3(const int* fh, std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t n) noexcept;
int fpswap(std::FILE* fp, std::int64_t a, std::int64_t b, std::int64_t n) noexcept;
int fprot3(std::FILE* fp, std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t n) noexcept;

// Writes one 16-byte little-endian entry per piece of the text file (line
// number, byte offset, length including the line end, 0) into the index
// file, and prints "%12ld %12ld %12ld" of the first three to standard
// output. Pieces are lines, or parts of size-1 bytes of longer lines, each
// counted as a line. Always 0 (nothing is written when a file cannot be
// opened or the buffer holds less than 2 bytes).
int lineindex(const char* indexpath, const char* textpath, char* buf, int size) noexcept;
