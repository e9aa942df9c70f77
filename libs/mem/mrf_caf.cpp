// The numbering allocator with statistics, and the allocator of the process.
#include <cstring>
#include <utility>

#include <initializer_list>

#include "mem/mrf.h"
#include "textutil/clocale.h"
#include "textutil/strings.h"

namespace cmrf {

// Hands out numbered counted blocks, keeps statistics on them and prints both as short text.
// Creating, sharing and unlinking a block each report its shape to the cstat given to the
// allocator, and skip that when there is none. The three globals are constant-initialized, so the
// initializers of other static objects can already allocate through gmrf.
constinit cstat gstat;
constinit ccaf gcaf(&gstat);
constinit cbase* gmrf = &gcaf;

int ccaf::doalloc(void** p, int nel, int elsize) noexcept {
    if (!p || nel < 0 || elsize < 0) return -1;
    // Widened before multiplying: 65536 elements of 65536 bytes make 4294967296 here, but would
    // overflow int and could slip under the cap.
    if (std::int64_t{nel} * elsize > limit_) return -1;  // the cap on one block
    void* b = make(nel, elsize, serial_);
    if (!b) return -1;
    // Advances only once make has succeeded, so a refused request leaves no gap in the numbers.
    ++serial_;
    *p = b;
    if (stat_) tally(stat_, &stat_->create, nel, elsize, aloc(nel, elsize));
    return 0;
}

int ccaf::doshare(void** dst, void** src, int rel) noexcept {
    const int rc = cbase::doshare(dst, src, rel);
    if (rc == 0 && stat_) {
        const header* h = head(*dst);
        tallyheld(stat_, &stat_->addref, h->nel, h->elsize, aloc(h->nel, h->elsize));
    }
    return rc;
}

int ccaf::unlinkblock(void* block) noexcept {
    const header* h = head(block);
    // The shape comes from the block's own header, so the tally must precede freeblock.
    if (stat_) tally(stat_, &stat_->unlink, h->nel, h->elsize, aloc(h->nel, h->elsize));
    freeblock(block);
    return 0;
}

int ccaf::dorelease(void** p) noexcept { return dropholder(p); }

const char* ccaf::name() const noexcept { return "CAF"; }

char* ccaf::blocktext(char* buf, const void* block) const noexcept {
    if (!block) return strncpyz(buf, "-", 2);
    const header* h = head(block);
    char let[16];
    tu::snprintf_c(buf, 64, "%s:%d:%d:%d", letters(let, h->serial), h->count, h->nel, h->elsize);
    return buf;
}

char* ccaf::tag(char* buf, const char*) const noexcept {
    if (!stat_) return strncpyz(buf, "caf", 4);
    constexpr int room = 200;
    int n = 0;
    // Once n reaches room, the size is 0 and at() stays on the last byte, so the pointer never
    // leaves the 200 bytes.
    auto room_left = [&]() { return static_cast<std::size_t>(n < room ? room - n : 0); };
    auto at = [&]() { return buf + (n < room ? n : room - 1); };
    n += tu::snprintf_c(at(), room_left(), "caf");
    const char* lead = "{ ";
    struct item {
        char letter;
        const cstatrow* row;
    };
    for (const item& it : {item{'c', &stat_->create}, item{'r', &stat_->resize}, item{'a', &stat_->addref}}) {
        // now recognizes addref by its address, so the row inside stat_ is passed and not a copy.
        const cstatrow row = stat_->now(*it.row);
        const auto hits = static_cast<std::int32_t>(row.hits);
        const auto size = static_cast<std::int32_t>(row.size);
        if (hits != 0 || size != 0) {
            n += tu::snprintf_c(at(), room_left(), "%s%c %d:%d", lead, it.letter, hits, size);
            lead = ", ";
        }
    }
    n += tu::snprintf_c(at(), room_left(), "%s%c ", lead, 'u');
    // Hits first, then size: 5 made and 3 gone print "<2", the reverse ">2", and full balance ends
    // the text with "u == }".
    for (const auto& [made, gone] : {std::pair{stat_->create.hits, stat_->unlink.hits},
                                     std::pair{stat_->create.size, stat_->unlink.size}}) {
        if (made == gone)
            n += tu::snprintf_c(at(), room_left(), "=");
        else if (made > gone)
            n += tu::snprintf_c(at(), room_left(), "<%d", static_cast<std::int32_t>(made - gone));
        else
            n += tu::snprintf_c(at(), room_left(), ">%d", static_cast<std::int32_t>(gone - made));
    }
    tu::snprintf_c(at(), room_left(), " }");
    return buf;
}

}  // namespace cmrf
