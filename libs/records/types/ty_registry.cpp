// The type registry: one process-wide list of descriptors, newest first,
// and the list operations and name lookups over it and over private lists.
#include <cstdio>

#include "textutil/ascii.h"
#include "textutil/clocale.h"
#include "types/ty.h"
#include "types/tybuiltin.h"

namespace ctymod {

namespace {

// Zero-initialised before any static constructor runs, so descriptors that
// are built during static initialisation can link themselves in.
constinit cty* gtyreg = nullptr;

// Every use of the registry itself first makes the built-in set, so that it
// exists before any lookup and before any descriptor other code registers.
cty** headof(cty** list) noexcept {
    if (list) return list;
    tybuiltins();
    return &gtyreg;
}
cty* const* headof(cty* const* list) noexcept {
    if (list) return list;
    tybuiltins();
    return &gtyreg;
}

}  // namespace

cty** tyregistryhead() noexcept {
    tybuiltins();
    return &gtyreg;
}

int matchtype(cty** found, cty* const* list, const char* text, char** end) noexcept {
    if (text) {
        for (cty* d = *headof(list); d; d = d->next()) {
            const std::uint32_t n = d->namelen();
            const char* name = d->name();
            std::uint32_t i = 0;
            while (i < n && text[i] == name[i])  // stops at the text's end too
                ++i;
            if (i < n) continue;
            const unsigned char after = static_cast<unsigned char>(text[n]);
            if (tu::isalnum(after) || after == '_') continue;
            if (found) *found = d;
            if (end) *end = const_cast<char*>(text + n);
            return 1;
        }
    }
    if (found) *found = nullptr;
    if (end) *end = const_cast<char*>(text);
    return 0;
}

cty* findtype(const char* text) noexcept {
    cty* d = nullptr;
    matchtype(&d, nullptr, text, nullptr);
    return d;
}

int tyunlink(cty** list, cty* d) noexcept {
    if (!d) return 0;
    for (cty** p = headof(list); *p; p = &(*p)->next_) {
        if (*p == d) {
            *p = d->next_;
            break;
        }
    }
    d->next_ = nullptr;
    return 0;
}

int tylink(cty** list, cty* d) noexcept {
    if (!d) return 0;
    cty** head = headof(list);
    tyunlink(head, d);
    d->next_ = *head;
    *head = d;
    return 0;
}

int tyappend(cty** list, cty* d) noexcept {
    if (!d) return 0;
    cty** p = headof(list);
    tyunlink(p, d);
    while (*p) p = &(*p)->next_;
    *p = d;
    d->next_ = nullptr;
    return 0;
}

int tyunlinkname(cty** list, const char* text) noexcept {
    cty* d = nullptr;
    cty** head = headof(list);
    if (matchtype(&d, head, text, nullptr)) tyunlink(head, d);
    return 0;
}

int tyinlist(const cty* from, const cty* d) noexcept {
    for (const cty* p = from; p; p = p->next())
        if (p == d) return 1;
    return 0;
}

cty* setthat(cty** slot, const char* name) noexcept {
    if (!slot) return nullptr;
    if (!*slot) *slot = findtype(name);
    char line[kTyNameMax + 64];
    if (*slot)
        tu::snprintf_c(line, sizeof line, "tymredir.setthat: %lX:%s\n",
                       static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(*slot)), (*slot)->name());
    else
        tu::snprintf_c(line, sizeof line, "tymredir.setthat: --\n");
    std::fputs(line, stdout);
    std::fflush(stdout);
    return *slot;
}

}  // namespace ctymod
