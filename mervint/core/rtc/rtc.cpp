// The factory entries, the registries and their lookups.
#include "core/rtc.h"

// Keeps four singly linked lists of creators and finds one by name. Constructing a crtc pushes it
// onto a list; rtcfind walks from the given head, and rtccreate hands its arguments to the creator
// found. The forms ending in def start from rtcdef.
constinit crtc* rtcqd = nullptr;
constinit crtc* rtcaws = nullptr;
constinit crtc* rtcout = nullptr;
constinit crtc* rtcdef = nullptr;

crtc::crtc(crtc** list, const char* name, int size) noexcept
    : name_(name ? name : ""), size_(size), next_(nullptr) {
    crtc** at = list ? list : &rtcdef;
    // The old head is saved before it is replaced; the other way round the entry would point to
    // itself and a search that missed would never end.
    next_ = *at;
    *at = this;
}

crtc::crtc(const char* name, int size) noexcept : crtc(&rtcdef, name, size) {}

crtc* crtc::head() const noexcept { return rtcdef; }

int crtc::compare(const char* name) const noexcept {
    // Unsigned bytes keep the order right above 127: 0xE9 counts as 233, not -23.
    const unsigned char* a = reinterpret_cast<const unsigned char*>(name_);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(name ? name : "");
    while (*a && *a == *b) ++a, ++b;
    return *a < *b ? -1 : *a > *b ? 1 : 0;
}

int crtc::create(cvu::cv** out, CWnd*, const char*) noexcept {
    if (out) *out = nullptr;
    return -1;
}

int crtc::release(cvu::cv** obj) noexcept {
    if (!obj) return -1;
    const int rc = destroy(*obj);
    *obj = nullptr;
    return rc;
}

int crtc::destroy(cvu::cv*) noexcept { return -1; }

crtc* rtcfind(crtc* first, const char* name, int* size) noexcept {
    for (crtc* e = first; e; e = e->next()) {
        if (e->compare(name) == 0) {
            if (size) *size = e->size();
            return e;
        }
    }
    return nullptr;
}

int rtccreate(crtc* first, const char* name, cvu::cv** out, CWnd* parent, const char* args) noexcept {
    crtc* e = rtcfind(first, name);
    return e ? e->create(out, parent, args) : -1;
}

crtc* rtcfinddef(const char* name, int* size) noexcept { return rtcfind(rtcdef, name, size); }

int rtccreatedef(const char* name, cvu::cv** out, CWnd* parent, const char* args) noexcept {
    return rtccreate(rtcdef, name, out, parent, args);
}
