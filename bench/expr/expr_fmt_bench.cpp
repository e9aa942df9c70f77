// The formatting engine and the macro expander, measured in the same run on
// the same work; one line per pair with its ratio and target (ours /
// baseline). With --check the program exits 1 when a target is missed.
//  1. fm::run with the memory sink over "%05d|%-8s|%,3d|%.2lf" and four
//     tagged values, against snprintf of the equivalent C format
//     "%05d|%-8s|%d|%.2f" (target <= 4x);
//  2. expansion of a 2000-character text over 500 definitions, against
//     copying the text (information only: expansion runs once per query).
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "common/benchutil.h"
#include "expr/cfenc.h"
#include "expr/fm.h"
#include "expr/macexp.h"
#include "streams/cfd.h"

namespace {

constexpr int kCalls = 200000;
constexpr int kRounds = 10;

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc > 1 && std::strcmp(argv[1], "--check") == 0;

    ckv::kv_t args[4] = {ckv::kv_t(42), ckv::kv_t("name"), ckv::kv_t(-1234567), ckv::kv_t(3.14159)};
    char out[256], base[256];
    long long sink = 0;
    mxbench::pairline fmt("fm::run memory sink / snprintf", 4.0);
    auto ours = [&] {
        for (int i = 0; i < kCalls; ++i) {
            args[0].payload.sn = i;
            fm::argcursor a{args, 0, 4, 0};
            fm::memdest d{out, sizeof out};
            sink +=
                fm::run(nullptr, &fm::memsink, nullptr, "%05d|%-8s|%,3d|%.2lf", 1, &a, &d, 1, nullptr, 0, 0);
        }
    };
    auto theirs = [&] {
        for (int i = 0; i < kCalls; ++i)
            sink += std::snprintf(base, sizeof base, "%05d|%-8s|%d|%.2f", i, "name", -1234567, 3.14159);
    };
    fmt.time(ours, theirs, false);
    for (int r = 0; r < kRounds; ++r) fmt.time(ours, theirs);
    fmt.print();

    // 500 definitions, a 2000-character text naming them.
    mxbench::scratch dir("expr_fmt");
    const std::string path = dir.path("defs.mac");
    {
        cab::cfd f;
        if (f.fopen(path.c_str(), "wb") != 0) mxbench::fail("cannot write %s", path.c_str());
        cfenc e(&f);
        for (int i = 0; i < 500; ++i) {
            const std::string line = "-Desc{d} -Name{Ind" + std::to_string(i) + "} -Value{(Base" +
                                     std::to_string(i) + "+Tax)/2} -Unit{u}\n";
            e.write(line.data(), static_cast<int>(line.size()));
        }
        f.close();
    }
    auto m = std::make_unique<cmacexp>();
    if (m->open(path.c_str(), 1) != 0) mxbench::fail("cannot read %s", path.c_str());
    std::string text;
    for (int i = 0; text.size() < 2000; i = (i + 37) % 500) text += "Ind" + std::to_string(i) + " + ";
    text.resize(2000);
    static char expanded[200000];
    mxbench::pairline exp("expand 2000 chars, 500 definitions / copy", 0);
    auto ex = [&] {
        for (int i = 0; i < 20; ++i) sink += m->expand(expanded, sizeof expanded, text.c_str(), -1);
    };
    auto copy = [&] {
        for (int i = 0; i < 20; ++i) {
            std::memcpy(expanded, text.c_str(), text.size() + 1);
            sink += expanded[i];
        }
    };
    exp.time(ex, copy, false);
    for (int r = 0; r < 3; ++r) exp.time(ex, copy);
    std::printf("%-44s ours %.4fs base %.4fs ratio %.0f (information: %.3f ms per text)\n", exp.name,
                exp.ours, exp.base, exp.ratio(), exp.ours / 60 * 1000);
    if (sink == 42) std::printf("%s\n", out);
    return check && fmt.ratio() > fmt.target ? 1 : 0;
}
