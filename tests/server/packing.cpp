/*
 * Converts byte strings between raw, packed and encoded forms, and moves whole files between disk
 * and memory. Strings serve as plain byte containers, so zero bytes pass through like others. The
 * functions keep no state between calls and need no order; base64 encoding and decoding share one
 * alphabet, and the zip writer builds its records from two little-endian helpers. Packing failure
 * shows as an empty string, file failure as false.
 */
#include "server/packing.h"

#include <bzlib.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

namespace standin {

std::string bz2_pack(const std::string& bytes) {
    // libbz2 asks for room of the input plus 1% plus 600 bytes, so 1000 bytes get 1610. The call
    // then overwrites cap with the packed length, which the resize below relies on.
    unsigned int cap = static_cast<unsigned int>(bytes.size() + bytes.size() / 100 + 600);
    std::string out(cap, '\0');
    int rc = BZ2_bzBuffToBuffCompress(out.data(), &cap, const_cast<char*>(bytes.data()),
                                      static_cast<unsigned int>(bytes.size()), 9, 0, 0);
    // Even empty input packs to a non-empty stream, so an empty result can only mean failure.
    if (rc != BZ_OK) return {};
    out.resize(cap);
    return out;
}

namespace {
// Low byte first, as zip requires: 0x0102 is written as 02 01. Higher bits are dropped.
void put16(std::string& s, unsigned v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>((v >> 8) & 0xff));
}
void put32(std::string& s, std::uint32_t v) {
    put16(s, v & 0xffff);
    put16(s, v >> 16);
}
}  // namespace

std::string zip_pack(const std::vector<ZipMember>& members) {
    std::string out, central;
    // The archive's size is known: one allocation, no copies as it grows
    // (a result of many rows is tens of megabytes).
    std::size_t size = 22;
    // Fixed sizes: 22 for the end record, 30 for a local header, 46 for a directory entry; the
    // name is in both. One member "a.txt" of 10 bytes gives 22 + 30 + 46 + 10 + 10 = 118.
    for (const auto& [name, data] : members) size += 30 + 46 + 2 * name.size() + data.size();
    out.reserve(size);
    const unsigned dostime = 0;                                    // 00:00:00
    // Years since 1980 start at bit 9, the month at bit 5, the day at bit 0: 20480 + 32 + 1 =
    // 20513. A constant date keeps the output the same for the same members.
    const unsigned dosdate = ((2020 - 1980) << 9) | (1 << 5) | 1;  // 2020-01-01
    for (const auto& [name, data] : members) {
        std::uint32_t crc = static_cast<std::uint32_t>(
            crc32(0L, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
        // Must be taken before the local header is written, since the directory entry points at
        // that header's first byte.
        std::uint32_t offset = static_cast<std::uint32_t>(out.size());
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, 0);
        // Method 0 means stored, which is why the packed and unpacked sizes below are the same
        // number.
        put16(out, 0);
        put16(out, dostime);
        put16(out, dosdate);
        put32(out, crc);
        put32(out, static_cast<std::uint32_t>(data.size()));
        put32(out, static_cast<std::uint32_t>(data.size()));
        put16(out, static_cast<unsigned>(name.size()));
        put16(out, 0);
        out += name;
        out += data;

        // Directory entries gather in their own string because the directory must follow the data
        // of the last member.
        put32(central, 0x02014b50);
        put16(central, 20);
        put16(central, 20);
        put16(central, 0);
        put16(central, 0);
        put16(central, dostime);
        put16(central, dosdate);
        put32(central, crc);
        put32(central, static_cast<std::uint32_t>(data.size()));
        put32(central, static_cast<std::uint32_t>(data.size()));
        put16(central, static_cast<unsigned>(name.size()));
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, 0);
        put32(central, offset);
        central += name;
    }
    // The end record needs the directory's start, so this is read before central is appended.
    std::uint32_t cdoff = static_cast<std::uint32_t>(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<unsigned>(members.size()));
    put16(out, static_cast<unsigned>(members.size()));
    put32(out, static_cast<std::uint32_t>(central.size()));
    put32(out, cdoff);
    put16(out, 0);
    return out;
}

