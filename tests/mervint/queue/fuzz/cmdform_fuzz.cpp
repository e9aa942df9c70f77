// Fuzz entry of the record form reader: any bytes read in each reader's
// dialect and in every framing and trimming beside them. Every key and
// value lies inside the text, no key holds "=", a line keeps to its
// dialect's length and trimming, a record ends only as its framing lets
// it, and the count answered is the records given. The availability
// result, the validation reply and the notifier's counts read their files
// through the same entry, so the corpora of those readers replay here too.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "queue/cmdform.h"

namespace {

using namespace cmdq;

void check(std::string_view text, const formdialect& d) {
    int given = 0;
    const char* lo = text.data();
    const char* hi = text.data() + text.size();
    const int n = eachform(text, d, [&](const formrecord& r) {
        ++given;
        if (d.frame == framing::socuruns && r.end == ended::eocu) std::abort();
        if (d.frame == framing::eocuruns && r.end == ended::socu) std::abort();
        if (d.frame == framing::eocuruns && r.end == ended::text && r.lines.empty()) std::abort();
        for (const formline& l : r.lines) {
            for (std::string_view v : {l.key, l.value})
                if (!v.empty() && (v.data() < lo || v.data() + v.size() > hi)) std::abort();
            if (l.key.find('=') != std::string_view::npos) std::abort();
            // The key and the value are one line: the value follows the "=".
            if (l.value.data() != l.key.data() + l.key.size() + 1 && !l.value.empty()) std::abort();
            const std::size_t len = l.key.size() + 1 + l.value.size();
            if (d.linemax && len > d.linemax) std::abort();
            const std::string_view line(l.key.data(), len);
            if (line.find('\n') != std::string_view::npos) std::abort();
            if (d.nulends && line.find('\0') != std::string_view::npos) std::abort();
            if (d.trim == linetrim::blanks && line.find('\r') != std::string_view::npos) std::abort();
            if (d.trim != linetrim::none) {
                const char first = line.front(), last = line.back();
                if (first == ' ' || first == '\t' || last == ' ' || last == '\t') std::abort();
                if (d.trim == linetrim::blankscr && (first == '\r' || last == '\r')) std::abort();
            }
        }
    });
    if (n != given) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const formdialect* d : {&koutqform, &kplannerform, &kavailform, &kreplyform, &kcountform})
        check(text, *d);
    for (framing f : {framing::marked, framing::socuruns, framing::eocuruns})
        for (linetrim t : {linetrim::none, linetrim::blanks, linetrim::blankscr})
            for (std::size_t max : {std::size_t{0}, std::size_t{7}})
                check(text, formdialect{f, t, max, true, size % 2 == 0});
    return 0;
}
