// The base item: construction and linking, the base text form and the
// event dispatch.
#include <cstdio>
#include <cstring>

#include "settings/cwini.h"
#include "textutil/strings.h"

namespace {

// Constant-initialised, so items made during static initialisation link in
// safely whatever the order of the files.
constinit cwini* head = nullptr;
constinit cwinihandler* handlers = nullptr;

}  // namespace

cwini* winihead() noexcept { return head; }

// Just the head pointer changes: the links inside the items stay, so a null head starts an empty
// list and putting the old head back restores the former chain whole.
cwini* winisethead(cwini* item) noexcept {
    cwini* old = head;
    head = item;
    return old;
}

cwini::cwini(const char* section, const char* key, void* var, int size, const char* deftext,
             unsigned flags) noexcept
    : section_(section ? section : ""),
      key_(key ? key : ""),
      var_(var),
      size_(size),
      flags_(flags),
      next_(head) {
    strncpyz(deftext_, deftext);
    // The initialiser next_(head) has already taken the old head, so this must come after it.
    // Making A and then B gives B, A, null.
    head = this;
}

void cwini::setdefaulttext(const char* text) noexcept { strncpyz(deftext_, text); }

int cwini::fromtext(const char*, const char**) noexcept { return -1; }

int cwini::copy(void* dst, const void* src) noexcept {
    if (!dst || size_ <= 0) return 0;
    // memmove lets src and dst overlap, as when a value is copied onto itself.
    if (src)
        std::memmove(dst, src, static_cast<std::size_t>(size_));
    else
        std::memset(dst, 0, static_cast<std::size_t>(size_));
    return 0;
}

const void* cwini::nullvalue(const void** out) noexcept {
    if (out) *out = nullptr;
    return nullptr;
}

char* cwini::totext(char* buf, int size, char** end) noexcept {
    if (buf && size > 0) buf[0] = '\0';
    if (end) *end = buf;
    return buf;
}

const char* cwini::typeword() const noexcept { return "base"; }

int cwini::onevent(int, const char* name, ...) noexcept {
    std::va_list args;
    va_start(args, name);
    int r = eventv(name, args);
    va_end(args);
    return r;
}

int cwini::baseevent(const char* name) noexcept {
    return !name || !*name || streq(name, "ssections") ? 1 : 0;
}

int cwini::eventv(const char* name, std::va_list args) noexcept {
    // These names are answered before the lookup, so a registered handler never receives them.
    if (!name || !*name || streq(name, "ssections")) return 1;
    if (winieventfn fn = winifindhandler(eventword())) return fn(this, name, args);
    return baseevent(name);
}

int cwini::print(char* buf, int size) noexcept {
    if (!buf || size <= 0) return 0;
    // snprintf answers the length it wanted, which can exceed the buffer. With size 10, key "Font"
    // gives n = 6 and leaves 4 bytes, 3 characters of value; key "FontSize" gives n = 10, so the
    // value is skipped and the cut "FontSize=" stays.
    int n = std::snprintf(buf, static_cast<std::size_t>(size), "%s= ", key_);
    if (n < 0) n = 0;
    if (n < size - 1) totext(buf + n, size - n, nullptr);
    return 0;
}

int cwini::ccb::visit(cwini*) noexcept { return 0; }

int winievent(cwini* item, int, const char* name, ...) noexcept {
    if (!item) return 0;
    std::va_list args;
    va_start(args, name);
    // Goes to eventv directly, because arguments already gathered in a va_list cannot be passed on
    // through the "..." of onevent.
    int r = item->eventv(name, args);
    va_end(args);
    return r;
}

// ---- the handler table ----

cwinihandler::cwinihandler(const char* word, winieventfn fn) noexcept
    : word_(word ? word : ""), fn_(fn), next_(handlers) {
    handlers = this;
}

cwinihandler::~cwinihandler() {
    // p points at the link that leads to the entry, so unlinking the newest entry updates handlers
    // itself and needs no case of its own.
    for (cwinihandler** p = &handlers; *p; p = &(*p)->next_) {
        if (*p == this) {
            *p = next_;
            break;
        }
    }
}

winieventfn winifindhandler(const char* word) noexcept {
    if (!word) return nullptr;
    // The newest entry comes first, so once it is destroyed an earlier one for the same word
    // answers again.
    for (cwinihandler* h = handlers; h; h = h->next_)
        if (streq(h->word_, word)) return h->fn_;
    return nullptr;
}
