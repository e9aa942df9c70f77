#pragma once
// cvu (view units): the named-verb protocol of the client's output sheets,
// worksheet sheets, chart views and query dialogs. Each such object is a
// view unit, cvu::cv: it carries a name, a type and a ticket, answers named
// verbs through one dispatcher, exec, and sits in one global list of every
// unit of the program, newest first. The type names the unit list it
// belongs to ("outdu" output sheets, "awsdu" worksheet sheets, "qddu" query
// dialogs); cvu::cudlr walks the units of one type.
//
// A derived class answers its own verbs first and passes every other verb,
// with the result pointer and the argument cursor unchanged, to its base's
// exec, down to cv::exec. Arguments travel typed (cvu::argcur): cmd and
// cmdr pack 32-bit integers, texts and pointers; a verb that reads past the
// end or the wrong kind gets 0 or null and a debug-log line, never a crash.
//
// The list does not own its units; a unit joins it in its constructor and
// leaves it in its destructor. Units, the list and the ticket counter belong
// to the UI thread (no lock). Failures answer -1 or null. No window code:
// window objects and handles are only passed through.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "textutil/udlr.h"
#include "win32/types.h"

class CWnd;

namespace cvu {

// The unit lists, by type.
inline constexpr char kquerylist[] = "qddu";       // query dialogs
inline constexpr char koutputlist[] = "outdu";     // output sheets
inline constexpr char kworksheetlist[] = "awsdu";  // worksheet sheets

inline constexpr int ktextsize = 200;      // name, type and filter buffers (199 characters)
inline constexpr int kdescribesize = 212;  // enough for any describe text

// The typed arguments of one verb, read in order. Each read names the kind
// it expects; a read past the end or of another kind answers 0 (null) and
// writes "cvu: <verb> argument <index>: ..." into the debug log. The cursor
// moves on after every read, matching or not.
class argcur {
public:
    enum kind : unsigned char {
        kint,   // a 32-bit integer
        ktext,  // a text (char pointer); a null text reads as null
        kptr,   // any other pointer (a null pointer constant reads as a null text too)
    };
    struct arg {
        kind k = kint;
        std::int32_t i = 0;
        const char* s = nullptr;
        void* p = nullptr;
    };

    // A cursor over n packed arguments of a verb (the verb only names the
    // log lines; null is "").
    argcur(const char* verb, const arg* args, int n) noexcept
        : verb_(verb ? verb : ""), args_(args), n_(args ? (n > 0 ? n : 0) : 0) {}
    // No arguments.
    explicit argcur(const char* verb = nullptr) noexcept : argcur(verb, nullptr, 0) {}

    std::int32_t nexti() noexcept;
    const char* nexts() noexcept;
    void* nextp() noexcept;

    int count() const noexcept { return n_; }
    // The index of the next argument; the arguments not read yet.
    int index() const noexcept { return at_; }
    int left() const noexcept { return at_ < n_ ? n_ - at_ : 0; }
    const char* verb() const noexcept { return verb_; }

    // One argument: integers of at most 32 bits (and enums), texts and
    // pointers. 64-bit integers do not compile, so that no pointer travels
    // as an integer.
    template <class T>
    static arg pack(T v) noexcept {
        arg a;
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
            a.k = kptr;
        } else if constexpr (std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, char> &&
                             std::is_pointer_v<T>) {
            a.k = ktext;
            a.s = v;
        } else if constexpr (std::is_pointer_v<T>) {
            static_assert(!std::is_function_v<std::remove_pointer_t<T>>,
                          "function pointers are no verb argument");
            a.k = kptr;
            a.p = const_cast<void*>(static_cast<const volatile void*>(v));
        } else if constexpr (std::is_enum_v<T>) {
            static_assert(sizeof(T) <= 4, "enums of more than 32 bits are no verb argument");
            a.i = static_cast<std::int32_t>(v);
        } else {
            static_assert(std::is_integral_v<T>, "verb arguments are integers, texts or pointers");
            static_assert(sizeof(T) <= 4, "64-bit integers are no verb argument: pass an int or a pointer");
            a.i = static_cast<std::int32_t>(v);
        }
        return a;
    }

private:
    // The next argument when it is of kind k, else null (and the log line).
    const arg* take(kind k) noexcept;

    const char* verb_;
    const arg* args_;
    int n_;
    int at_ = 0;
};

class cv {
public:
    // Takes the next ticket, names the unit "cvu.v#<ticket>" and puts it at
    // the head of the global list. The type starts empty; as a shorthand a
    // list name ("qddu", "outdu", "awsdu") given here becomes the type at
    // once (any other text is ignored).
    explicit cv(const char* list = nullptr) noexcept;
    // Unlinks the unit (searching from the head; a unit not found is left
    // alone).
    virtual ~cv();
    cv(const cv&) = delete;
    cv& operator=(const cv&) = delete;

