#pragma once
// Fuzz input helpers: cut one fuzzed byte string into the several texts or
// files a reader takes, so that one input drives a call with all its
// arguments. Header only.
//
// texts(): the first n parts between zero bytes (a C text ends at its zero
//   anyway); missing parts are empty, bytes after the n-th zero are left
//   out. Each part is its own exact-size heap copy, so that a read past a
//   text's end is caught.
// blobs(): binary parts (files): each part but the last is preceded by a
//   two-byte little-endian length, cut to what is left.
// scratch(): a temporary folder of this process (mxtest::TempDir) for
//   readers that take files, made once and removed with everything in it
//   at exit; programs using it link mx_testsupport.
// putfile(): writes bytes into a file (created or truncated); true when
//   all were written.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tempdir.h"

namespace mxfuzz {

struct part {
    std::unique_ptr<char[]> bytes;  // size + 1 bytes, the last a zero
    std::size_t size = 0;
    const char* c() const noexcept { return bytes.get(); }
    std::string str() const { return std::string(bytes.get(), size); }
};

inline part makepart(const std::uint8_t* p, std::size_t n) {
    part r;
    r.bytes.reset(new char[n + 1]);
    if (n) std::memcpy(r.bytes.get(), p, n);
    r.bytes[n] = 0;
    r.size = n;
    return r;
}

inline std::vector<part> texts(const std::uint8_t* data, std::size_t size, int n) {
    std::vector<part> out;
    std::size_t at = 0;
    for (int i = 0; i < n; ++i) {
        std::size_t e = at;
        while (e < size && data[e] != 0) ++e;
        out.push_back(makepart(data + at, e - at));
        at = e < size ? e + 1 : size;
    }
    return out;
}

inline std::vector<part> blobs(const std::uint8_t* data, std::size_t size, int n) {
    std::vector<part> out;
    std::size_t at = 0;
    for (int i = 0; i < n; ++i) {
        std::size_t len = size - at;
        if (i < n - 1) {
            std::size_t want = 0;
            if (size - at >= 2) {
                want = data[at] | (static_cast<std::size_t>(data[at + 1]) << 8);
                at += 2;
            } else {
                at = size;
            }
            len = want < size - at ? want : size - at;
        }
        out.push_back(makepart(data + at, len));
        at += len;
    }
    return out;
}

inline const std::string& scratch() {
    static const mxtest::TempDir dir;
    if (dir.path().empty()) std::abort();  // never write beside it
    return dir.path();
}

inline bool putfile(const std::string& path, const void* bytes, std::size_t n) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool ok = n == 0 || ::write(fd, bytes, n) == static_cast<ssize_t>(n);
    ::close(fd);
    return ok;
}

}  // namespace mxfuzz
