// 100 MB from the loopback stand-in through cdownloader::download (a
// direct profile, no progress window) against a bare libcurl easy transfer
// that writes into one open file, in the same run, over HTTP and HTTPS.
// Both sides make a fresh handle and connection per transfer and trust the
// same CA file. Reports "ratio" (ours' time / the baseline's) and
// "throughput_ratio" (ours' bytes per second / the baseline's), which must
// stay at least 0.9: the "target" counter states that as a time ratio at
// most 1 / 0.9. MX_BENCH_DOWNLOAD_MB sets the size.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/benchutil.h"
#include "link/net/downloader.h"
#include "link/net/host.h"
#include "server/standin.h"

namespace {

// A direct profile, the scratch folder as temporary folder, the stand-in's
// CA as the bundle.
class benchhost : public mx::link::basichost {
public:
    std::string temp, ca;
    int tempdir(char* buf, int size) override {
        std::snprintf(buf, static_cast<std::size_t>(size), "%s", temp.c_str());
        return 0;
    }
    int storedprofile(const char* name, char* buf, int size) override {
        std::snprintf(buf, static_cast<std::size_t>(size), "%s",
                      std::strcmp(name, "Profile1") == 0 ? "-type{Direct}" : "-type{Not Defined}");
        return 0;
    }
    int ensurecafile(const char* path) override {
        int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return -1;
        bool ok = ::write(fd, ca.data(), ca.size()) == static_cast<ssize_t>(ca.size());
        return ::close(fd) == 0 && ok ? 0 : -1;
    }
};

struct world {
    mxbench::scratch dir{"download"};
    std::string body;
    std::unique_ptr<standin::Server> srv;
    benchhost host;

    world() {
        mx::link::global_init();
        const long long mb = mxbench::envsize("MX_BENCH_DOWNLOAD_MB", 100);
        body.resize(static_cast<std::size_t>(mb) << 20);
        mxbench::xorshift{0x9e3779b97f4a7c15ULL}.fill(body.data(), body.size());
        srv = std::make_unique<standin::Server>(standin::Options{"", dir.path("run"), false, {}});
        if (!srv->ok()) mxbench::fail("stand-in: %s", srv->error().c_str());
        standin::Rule r;
        r.path = "/big";
        r.content_type = "application/octet-stream";
        r.body = body;
        srv->add_rule(r);
        host.temp = dir.dir();
        const auto ca = mxbench::readfile(srv->ca_path());
        host.ca.assign(ca.begin(), ca.end());
    }
};

world& w() {
    static world the;
    return the;
}

std::size_t towrite(char* p, std::size_t size, std::size_t n, void* fd) {
    const std::size_t len = size * n;
    std::size_t done = 0;
    while (done < len) {
        ssize_t k = ::write(*static_cast<int*>(fd), p + done, len - done);
        if (k <= 0) return 0;
        done += static_cast<std::size_t>(k);
    }
    return len;
}

// The baseline: one easy transfer into one open file.
bool bare(const std::string& url, const std::string& dest, const std::string& ca) {
    int fd = ::open(dest.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    CURL* h = curl_easy_init();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_PROXY, "");
    curl_easy_setopt(h, CURLOPT_CAINFO, ca.c_str());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &towrite);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &fd);
    const CURLcode rc = curl_easy_perform(h);
    curl_easy_cleanup(h);
    return ::close(fd) == 0 && rc == CURLE_OK;
}

void BM_Download(benchmark::State& state, const char* listener) {
    world& x = w();
    cdownloader dl(&x.host);
    const std::string url = x.srv->url(listener) + "/big";
    const std::string ours = x.dir.path("ours.dat"), base = x.dir.path("base.dat");
    const std::string ca = x.srv->ca_path();
    const auto check = [&] {
        const auto a = mxbench::readfile(ours), b = mxbench::readfile(base);
        if (a.size() != x.body.size() || b.size() != x.body.size() ||
            std::memcmp(a.data(), x.body.data(), a.size()) != 0 ||
            std::memcmp(b.data(), x.body.data(), b.size()) != 0)
            mxbench::fail("%s: the two downloads differ from the body (%zu, %zu bytes)", listener, a.size(),
                          b.size());
    };
    mxbench::pairtimes t = mxbench::interleave(
        state,
        [&] {
            if (dl.download(ours.c_str(), url.c_str(), nullptr, nullptr, nullptr, 0) != 0)
                mxbench::fail("%s: cdownloader::download failed", listener);
        },
        [&] {
            if (!bare(url, base, ca)) mxbench::fail("%s: the bare transfer failed", listener);
        },
        {.first = mxbench::order::alternate, .rounds = 1, .manual_time = false, .after = nullptr});
    check();
    const double bytes = static_cast<double>(x.body.size()) * static_cast<double>(state.iterations());
    state.counters["ours_MBps"] = t.ours > 0 ? bytes / t.ours / 1048576.0 : 0;
    state.counters["base_MBps"] = t.base > 0 ? bytes / t.base / 1048576.0 : 0;
    state.counters["throughput_ratio"] = t.ours > 0 ? t.base / t.ours : 0;
    mxbench::target(state, 1 / 0.9);
}

BENCHMARK_CAPTURE(BM_Download, http, "http")->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK_CAPTURE(BM_Download, https, "https")->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace

BENCHMARK_MAIN();
