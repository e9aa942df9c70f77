// crcod::crcodbase: counts, origin and home, the base keywords and the line
// entry point.
#include "rcod/rcodbase.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include "textutil/plainwords.h"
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
    char plain[tu::kPlainLine + 1];  // the words of a plain line (textutil/plainwords.h)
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
    int n = tu::plainwords(line, s.plain, s.argv, kMaxWords);
    if (n < 0) {
        n = s.words.splitsh(line);
        if (n > kMaxWords) n = kMaxWords;
        // A word the splitter could not store reads as "".
        for (int i = 0; i < n; ++i) {
            const char* w = s.words.word(i);
            s.argv[i] = w ? w : "";
        }
    }
    if (n <= 0) return -1;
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
