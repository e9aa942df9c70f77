#pragma once
// An ini file held as its lines, so that a change rewrites the file with its
// layout, comments and line ends as they were. Used by the private-profile
// functions and the registry stand-in.
#include <string>
#include <vector>

namespace win32::ini {

struct line {
    enum kind_t { other, section, key } kind = other;
    std::string text;  // the line without its end
    std::string eol;   // "\r\n", "\n" or "" (last line without an end)
    std::string name;  // section or key name, blanks trimmed
};

// One pending change: a null key deletes the section, a null value the key.
struct change {
    std::string section;
    bool has_key = false;
    std::string key;
    bool has_value = false;
    std::string value;
};

class doc {
public:
    void parse(const std::string& bytes);
    std::string render() const;

    // Index of the first section head named so (case ignored), or -1.
    int find_section(const std::string& name) const;
    // Index of the key line in the section whose head is at sec, or -1.
    int find_key(int sec, const std::string& key) const;
    // The value of a key line: trimmed, one pair of enclosing quotes removed.
    std::string value_at(int index) const;

    std::vector<std::string> section_names() const;
    std::vector<std::string> key_names(int sec) const;

    // Applies a change; false when it changed nothing.
    bool apply(const change& c);

    const std::vector<line>& lines() const { return lines_; }

private:
    int section_end(int sec) const;
    std::string default_eol() const;

    std::vector<line> lines_;
};

// Blanks and tabs removed from both ends.
std::string trim(const std::string& s);

}  // namespace win32::ini
