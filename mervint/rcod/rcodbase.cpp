// crcod::crcodbase: counts, origin and home, the base keywords and the line
// entry point.
#include "rcod/rcodbase.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include "textutil/words.h"

namespace {

// The splitter of a line: 2000 words in 20000 bytes of word text, shell
// words, C conventions, laid out in a working area of 40000 bytes.
constexpr char kSplitOptions[] = "word 2000 wosp 20000 mode sh langc";
constexpr int kSplitSpace = 40000;

// A number word as atoi reads it, held to the 32-bit range (atoi itself is
// undefined past it).
int atoiclamp(const char* s) noexcept {
    if (!s) return 0;
    long long v = std::strtoll(s, nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// A line this short, without the splitter's quotes ("'", '"'), escape
// ("\\") and comment mark ("/"), splits at its white space (blank, tab,
// CR, LF, FF) alone, into the words the shell-word splitter gives it; it
// is cut here without the splitter's general reading. Its word count and
// word text stay far below the splitter's limits.
constexpr std::size_t kPlainLine = 1000;

constexpr char kNotPlain[] = "'\"\\/";

bool whitechar(unsigned char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

int clamp32(long long v) noexcept {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace

struct crcod::crcodbase::splitter {
    alignas(8) char space[kSplitSpace];
    cwords words{space, kSplitSpace, kSplitOptions};
    const char* argv[kMaxWords + 1];
    char plain[kPlainLine + 1];  // the words of a plain line
};

crcod::crcodbase::crcodbase() noexcept : split_(new (std::nothrow) splitter) {}

crcod::crcodbase::~crcodbase() = default;

int crcod::crcodbase::begin() { return 0; }

int crcod::crcodbase::end() { return 0; }

int crcod::crcodbase::getrowcount() {
    return clamp32(static_cast<long long>(lastrow_) - homerow_ + origrow_);
}

int crcod::crcodbase::getcolcount() {
    return clamp32(static_cast<long long>(lastcol_) - homecol_ + origcol_);
}

int crcod::crcodbase::setorig(int row, int col) {
    if (lastrow_ < 1 || lastcol_ < 1) return -1;
    origrow_ = row;
    origcol_ = col;
    return 0;
}

int crcod::crcodbase::sethome(int row, int col) {
    if (lastrow_ < 1 || lastcol_ < 1) return -1;
    homerow_ = row;
    homecol_ = col;
    return 0;
}

int crcod::crcodbase::setrowcount(int n) {
    lastrow_ = clamp32(static_cast<long long>(n) + homerow_ - origrow_);
    return 0;
}

int crcod::crcodbase::setcolcount(int n) {
    lastcol_ = clamp32(static_cast<long long>(n) + homecol_ - origcol_);
    return 0;
}

int crcod::crcodbase::setst(const range_t&, const char*) { return 0; }

int crcod::crcodbase::dispatch(int& result, int argc, const char* const* argv) {
    if (argc < 1 || !argv || !argv[0]) return -1;
    const char* k = argv[0];
    int r;
    if (argc == 2 && std::strcmp(k, "setrowcount") == 0) {
        r = setrowcount(atoiclamp(argv[1]));
    } else if (argc == 2 && std::strcmp(k, "setcolcount") == 0) {
        r = setcolcount(atoiclamp(argv[1]));
    } else if (argc == 1 && std::strcmp(k, "getrowcount") == 0) {
        r = getrowcount();
    } else if (argc == 1 && std::strcmp(k, "getcolcount") == 0) {
        r = getcolcount();
    } else if (argc == 3 && std::strcmp(k, "setst") == 0) {
        range_t rg;
        r = setst(*range(rg, argv[1] ? argv[1] : ""), argv[2] ? argv[2] : "");
    } else if (argc == 3 && std::strcmp(k, "setorig") == 0) {
        r = setorig(atoiclamp(argv[1]), atoiclamp(argv[2]));
    } else if (argc == 3 && std::strcmp(k, "sethome") == 0) {
        r = sethome(atoiclamp(argv[1]), atoiclamp(argv[2]));
    } else {
        return -1;
    }
    result = r;
    return r;
}

int crcod::crcodbase::runsplit(splitter& s, int& result, const char* line) {
    const std::size_t len = std::strcspn(line, kNotPlain);
    if (!line[len] && len <= kPlainLine) {
        std::memcpy(s.plain, line, len + 1);
        int n = 0;
        for (char* p = s.plain; *p;) {
            while (*p && whitechar(static_cast<unsigned char>(*p))) *p++ = 0;
            if (!*p) break;
            s.argv[n++] = p;
            while (*p && !whitechar(static_cast<unsigned char>(*p))) ++p;
        }
        if (n == 0) return -1;
        s.argv[n] = nullptr;
        return dispatch(result, n, s.argv);
    }
    int n = s.words.splitsh(line);
    if (n <= 0) return -1;
    if (n > kMaxWords) n = kMaxWords;
    // A word the splitter could not store reads as "".
    for (int i = 0; i < n; ++i) {
        const char* w = s.words.word(i);
        s.argv[i] = w ? w : "";
    }
    s.argv[n] = nullptr;
    return dispatch(result, n, s.argv);
}

__attribute__((noinline)) int crcod::crcodbase::runlocal(int& result, const char* line) {
    splitter local;
    return runsplit(local, result, line);
}

int crcod::crcodbase::exec(int& result, const char* line) {
    if (!line) return -1;
    // A line run while one of this target's lines is still being
    // dispatched gets a splitter on the stack, so the words in use stay.
    if (busy_ || !split_) return runlocal(result, line);
    busy_ = true;
    int r = runsplit(*split_, result, line);
    busy_ = false;
    return r;
}
