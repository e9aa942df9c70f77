// The keyed store against standard containers in the same run, on the same
// 20,000 pairs of 8-16 character keys and values:
//   (a) appends plus one findst (one pack) vs building an unordered_map,
//   (b) bounded getst on the packed store vs unordered_map::find,
//   (c) putst of new keys one at a time (each put packs) vs inserts into a
//       sorted vector (lower_bound + insert).
// Each pass also checks the store's results: the order (shorter key first,
// then bytes), the values and the tickets 0..n-1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "common/benchutil.h"
#include "streams/cas.h"

namespace {

constexpr int kN = 20000;
using store = cas::tasmb<20000, 400000, 400000>;
using pairs = std::vector<std::pair<std::string, std::string>>;

// The store's order on text keys (their terminators included).
struct keyless {
    bool operator()(const std::string& a, const std::string& b) const {
        if (a.size() != b.size()) return a.size() < b.size();
        return std::memcmp(a.data(), b.data(), a.size()) < 0;
    }
};

std::string word(std::mt19937& rng) {
    static const char abc[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string s(8 + rng() % 9, ' ');
    for (char& c : s) c = abc[rng() % 62];
    return s;
}

pairs makepairs() {
    std::mt19937 rng(2024);
    std::unordered_set<std::string> seen;
    pairs out;
    while (static_cast<int>(out.size()) < kN) {
        std::string k = word(rng);
        if (seen.insert(k).second) out.emplace_back(k, word(rng));
    }
    return out;
}

// The store's entries in order, with ticket i at position i.
bool sameorder(store& s, const pairs& sorted) {
    if (s.count() != static_cast<int>(sorted.size())) return false;
    for (int i = 0; i < s.count(); ++i) {
        cas::asentry e{};
        char k[32], d[32];
        if (s.getentry(&e, i) != 0 || e.ticket != i || e.kused > 32 || e.dused > 32) return false;
        s.getkey(k, e.kseek, e.kused);
        s.getdat(d, e.dseek, e.dused);
        if (sorted[static_cast<std::size_t>(i)].first != k || sorted[static_cast<std::size_t>(i)].second != d)
            return false;
    }
    return s.ticket() == s.count();
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const pairs in = makepairs();
    pairs sorted = in;
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return keyless()(a.first + '\0', b.first + '\0'); });
    // The store is too large for the stack.
    auto mem = std::make_unique<unsigned char[]>(sizeof(store));
    store* s = new (mem.get()) store;
    int bad = 0;
    mxbench::pairline a{"(a) append x20000 + findst vs unordered_map", 5};
    mxbench::pairline b{"(b) getst x20000 vs unordered_map::find", 4};
    mxbench::pairline c{"(c) putst x20000 new keys vs sorted vector", 3};
    for (int round = 0; round < 4; ++round) {
        const bool timed = round > 0;  // the first round warms up
        // (a)
        s->clear();
        std::unordered_map<std::string, std::string> map;
        a.time(
            [&] {
                for (const auto& p : in) s->appendst(p.first.c_str(), p.second.c_str());
                benchmark::DoNotOptimize(s->findst(in[0].first.c_str()));
            },
            [&] {
                for (const auto& p : in) map.emplace(p.first, p.second);
                benchmark::DoNotOptimize(map.find(in[0].first));
            },
            timed);
        if (!sameorder(*s, sorted)) bad |= 1;
        // (b)
        char buf[64];
        int miss = 0;
        b.time(
            [&] {
                for (const auto& p : in) {
                    if (s->getst(p.first.c_str(), buf, static_cast<int>(sizeof buf)) != 0) ++miss;
                    benchmark::DoNotOptimize(buf);
                }
            },
            [&] {
                for (const auto& p : in) {
                    auto it = map.find(p.first);
                    benchmark::DoNotOptimize(it);
                }
            },
            timed);
        if (miss || std::strcmp(buf, in.back().second.c_str()) != 0) bad |= 2;
        // (c)
        s->clear();
        pairs vec;
        c.time(
            [&] {
                for (const auto& p : in) s->putst(p.first.c_str(), p.second.c_str());
            },
            [&] {
                for (const auto& p : in) {
                    auto at = std::lower_bound(
                        vec.begin(), vec.end(), p.first,
                        [](const auto& e, const std::string& k) { return keyless()(e.first, k); });
                    vec.insert(at, p);
                }
            },
            timed);
        if (!sameorder(*s, sorted)) bad |= 4;
    }
    a.print();
    b.print();
    c.print();
    if (bad) std::printf("MISMATCH (mask %d): the store's results differ from the baseline's\n", bad);
    s->~store();
    return bad;
}
