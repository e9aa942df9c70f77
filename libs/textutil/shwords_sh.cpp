// Mode sh: shell words with quotes, escapes and comments between words.
#include "textutil/shwords.h"
#include "textutil/words.h"

#include "textutil/numscan.h"

#include <cstring>

namespace tu::words {

// The test of c keeps the terminator out of every set, since strchr would find a zero byte at the
// end of any text.
bool inset(const char* set, char c) noexcept { return set && c && std::strchr(set, c); }

// Reads the escape whose escape character stands at t[p] (p + 1 < en):
// appends the byte it stands for to out and returns the position behind it.
// keepunknown: an escape outside the class keeps its escape character.
int readescape(const char* t, int p, int en, const char* escls, bool keepunknown, char* out, int& n,
               int cap) noexcept {
    // Counts every byte in n but stores it only below cap, so a caller sees from n > cap that
    // output was lost.
    auto put = [&](char c) {
        if (n < cap) out[n] = c;
        ++n;
    };
    const char c = t[p + 1];
    // The class starts behind the escape character itself; a '*' in it admits every escape.
    const bool star = escls && std::strchr(escls + 1, '*');
    if (!star && !inset(escls + 1, c)) {
        // Returning p + 1 leaves the character behind the escape for the caller to read as
        // ordinary text.
        if (keepunknown) {
            put(t[p]);
            return p + 1;
        }
        put(c);
        return p + 2;
    }
    int radix = 0, maxdig = 0, q = p + 2;
    switch (c) {
    case 'a': put(7); return p + 2;
    case 'b': put(8); return p + 2;
    case 'f': put(12); return p + 2;
    case 'n': put(10); return p + 2;
    case 'r': put(13); return p + 2;
    case 't': put(9); return p + 2;
    case 'v': put(11); return p + 2;
    case '0': radix = 8, maxdig = 2, q = p + 2; break;  // the '0' counts as a digit
    case 'd':
    case 'D': radix = 10, maxdig = 3; break;
    case 'o':
    case 'O': radix = 8, maxdig = 3; break;
    case 'x':
    case 'X': radix = 16, maxdig = 2; break;
    case 'y':
    case 'Y': radix = 2, maxdig = 8; break;
    default: put(c); return p + 2;
    }
    int v = 0, k = 0;
    while (k < maxdig && q < en) {
        const int dv = digitvalr(static_cast<unsigned char>(t[q]), radix);
        // Stops before the value leaves a byte: \d256 gives byte 25 and leaves the '6' as text.
        if (dv < 0 || v * radix + dv > 255) break;
        v = v * radix + dv;
        ++q, ++k;
    }
    // \0 with no further digit is a complete number and gives byte 0.
    if (k == 0 && c != '0') {
        put(c);  // a number letter with no digit stands for itself
        return p + 2;
    }
    put(static_cast<char>(v));
    return q;
}

// Quote entry of qopcl that opens with c, or null.
const char* quoteentry(const char* qopcl, char c) noexcept {
    if (!qopcl || !c) return nullptr;
    const size_t len = std::strlen(qopcl);
    // Entries are 8 bytes apart, with the opening character at offset 1 and the closing one at
    // offset 2; the bound makes sure that both exist.
    for (size_t i = 0; i + 2 < len; i += 8)
        if (qopcl[i] == 'Q' && qopcl[i + 1] == c) return qopcl + i;
    return nullptr;
}

}  // namespace tu::words

using namespace tu::words;

