/*
 * Reads the text form of scripted replies into Rule objects, tests them against recorded requests
 * and builds the bytes of a reply's body. Parsing goes line by line: a "rule" line opens a new
 * Rule, and the lines after it fill that one. Matching only compares; lowering the times count is
 * left to the caller. Body files are read when the reply is built, so a missing one shows up at
 * the request and not while parsing.
 */
#include "server/rules.h"

#include <cstdlib>
#include <sstream>

namespace standin {

namespace {

// The order of the tests matters: "*" asks only for presence, so a present but empty field passes,
// while an absent field fails all else, even an empty want. "~ab" accepts "cab"; "ab" accepts only
// "ab".
bool value_matches(const std::string& want, const std::string& have, bool present) {
    if (want == "*") return present;
    if (!present) return false;
    if (!want.empty() && want[0] == '~') return have.find(want.substr(1)) != std::string::npos;
    return want == have;
}

// Here an empty want sets no condition, whereas for a field it asks for an empty value.
bool head_matches(const std::string& want, const std::string& have) {
    if (want.empty() || want == "*") return true;
    return value_matches(want, have, true);
}

// Splits off the first word of s (blank separated); s keeps the rest without
// its leading blanks.
std::string first_word(std::string& s) {
    std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) {
        s.clear();
        return {};
    }
    // For "field  a b" the word is "field" and s becomes "a b"; blanks at the end of s stay.
    std::size_t e = s.find_first_of(" \t", b);
    std::string w = s.substr(b, e == std::string::npos ? std::string::npos : e - b);
    std::size_t r = (e == std::string::npos) ? std::string::npos : s.find_first_not_of(" \t", e);
    s = (r == std::string::npos) ? std::string() : s.substr(r);
    return w;
}

// The whole text must be a number: "12x" fails because strtol stops at the x. Empty text is
// refused first, as strtol would stop at its terminator and it would pass for 0.
bool to_int(const std::string& s, long& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtol(s.c_str(), &end, 10);
    return end && *end == '\0';
}

}  // namespace

// All conditions must hold, so a rule without any matches each request until its times count
// reaches 0.
bool Rule::matches(const Recorded& req) const {
    if (times == 0) return false;
    if (!head_matches(listener, req.listener)) return false;
    if (!head_matches(method, req.method)) return false;
    if (!head_matches(path, req.path)) return false;
    for (const auto& m : fields)
        if (!value_matches(m.value, req.field(m.name), req.has_field(m.name))) return false;
    return true;
}

// Rules go straight into out, so after a failure those read before the bad line are still there. A
// caller that wants all or nothing passes a vector of its own.
bool parse_rules(const std::string& text, std::vector<Rule>& out, std::string& err) {
    std::istringstream in(text);
    std::string line;
    int lineno = 0;
    // Points into out, whose elements may move when it grows; the "rule" branch therefore sets it
    // anew right after adding.
    Rule* cur = nullptr;
    auto fail = [&](const std::string& why) {
        err = "line " + std::to_string(lineno) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineno;
        // getline removes only the LF; a CR left behind would become part of a path or value and
        // spoil exact matches.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string rest = line;
        std::string key = first_word(rest);
        if (key.empty() || key[0] == '#') continue;
        if (key == "rule") {
            out.emplace_back();
            cur = &out.back();
            continue;
        }
        if (!cur) return fail("a rule starts with the line \"rule\"");
        long n = 0;
        if (key == "listener") {
            cur->listener = rest;
        } else if (key == "method") {
            cur->method = rest;
        } else if (key == "path") {
            cur->path = rest;
        } else if (key == "field") {
            std::string name = first_word(rest);
            if (name.empty()) return fail("field needs a name");
            cur->fields.push_back({name, unescape(rest)});
        } else if (key == "status") {
            if (!to_int(rest, n)) return fail("bad status");
            cur->status = static_cast<int>(n);
        } else if (key == "type") {
            cur->content_type = rest;
        } else if (key == "header") {
            // Split at the first colon, so the value may hold more of them: "X: a:b" gives "X" and
            // "a:b".
            std::size_t colon = rest.find(':');
            if (colon == std::string::npos) return fail("header needs \"Name: value\"");
            std::string v = rest.substr(colon + 1);
            std::size_t b = v.find_first_not_of(' ');
            cur->headers.emplace_back(rest.substr(0, colon), b == std::string::npos ? "" : v.substr(b));
        } else if (key == "body") {
            cur->body = unescape(rest);
        } else if (key == "body-file") {
            cur->body_file = rest;
        } else if (key == "bz2") {
            cur->bz2 = true;
        } else if (key == "zip-member") {
            std::string name = first_word(rest);
            if (name.empty()) return fail("zip-member needs a name");
            cur->zip.push_back({unescape(name), unescape(rest), ""});
        } else if (key == "zip-file") {
            std::string name = first_word(rest);
            if (name.empty() || rest.empty()) return fail("zip-file needs a name and a file");
            cur->zip.push_back({unescape(name), "", rest});
        } else if (key == "delay") {
            if (!to_int(rest, n) || n < 0) return fail("bad delay");
            cur->delay_ms = static_cast<int>(n);
        } else if (key == "rate") {
            // Zero is refused here, unlike for delay, because a rate of 0 means no limit.
            if (!to_int(rest, n) || n <= 0) return fail("bad rate");
            cur->rate = n;
        } else if (key == "cut") {
            cur->cut = true;
        } else if (key == "drop") {
            cur->drop = true;
        } else if (key == "redirect") {
            std::string code = first_word(rest);
            if (!to_int(code, n) || rest.empty()) return fail("redirect needs a code and a location");
            cur->redirect_code = static_cast<int>(n);
            cur->redirect_location = rest;
        } else if (key == "hold") {
            if (rest.empty()) return fail("hold needs a name");
            cur->hold = rest;
        } else if (key == "times") {
            // 0 is accepted and makes a rule that never applies; leaving the line out keeps the
            // default of -1.
            if (!to_int(rest, n) || n < 0) return fail("bad times");
            cur->times = static_cast<int>(n);
        } else {
            return fail("unknown keyword \"" + key + "\"");
        }
    }
    return true;
}

static std::string resolve(const std::string& fixture_dir, const std::string& file) {
    if (!file.empty() && file[0] == '/') return file;
    return fixture_dir + "/" + file;
}

// Zip members win over a body file, and a body file over the inline text; bz2 has no effect on a
// zip.
bool rule_body(const Rule& r, const std::string& fixture_dir,
               const std::function<std::string(const std::string&)>& expand, std::string& body,
               std::string& err) {
    if (!r.zip.empty()) {
        std::vector<ZipMember> members;
        for (const auto& z : r.zip) {
            std::string bytes = z.data;
            if (!z.file.empty() && !read_file(resolve(fixture_dir, z.file), bytes)) {
                err = "cannot read " + z.file;
                return false;
            }
            members.emplace_back(z.name, expand(bytes));
        }
        body = zip_pack(members);
        return true;
    }
    body = r.body;
    if (!r.body_file.empty() && !read_file(resolve(fixture_dir, r.body_file), body)) {
        err = "cannot read " + r.body_file;
        return false;
    }
    // Placeholders must be replaced before packing, since they could not be found in the
    // compressed bytes.
    body = expand(body);
    if (r.bz2) body = bz2_pack(body);
    return true;
}

}  // namespace standin
