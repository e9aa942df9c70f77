#pragma once
// Plain records shared by the parts of the stand-in.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace standin {

// One multipart form part, as it arrived.
struct Part {
    std::string name;
    std::string filename;
    std::string content_type;
    std::string data;
};

// One recorded request.
struct Recorded {
    std::string listener;  // "http", "https", ..., "proxy"
    std::string method;
    std::string target;  // the request target as sent (path and query)
    std::string path;    // target without the query
    std::string query;   // text after "?", without it; "" when none
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<Part> parts;     // multipart parts in order
    std::string body;            // the raw body when it was not multipart
    std::int64_t time_usec = 0;  // wall clock, microseconds since 1970
    int status = 0;              // the status answered (0: none, connection dropped)

    // First part of that name; null when none.
    const Part* part(const std::string& name) const;
    // Data of the first part of that name, else the query parameter; "".
    std::string field(const std::string& name) const;
    bool has_field(const std::string& name) const;
    // Value of the first header of that name (case-insensitive); "".
    std::string header(const std::string& name) const;
};

// A reply that the brain or a rule gives.
struct Reply {
    int status = 200;
    std::string content_type = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // A body the brain keeps (a prepared archive), sent as it is instead
    // of body.
    std::shared_ptr<const std::string> kept;
};

// s with the ASCII capitals made small.
std::string lower(std::string s);

// Whether p is a safe server path: not empty, relative, no backslash and
// no ".." component.
bool safe_server_path(const std::string& p);

// The wall clock in microseconds since 1970.
std::int64_t now_usec();

}  // namespace standin
