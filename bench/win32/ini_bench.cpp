// GetPrivateProfileStringA over a 1,000-key settings file against the job
// done the plain way, in the same run: each side makes 1,000 reads of every
// key in a shuffled order, each copying its value into the caller's buffer.
// The baseline reads and parses the file once into a std::unordered_map
// keyed by section and key (names folded to lower case, as both sides ignore
// case), then looks up; ours parses the file once too and keeps it, but
// also makes sure that no change came in: a look at the queue of its
// folder's events whenever this program has changed a file, and at most
// every 50 ms otherwise, so that another program's change is seen within
// them. Prints the ratio (ours / baseline); target <= 3.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "common/benchutil.h"
#include "win32/ini.h"

namespace {

constexpr int kSections = 20;
constexpr int kKeysPerSection = 50;  // 1,000 keys in all

struct query {
    std::string section, key;
};

std::string fold(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The whole file as the baseline holds it: read and parsed once.
std::unordered_map<std::string, std::string> parse_once(const std::string& text) {
    std::unordered_map<std::string, std::string> map;
    std::string section;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            section = fold(line.substr(1, line.find(']') - 1));
            continue;
        }
        std::size_t eq = line.find('=');
        if (eq != std::string::npos)
            map.emplace(section + '\n' + fold(line.substr(0, eq)), line.substr(eq + 1));
    }
    return map;
}

void BM_IniReads(benchmark::State& state) {
    mxbench::scratch dir("ini");
    const std::string path = dir.path("local_settings.ini");
    std::string text = "; written by the benchmark\r\n";
    std::vector<query> queries;
    for (int s = 0; s < kSections; ++s) {
        const std::string section = "Section_" + std::to_string(s);
        text += "[" + section + "]\r\n";
        for (int k = 0; k < kKeysPerSection; ++k) {
            const std::string key = "Setting_Key_" + std::to_string(k);
            text += key + "=value " + std::to_string(s * kKeysPerSection + k) + " of the settings\r\n";
            queries.push_back({section, key});
        }
    }
    if (!mxbench::writefile(path, text.data(), text.size())) mxbench::fail("cannot write %s", path.c_str());
    std::shuffle(queries.begin(), queries.end(), std::mt19937(7));
    // A settings file is read long after it was written: let its change
    // time age past the clock's tick.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));

    std::unordered_map<std::string, std::string> map;
    char buf[256];
    auto ours = [&](const query& q) {
        return GetPrivateProfileStringA(q.section.c_str(), q.key.c_str(), "", buf, sizeof buf, path.c_str());
    };
    auto base = [&](const query& q) {
        auto it = map.find(fold(q.section) + '\n' + fold(q.key));
        DWORD n = 0;
        if (it != map.end()) {
            n = static_cast<DWORD>(std::min(it->second.size(), sizeof buf - 1));
            std::memcpy(buf, it->second.data(), n);
        }
        buf[n] = '\0';
        return n;
    };
    auto load = [&] {
        const std::vector<unsigned char> bytes = mxbench::readfile(path);
        map = parse_once(std::string(bytes.begin(), bytes.end()));
    };
    // Both sides give every value alike before anything is timed.
    load();
    for (const query& q : queries) {
        std::string a(buf, ours(q));
        std::string b(buf, base(q));
        if (a != b || a.empty())
            mxbench::fail("%s/%s: \"%s\" against \"%s\"", q.section.c_str(), q.key.c_str(), a.c_str(),
                          b.c_str());
    }
    unsigned long ours_len = 0, base_len = 0;
    constexpr int kRounds = 4;
    const mxbench::pairtimes t = mxbench::interleave(
        state,
        [&] {
            for (const query& q : queries) ours_len += ours(q);
            benchmark::DoNotOptimize(buf);
        },
        [&] {
            load();
            for (const query& q : queries) base_len += base(q);
            benchmark::DoNotOptimize(buf);
        },
        {.rounds = kRounds, .after = [&] {
             if (ours_len != base_len) mxbench::fail("the two sides read values of different lengths");
         }});
    const double reads = static_cast<double>(kRounds) * static_cast<double>(queries.size());
    state.counters["ours_ns_per_read"] = mxbench::ns_per_item(state, t.ours, reads);
    state.counters["base_ns_per_read"] = mxbench::ns_per_item(state, t.base, reads);
    mxbench::target(state, 3.0);
}
BENCHMARK(BM_IniReads)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
