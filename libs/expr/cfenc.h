#pragma once
// cfenc: the scrambling stream layer. Every byte written passes through a
// fixed substitution table and every byte read through the same table (the
// table is its own inverse), so a file written through one cfenc reads back
// unchanged through another. Bytes 0-31, 127-159 and 255 map to themselves
// (line ends survive); 32-126 map into 32-126 and 160-254 into 160-254.
//
// The inner stream (usually a cab::cfd) is opened and closed by the caller.
#include "streams/cende.h"

// The seed of the table. Files of several subsystems (macro files, field
// lists, chart templates, saved query sets) and the server stand-in's
// fixtures are read through this table: never change it.
inline constexpr int kCfencSeed = 19732;

class cfenc : public cab::cende {
public:
    using cab::cende::close;
    using cab::cende::fopen;
    using cab::cende::open;
    using cab::cende::print;
    using cab::cende::read;
    using cab::cende::seek;
    using cab::cende::tell;
    using cab::cende::write;

    explicit cfenc(cab::cbase* inner = nullptr) noexcept;
    ~cfenc() override;

    // Builds the table from the seed; 0.
    int maketable() noexcept;
    unsigned char encbyte(unsigned char b, int pos) noexcept override;
    unsigned char decbyte(unsigned char b, int pos) noexcept override;
    // A block through the table at once: the bytes encbyte / decbyte give
    // one at a time.
    int encblock(unsigned char* out, const unsigned char* in, int n, int pos) noexcept override;
    int decblock(unsigned char* out, const unsigned char* in, int n, int pos) noexcept override;

    const unsigned char* table() const noexcept { return table_; }

private:
    unsigned char table_[256];
    int seed_ = kCfencSeed;
};

// The substitution table of a seed (256 bytes); seeds below 1 count as 1.
void cfenctable(unsigned char* table, int seed) noexcept;
