// The view unit: its list, its tickets and the base verb table.
#include "core/vu/cvu.h"

#include <cstdio>
#include <cstring>

#include "textutil/dlog.h"
#include "textutil/strings.h"

namespace cvu {
namespace {

// Program-wide: the newest unit and the ticket the next unit gets.
constinit cv* listhead = nullptr;
constinit std::int32_t ticketcounter = 0;

// One more ticket; the counter wraps instead of overflowing.
std::int32_t taketicket() noexcept {
    const std::int32_t t = ticketcounter;
    ticketcounter = static_cast<std::int32_t>(static_cast<std::uint32_t>(t) + 1u);
    return t;
}

int islist(const char* name) noexcept {
    return name && (std::strcmp(name, kquerylist) == 0 || std::strcmp(name, koutputlist) == 0 ||
                    std::strcmp(name, kworksheetlist) == 0);
}

}  // namespace

// ---- the typed argument cursor ------------------------------------------

const argcur::arg* argcur::take(kind k) noexcept {
    const int i = at_++;
    if (i >= n_) {
        dlog("cvu: %s argument %d: missing", verb_, i);
        return nullptr;
    }
    const arg& a = args_[i];
    // A null pointer constant stands for a null text as well.
    if (a.k == k || (k == ktext && a.k == kptr && !a.p)) return &a;
    static constexpr const char* kNames[] = {"integer", "text", "pointer"};
    dlog("cvu: %s argument %d: %s read as %s", verb_, i, kNames[a.k], kNames[k]);
    return nullptr;
}

std::int32_t argcur::nexti() noexcept {
    const arg* a = take(kint);
    return a ? a->i : 0;
}

const char* argcur::nexts() noexcept {
    const arg* a = take(ktext);
    return a ? a->s : nullptr;
}

void* argcur::nextp() noexcept {
    const arg* a = take(kptr);
    return a ? a->p : nullptr;
}

// ---- the base verbs ------------------------------------------------------

// The rows of cv::exec, in the order they are compared.
struct baseverbs {
    using fn = int (*)(cv& u, void* result, argcur& args);
    struct row {
        const char* verb;
        fn run;
    };

    static int none(cv&, void*, argcur&) { return 0; }
    static int getname(cv& u, void* r, argcur&) {
        return r ? (*static_cast<const char**>(r) = u.name_, 0) : -1;
    }
    static int setname(cv& u, void*, argcur& a) { return u.setname(a.nexts()); }
    static int gettype(cv& u, void* r, argcur&) {
        return r ? (*static_cast<const char**>(r) = u.type_, 0) : -1;
    }
    static int settype(cv& u, void*, argcur& a) { return u.settype(a.nexts()); }
    static int copyname(cv& u, void* r, argcur&) {
        return r ? (strncpyz(static_cast<char*>(r), u.name_, ktextsize), 0) : -1;
    }
    static int getticket(cv& u, void* r, argcur&) {
        return r ? (*static_cast<std::int32_t*>(r) = u.ticket_, 0) : -1;
    }
    static int getsticket(cv&, void* r, argcur&) {
        return r ? (*static_cast<std::int32_t*>(r) = ticketcounter, 0) : -1;
    }
    static int getcwnd(cv& u, void* r, argcur&) { return u.getcwnd(static_cast<CWnd**>(r)); }
    static int gethwnd(cv& u, void* r, argcur&) { return u.gethwnd(static_cast<HWND*>(r)); }
    static int activate(cv& u, void*, argcur&) { return u.activate(1); }
    static int canprint(cv& u, void*, argcur&) { return u.canprint(); }
    static int clear(cv& u, void*, argcur&) { return u.clear(); }
    static int print(cv& u, void*, argcur&) { return u.print(); }

    static constexpr row kRows[] = {
        {"", none},                  // nothing, 0
        {"getname", getname},        // the name buffer's address
        {"setname", setname},        // (text) the new name, logged
        {"gettype", gettype},        // the type buffer's address
        {"settype", settype},        // (text) the new type, logged
        {"copyname", copyname},      // the name into a 200-byte buffer
        {"getticket", getticket},    // the unit's ticket
        {"getsticket", getsticket},  // the next unit's ticket
        {"getcwnd", getcwnd},        // the window object
        {"gethwnd", gethwnd},        // the window handle
        {"activate", activate},      // activate(1)
        {"canprint", canprint},      // something to print
        {"clear", clear},            // empty the unit
        {"print", print},            // print the unit
    };
};

// ---- the unit ------------------------------------------------------------

cv::cv(const char* list) noexcept : name_{}, type_{}, ticket_(taketicket()), next_(listhead) {
    std::snprintf(name_, sizeof name_, "cvu.v#%ld", static_cast<long>(ticket_));
    if (islist(list)) strncpyz(type_, list);
    listhead = this;
}

cv::~cv() {
    for (cv** p = &listhead; *p; p = &(*p)->next_) {
        if (*p == this) {
            *p = next_;
            break;
        }
    }
}

int cv::exec(void* result, const char* verb, argcur& args) noexcept {
    if (!verb) return -1;
    for (const baseverbs::row& r : baseverbs::kRows)
        if (std::strcmp(r.verb, verb) == 0) return r.run(*this, result, args);
    return -1;
}

int cv::getcwnd(CWnd** out) noexcept {
    if (out) *out = nullptr;
    return -1;
}

int cv::setname(const char* text) noexcept {
    strncpyz(name_, text);
    dlog("name %s", name_);
    return 0;
}

int cv::settype(const char* text) noexcept {
    strncpyz(type_, text);
    dlog("vtype %s", type_);
    return 0;
}

int cv::gethwnd(HWND*) noexcept { return -1; }
int cv::activate(int) noexcept { return -1; }
int cv::canprint() noexcept { return 0; }
int cv::clear() noexcept { return -1; }
int cv::print() noexcept { return -1; }
int cv::hook(std::intptr_t, std::intptr_t) noexcept { return 0; }

int cv::release() noexcept {
    delete this;
    return 0;
}

char* cv::describe(char* buf, int size) const noexcept {
    if (buf && size > 0)
        std::snprintf(buf, static_cast<std::size_t>(size), "%d:%s", static_cast<int>(ticket_), name_);
    return buf;
}

cv* cv::head() noexcept { return listhead; }
std::int32_t cv::nextticket() noexcept { return ticketcounter; }

int cv::islinked(const cv* unit) noexcept {
    if (!unit) return 0;
    for (const cv* u = listhead; u; u = u->next_)
        if (u == unit) return 1;
    return 0;
}

}  // namespace cvu
