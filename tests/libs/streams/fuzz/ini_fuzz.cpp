// Fuzz entry of the ini readers: the first byte picks the anchors and the
// buffer sizes, the rest is a whole ini file. Each line goes through the
// line functions; the file goes through the walker, iniscan and
// inisection, as a memory stream.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzzinput.h"
#include "streams/cini.h"
#include "streams/cmb.h"

namespace {

// A walker that looks at what each event hands it, so that a bad pointer or
// a text without its end shows.
class touchwalker : public cini::cwalkbase {
public:
    using cini::cwalkbase::cwalkbase;
    unsigned sum = 0;
    int onsect(int, int, const char* name) noexcept override { return touch(name); }
    int online(int, int, const char* name, int, const char* t) noexcept override {
        return touch(name) | touch(t);
    }
    int onsectend(int, int, const char* name, int) noexcept override { return touch(name); }

private:
    int touch(const char* s) noexcept {
        if (s) sum += static_cast<unsigned>(std::strlen(s));
        return 0;
    }
};

int countsections(void* data, int, const char* name, const char* body) {
    *static_cast<std::size_t*>(data) += std::strlen(name) + std::strlen(body);
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 65536) return 0;
    const char anchors[3] = {static_cast<char>('A' + (data[0] & 3)),
                             static_cast<char>('A' + ((data[0] >> 2) & 3)), 0};
    const int small = (data[0] & 0x10) != 0;
    mxfuzz::part file = mxfuzz::makepart(data + 1, size - 1);

    // The line functions, line by line (exact-size copies).
    for (std::size_t at = 0; at < file.size;) {
        std::size_t e = at;
        while (e < file.size && file.c()[e] != '\n') ++e;
        if (e < file.size) ++e;
        mxfuzz::part line = mxfuzz::makepart(data + 1 + at, e - at);
        int b[12], n = 0;
        iniparseline(b, &n, line.c(), static_cast<int>(line.size));
        if (iniparsehead(b, &n, line.c(), static_cast<int>(line.size)) == 1) {
            int hs, he, ds, le, sa, da;
            inianchors(&sa, &da, anchors);
            iniseeks(&hs, &he, &ds, &le, 0, sa, da, b);
        }
        char vis[40];
        inivisible(vis, line.c());
        at = e;
    }

    // The walker with the application's buffers, or small ones.
    std::vector<char> name(small ? 8 : 256), linebuf(small ? 16 : 20000);
    {
        cab::cmb s(file.bytes.get(), static_cast<int>(file.size), 0);
        touchwalker w(name.data(), static_cast<int>(name.size()), linebuf.data(),
                      static_cast<int>(linebuf.size()), anchors);
        w.walkstream(&s);
        char buf[200];
        w.print(buf);
    }
    {
        cab::cmb s(file.bytes.get(), static_cast<int>(file.size), 0);
        std::size_t total = 0;
        char work[small ? 12 : 4000];
        iniscan(countsections, &total, &s, work, sizeof work, small ? "\n" : " | ");
    }
    {
        cab::cmb s(file.bytes.get(), static_cast<int>(file.size), 0);
        char out[small ? 10 : 2000];
        inisection(out, sizeof out, &s, "Main", small ? -1 : 0, "\n");
    }
    return 0;
}
