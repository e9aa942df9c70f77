#pragma once
// The word splitter: cuts a text into words by a mode configured with an
// option text ("pd , word 200 wosp 2000", "word 2000 wosp 20000 mode sh
// langc", ...). All tables lie in one caller-supplied byte buffer; the
// splitter allocates nothing.
//
// Modes: pd (cut at a delimiter set, empty words kept), ld (the first ndel
// characters are the delimiter set), sh (shell words) and ex (expression
// tokens); sh and ex are driven by the language tables (shwords.h).
//
// Tables inside the buffer hold 4-byte entries: the word and raw-text
// tables store offsets into their spaces, the language lists offsets into
// the buffer, so an option text consumes the same bytes as it always did.
// A table that does not fit into the rest of the buffer (or has a negative
// size) is not laid out: its words are counted but not stored. The
// dimension words (dimword, dimwosp, dimorsp) choose how much of a table or
// space laid out in the buffer is used, never more than was laid out (a
// larger or negative dimension uses all of it). A language
// and a delimiter set are laid out whole or not at all: when one does not
// fit, the option text is refused and the splitter answers -1 (it never
// splits with part of a language). A splitter without a buffer (null) lays
// out nothing and refuses nothing: it only counts.
#include <cstdint>
#include <cstring>

namespace tu::words {
struct ExToken;  // a token of mode ex being built (shwords_ex.cpp)
}

class cwords {
public:
    cwords(void* buffer, int size, const char* options = nullptr) noexcept;
    ~cwords() = default;
    cwords(const cwords&) = delete;
    cwords& operator=(const cwords&) = delete;

    // Resets the tables and counts (keeps used, the mode, the delimiters and
    // the language tables), then reads the option text; *stop receives the
    // position where reading stopped. Returns 0, or -1 when the rest of the
    // buffer cannot hold a language or delimiter set that the text names:
    // that one keeps its earlier state, and every split answers -1 until an
    // option text is read without refusal.
    int setopt(const char* options, const char** stop = nullptr) noexcept;

    // The splits answer the word count, or -1 (no word) while the last
    // option text stands refused.
// MX_CWORDS_FORMS makes the eight overloads of each of split, splitpd, splitld, splitsh and
// splitex.
#define MX_CWORDS_FORMS(name)                                                                    \
    int name(const char* text, int sfrom, int supto, int* next, int n) noexcept;                 \
    int name(const char* text, int sfrom, int supto, int* next) noexcept {                       \
        return name(text, sfrom, supto, next, -1);                                               \
    }                                                                                            \
    int name(const char* text, int sfrom, int supto, int n) noexcept {                           \
        return name(text, sfrom, supto, nullptr, n);                                             \
    }                                                                                            \
    int name(const char* text, int sfrom, int supto) noexcept {                                  \
        return name(text, sfrom, supto, nullptr, -1);                                            \
    }                                                                                            \
    int name(const char* text, int* next, int n) noexcept { return name(text, 0, -1, next, n); } \
    int name(const char* text, int* next) noexcept { return name(text, 0, -1, next, -1); }       \
    int name(const char* text, int n) noexcept { return name(text, 0, -1, nullptr, n); }         \
    int name(const char* text) noexcept { return name(text, 0, -1, nullptr, -1); }
    MX_CWORDS_FORMS(split)
    MX_CWORDS_FORMS(splitpd)
    MX_CWORDS_FORMS(splitld)
    MX_CWORDS_FORMS(splitsh)
    MX_CWORDS_FORMS(splitex)
#undef MX_CWORDS_FORMS

