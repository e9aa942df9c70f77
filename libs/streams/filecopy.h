#pragma once
// File copies through file handles, stdio streams and paths.
//
// A copy reads the source in pieces of 16384 bytes and writes each to the
// destination. It answers 0 when everything read was written, and -1 for a
// handle of -1 (a null stream, a file that cannot be opened), for a failed
// read and for a failed or short write. After a failed write the part
// already written stays in the destination.
#include <cstdio>

// Moves the destination to (doff, dorigin) and the source to (soff,
// sorigin) when the origin is 0, 1 or 2 (any other origin: no move), then
// copies count bytes (-1: up to the source's end).
int copyfd(int dst, int doff, int dorigin, int src, int soff, int sorigin, int count) noexcept;
// The source from its position to its end, at the destination's position.
int copyfdrest(int dst, int src) noexcept;
// The source from its position to its end, at the destination's end.
int appendfd(int dst, int src) noexcept;

int copyfp(std::FILE* dst, int doff, int dorigin, std::FILE* src, int soff, int sorigin, int count) noexcept;
int copyfprest(std::FILE* dst, std::FILE* src) noexcept;
int appendfp(std::FILE* dst, std::FILE* src) noexcept;

// Creates or truncates the destination and copies the whole source into it.
int copyfile(const char* dst, const char* src) noexcept;
// Appends the whole source to the destination (created when missing).
int appendfile(const char* dst, const char* src) noexcept;
