#pragma once
// Length/type/data records on a stream: a header of two little-endian
// integer fields (the data length and a record type) and the data bytes.
// cltdrec::cbase writes both fields as 4 bytes, length first;
// cltdrec::cltdyn takes the widths (1, 2, 4 or 8) and the order from a
// layout text such as "L*T*", "L4T4", "t1l4" or "T2L4". A record that fails
// half-way is taken back: the stream is sought to where it began.
//
// Header fields hold the value's low bytes; an 8-byte field holds it widened
// with its sign and reads back as its low 32 bits; 1- and 2-byte fields read
// back widened with their sign (a 1-byte 200 reads as -56).
//
// The layer owns no stream. Every operation answers -1 without one.
//
// A reader that takes a record's length from a file must check it against
// its buffer before it calls rdata: the length is outside input.
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "streams/cbase.h"

namespace cltdrec {

class cbase {
public:
    explicit cbase(cab::cbase* stream = nullptr) noexcept : ab_(stream) {}
    cbase(const cbase&) = delete;
    cbase& operator=(const cbase&) = delete;

    virtual int tell() noexcept;                               // the stream's position
    virtual int wlen(int length) noexcept;                     // 4 bytes
    virtual int wtype(int type) noexcept;                      // 4 bytes
    virtual int whead(int length, int type) noexcept;          // wlen, then wtype
    virtual int wdata(const void* bytes, int count) noexcept;  // 0 when all were written
    // Not a working operation: logs "ltd.base.wtail(...): -1, not implementd"
    // and answers -1.
    virtual int wtail(int where, int kind) noexcept;
    // Header and data; on failure the stream goes back to the record's start
    // and the failing step's result is returned.
    virtual int wrec(int type, const void* bytes, int count) noexcept;
    // A record of count copies of fill, written in pieces of 20 bytes; the
    // first argument is not used. Taken back on failure like wrec.
    virtual int wfill(int unused, int type, int fill, int count) noexcept;
    virtual int rlen(int* length) noexcept;  // 4 bytes; 0 stored on failure
    virtual int rtype(int* type) noexcept;
    virtual int rhead(int* length, int* type) noexcept;  // rlen, then rtype
    virtual int rdata(void* buf, int count) noexcept;    // 0 when all were read
    virtual ~cbase();

    // "ltd.base{ ab %s }"
    virtual char* print(char* buf) noexcept;

    cab::cbase* stream() const noexcept { return ab_; }
    void setstream(cab::cbase* s) noexcept { ab_ = s; }

    // The value's bytes, little-endian; "long" is 4 bytes. 0 or -1.
    int put(char v) noexcept { return putle(static_cast<std::uint64_t>(static_cast<signed char>(v)), 1); }
    int put(signed char v) noexcept { return putle(static_cast<std::uint64_t>(v), 1); }
    int put(unsigned char v) noexcept { return putle(v, 1); }
    int put(short v) noexcept { return putle(static_cast<std::uint64_t>(v), 2); }
    int put(unsigned short v) noexcept { return putle(v, 2); }
    int put(int v) noexcept { return putle(static_cast<std::uint64_t>(v), 4); }
    int put(unsigned v) noexcept { return putle(v, 4); }
    int put(long v) noexcept { return putle(static_cast<std::uint64_t>(static_cast<std::int32_t>(v)), 4); }
    int put(unsigned long v) noexcept { return putle(static_cast<std::uint32_t>(v), 4); }
    int put(long long v) noexcept { return putle(static_cast<std::uint64_t>(v), 8); }
    int put(unsigned long long v) noexcept { return putle(v, 8); }

    // Reads the type's size (long: 4 bytes); the value, or def when the read
    // failed.
    template <class T>
    requires std::is_integral_v<T> T get(T def)
    noexcept {
        constexpr int n = std::is_same_v<T, long> || std::is_same_v<T, unsigned long> ? 4 : int(sizeof(T));
        unsigned char b[8] = {};
        if (rdata(b, n) != 0) return def;
        std::uint64_t v = 0;
        for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[i];
        if constexpr (std::is_signed_v<T>) {
            if (n < 8 && (b[n - 1] & 0x80)) v |= ~std::uint64_t{0} << (8 * n);
        }
        return static_cast<T>(v);
    }
    // The same with -1 (all bits set) when the read failed.
    template <class T>
    requires std::is_integral_v<T> T get()
    noexcept { return get<T>(static_cast<T>(-1)); }

protected:
    int putle(std::uint64_t v, int n) noexcept {
        unsigned char b[8];
        for (int i = 0; i < n; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
        return wdata(b, n);
    }
    int rewindto(int pos, int result) noexcept;

    cab::cbase* ab_;
};

class cltdyn : public cbase {
public:
    // layout null or empty: "L*T*".
    cltdyn(cab::cbase* stream, const char* layout) noexcept;
    cltdyn(cab::cbase* stream, int lengthfirst, int firstwidth, int secondwidth) noexcept;
    explicit cltdyn(cab::cbase* stream = nullptr) noexcept : cbase(stream) {}
    ~cltdyn() override;

    // A width other than 1, 2, 4, 8 fails with -1.
    int wlen(int length) noexcept override;
    int wtype(int type) noexcept override;
    int whead(int length, int type) noexcept override;  // in the layout's order
    int wfill(int unused, int type, int fill, int count) noexcept override;
    int rlen(int* length) noexcept override;
    int rtype(int* type) noexcept override;
    int rhead(int* length, int* type) noexcept override;
    // "ltdyn{ %c%d%c%d, ab %s }"
    char* print(char* buf) noexcept override;

    int order() const noexcept { return order_; }
    int lenwidth() const noexcept { return lenwidth_; }
    int typewidth() const noexcept { return typewidth_; }

private:
    int wfield(int value, int width) noexcept;
    int rfield(int* value, int width) noexcept;
    int order_ = 1;
    int lenwidth_ = 4;
    int typewidth_ = 4;
};

}  // namespace cltdrec
