/*
 * Looks up values in a recorded request and adds small helpers for lower case, the clock and path
 * checks. A field is sought among the multipart parts first and then in the query, so a part hides
 * a query parameter of the same name. The lookups leave the record unchanged.
 */
#include "server/types.h"

#include <strings.h>

#include <chrono>
#include <map>
#include <sstream>

namespace standin {

// The pointer goes into parts, so it is valid only while the record lives and that vector is not
// changed.
const Part* Recorded::part(const std::string& name) const {
    for (const auto& p : parts)
        if (p.name == name) return &p;
    return nullptr;
}

// Splits at "&" and then at the first "=": in "a=1=2&b", a gives "1=2" and b gives an empty value
// with found set. Values are returned as sent, without percent-decoding. The first match wins.
static std::string query_param(const std::string& query, const std::string& name, bool* found) {
    std::size_t pos = 0;
    while (pos <= query.size()) {
        std::size_t amp = query.find('&', pos);
        if (amp == std::string::npos) amp = query.size();
        std::string item = query.substr(pos, amp - pos);
        std::size_t eq = item.find('=');
        std::string key = item.substr(0, eq);
        if (key == name) {
            if (found) *found = true;
            return eq == std::string::npos ? std::string() : item.substr(eq + 1);
        }
        pos = amp + 1;
    }
    if (found) *found = false;
    return {};
}

std::string Recorded::field(const std::string& name) const {
    if (const Part* p = part(name)) return p->data;
    return query_param(query, name, nullptr);
}

// Tells a field sent empty from one that is absent, which field() cannot, as it returns an empty
// string for both.
bool Recorded::has_field(const std::string& name) const {
    if (part(name)) return true;
    bool found = false;
    query_param(query, name, &found);
    return found;
}

std::string Recorded::header(const std::string& name) const {
    for (const auto& [k, v] : headers)
        if (strcasecmp(k.c_str(), name.c_str()) == 0) return v;
    return {};
}

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::int64_t now_usec() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool safe_server_path(const std::string& p) {
    if (p.empty() || p[0] == '/' || p.find('\\') != std::string::npos) return false;
    std::stringstream ss(p);
    std::string comp;
    // Whole components are compared, so "a/../b" is refused while "a..b/c" passes.
    while (std::getline(ss, comp, '/'))
        if (comp == "..") return false;
    return true;
}

}  // namespace standin