    // Word i (not terminated when it points into the source text), or null.
    const char* word(int i) const noexcept;
    std::intptr_t wordaddr(int i) const noexcept { return reinterpret_cast<std::intptr_t>(word(i)); }
    int count() const noexcept { return count_; }
    long long count64() const noexcept { return count_; }
    // Entries of the word table (negative: unlimited); a count above it means
    // that words were dropped.
    int dimword() const noexcept { return word_.dim; }
    int wospused() const noexcept { return wosp_.used; }
    int orspused() const noexcept { return orsp_.used; }
    int next() const noexcept { return next_; }
    int used() const noexcept { return used_; }
    int size() const noexcept { return size_; }
    // The mode name ("??" until one is set).
    const char* mode() const noexcept { return mode_; }
    // Table entries: -1 (0 for bare, null for orig) when absent or unstored.
    int wlen(int i) const noexcept { return intat(wlen_, i, -1); }
    int from(int i) const noexcept { return intat(from_, i, -1); }
    int upto(int i) const noexcept { return intat(upto_, i, -1); }
    int bare(int i) const noexcept { return intat(bare_, i, 0); }
    const char* orig(int i) const noexcept;
    int ndel() const noexcept { return ndel_; }
    const char* pdel() const noexcept { return pdel_; }

    // Word i copied into dst (see the class notes); def when i is out of
    // range; size <= 0 copies the whole word.
    const char* getword(char* dst, int size, int i, const char* def = nullptr) const noexcept;

    // Self-print: "block @:used/size, mode ..., word ^off:count/dim, ...".
    char* print(char* buf, int size) const noexcept;

    // Points the word table and word space at caller storage outside the
    // buffer (dimensions negative = unlimited).
    void setwordext(char** table, int dim, char* space, int spacedim) noexcept;
    // Sets the delimiter set of mode pd (the caller's text, not copied) and
    // ndel of mode ld.
    void setdelims(const char* pdel, int ndel) noexcept {
        pdel_ = pdel;
        ndel_ = ndel;
    }

    // ---- used by the language modes ----
    struct List {
        int off = -1;  // offset of the 4-byte item-offset array; -1 none
        int count = 0;
    };
    struct Lang {
        const char* white = nullptr;
        const char* qopcl = nullptr;
        const char* escls = nullptr;
        List com, del, key;
    };
    const Lang& lang() const noexcept { return lang_; }
    // Item k of a list: its text and length (null past the end).
    const char* item(const List& l, int k, int* len) const noexcept;
    // Offers one word to every table (see "adding a word").
    void add(const char* text, int len, int from, int upto, int bare, const char* raw, int rawlen) noexcept;
    // Lays out a language text; returns 0, or -1 when it is malformed (the
    // sections before the fault are laid out) or when its whole layout does
    // not fit into the rest of the buffer (nothing is laid out).
    int applylang(const char* langtext) noexcept;

private:
    struct Tab {
        int off = -1;  // offset in the buffer; -1 none
        int dim = 0;
        int cap = -1;  // entries laid out in the buffer (-1: the caller's table)
    };
    struct Space {
        int off = -1;
        int dim = 0;
        int used = 0;
        int cap = -1;  // bytes laid out in the buffer (-1: the caller's space)
    };

    int intat(const Tab& t, int i, int none) const noexcept;
    void putint(const Tab& t, int i, int v) noexcept {
        const std::int32_t x = v;
        std::memcpy(block_ + t.off + 4LL * i, &x, 4);
    }
    bool room(int dim, int k) const noexcept { return dim < 0 || dim > k; }
    int alloc(long long bytes) noexcept;  // offset, or -1 when it does not fit
    // Whether `bytes` more fit behind the used part of the buffer.
    bool fits(long long bytes) const noexcept;
    const char* copytext(const char* s, int len, bool pad) noexcept;

    // Option texts (words_options.cpp): the table of option words and the
    // readers of the head forms and of each word's argument. The readers
    // answer false when the text they lay out does not fit (a refusal).
    struct OptWord;
    static const OptWord* findopt(const char* p, int* len) noexcept;
    void cleartables() noexcept;
    void setmode(const char* m) noexcept;
    bool readhead(const char*& p) noexcept;
    bool putdelims(const char*& dst, const char* s, int len, bool pad) noexcept;
    bool applyopt(const OptWord& w, const char*& p, bool hasnum, int num) noexcept;
    void readmodename(const char*& p) noexcept;
    Tab newtab(int dim) noexcept;
    Space newspace(int dim) noexcept;

