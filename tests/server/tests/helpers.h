#pragma once
// libcurl helpers of the stand-in's tests.
#include <curl/curl.h>

#include <chrono>
#include <string>
#include <vector>

namespace sttest {

struct Got {
    CURLcode rc = CURLE_OK;
    long status = 0;
    std::string body;
    std::string content_type;
    std::string location;
};

struct FormPart {
    std::string name;
    std::string data;
    std::string filename;  // non-empty: a file part
};

// One request. Options are set by the callback before the transfer.
template <class F>
Got fetch(const std::string& url, F&& setup) {
    Got g;
    CURL* h = curl_easy_init();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_NOPROXY, "");
    curl_easy_setopt(h, CURLOPT_PROXY, "");
    curl_easy_setopt(h, CURLOPT_TIMEOUT, 10L);
    curl_easy_setopt(
        h, CURLOPT_WRITEFUNCTION, +[](char* p, size_t s, size_t n, void* u) {
            static_cast<std::string*>(u)->append(p, s * n);
            return s * n;
        });
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &g.body);
    curl_mime* mime = setup(h);
    g.rc = curl_easy_perform(h);
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &g.status);
    char* ct = nullptr;
    curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &ct);
    if (ct) g.content_type = ct;
    char* loc = nullptr;
    curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &loc);
    if (loc) g.location = loc;
    if (mime) curl_mime_free(mime);
    curl_easy_cleanup(h);
    return g;
}

inline Got get(const std::string& url) {
    return fetch(url, [](CURL*) -> curl_mime* { return nullptr; });
}

// A multipart post of the parts in order.
inline Got post(const std::string& url, const std::vector<FormPart>& parts) {
    return fetch(url, [&](CURL* h) {
        curl_mime* m = curl_mime_init(h);
        for (const auto& p : parts) {
            curl_mimepart* mp = curl_mime_addpart(m);
            curl_mime_name(mp, p.name.c_str());
            curl_mime_data(mp, p.data.data(), p.data.size());
            if (!p.filename.empty()) curl_mime_filename(mp, p.filename.c_str());
        }
        curl_easy_setopt(h, CURLOPT_MIMEPOST, m);
        return m;
    });
}

inline std::chrono::steady_clock::time_point in_ms(int ms) {
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
}

// Whether text holds line followed by a line feed.
inline bool has(const std::string& text, const std::string& line) {
    return text.find(line + "\n") != std::string::npos;
}

// bunzip2 through libbz2; "" on failure.
std::string bz2_unpack(const std::string& bytes);
// Member names and bytes of a zip, through libzip, in the archive's order.
std::vector<std::pair<std::string, std::string>> zip_members(const std::string& bytes);

}  // namespace sttest
