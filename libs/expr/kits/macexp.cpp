// The macro expander: reading definition files, lookups, usage search and
// expansion.
#include "expr/macexp.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "expr/cfenc.h"
#include "streams/cfd.h"
#include "streams/fdio.h"
#include "textutil/ascii.h"
#include "textutil/strings.h"
#include "textutil/texthelp.h"

namespace {

constexpr int kLineMode1 = 20000;
constexpr int kLineMode0 = 8200;
// Shorter than both line buffers: whatever a line holds after its first 7999 characters is not
// parsed, so a long -Value late in the line loses its tail.
constexpr int kLineKeep = 7999;
constexpr int kNameMax = 199;
constexpr int kValueMax = 7999;
constexpr int kTextMax = 19999;
constexpr int kWorkMax = 1999;

std::string trimmed(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && tu::isblankoreol(s[a])) ++a;
    while (b > a && tu::isblankoreol(s[b - 1])) --b;
    return s.substr(a, b - a);
}

// Parses "-Name{...} -Value{...}" options of one line.
void parseline(const char* line, std::string* name, std::string* value) {
    const char* p = line;
    while (*p) {
        while (*p == ' ' || *p == '\t') ++p;
        if (!*p) break;
        const char* w = p;
        while (*p && *p != '{' && *p != ' ' && *p != '\t') ++p;
        const std::string word(w, static_cast<std::size_t>(p - w));
        // The brace must touch its word: in "-Name {x}" the word is dropped and {x} then belongs
        // to an empty word, so nothing is set.
        if (*p != '{') continue;  // a word without a field is stepped over
        const char* f = ++p;
        while (*p && *p != '}') ++p;
        const std::string fieldtext(f, static_cast<std::size_t>(p - f));
        if (*p == '}') ++p;
        if (word == "-Name")
            *name = fieldtext.substr(0, kNameMax);
        else if (word == "-Value")
            *value = fieldtext.substr(0, kValueMax);
    }
}

void* collect(void* user, cas::cbase*, int phase, int, const char* key, int, const char* data, int) {
    if (phase == 1 && key && data)
        static_cast<std::vector<std::pair<std::string, std::string>>*>(user)->emplace_back(key, data);
    return user;
}

// Copies the definitions out and sorts them by name, which gives the entry tables and the usage
// search a fixed order.
std::vector<std::pair<std::string, std::string>> pairsof(cas::cbase* store) {
    std::vector<std::pair<std::string, std::string>> v;
    store->walk(0, -1, collect, &v);
    std::sort(v.begin(), v.end());
    return v;
}

// Walks, copies and sorts the whole store just to count it, so avoid calling it in a loop.
int live(cas::cbase* store) { return static_cast<int>(pairsof(store).size()); }

