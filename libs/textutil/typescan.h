#pragma once
// The typed value scanner: reads one integer of a stated width and
// signedness from a text under options (skip sets, length limits, sign rule,
// radix, quoted character constants), and its option-text entry.

// What a scan found: characters skipped before the token, the token's length
// (sign, radix prefix and quotes included) and characters skipped after it.
// Reliable after a successful scan only.
struct scancounts {
    int lead;
    int len;
    int trail;
};

// Quote modes.
enum : int {
    kQuoteNone = 0,  // numbers only ("qnok")
    kQuoteOk = 1,    // a number, else a quoted constant ("qok")
    kQuoteMust = 2,  // a quoted constant only ("qmust")
};

// Reads one integer at text.
//  slot      the caller's variable of `width` bytes (null: a local); cleared
//            first, then given the value read;
//  issigned  nonzero: the slot is signed;
//  width     1, 2, 4 or 8 (0 or less: 4; anything else fails);
//  defval    null, or a value of the same width copied into the slot on
//            failure (without one the slot keeps the digits read so far);
//  counts    null or the counts record to fill;
//  end       null, or receives the position after the token and the
//            trailing skip (see below for failures);
//  lset/tset characters skipped before/after the token (null or "": none);
//  minlen/maxlen  a token is accepted when minlen <= length < maxlen; when
//            minlen > maxlen there is no limit;
//  signrule  0: no sign accepted;
//  radix     1-36, or 0 or less for the automatic choice (0b/0o/0d/0x
//            prefixes, else decimal);
//  quotemode kQuoteNone/kQuoteOk/kQuoteMust (other values: numbers only);
//  quoteset  characters that open a quoted constant (null or "": the
//            apostrophe); ' and " close themselves, ( [ { < are closed by
//            ) ] } >, and any closing character ends the constant.
// Returns 0 on success and -1 on failure. On failure the end is at the start
// (after the leading set and any trailing-set characters there) for a
// failed number, behind the constant for a closed constant of the wrong
// length, at the end of the text for an unclosed constant. An accepted
// quoted constant leaves the value 0.
int ctypescan(void* slot, int issigned, int width, const void* defval, scancounts* counts, const char* text,
              char** end, const char* lset, const char* tset, int minlen, int maxlen, int signrule, int radix,
              int quotemode, const char* quoteset) noexcept;

// Other callers' name for ctypescan.
inline int scancval(void* slot, int issigned, int width, const void* defval, scancounts* counts,
                    const char* text, char** end, const char* lset, const char* tset, int minlen, int maxlen,
                    int signrule, int radix, int quotemode, const char* quoteset) noexcept {
    return ctypescan(slot, issigned, width, defval, counts, text, end, lset, tset, minlen, maxlen, signrule,
                     radix, quotemode, quoteset);
}

// The option-text entry: the first seven arguments of ctypescan, then an
// option text of type words and settings ("ss_t radix 16 scan"). Each
// "scan" runs ctypescan on the same text with the settings so far. Returns
// the status of the last scan, or 0 when none ran. The first unknown word
// ends the option text. A null option text counts as empty.
int ctypescanopt(void* slot, int issigned, int width, const void* defval, scancounts* counts,
                 const char* text, char** end, const char* options) noexcept;
