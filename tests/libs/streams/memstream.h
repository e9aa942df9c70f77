#pragma once
// A stream over a std::string for the front-end tests, with switches that
// make reads, writes or seeks fail or come back short.
#include <algorithm>
#include <cstring>
#include <string>

#include "streams/cbase.h"

namespace mxtest {

class memstream : public cab::cbase {
public:
    using cab::cbase::read;
    using cab::cbase::seek;
    using cab::cbase::tell;
    using cab::cbase::write;

    explicit memstream(std::string d = "") : data(std::move(d)) {}

    int read(void* buf, int n) noexcept override {
        ++reads;
        if (failreadafter >= 0 && reads > failreadafter) return -1;
        if (n < 0) return -1;
        int k = std::min<int>(n, static_cast<int>(data.size()) - pos);
        if (shortread > 0) k = std::min(k, shortread);
        if (k < 0) k = 0;
        std::memcpy(buf, data.data() + pos, static_cast<std::size_t>(k));
        pos += k;
        return k;
    }
    int write(const void* p, int n) noexcept override {
        ++writes;
        if (failwriteafter >= 0 && writes > failwriteafter) return -1;
        if (shortwrite > 0) n = std::min(n, shortwrite);
        if (pos + n > static_cast<int>(data.size())) data.resize(static_cast<std::size_t>(pos + n));
        data.replace(static_cast<std::size_t>(pos), static_cast<std::size_t>(n), static_cast<const char*>(p),
                     static_cast<std::size_t>(n));
        pos += n;
        return n;
    }
    int seek(int off, int whence) noexcept override {
        if (failseek) return -1;
        int base = whence == 0 ? 0 : whence == 1 ? pos : whence == 2 ? static_cast<int>(data.size()) : -1;
        if (base < 0 || base + off < 0) return -1;
        return pos = base + off;
    }
    int tell() noexcept override { return pos; }
    int isopen() noexcept override { return 1; }

    std::string data;
    int pos = 0;
    int reads = 0, writes = 0;
    int failreadafter = -1;   // reads after this many fail
    int failwriteafter = -1;  // writes after this many fail
    int shortread = 0;        // a read gives at most this many bytes
    int shortwrite = 0;       // a write takes at most this many bytes
    bool failseek = false;
};

}  // namespace mxtest