void cwords::skipwhite(int& p, int en) const noexcept {
    const char* t = source_;
    // White runs and comments may alternate, so rounds go on until one moves nothing.
    for (;;) {
        const int p0 = p;
        while (p < en && (ixcls(t[p]) & kIxWhite)) ++p;
        if (p >= en || !(ixcls(t[p]) & kIxComment)) return;  // no comment opens here
        // Items come in pairs, opener then closer.
        for (int k = 0; k < lang_.com.count; k += 2) {
            int ol = 0, cl = 0;
            const char* op = item(lang_.com, k, &ol);
            const char* cp = item(lang_.com, k + 1, &cl);
            if (!op || ol <= 0 || p + ol > en || std::memcmp(t + p, op, static_cast<size_t>(ol)) != 0)
                continue;
            int q = p + ol;
            int found = -1;
            if (cp && cl > 0)
                for (int r = q; r + cl <= en; ++r)
                    if (std::memcmp(t + r, cp, static_cast<size_t>(cl)) == 0) {
                        found = r;
                        break;
                    }
            // A comment without its closer swallows the rest of the range.
            p = found >= 0 ? found + cl : en;
            break;
        }
        // Reached when a character that can open a comment, such as a lone '/', matches no opener:
        // it belongs to a word.
        if (p == p0) return;
    }
}

int cwords::splitsh(const char* text, int sfrom, int supto, int* next, int n) noexcept {
    if (refused_) return -1;
    int st, en;
    n = start(text, sfrom, supto, n, &st, &en);
    if (!text) return finish(next);
    const char* t = text;
    const char esc = lang_.escls ? lang_.escls[0] : 0;
    // Trailing white space goes, except one escaped white-space character.
    {
        int e = en;
        while (e > st && (ixcls(t[e - 1]) & kIxWhite)) --e;
        if (e < en) {
            int k = 0;
            while (e - 1 - k >= st && esc && t[e - 1 - k] == esc) ++k;
            en = (k % 2) ? e + 1 : e;
        }
    }
    // One buffer per thread, refilled for each word, so a word must go to add before the next one
    // starts.
    static thread_local char work[tu::kWordWork];
    int p = st;
    skipwhite(p, en);
    int prev = -1;
    while (count_ < n && p < en && p != prev) {
        prev = p;
        const bool last = count_ == n - 1;
        // The last word allowed runs to the end: no white space ends it.
        const unsigned char white = last ? 0 : kIxWhite;
        const int w0 = p;
        int len = 0;
        bool cut = false;
        // Bytes beyond the buffer are dropped, but p still moves on, so the word's end is found as
        // usual.
        auto put = [&](char c) {
            if (len < tu::kWordWork)
                work[len++] = c;
            else
                cut = true;
        };
        // Quotes may open and close inside a word: ab"c d"e gives abc de. An empty pair still
        // makes a word of length 0, and an unclosed quote runs to en.
        const char* quote = nullptr;
        while (p < en) {
            const char c = t[p];
            if (quote) {
                if (c == quote[2]) {
                    quote = nullptr;
                    // Inside quotes the escape and its character are both kept, and an escaped
                    // closer does not close. With just one character left behind it the escape
                    // stands alone, so that character can still close the quote: "a\" gives a\.
                    ++p;
                } else if (esc && c == esc && en - (p + 1) > 1) {
                    put(c);
                    put(t[p + 1]);
                    p += 2;
                } else {
                    put(c);
                    ++p;
                }
                continue;
            }
            const unsigned char cls = ixcls(c);
            if (const char* q = (cls & kIxQuote) ? quoteentry(lang_.qopcl, c) : nullptr) {
                quote = q;
                ++p;
            } else if (esc && c == esc && p + 1 < en) {
                int k = len;
                p = readescape(t, p, en, lang_.escls, false, work, k, tu::kWordWork);
                // readescape counts past the capacity; the length is clamped before it is used
                // again.
                if (k > tu::kWordWork) cut = true, k = tu::kWordWork;
                len = k;
            } else if (cls & white) {
                break;
            } else {
                put(c);
                ++p;
            }
        }
        const int rawlen = p - w0;
        // True when the word equals its source bytes, so removed quotes, decoded escapes or a cut
        // make it false: a"b" has rawlen 4 but len 2.
        const int bare = !cut && rawlen == len && std::memcmp(work, t + w0, static_cast<size_t>(len)) == 0;
        add(work, len, w0, p, bare, t + w0, rawlen);
        // Skipping here keeps trailing comments from starting another word.
        skipwhite(p, en);
    }
    return finish(next);
}
