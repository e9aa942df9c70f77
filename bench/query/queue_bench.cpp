// Appending 10,000 commands of 2,000 characters to the query queue file
// with cqmngr::put (the file opened and closed for every record, the
// command copied without CR, TAB and LF) against writing the same bytes
// with one write(2) per record into a file held open. Both files must come
// out equal. Reports "ratio" (ours' time / the baseline's); target 3.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/benchutil.h"
#include "core/cglob.h"
#include "query/cqmngr.h"
#include "textutil/strings.h"

namespace {

constexpr int kcommands = 10000;
constexpr int klength = 2000;

void BM_QueuePut(benchmark::State& state) {
    mxbench::scratch dir{"queue"};
    strncpyz(glob.userdir, dir.dir().c_str());
    cqmngr& m = getqmngr();
    if (m.init() != 0) mxbench::fail("queue: init");
    std::vector<std::string> cmds;
    std::vector<std::string> records;
    mxbench::xorshift rng{0x51ed2701a3c5ULL};
    for (int i = 0; i < kcommands; ++i) {
        std::string c(klength, 'a');
        rng.fill(c.data(), c.size());
        for (char& ch : c) ch = static_cast<char>('a' + static_cast<unsigned char>(ch) % 26);
        cmds.push_back(c);
        records.push_back("DATA0\n" + c + "\nDATA2\n");
    }
    const std::string ours = dir.path("qqueue.que");
    const std::string base = dir.path("base.que");
    auto put = [&] {
        for (const std::string& c : cmds)
            if (m.put(c.c_str()) != 0) mxbench::fail("queue: put");
    };
    auto write = [&] {
        const int fd = ::open(base.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) mxbench::fail("queue: open");
        for (const std::string& r : records)
            if (::write(fd, r.data(), r.size()) != static_cast<ssize_t>(r.size()))
                mxbench::fail("queue: write");
        ::close(fd);
    };
    mxbench::interleave(state, put, write, {.after = [&] {
                            if (mxbench::readfile(ours) != mxbench::readfile(base))
                                mxbench::fail("queue: files differ");
                            ::unlink(ours.c_str());
                            ::unlink(base.c_str());
                        }});
    mxbench::target(state, 3);
    m.reset();
}

}  // namespace

BENCHMARK(BM_QueuePut)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
