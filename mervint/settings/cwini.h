#pragma once
// cwini (settings item): one setting of the client. Every setting is a typed
// item (settings/cwinitypes.h) registered once, before start-up, in one
// application-wide list; the client reads a setting by finding its item
// (winifind) and using the accessor of its type, and the list is read from
// and written to the ini files as a whole (winiread, winiwrite). The client
// and the notifier share this registry; it shows no window.
//
// An item knows its ini section and key (texts it does not own, compared
// ignoring case), the variable that holds its current value (not owned), a
// copied default text of at most 199 characters, the byte size of the
// variable and its flags (bit 0: hidden from the settings dialog). Each
// item links itself in at the head of the list when it is constructed and
// is never unlinked, so every walk meets the items from the last one made
// back to the first, and of two items with the same section and key the
// one made last is found. Items set their value from their default text
// when they are made, so a setting holds its default before any file is
// read.
//
// Lookups answer null when nothing matches; the setters then answer -1 and
// change nothing. A text an item refuses leaves its value as it was. The
// private-profile calls' own failures (a missing file, no write access) are
// not reported: a missing file reads as all defaults.
//
// Events: the settings dialog talks to an item only through onevent (an
// event name and its arguments). The events "", "ssections" and
// "setinitdir" are answered here; the grid events of the dialog ("init",
// "pdialog", "lbuttonclick", "postlbuttonclick", "validate", "assign") are
// answered by the handler that the window side registers for the item's
// event word (cwinihandler); without one an item gives the base answer.
//
// One thread (the UI thread) uses the registry; nothing is locked.
#include <cstdarg>
#include <cstddef>

class cwini {
public:
    static constexpr int kdeftext = 200;  // default text, terminator included
    static constexpr int ktext = 2000;    // text buffer of the file walks
    static constexpr unsigned khidden = 1;

    // Stores the fields, copies the default text (null: "") and links the
    // item in at the head of the list. The typed constructors then set the
    // value from the default text.
    cwini(const char* section, const char* key, void* var, int size, const char* deftext,
          unsigned flags) noexcept;
    virtual ~cwini() = default;
    cwini(const cwini&) = delete;
    cwini& operator=(const cwini&) = delete;

    // ---- the value's text form ----
    // Sets the value from a text; end (may be null) receives where reading
    // stopped. 0, or -1 when the text is refused (the value is unchanged).
    // Base: -1.
    virtual int fromtext(const char* text, const char** end = nullptr) noexcept;
    // Copies one value of the item's type from src to dst (src null: the
    // empty value). Base: size bytes, or size zero bytes. 0.
    virtual int copy(void* dst, const void* src) noexcept;
    // The type's empty value (also stored through out when given). Base:
    // null.
    virtual const void* nullvalue(const void** out = nullptr) noexcept;
    // Writes the value's text form into buf (at most size-1 characters,
    // always terminated); end (may be null) receives the terminator's
    // place. Answers buf. Base: "".
    virtual char* totext(char* buf, int size, char** end) noexcept;
    template <std::size_t N>
    char* totext(char (&buf)[N], char** end = nullptr) noexcept {
        return totext(buf, static_cast<int>(N), end);
    }
    // The type word ("base" here; "int", "char", "colorref", ... for the
    // types).
    virtual const char* typeword() const noexcept;
    // The word the window side registers this type's grid events under:
    // the type word, except for the dialog items (one word for all).
    virtual const char* eventword() const noexcept { return typeword(); }

    // ---- events ----
    // Handles a named event (lead is always 0); 1 when the event is known
    // and succeeded, 0 when it is unknown or failed.
    int onevent(int lead, const char* name, ...) noexcept;
    // The same with the arguments as a list. Base: "" and "ssections"
    // answer 1; other names go to the registered handler of eventword(),
    // and without one answer 0.
    virtual int eventv(const char* name, std::va_list args) noexcept;

    // "%s= " with the key, then the value's text form (at most size-1
    // characters in all). 0.
    int print(char* buf, int size) noexcept;
    template <std::size_t N>
    int print(char (&buf)[N]) noexcept {
        return print(buf, static_cast<int>(N));
    }

    // ---- fields ----
    const char* section() const noexcept { return section_; }
    const char* key() const noexcept { return key_; }
    void* variable() const noexcept { return var_; }
    const char* defaulttext() const noexcept { return deftext_; }
    // Replaces the default text (at most 199 characters; null: "").
    void setdefaulttext(const char* text) noexcept;
    int size() const noexcept { return size_; }
    unsigned flags() const noexcept { return flags_; }
    bool ishidden() const noexcept { return (flags_ & khidden) != 0; }
    // The next (older) item of the list, or null after the first one made.
    cwini* next() const noexcept { return next_; }

    // The visitor of a walk: visit answers 0 to go on; the first non-zero
    // answer ends the walk and is its result.
    class ccb {
    public:
        virtual ~ccb() = default;
        virtual int visit(cwini* item) noexcept;
    };
    // The registry's visitors.
    class cfindbyname;
    class cfindbysection;
    class cfindbyaddr;
    class cdefaults;
    class cdefaultssk;
    class cwini2ini;
    class cini2wini;

protected:
    // The base answer of eventv.
    static int baseevent(const char* name) noexcept;

private:
    const char* section_;
    const char* key_;
    void* var_;
    char deftext_[kdeftext];
    int size_;
    unsigned flags_;
    cwini* next_;
};

