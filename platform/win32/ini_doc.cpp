#include "win32/ini_doc.h"

#include "win32/path.h"

namespace win32::ini {
namespace {

inline bool blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string trim(const std::string& s) {
    std::string::size_type b = 0, e = s.size();
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

void doc::parse(const std::string& bytes) {
    lines_.clear();
    std::string::size_type pos = 0;
    while (pos < bytes.size()) {
        std::string::size_type nl = bytes.find('\n', pos);
        line l;
        if (nl == std::string::npos) {
            l.text = bytes.substr(pos);
            pos = bytes.size();
        } else {
            l.text = bytes.substr(pos, nl - pos);
            // GCC 12 at -O3 reports a false overlap or size inside std::string copying a short literal.
#pragma GCC diagnostic push
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
            l.eol = "\n";
#pragma GCC diagnostic pop
            pos = nl + 1;
        }
        // CRLF and LF both read; the CR is kept as part of the line end.
        if (!l.text.empty() && l.text.back() == '\r') {
            l.text.pop_back();
            // The same false overlap report as above.
#pragma GCC diagnostic push
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
            l.eol.insert(0, "\r");
#pragma GCC diagnostic pop
        }
        std::string t = trim(l.text);
        if (!t.empty() && t[0] == '[') {
            l.kind = line::section;
            std::string::size_type close = t.find(']');
            l.name = trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
        } else if (!t.empty() && t[0] != ';') {
            std::string::size_type eq = t.find('=');
            if (eq != std::string::npos) {
                l.kind = line::key;
                l.name = trim(t.substr(0, eq));
            }
        }
        lines_.push_back(std::move(l));
    }
}

std::string doc::render() const {
    std::string out;
    for (const line& l : lines_) {
        out += l.text;
        out += l.eol;
    }
    return out;
}

std::string doc::default_eol() const {
    for (const line& l : lines_)
        if (!l.eol.empty()) return l.eol;
    return "\r\n";
}

int doc::find_section(const std::string& name) const {
    std::string want = trim(name);
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == line::section && name_ieq(lines_[i].name.c_str(), want.c_str()))
            return static_cast<int>(i);
    return -1;
}

int doc::section_end(int sec) const {
    std::size_t i = static_cast<std::size_t>(sec) + 1;
    while (i < lines_.size() && lines_[i].kind != line::section) ++i;
    return static_cast<int>(i);
}

int doc::find_key(int sec, const std::string& key) const {
    if (sec < 0) return -1;
    std::string want = trim(key);
    int end = section_end(sec);
    for (int i = sec + 1; i < end; ++i)
        if (lines_[i].kind == line::key && name_ieq(lines_[i].name.c_str(), want.c_str())) return i;
    return -1;
}

std::string doc::value_at(int index) const {
    const std::string& t = lines_[static_cast<std::size_t>(index)].text;
    std::string v = trim(t.substr(t.find('=') + 1));
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) v = v.substr(1, v.size() - 2);
    return v;
}

std::vector<std::string> doc::section_names() const {
    std::vector<std::string> out;
    for (const line& l : lines_)
        if (l.kind == line::section) out.push_back(l.name);
    return out;
}

std::vector<std::string> doc::key_names(int sec) const {
    std::vector<std::string> out;
    if (sec < 0) return out;
    int end = section_end(sec);
    for (int i = sec + 1; i < end; ++i)
        if (lines_[i].kind == line::key) out.push_back(lines_[i].name);
    return out;
}

bool doc::apply(const change& c) {
    int sec = find_section(c.section);
    if (!c.has_key) {  // delete the section with everything up to the next head
        if (sec < 0) return false;
        lines_.erase(lines_.begin() + sec, lines_.begin() + section_end(sec));
        return true;
    }
    int k = find_key(sec, c.key);
    if (!c.has_value) {
        if (k < 0) return false;
        lines_.erase(lines_.begin() + k);
        return true;
    }
    // A line break inside a value would split the line and could plant
    // other keys in the file: the value ends at its first CR or LF.
    std::string value = c.value.substr(0, c.value.find_first_of("\r\n"));
    std::string eol = default_eol();
    if (k >= 0) {  // replace in place, keeping the key's spelling and spacing
        std::string& t = lines_[static_cast<std::size_t>(k)].text;
        std::string::size_type v = t.find('=') + 1;
        while (v < t.size() && blank(t[v])) ++v;
        std::string old = t.substr(0, v) + value;
        if (old == t) return false;
        t = old;
        return true;
    }
    line kl;
    kl.kind = line::key;
    kl.name = trim(c.key);
    kl.text = kl.name + "=" + value;
    kl.eol = eol;
    if (sec < 0) {
        if (!lines_.empty() && lines_.back().eol.empty()) lines_.back().eol = eol;
        line head;
        head.kind = line::section;
        head.name = trim(c.section);
        head.text = "[" + head.name + "]";
        head.eol = eol;
        lines_.push_back(head);
        lines_.push_back(kl);
        return true;
    }
    // A new key goes after the last key of its section (after the head
    // when the section has none), before any blank lines or comments that
    // lead to the next section.
    int at = sec;
    int end = section_end(sec);
    for (int i = sec + 1; i < end; ++i)
        if (lines_[i].kind == line::key) at = i;
    if (lines_[static_cast<std::size_t>(at)].eol.empty()) lines_[static_cast<std::size_t>(at)].eol = eol;
    lines_.insert(lines_.begin() + at + 1, kl);
    return true;
}

}  // namespace win32::ini
