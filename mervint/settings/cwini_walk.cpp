// Walks of the registry: the finders, the setters by name, the line form
// and the defaults.
#include "settings/cwini.h"
#include "textutil/strings.h"

int winiwalk(cwini::ccb& visitor) noexcept {
    // next() is read after visit returns, so a visitor must leave the item alive. An item made
    // during a visit goes in at the head and is not met by this walk.
    for (cwini* item = winihead(); item; item = item->next())
        if (int r = visitor.visit(item)) return r;
    return 0;
}

int cwini::cfindbyname::visit(cwini* item) noexcept {
    // A null key matches nothing: the walk runs to its end and found stays null.
    if (!key_ || !strieq(item->key(), key_)) return 0;
    found = item;
    return 1;
}

int cwini::cfindbysection::visit(cwini* item) noexcept {
    if (!section_ || !key_ || !strieq(item->section(), section_) || !strieq(item->key(), key_)) return 0;
    found = item;
    return 1;
}

int cwini::cfindbyaddr::visit(cwini* item) noexcept {
    if (item->variable() != addr_) return 0;
    found = item;
    return 1;
}

int cwini::cdefaults::visit(cwini* item) noexcept {
    // A default text that the item refuses leaves its value as it was, and the walk still goes on.
    if (!section_ || strieq(item->section(), section_)) item->fromtext(item->defaulttext());
    return 0;
}

int cwini::cdefaultssk::visit(cwini* item) noexcept {
    // Answering 0 even on a match resets all items that share the section and key, where winifind
    // would reach just the newest.
    if (section_ && key_ && strieq(item->section(), section_) && strieq(item->key(), key_))
        item->fromtext(item->defaulttext());
    return 0;
}

cwini* winifindkey(const char* key) noexcept {
    cwini::cfindbyname v(key);
    winiwalk(v);
    return v.found;
}

cwini* winifind(const char* section, const char* key) noexcept {
    cwini::cfindbysection v(section, key);
    winiwalk(v);
    return v.found;
}

cwini* winifindaddr(const void* var) noexcept {
    // Without this check a null address would match an item that is bound to no variable.
    if (!var) return nullptr;
    cwini::cfindbyaddr v(var);
    winiwalk(v);
    return v.found;
}

int winisettext(cwini* item, const char* text) noexcept { return item ? item->fromtext(text) : -1; }

int winisettext(const char* section, const char* key, const char* text) noexcept {
    return winisettext(winifind(section, key), text);
}

int winisetkey(const char* key, const char* text) noexcept { return winisettext(winifindkey(key), text); }

int winisetline(const char* line) noexcept {
    if (!line) return -1;
    const char* p = line;
    while (*p == ' ' || *p == '\t') ++p;
    char key[cwini::kdeftext];
    int n = 0;
    while (*p && *p != ' ' && *p != '\t' && *p != '=') {
        // Characters past the limit are dropped but still stepped over, so the value is found in
        // its right place after an overlong key.
        if (n < static_cast<int>(sizeof key) - 1) key[n++] = *p;
        ++p;
    }
    key[n] = '\0';
    while (*p == ' ' || *p == '\t') ++p;
    // One "=" at most is taken: "Key==5" sets "=5", and "Font Size = 12" sets key "Font" to "Size
    // = 12".
    if (*p == '=') ++p;
    while (*p == ' ' || *p == '\t') ++p;
    // Blanks at the end of the line stay in the value. An empty line looks up the key "".
    return winisetkey(key, p);
}

int winiprint(char* buf, int size, const char* key) noexcept {
    cwini* item = winifindkey(key);
    if (!item) return -1;
    return item->print(buf, size);
}

int winidefaults(const char* section) noexcept {
    cwini::cdefaults v(section);
    winiwalk(v);
    return 0;
}

int winidefault(const char* section, const char* key) noexcept {
    cwini::cdefaultssk v(section, key);
    winiwalk(v);
    return 0;
}
