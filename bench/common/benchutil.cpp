/*
 * Carries out the parts of the benchmark helpers that need no template: printing and judging
 * ratios, scratch folders, whole-file reads and writes, and small parsing tools. Measured pairs
 * reach report either straight from a program or through pairlog, which first discards the runs
 * made while the library was still choosing an iteration count. report then prints each line and
 * judges each name by its median. File helpers hand failures back to the caller, whereas fail and
 * the scratch constructor end the program.
 */
#include "common/benchutil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace mxbench {

void pairline::print() const {
    // A ratio below 0.1 keeps three significant digits (0.00123, 1.23e-05):
    // two decimals would print it as 0.
    const double r = ratio();
    // The # flag keeps trailing zeros, so 0.05 prints as 0.0500. A ratio of exactly 0, which means
    // the baseline has no time, takes the two-decimal form.
    std::printf(r < 0.1 && r > 0 ? "%-44s ours %.4fs base %.4fs ratio %#.3g (target <= %.2f)\n"
                                 : "%-44s ours %.4fs base %.4fs ratio %.2f (target <= %.2f)\n",
                name, ours, base, r, target);
}

// For example, 2 seconds over 10 iterations of 1,000 items is 200,000 ns per item. No iterations
// or no items gives 0 instead of a division by zero.
double ns_per_item(const benchmark::State& state, double total_seconds, double items) {
    const double n = static_cast<double>(state.iterations()) * items;
    return n > 0 ? total_seconds * 1e9 / n : 0;
}

double ms_per_iteration(const benchmark::State& state, double total_seconds) {
    return ns_per_item(state, total_seconds, 1) / 1e6;
}

void fail(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::vfprintf(stderr, fmt, ap);
    va_end(ap);
    std::fputc('\n', stderr);
    // abort runs no destructors, so the scratch folder of a failed run stays on disk.
    std::abort();
}

scratch::scratch(const char* tag) {
    // The temporary folder of TMPDIR, as every program here takes it: run
    // with TMPDIR on a disk or in memory (tmpfs) to see what a write costs
    // on each.
    const char* tmp = std::getenv("TMPDIR");
    std::string t = std::string(tmp && *tmp ? tmp : "/tmp") + "/mxbench_" + tag + "XXXXXX";
    // mkdtemp replaces the six X characters in place, so t holds the real name afterwards.
    if (!mkdtemp(t.data())) {
        std::fprintf(stderr, "cannot make a scratch folder %s\n", t.c_str());
        std::exit(1);
    }
    dir_ = t;
}

scratch::~scratch() {
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(dir_, ec);
}

long long envsize(const char* name, long long def) {
    const char* v = std::getenv(name);
    // atoll reads leading digits only: 12k gives 12, while abc gives 0 and so falls back to def,
    // as a negative number does.
    const long long n = v ? std::atoll(v) : 0;
    return n > 0 ? n : def;
}

void xorshift::fill(void* p, std::size_t n) {
    unsigned char* out = static_cast<unsigned char*>(p);
    // Each step yields 8 bytes. With n = 13 the second word gives 5 bytes and its rest is dropped.
    // The state x must start nonzero, since zero only ever produces zeros.
    for (std::size_t i = 0; i < n; i += 8) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        std::memcpy(out + i, &x, n - i < 8 ? n - i : 8);
    }
}

bool writefile(const std::string& path, const void* data, std::size_t n) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* p = static_cast<const char*>(data);
    std::size_t done = 0;
    // write may take fewer bytes than asked, so the loop goes on from where it stopped.
    while (done < n) {
        const ssize_t w = ::write(fd, p + done, n - done);
        if (w <= 0) break;
        done += static_cast<std::size_t>(w);
    }
    // close comes first in the test so that the descriptor is released even after a short write.
    return ::close(fd) == 0 && done == n;
}

std::vector<unsigned char> readfile(const std::string& path) {
    std::vector<unsigned char> b;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return b;
    struct stat st;
    if (::fstat(fd, &st) == 0) b.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    for (ssize_t n; got < b.size() && (n = ::read(fd, b.data() + got, b.size() - got)) > 0;)
        got += static_cast<std::size_t>(n);
    // Cuts the buffer to what was really read, in case the file shrank or a read failed.
    b.resize(got);
    ::close(fd);
    return b;
}

std::string md5sum(const std::string& path) {
    const std::string cmd = "md5sum '" + path + "'";
    std::FILE* p = popen(cmd.c_str(), "r");
    if (!p) return "";
    char buf[128] = {0};
    if (!std::fgets(buf, sizeof buf, p)) buf[0] = 0;
    pclose(p);
    // An MD5 digest is 32 hex digits; the cut drops the file name printed after it.
    return std::string(buf, strnlen(buf, 32));
}

bool takeflag(int& argc, char** argv, const char* flag) {
    // Starts after the program name and removes only the first match.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], flag) == 0) {
            for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
            --argc;
            return true;
        }
    return false;
}

int report(const std::vector<pairline>& lines, bool check) {
    for (const pairline& l : lines) l.print();
    std::vector<const char*> judged;
    bool missed = false;
    for (const pairline& l : lines) {
        const auto same = [&](const char* n) { return std::strcmp(n, l.name) == 0; };
        // A name is judged once, at its first line, over all its lines. Ratios 1.2, 1.4 and 1.9
        // have the median 1.4 and meet a target of 1.5 despite the one above it.
        if (std::any_of(judged.begin(), judged.end(), same)) continue;
        judged.push_back(l.name);
        std::vector<double> r;
        for (const pairline& m : lines)
            if (same(m.name)) r.push_back(m.ratio());
        std::sort(r.begin(), r.end());
        const std::size_t n = r.size();
        const double median = n % 2 ? r[n / 2] : (r[n / 2 - 1] + r[n / 2]) / 2;
        missed |= median > l.target;
    }
    return check && missed ? 1 : 0;
}

void pairlog::add(const benchmark::State& state, const char* name, double target, double ours, double base) {
    const benchmark::IterationCount iterations = state.iterations();
    for (std::size_t i = lines_.size(); i-- > 0;)
        if (std::strcmp(lines_[i].name, name) == 0) {
            // With iteration counts 1, 100, 100, the second run clears the first and the third is
            // kept beside the second. Erasing from the back leaves the lower indices valid.
            if (iterations_[i] != iterations) {
                // Sizing runs before it: the runs of this name start again.
                for (std::size_t j = lines_.size(); j-- > 0;)
                    if (std::strcmp(lines_[j].name, name) == 0) {
                        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(j));
                        iterations_.erase(iterations_.begin() + static_cast<std::ptrdiff_t>(j));
                    }
            }
            break;
        }
    lines_.emplace_back(name, target, ours, base);
    // Both vectors grow and shrink together, so index i means the same run in each.
    iterations_.push_back(iterations);
}

}  // namespace mxbench