    // Lists "DS item S item ... D": the bytes of a list's layout at an
    // offset of the buffer, and the layout itself (the item count, or -1
    // when it does not fit; the list then stays as it was).
    static long long listbytes(const char* text, int itemmax, int textmax, long long at) noexcept;
    int readlist(List& l, const char* text, const char** end, bool sorted, int itemmax, int textmax) noexcept;
    int start(const char* text, int sfrom, int supto, int n, int* st, int* en) noexcept;
    int finish(int* next) noexcept;
    void pdsplit(const char* set, int setlen, int st, int en, int n) noexcept;
    // Fast form of pdsplit for one delimiter; false when it does not apply.
    bool pdfast(char del, int st, int en, int n) noexcept;
    void skipwhite(int& p, int en) const noexcept;
    // The operator and keyword reader of mode ex: one step of its hot loop,
    // defined (and inlined) in shwords_ex.cpp.
    inline bool exlisted(const char* t, int& p, int en, tu::words::ExToken& tok) const noexcept;
    // Rebuilt whenever the language tables change (setopt, applylang).
    void reindex() noexcept;
    // First-character index of the language tables, so that the readers
    // look only at the entries that can match: character classes, and per
    // operator/keyword list the items (in list order) by their first text
    // character as chains (255 ends a chain).
    enum : unsigned char { kIxWhite = 1, kIxQuote = 2, kIxComment = 4 };
    static constexpr unsigned char kIxEnd = 255;
    unsigned char ixcls(char c) const noexcept { return ix_.cls[static_cast<unsigned char>(c)]; }
    struct Index {
        unsigned char cls[256];
        unsigned char head[2][256];  // del, key
        unsigned char next[2][200];
    };

    char* block_;
    int size_;
    int used_ = 0;
    const char* mode_ = "??";
    Tab word_;
    int count_ = 0;
    Space wosp_;
    Tab wlen_, from_, upto_, bare_, orig_;
    Space orsp_;
    const char* source_ = nullptr;
    int sfrom_ = 0, supto_ = -1, next_ = 0, n_ = -1;
    const char* pdel_ = nullptr;
    int ndel_ = 1;
    Lang lang_;
    char** wordext_ = nullptr;  // external word table (splitwords)
    char* wospext_ = nullptr;   // external word space
    char modebuf_[3] = {'?', '?', 0};
    bool refused_ = false;  // the last option text could not lay out a language or delimiters
    Index ix_;

    friend struct cwords_access;
};

// A splitter with its 2,000,000-byte buffer inside the object. Too large
// for the stack of a thread with a small stack: make it static or on the
// heap.
class tcwords : public cwords {
public:
    explicit tcwords(const char* options = nullptr) noexcept : cwords(buf_, sizeof buf_, options) {}

private:
    char buf_[2000000];
};

// Splits text with a temporary splitter of 4000 bytes built from the option
// text, storing words through the caller's table and space (no limits: the
// caller sizes them for the text). Returns the word count.
int splitwords(char** table, char* space, const char* text, const char* options) noexcept;
// One split in mode pd (or ld) into a table of `entries` and a space of
// `spacesize` bytes. The entry count is also the split limit, so the last
// stored word keeps the rest of the text and the count never exceeds it.
int splitpd(char** table, int* count, int entries, char* space, int* used, int spacesize, const char* text,
            const char* delims) noexcept;
int splitld(char** table, int* count, int entries, char* space, int* used, int spacesize, const char* text,
            int ndel) noexcept;

// Self-delimited text "D...D" copied into buf at *used (advanced by its
// length plus one when it fits; a copy that does not fit is not made and
// null returned). *len and *end receive its length and the position behind.
char* strdtext(char** out, int* len, char* buf, int* used, int size, const char* text,
               const char** end) noexcept;
// Self-delimited list "DS item S item ... D": a null-ended pointer array
// followed by the items' texts is laid out in buf at *used (the array aligned
// for pointers), and *used padded to a multiple of 4 with bytes 0xDB.
// Returns the item count, or -1 when the list does not fit (nothing laid out).
int strdlist(char*** out, int* count, char* buf, int* used, int size, const char* text,
             const char** end) noexcept;