    // The verb dispatcher. The base table, compared case-sensitively in
    // this order: "" 0; "getname", "gettype" the address of the name/type
    // buffer into *(const char**)result; "setname", "settype" (text) the
    // new text cut to 199 characters, with the debug line "name %s" or
    // "vtype %s"; "copyname" the name into the result (200 bytes);
    // "getticket" the unit's ticket, "getsticket" the ticket the next unit
    // will get, into *(int32_t*)result; "getcwnd", "gethwnd" (result as the
    // out pointer), "activate" (with 1), "canprint", "clear", "print" call
    // the operation and answer its answer; anything else -1 and nothing
    // changes. A verb that writes a result answers -1 for a null result.
    virtual int exec(void* result, const char* verb, argcur& args) noexcept;
    // The unit's window object: the base writes null through out (when
    // given) and answers -1.
    virtual int getcwnd(CWnd** out) noexcept;
    // The unit's window handle: the base answers -1 and writes nothing.
    virtual int gethwnd(HWND* out) noexcept;
    // 1 activates, 0 deactivates; the base answers -1.
    virtual int activate(int on) noexcept;
    // 1 when the unit holds something to print or act on; the base 0.
    virtual int canprint() noexcept;
    // Empties the unit; the base answers -1.
    virtual int clear() noexcept;
    // Prints the unit; the base answers -1.
    virtual int print() noexcept;
    // A spare slot with two arguments; nothing calls it. The base 0.
    virtual int hook(std::intptr_t a, std::intptr_t b) noexcept;
    // Frees the unit: the base deletes it (through the virtual destructor)
    // and answers 0. A class made through a factory entry (core/rtc.h)
    // that overrides release leaves a unit whose creation failed for the
    // factory to delete.
    virtual int release() noexcept;
    // "<ticket>:<name>" into buf, cut to size-1 characters; buf (nothing
    // written for a null buf or a size of 0 or below).
    virtual char* describe(char* buf, int size) const noexcept;
    template <std::size_t N>
    char* describe(char (&buf)[N]) const noexcept {
        return describe(buf, static_cast<int>(N));
    }

    const char* name() const noexcept { return name_; }
    const char* type() const noexcept { return type_; }
    // The name or the type becomes text cut to 199 characters (null: ""),
    // with the debug line "name %s" or "vtype %s"; 0. The verbs "setname"
    // and "settype" answer through them.
    int setname(const char* text) noexcept;
    int settype(const char* text) noexcept;
    // The type; the same as type() (the list the unit belongs to).
    const char* listname() const noexcept { return type_; }
    std::int32_t ticket() const noexcept { return ticket_; }
    // The next (older) unit of the global list, or null.
    cv* next() const noexcept { return next_; }

    // The newest unit, or null for an empty list.
    static cv* head() noexcept;
    // The ticket the next unit will get.
    static std::int32_t nextticket() noexcept;
    // 1 when unit is in the global list (compares addresses only, so a
    // destroyed unit's old address is safe to ask about).
    static int islinked(const cv* unit) noexcept;

private:
    friend struct baseverbs;

    char name_[ktextsize];
    char type_[ktextsize];
    std::int32_t ticket_;
    cv* next_;
};

// Sends the verb with its result pointer and arguments to the unit's exec:
// its answer, or -1 for a null unit or verb.
template <class... A>
int cmdr(cv* unit, void* result, const char* verb, A... args) noexcept {
    if (!unit || !verb) return -1;
    const argcur::arg packed[sizeof...(A) + 1] = {argcur::pack(args)..., argcur::arg{}};
    argcur cur(verb, packed, static_cast<int>(sizeof...(A)));
    return unit->exec(result, verb, cur);
}

// The same with a private result area of 200 bytes that is thrown away;
// a verb whose result may be larger goes through cmdr.
template <class... A>
int cmd(cv* unit, const char* verb, A... args) noexcept {
    alignas(std::max_align_t) char scratch[ktextsize] = {};
    return cmdr(unit, scratch, verb, args...);
}

// The walker over the units of one type, newest first. Items are unit
// addresses; none (end) is 0. An empty filter matches every unit.
//   first        the first matching unit
//   up           always none (the list is flat)
//   down(item)   from a unit as right; from none the first matching unit
//   right(item)  the next matching unit after it; none at the end
//   left(item)   the last matching unit before it; none for the first
// An item that is no unit of the list gives none. A walk: from end go
// down once, then right while the item is valid; a walk that destroys
// units takes the next item before destroying the current one.
class cudlr : public tudlrbase<std::intptr_t> {
public:
    static constexpr std::intptr_t end = 0;  // none, the start of a walk

    cudlr() noexcept;
    // The filter is the type text, cut to 199 characters (null: empty).
    explicit cudlr(const char* type) noexcept;
    ~cudlr() override;

    std::intptr_t none() const noexcept override { return end; }
    int isnone(std::intptr_t item) const noexcept override { return item == end ? 1 : 0; }
    std::intptr_t first() const noexcept override;
    std::intptr_t upof(std::intptr_t item) const noexcept override;
    std::intptr_t downof(std::intptr_t item) const noexcept override;
    std::intptr_t leftof(std::intptr_t item) const noexcept override;
    std::intptr_t rightof(std::intptr_t item) const noexcept override;

    const char* filter() const noexcept { return filter_; }
    // 1 when the unit's type passes the filter.
    int matches(const cv* unit) const noexcept;
    // The number of matching units.
    int count() const noexcept;

private:
    char filter_[ktextsize];
};

// The walk's item as a unit (null for none).
inline cv* tocv(std::intptr_t item) noexcept { return reinterpret_cast<cv*>(item); }
// A unit as a walk item.
inline std::intptr_t toitem(const cv* unit) noexcept { return reinterpret_cast<std::intptr_t>(unit); }

}  // namespace cvu
