// The sheet file pair against plain reads and writes of the same bytes.
//
// Data: 1,000,000 elements, 70% numbers (integers and reals) and 30% texts
// of 8-24 characters, written once into a temporary folder.
// read:  open, get of every element in index order into one reused value,
//        close; baseline: read() of both files whole and decoding every
//        record into a ckv::kv_t with owned text copies.
// write: a sequential set of the same elements into a fresh pair; baseline:
//        one raw write() of the same bytes (informational).
// Each iteration times the store and its baseline back to back; the
// "ratio" counter is store time / baseline time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fields/ffvf.h"

namespace {

constexpr int kCount = 1000000;

struct dataset {
    std::string dir, f, v;
    std::vector<unsigned char> fbytes, vbytes;
    std::vector<ckv::kv_t> values;
};

dataset& data() {
    static dataset d = [] {
        dataset s;
        char tmpl[] = "/tmp/mxbenchXXXXXX";
        s.dir = mkdtemp(tmpl);
        s.f = s.dir + "/b.f";
        s.v = s.dir + "/b.v";
        s.fbytes.resize(16 + static_cast<std::size_t>(kCount) * 24);
        std::uint32_t seed = 12345;
        auto rnd = [&] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
        s.values.resize(kCount);
        char text[32];
        for (int i = 0; i < kCount; ++i) {
            chfvkv::rec_t r{};
            const unsigned k = rnd() % 10;
            if (k < 4) {
                r.typ = 'N';
                chfvkv::setrecword(&r, 0, static_cast<std::int32_t>(rnd()));
                s.values[static_cast<std::size_t>(i)].setsn_si(chfvkv::recword(&r, 0));
            } else if (k < 7) {
                r.typ = 'R';
                const double d = rnd() / 7.0;
                std::memcpy(r.val, &d, 8);
                s.values[static_cast<std::size_t>(i)].setsr_sd(d);
            } else {
                const int n = 8 + static_cast<int>(rnd() % 17);
                for (int j = 0; j < n; ++j) text[j] = static_cast<char>('a' + rnd() % 26);
                text[n] = '\0';
                r.typ = 'S';
                chfvkv::setrecword(&r, 0, static_cast<std::int32_t>(s.vbytes.size()));
                chfvkv::setrecword(&r, 4, n + 1);
                chfvkv::setrecword(&r, 8, 1);
                s.vbytes.insert(s.vbytes.end(), text, text + n + 1);
                s.values[static_cast<std::size_t>(i)].setst(text);
            }
            std::memcpy(&s.fbytes[16 + static_cast<std::size_t>(i) * 24], &r, 24);
        }
        const std::int32_t hdr[4] = {kCount, static_cast<std::int32_t>(s.vbytes.size()), 0, 0};
        std::memcpy(s.fbytes.data(), hdr, 16);
        auto put = [](const std::string& p, const std::vector<unsigned char>& b) {
            int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0 || ::write(fd, b.data(), b.size()) != static_cast<ssize_t>(b.size())) std::abort();
            ::close(fd);
        };
        put(s.f, s.fbytes);
        put(s.v, s.vbytes);
        return s;
    }();
    return d;
}

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

std::vector<unsigned char> readall(const std::string& p) {
    std::vector<unsigned char> b;
    int fd = ::open(p.c_str(), O_RDONLY);
    if (fd < 0) return b;
    struct stat st;
    if (::fstat(fd, &st) == 0) b.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    for (ssize_t n; got < b.size() && (n = ::read(fd, b.data() + got, b.size() - got)) > 0;)
        got += static_cast<std::size_t>(n);
    b.resize(got);
    ::close(fd);
    return b;
}

void baseline_read(const dataset& d) {
    const std::vector<unsigned char> f = readall(d.f), v = readall(d.v);
    ckv::kv_t out;
    std::int32_t nf;
    std::memcpy(&nf, f.data(), 4);
    for (int i = 0; i < nf; ++i) {
        chfvkv::rec_t r;
        std::memcpy(&r, &f[16 + static_cast<std::size_t>(i) * 24], 24);
        if (chfvkv::recscalar(&r, &out) == 1) {
            const int pos = chfvkv::recword(&r, 0), nel = chfvkv::recword(&r, 4);
            const char* p = reinterpret_cast<const char*>(v.data()) + pos;
            out.setstx(1, 1, p, 0, static_cast<int>(strnlen(p, static_cast<std::size_t>(nel))), 1);
        }
        benchmark::DoNotOptimize(out);
    }
}

void store_read(const dataset& d) {
    chfvkv::cffvf store(d.f.c_str(), d.v.c_str());
    chfv::cowner owner;
    if (store.open(&owner) != 0) std::abort();
    ckv::kv_t out;
    const int n = store.fnel();
    for (int i = 0; i < n; ++i) {
        store.get(&out, i);
        benchmark::DoNotOptimize(out);
    }
    store.close(&owner);
}

void BM_SheetRead(benchmark::State& state) {
    const dataset& d = data();
    double ours = 0, base = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        store_read(d);
        auto t1 = std::chrono::steady_clock::now();
        baseline_read(d);
        auto t2 = std::chrono::steady_clock::now();
        ours += seconds(t0, t1);
        base += seconds(t1, t2);
        state.SetIterationTime(seconds(t0, t1));
    }
    state.counters["baseline_ms"] = base * 1000 / static_cast<double>(state.iterations());
    state.counters["ratio"] = ours / base;
}
BENCHMARK(BM_SheetRead)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SheetWrite(benchmark::State& state) {
    const dataset& d = data();
    const std::string f = d.dir + "/w.f", v = d.dir + "/w.v";
    const std::string rf = d.dir + "/r.f", rv = d.dir + "/r.v";
    double ours = 0, base = 0;
    for (auto _ : state) {
        ::unlink(f.c_str());
        ::unlink(v.c_str());
        auto t0 = std::chrono::steady_clock::now();
        {
            chfvkv::cffvf store(f.c_str(), v.c_str());
            if (store.open(nullptr) != 0) std::abort();
            for (int i = 0; i < kCount; ++i) store.set(i, &d.values[static_cast<std::size_t>(i)]);
            store.close(nullptr);
        }
        auto t1 = std::chrono::steady_clock::now();
        for (const auto* p : {&rf, &rv}) {
            const auto& b = p == &rf ? d.fbytes : d.vbytes;
            int fd = ::open(p->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0 || ::write(fd, b.data(), b.size()) != static_cast<ssize_t>(b.size())) std::abort();
            ::close(fd);
        }
        auto t2 = std::chrono::steady_clock::now();
        ours += seconds(t0, t1);
        base += seconds(t1, t2);
        state.SetIterationTime(seconds(t0, t1));
    }
    state.counters["baseline_ms"] = base * 1000 / static_cast<double>(state.iterations());
    state.counters["ratio"] = ours / base;
}
BENCHMARK(BM_SheetWrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const dataset& d = data();
    for (const std::string& p : {d.f, d.v, d.dir + "/w.f", d.dir + "/w.v", d.dir + "/r.f", d.dir + "/r.v"})
        ::unlink(p.c_str());
    ::rmdir(d.dir.c_str());
    return 0;
}