// ---- the visitors ----

class cwini::cfindbyname : public cwini::ccb {
public:
    explicit cfindbyname(const char* key) noexcept : key_(key) {}
    int visit(cwini* item) noexcept override;  // key equal ignoring case: 1
    cwini* found = nullptr;

private:
    const char* key_;
};

class cwini::cfindbysection : public cwini::ccb {
public:
    cfindbysection(const char* section, const char* key) noexcept : section_(section), key_(key) {}
    int visit(cwini* item) noexcept override;
    cwini* found = nullptr;

private:
    const char* section_;
    const char* key_;
};

class cwini::cfindbyaddr : public cwini::ccb {
public:
    explicit cfindbyaddr(const void* addr) noexcept : addr_(addr) {}
    int visit(cwini* item) noexcept override;
    cwini* found = nullptr;

private:
    const void* addr_;
};

// Every item (section null) or every item of the section back to its
// default text; walks the whole list.
class cwini::cdefaults : public cwini::ccb {
public:
    explicit cdefaults(const char* section) noexcept : section_(section) {}
    int visit(cwini* item) noexcept override;

private:
    const char* section_;
};

class cwini::cdefaultssk : public cwini::ccb {
public:
    cdefaultssk(const char* section, const char* key) noexcept : section_(section), key_(key) {}
    int visit(cwini* item) noexcept override;

private:
    const char* section_;
    const char* key_;
};

// Writes key = text form into the item's section of the file.
class cwini::cwini2ini : public cwini::ccb {
public:
    explicit cwini2ini(const char* path) noexcept : path_(path) {}
    int visit(cwini* item) noexcept override;

private:
    const char* path_;
    char text_[ktext];
};

// Reads the item's key from the file (at most 1999 characters) with the
// default text (usedefaults) or the current text as the fallback, and sets
// it through winisettext, that is through the first item of that section
// and key.
class cwini::cini2wini : public cwini::ccb {
public:
    cini2wini(const char* path, int usedefaults) noexcept : path_(path), usedefaults_(usedefaults) {}
    int visit(cwini* item) noexcept override;

private:
    const char* path_;
    int usedefaults_;
    char text_[ktext];
};

// ---- the registry ----

// The newest item, or null while none is registered.
cwini* winihead() noexcept;
// Test hook: makes head the newest item and answers the one before, so a
// test can make items in a list of its own and put the client's list back
// (items made meanwhile must not outlive that list).
cwini* winisethead(cwini* head) noexcept;
// Visits every item from the head; the first non-zero answer, or 0.
int winiwalk(cwini::ccb& visitor) noexcept;
// The first item from the head whose key (in any section) / section and
// key / bound variable match; null when none does.
cwini* winifindkey(const char* key) noexcept;
cwini* winifind(const char* section, const char* key) noexcept;
cwini* winifindaddr(const void* var) noexcept;
// fromtext of the item found; -1 when there is none.
int winisettext(const char* section, const char* key, const char* text) noexcept;
int winisettext(cwini* item, const char* text) noexcept;
int winisetkey(const char* key, const char* text) noexcept;
// A line "Key=Value", "Key = Value" or "Key Value": blanks and tabs, the
// key up to a blank, tab or "=" (at most 199 characters), blanks and tabs,
// one "=", blanks and tabs, the rest is the value (winisetkey). -1 when the
// key is unknown.
int winisetline(const char* line) noexcept;
// cwini::print of the item found by key; -1 when there is none.
int winiprint(char* buf, int size, const char* key) noexcept;
template <std::size_t N>
inline int winiprint(char (&buf)[N], const char* key) noexcept {
    return winiprint(buf, static_cast<int>(N), key);
}
// Every item (section null) or every item of the section / the one item
// back to its default text. 0.
int winidefaults(const char* section) noexcept;
int winidefault(const char* section, const char* key) noexcept;
// Writes every item, hidden ones and the separators included, into the ini
// file in one batch (one lock, one read, one rename; the file's layout,
// comments, other keys and permission bits stay). 0.
int winiwrite(const char* path) noexcept;
// Reads every item from the ini file (cwini::cini2wini). 0.
int winiread(const char* path, int usedefaults) noexcept;
// The item's onevent.
int winievent(cwini* item, int lead, const char* name, ...) noexcept;

// ---- the window side's event handlers ----

// A handler answers an event of an item as onevent would.
using winieventfn = int (*)(cwini* item, const char* name, std::va_list args);

// One entry of the handler table: constructing it links it in (the list
// head is constant-initialised, so entries made during static
// initialisation are safe in any order); destroying it unlinks it. A later
// entry for the same word hides an earlier one.
class cwinihandler {
public:
    cwinihandler(const char* word, winieventfn fn) noexcept;
    ~cwinihandler();
    cwinihandler(const cwinihandler&) = delete;
    cwinihandler& operator=(const cwinihandler&) = delete;

    const char* word() const noexcept { return word_; }
    winieventfn fn() const noexcept { return fn_; }

private:
    friend winieventfn winifindhandler(const char* word) noexcept;
    const char* word_;
    winieventfn fn_;
    cwinihandler* next_;
};

// The handler registered for the word (exact), or null.
winieventfn winifindhandler(const char* word) noexcept;
