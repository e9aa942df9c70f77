#pragma once
// Scripted replies: rules that match a request and give a reply with an
// optional behaviour. They come before the brain's default behaviour.
#include <functional>
#include <string>
#include <vector>

#include "server/packing.h"
#include "server/types.h"

namespace standin {

// One condition on a value: exact text, "~text" for "contains", "*" for any
// (the field must be present; for listener, method and path "*" matches all).
struct Match {
    std::string name;   // field name (unused for listener, method, path)
    std::string value;  // "*", "~text" or the exact text
};

struct Rule {
    // What it matches ("" or "*" matches anything).
    std::string listener = "*";
    std::string method = "*";
    std::string path = "*";
    std::vector<Match> fields;

    // What it gives.
    int status = 200;
    std::string content_type = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;       // inline bytes (escapes already undone)
    std::string body_file;  // a file, relative to the fixture folder when not absolute
    bool bz2 = false;       // bzip2-pack the body
    struct ZipEntry {
        std::string name;
        std::string data;
        std::string file;  // when not empty, the member's bytes come from this file
    };
    std::vector<ZipEntry> zip;  // when not empty, the body is a zip of these, in order

    // Behaviours.
    int delay_ms = 0;       // wait before the headers
    long rate = 0;          // bytes per second, 0: no limit
    bool cut = false;       // announce more bytes than sent, then close
    bool drop = false;      // close without a reply
    int redirect_code = 0;  // with redirect_location: a redirect
    std::string redirect_location;
    int times = -1;  // how often the rule applies; -1: always
    // When not empty, the rule gives no reply of its own: the request is
    // answered as the later rules or the brain answer it, but only once
    // the test released this name (Server::release) or the longest stall
    // passed.
    std::string hold;

    bool matches(const Recorded& req) const;
};

// Parses the text format of rules.txt (see README.md). Appends to out;
// returns false with "line N: reason" in err on the first bad line.
bool parse_rules(const std::string& text, std::vector<Rule>& out, std::string& err);

// Bytes of the reply body: the inline text or file, zipped or packed as asked.
// fixture_dir resolves relative file names; expand replaces the port
// placeholders in the texts before they are packed.
bool rule_body(const Rule& r, const std::string& fixture_dir,
               const std::function<std::string(const std::string&)>& expand, std::string& body,
               std::string& err);

}  // namespace standin
