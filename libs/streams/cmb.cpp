/*
 * Moves bytes between callers and a fixed memory block through a position that seek may leave
 * anywhere, even outside the block. Reading and writing first pull that position back into range,
 * then cut the count to the room left and advance. The text variant shares this machinery and adds
 * only its own construction and self-print.
 */
#include "streams/cmb.h"

#include <cstdint>
#include <cstring>

#include "textutil/clocale.h"

namespace cab {

cmb::~cmb() = default;

int cmb::read(void* buf, int n) noexcept {
    clamp();
    if (n <= 0) return 0;
    // With size 10 and position 8, a request for 5 becomes 2; at the end it becomes 0.
    if (n > size_ - pos_) n = size_ - pos_;
    if (n > 0) std::memcpy(buf, base_ + pos_, static_cast<std::size_t>(n));
    pos_ += n;
    return n;
}

int cmb::write(const void* data, int n) noexcept {
    clamp();
    if (n <= 0) return 0;
    if (n > size_ - pos_) n = size_ - pos_;
    if (n > 0) std::memcpy(base_ + pos_, data, static_cast<std::size_t>(n));
    pos_ += n;
    return n;
}

int cmb::seek(int offset, int whence) noexcept {
    // The sum is reduced modulo 2^32, avoiding signed overflow: 2147483647 plus 1 becomes
    // -2147483648, which the next read or write clamps to 0.
    auto wrap = [](long long v) {
        return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
    };
    switch (whence) {
    case 0: pos_ = offset; break;
    case 1: pos_ = wrap(static_cast<long long>(pos_) + offset); break;
    case 2: pos_ = wrap(static_cast<long long>(size_) + offset); break;
    default: pos_ = -1; break;
    }
    return pos_;
}

int cmb::tell() noexcept { return pos_; }
int cmb::flush() noexcept { return 0; }
int cmb::isopen() noexcept { return 1; }
int cmb::close() noexcept { return 0; }

int cmb::open(const char* address, int size) noexcept {
    base_ = const_cast<char*>(address);
    // A null address or negative size gives an empty block, so no byte is reached through base_.
    size_ = address && size > 0 ? size : 0;
    return 0;
}
int cmb::fopen(const char* text, const char*) noexcept {
    return open(text, text ? static_cast<int>(std::strlen(text)) : 0);
}
int cmb::openspec(const char* text) noexcept { return fopen(text, nullptr); }

char* cmb::print(char* buf, const char*) noexcept {
    void* vt = nullptr;
    std::memcpy(&vt, static_cast<const void*>(this), sizeof vt);
    char sign = (pos_ < 0 || pos_ > size_) ? '?' : '+';
    tu::snprintf_c(buf, 200, "ab.mb{ %s:%d%c%d=%d, base %lX, vtbl %lX }", base_ ? "@" : "null", pos_, sign,
                   static_cast<int>(static_cast<long long>(size_) - pos_), size_,
                   static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(base_)),
                   static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(vt)));
    return buf;
}

cst::cst(const char* text, int pos) noexcept
    : cmb(const_cast<char*>(text), text ? static_cast<int>(std::strlen(text)) : 0, pos) {}
cst::~cst() = default;

char* cst::print(char* buf, const char* opt) noexcept {
    char work[20000];
    cmb::print(work, opt);
    int head = pos_ < 0 ? 0 : pos_ > 20 ? 20 : pos_;
    int first = size_ < 20 ? size_ : 20;
    // The bar must stay inside the part shown. For "hello" at position 2 the output is "he|llo";
    // at position 9 head drops to 5, giving "hello|".
    if (head > first) head = first;
    const char* t = base_ ? base_ : "";
    tu::snprintf_c(buf, 20000 + 64, "ab.st{ %s %.*s|%.*s%s }", work, head, t, first - head, t + head,
                   size_ > 20 ? "..." : "");
    return buf;
}

}  // namespace cab