std::string md5_hex(const std::string& bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    // len comes back as 16 for MD5, so the loop yields 32 digits.
    EVP_Digest(bytes.data(), bytes.size(), md, &len, EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < len; ++i) {
        out.push_back(hex[md[i] >> 4]);
        out.push_back(hex[md[i] & 15]);
    }
    return out;
}

static const char* kB64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64_encode(const std::string& bytes) {
    std::string out;
    std::size_t i = 0;
    // Adding to i rather than subtracting from size() keeps the unsigned test right for inputs
    // under three bytes. "Man" is 0x4d616e, split into 19, 22, 5, 46, giving "TWFu".
    while (i + 2 < bytes.size()) {
        std::uint32_t v = (static_cast<unsigned char>(bytes[i]) << 16) |
                          (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                          static_cast<unsigned char>(bytes[i + 2]);
        out += kB64[v >> 18];
        out += kB64[(v >> 12) & 63];
        out += kB64[(v >> 6) & 63];
        out += kB64[v & 63];
        i += 3;
    }
    // One or two bytes remain; missing bits are zero and "=" fills the group: "M" gives "TQ==",
    // "Ma" gives "TWE=".
    if (i < bytes.size()) {
        std::uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kB64[v >> 18];
        out += kB64[(v >> 12) & 63];
        out += (i + 1 < bytes.size()) ? kB64[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string base64_decode(const std::string& text) {
    std::string out;
    std::uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        // strchr would find the alphabet's terminator for a zero byte and yield index 64, so zero
        // is ruled out first.
        const char* p = (c == '\0') ? nullptr : std::strchr(kB64, c);
        if (!p) continue;
        acc = (acc << 6) | static_cast<std::uint32_t>(p - kB64);
        bits += 6;
        // Bits already written stay in acc but are masked off. Fewer than 8 left at the end are
        // dropped: "TQ==" carries 12 bits, giving "M" and 4 spare.
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((acc >> bits) & 0xff));
        }
    }
    return out;
}

static int hexval(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // A backslash that ends the text has nothing to escape and is kept.
        if (c != '\\' || i + 1 >= text.size()) {
            out.push_back(c);
            continue;
        }
        char n = text[++i];
        switch (n) {
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case '\\': out.push_back('\\'); break;
        case 'x':
            // i stands on the "x" here. "\x41" gives 4 * 16 + 1 = 65, "A"; without two hex digits
            // the "\x" stays and the loop goes on with the next character.
            if (i + 2 < text.size() + 0 && hexval(text[i + 1]) >= 0 && hexval(text[i + 2]) >= 0) {
                out.push_back(static_cast<char>(hexval(text[i + 1]) * 16 + hexval(text[i + 2])));
                i += 2;
            } else {
                out += "\\x";
            }
            break;
        default: out.push_back('\\'); out.push_back(n);
        }
    }
    return out;
}

bool read_file(const std::string& path, std::string& out) {
    // Read straight into a string of the file's size: a stream copy grows
    // and copies a big result several times over.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    // The stream was opened at its end, so the position is the file's size.
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    if (size > 0 && !in.read(bytes.data(), size)) return false;
    // A file that grew meanwhile keeps its tail.
    std::ostringstream rest;
    if (in.peek() != std::ifstream::traits_type::eof()) {
        rest << in.rdbuf();
        bytes += rest.str();
    }
    // Assigned only after the reads succeed, so a false return leaves the caller's string
    // untouched.
    out = std::move(bytes);
    return true;
}

bool write_file(const std::string& path, const std::string& bytes) {
    std::ofstream o(path, std::ios::binary | std::ios::trunc);
    if (!o) return false;
    o.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(o);
}

}  // namespace standin