bool ieq(const std::string& a, const std::string& b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (tu::tolower(static_cast<unsigned char>(a[i])) != tu::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Mode 1: lines through the scrambling stream over a plain file stream.
class cfencreader : public cmacexp::linereader {
public:
    // Must be declared before enc, which holds its address: members are built in this order and
    // destroyed in reverse, so the file outlives the stream reading from it.
    cab::cfd file;
    cfenc enc{&file};
    int getline(char* buf, int size) noexcept override { return enc.getline(buf, size); }
};

}  // namespace

cmacexp::linereader::~linereader() = default;

cmacexp::cmacexp() noexcept = default;

// Only records path and mode; nothing is read until reload or open is called.
cmacexp::cmacexp(const char* p, int m) noexcept : mode(m) { strncpyz(path, p ? p : "", sizeof path); }

cmacexp::~cmacexp() = default;

int cmacexp::open(const char* p, int m) noexcept {
    strncpyz(path, p ? p : "", sizeof path);
    mode = m;
    return reload();
}

// Adds each definition both to the given store and to all_, and raises total once per stored line,
// so a name defined on two lines counts twice. -2 is returned before any store is touched.
int cmacexp::readfile(const char* file, int m, cas::cbase* store) noexcept {
    std::unique_ptr<linereader> in;
    int limit = kLineMode1;
    if (m == 1) {
        auto r = std::make_unique<cfencreader>();
        if (r->file.fopen(file, "rb") != 0) return -2;
        in = std::move(r);
    } else {
        // The bit-scrambled form of mode 0 comes from the injected reader.
        if (!mode0_) return -2;
        in.reset(mode0_(file));
        if (!in) return -2;
        limit = kLineMode0;
    }
    std::unique_ptr<char[]> buf(new char[static_cast<std::size_t>(limit)]);
    int rc = 0;
    while (in->getline(buf.get(), limit) >= 0) {
        std::string line(buf.get(), strnlen(buf.get(), kLineKeep));
        const std::size_t cut = line.find_first_of("\r\n");
        if (cut != std::string::npos) line.resize(cut);
        std::string name, value;
        parseline(line.c_str(), &name, &value);
        if (name.empty() || value.empty()) continue;
        // A definition that does not fit the stores is reported, not lost
        // silently.
        if (store->putst(name.c_str(), value.c_str()) != 0 || all_.putst(name.c_str(), value.c_str()) != 0)
            rc = -1;
        else
            ++total;
    }
    return rc;
}

void cmacexp::entries(cas::cbase* store, std::vector<std::string>* out) noexcept {
    // Two blanks separate name and formula, and expand cuts the name off at that pair. Name "vat"
    // with formula " net*0.2 " becomes "vat  net*0.2".
    out->clear();
    for (const auto& [k, v] : pairsof(store)) out->push_back(k + "  " + trimmed(v));
}

int cmacexp::reload() noexcept {
    total = 0;
    // Tested before the stores are cleared, which is what lets a missing file keep the old
    // definitions.
    if (!path[0] || !fexist(path)) return 0;
    main_.clear();
    all_.clear();
    int rc = readfile(path, mode, &main_);
    // The -2 stays inside the class: a file that exists but cannot be opened answers 0 in mode 1
    // and -1 in the other modes.
    if (rc == -2) rc = mode == 1 ? 0 : -1;
    if (live(&main_) == 0) return rc;
    entries(&main_, &mainent_);
    addent_.clear();
    return rc;
}

int cmacexp::loadfile(const char* file, int m) noexcept {
    if (!file || !fexist(file)) return 0;
    added_.clear();
    const int rc = readfile(file, m, &added_);
    if (rc == -2) return -1;
    // total is not reset by this method, so it also includes lines counted by an earlier reload.
    if (total == 0) return rc;
    entries(&added_, &addent_);
    return rc;
}

// Builds one table from the main and added entries and hands it to strsubstident, which does the
// replacing. Uses the entry tables rather than the stores, so a store change shows only once the
// tables are rebuilt.
int cmacexp::expand(char* out, int size, const char* text, int limit) noexcept {
    if (!out || size <= 0) return -1;
    if (!text) text = "";
    // Texts over 19999 characters are cut, and the answer says so.
    const std::size_t srclen = std::strlen(text);
    const bool cut = srclen > kTextMax;
    // Working from a copy lets text and out be the same buffer.
    const std::string src(text, cut ? static_cast<std::size_t>(kTextMax) : srclen);
    total = live(&main_) + live(&added_);
    const bool converge = limit == -1;
    // With 40 definitions this allows 140 passes. The original -1 is remembered in converge, since
    // only then does using up the limit count as an error.
    if (limit == -1) limit = total + 100;
    if (total == 0 || src.empty() || (mainent_.empty() && addent_.empty())) {
        strncpyz(out, src.c_str(), static_cast<std::size_t>(size));
        // The terminator needs a byte too: 10 characters into size 10 are cut and answer -1.
        return cut || src.size() >= static_cast<std::size_t>(size) ? -1 : 0;
    }
    // One entry per name: where the main and the added file define the same
    // name, the main file's definition is the one that expands.
    std::vector<const char*> table;
    table.reserve(mainent_.size() + addent_.size() + 1);
    for (const std::string& e : mainent_) table.push_back(e.c_str());
    for (const std::string& e : addent_) {
        const std::string name = e.substr(0, e.find("  "));
        const bool shadowed = std::any_of(mainent_.begin(), mainent_.end(), [&](const std::string& m) {
            // The blank after the name makes this a whole-name test: "rate" matches "rate  0.2"
            // but not "rates  1".
            return m.size() > name.size() + 1 && m.compare(0, name.size(), name) == 0 &&
                   m[name.size()] == ' ';
        });
        if (!shadowed) table.push_back(e.c_str());
    }
    const int count = static_cast<int>(table.size());
    // The added entries were appended after the main ones, so the joined table is no longer in
    // order.
    sorttexts(table.data(), count);
    int rounds = 0, overflows = 0;
    strsubstident(out, size, &rounds, nullptr, &overflows, src.c_str(), table.data(), count, limit, "", "");
    substcount = rounds;
    if (cut || overflows > 0) return -1;
    // The last allowed pass still replaced something: a definition that
    // does not converge (it names itself, directly or through others).
    if (converge && rounds >= limit) return -1;
    return 0;
}

int cmacexp::getvalue(char* out, int size, const char* name) noexcept {
    if (!name || !out || size <= 0) return -1;
    // An empty text counts as undefined, so an answer of 0 always comes with a non-empty formula.
    if (main_.getst(name, out, size) != 0 || !out[0]) return -1;
    return 0;
}

int cmacexp::getuservalue(char* out, int size, const char* name) noexcept {
    if (!name || !out || size <= 0) return -1;
    if (added_.getst(name, out, size) != 0 || !out[0]) return -1;
    return 0;
}

// Cuts each formula into pieces at punctuation and compares whole pieces without regard to case.
// For "rate", the formula "net*RATE+1" becomes "net|RATE|1" and matches, while "rates" would not.
// A sought name that itself contains one of the cut characters is never found.
int cmacexp::findusage(const char* name, int flag, char* out, int size) noexcept {
    if (!name || !*name) return 0;
    static constexpr char kCut[] = " !@#$%^&*()+-=`~,./;'<>?:\\[]{}";
    const std::string sought(name);
    std::string work;
    int found = 0;
    for (const auto& [k, v] : pairsof(flag ? static_cast<cas::cbase*>(&added_) : &main_)) {
        if (ieq(k, sought)) continue;
        work = k.substr(0, kWorkMax);
        std::string f = v;
        for (char& ch : f)
            if (std::strchr(kCut, ch) && ch) ch = '|';
        std::size_t at = 0;
        // When no bar is left, the piece runs to the end and at becomes size + 1, which ends the
        // loop.
        while (at <= f.size() && !found) {
            std::size_t bar = f.find('|', at);
            if (bar == std::string::npos) bar = f.size();
            if (ieq(f.substr(at, bar - at), sought)) found = 1;
            at = bar + 1;
        }
        if (found) break;
    }
    if (out && size > 0) strncpyz(out, work.c_str(), static_cast<std::size_t>(size));
    return found;
}

int cmacexp::remove(const char* name) noexcept {
    if (!name || !*name) return -1;
    // Only the added store decides the answer; the outcome of the deletion in all_ is ignored.
    const int was = added_.delst(name);
    all_.delst(name);
    return was == 0 ? 0 : -1;
}

// Resets the count alone. Stores and entry tables stay, and expand counts again for itself, so
// names still expand afterwards.
int cmacexp::clear() noexcept {
    total = 0;
    return 0;
}
