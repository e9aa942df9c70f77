// The option-text entry of the typed value scanner.
#include "textutil/cursor.h"
#include "textutil/strings.h"
#include "textutil/typescan.h"

namespace {

// Selects the branch ctypescanopt takes for a matched word. The length, radix and kQuoteModeNum
// actions read a number that follows the word in the option text.
enum Act {
    kNop,
    kType,
    kSigned,
    kSignRule,
    kWidth,
    kMinLen,
    kMaxLen,
    kQuoteModeNum,
    kRadix,
    kLset,
    kTset,
    kQset,
    kQuoteMode,
    kScan,
};
// Where a character set comes from: kNull makes it empty, kSpt makes it blank and tab, kField
// reads it from the option text after the word.
enum Src { kNull, kSpt, kField };

// One option word; which of a and b counts depends on act, and an unused one is 0.
struct Word {
    const char* kw;
    Act act;
    int a;  // width, flag or mode
    int b;  // signedness for kType, source for the sets
};

// Tried in this order as plain prefixes: a keyword must come before its own
// prefixes ("qokmust" before "qok", "long long" before "long").
const Word kWords[] = {
    {"_", kNop, 0, 0},
    {"sc_t", kType, 1, 1},
    {"ss_t", kType, 2, 1},
    {"si_t", kType, 4, 1},
    {"sl_t", kType, 4, 1},
    {"sL_t", kType, 8, 1},
    {"uc_t", kType, 1, 0},
    {"us_t", kType, 2, 0},
    {"ui_t", kType, 4, 0},
    {"ul_t", kType, 4, 0},
    {"uL_t", kType, 8, 0},
    {"unsigned", kSigned, 0, 0},
    {"signed", kSigned, 1, 0},
    {"signok", kSignRule, 1, 0},
    {"signnok", kSignRule, 0, 0},
    {"long long", kWidth, 8, 0},
    {"long_long", kWidth, 8, 0},
    {"longlong", kWidth, 8, 0},
    {"long", kWidth, 4, 0},
    {"int", kWidth, 4, 0},
    {"short", kWidth, 2, 0},
    {"char", kWidth, 1, 0},
    {"minslen", kMinLen, 0, 0},
    {"maxslen", kMaxLen, 0, 0},
    {"qokmust", kQuoteModeNum, 0, 0},
    {"radix", kRadix, 0, 0},
    {"ldel-null", kLset, 0, kNull},
    {"ldel-spt", kLset, 0, kSpt},
    {"ldel", kLset, 0, kField},
    {"rdel-null", kTset, 0, kNull},
    {"rdel-spt", kTset, 0, kSpt},
    {"rdel", kTset, 0, kField},
    {"quote-null", kQset, 0, kNull},
    {"quote-spt", kQset, 0, kSpt},
    {"quote", kQset, 0, kField},
    {"qok", kQuoteMode, kQuoteOk, 0},
    {"qnok", kQuoteMode, kQuoteNone, 0},
    {"qmust", kQuoteMode, kQuoteMust, 0},
    {"scan", kScan, 0, 0},
};

// Sets live in 200-byte buffers: a longer set in the option text is cut to
// 199 characters, never written past the buffer.
constexpr int kSetSize = 200;

// Only the kField case takes text from the cursor; the other two words are complete in themselves.
void setfrom(char (&set)[kSetSize], int src, char** cur) noexcept {
    switch (src) {
    case kNull: set[0] = '\0'; break;
    case kSpt: strncpyz(set, " \t"); break;
    default: scanfield(set, cur); break;
    }
}

}  // namespace

// The caller's width and signedness are starting values that option words replace, and settings
// stay in force after a scan. "ss_t radix 16 scan" on "7F" stores 127 in two bytes; a following
// "uc_t scan" reads the same text again, still in radix 16, into one byte. Slot, counts, end and
// status then reflect the last scan, so an earlier failure does not show.
int ctypescanopt(void* slot, int issigned, int width, const void* defval, scancounts* counts,
                 const char* text, char** end, const char* options) noexcept {
    char lset[kSetSize] = " \t";
    char tset[kSetSize] = "";
    char qset[kSetSize] = "";
    // minlen above maxlen means no limit, so "minslen 2" alone has no effect (2 > -1), while
    // "maxslen 4" alone accepts lengths 0 to 3. Radix 0 chooses by prefix, and the empty qset
    // means the apostrophe.
    int minlen = 0, maxlen = -1, signrule = 1, radix = 0, quotemode = kQuoteOk;
    int status = 0;
    char* cur = const_cast<char*>(options ? options : "");
    for (;;) {
        scanblanks(&cur);
        if (!*cur) return status;
        const Word* w = nullptr;
        // The first match wins: if "ldel" were tried before "ldel-spt", the rest "-spt" would be
        // read as the set.
        for (const Word& cand : kWords) {
            if (scankey(&cur, nullptr, cand.kw)) {
                w = &cand;
                break;
            }
        }
        if (!w) return status;  // the first unknown word ends the options
        switch (w->act) {
        case kNop: break;
        // A type word sets both width and signedness, whereas "long" or "char" changes the width
        // only: "uc_t long" ends as four unsigned bytes.
        case kType:
            width = w->a;
            issigned = w->b;
            break;
        case kSigned: issigned = w->a; break;
        case kSignRule: signrule = w->a; break;
        case kWidth: width = w->a; break;
        case kMinLen: minlen = scanint(&cur, 0); break;
        case kMaxLen: maxlen = scanint(&cur, 0); break;
        // 1 and 2 act like "qok" and "qmust"; ctypescan treats other numbers as numbers only.
        case kQuoteModeNum: quotemode = scanint(&cur, 0); break;
        case kRadix: radix = scanint(&cur, 0); break;
        case kLset: setfrom(lset, w->b, &cur); break;
        case kTset: setfrom(tset, w->b, &cur); break;
        // An empty set makes ctypescan fall back to the apostrophe, so "quote-null" restores the
        // default; "qnok" is the word that turns quoted constants off.
        case kQset: setfrom(qset, w->b, &cur); break;
        case kQuoteMode: quotemode = w->a; break;
        case kScan:
            status = ctypescan(slot, issigned, width, defval, counts, text, end, lset, tset, minlen, maxlen,
                               signrule, radix, quotemode, qset);
            break;
        }
    }
}
