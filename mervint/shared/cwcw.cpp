// cwcw: the application identity table and its lookups.
#include "shared/cwcw.h"

#include "textutil/strings.h"
#include "textutil/wildcard.h"

namespace {

// Resource ids of the document templates and the splash pictures.
constexpr cwcw::row kRows[] = {
    {"zuzadidu", "appname", "*", 0, 0, "Merovan"},
    {"zuzadidu", "query", "*", 130, 0, nullptr},
    {"zuzadidu", "output", "*", 140, 0, nullptr},
    {"zuzadidu", "asheet", "*", 142, 0, nullptr},
    {"zuzadidu", "chart", "*", 0, 0, nullptr},
    {"zuzadidu", "batchplan", "*", 163, 0, nullptr},
    {"zuzadidu", "splash", "*", 407, 0, nullptr},
    {"zuzadidu", "splash_ws", "*", 416, 0, nullptr},
    // A second identity that offers only the query window.
    {"zezadaru", "query", "*", 130, 0, nullptr},
    {nullptr, nullptr, nullptr, 0, 0, nullptr},
};

}  // namespace

// pname points into this very object, so a memberwise copy would still read the name from the
// source's idname.
cwcw::cwcw(const char* name) noexcept : pname(idname) { strncpyz(idname, name ? name : ""); }

const cwcw::row* cwcw::rows() noexcept { return kRows; }

const cwcw::row* cwcw::find(const char* app, const char* item, const char* subitem) noexcept {
    if (!app || !item || !subitem) return nullptr;
    // The null application of the closing row stops the walk. wildmatch answers 0 for a match and
    // takes the row's field as the pattern: ("zuzadidu", "query", "*") fails the first row on its
    // item and stops at the second, resource id 130. A broader row must stand after the narrower
    // ones, or it hides them.
    for (const row* r = kRows; r->app; ++r)
        if (wildmatch(app, r->app, 1) == 0 && wildmatch(item, r->item, 1) == 0 &&
            wildmatch(subitem, r->subitem, 1) == 0)
            return r;
    return nullptr;
}

int cwcw::getresid(const char* app, const char* item, const char* subitem, int def) noexcept {
    // The default stands only for a missing row: "chart" has a row with id 0, so it gives 0
    // whatever def is.
    const row* r = find(app, item, subitem);
    return r ? r->resid : def;
}

int cwcw::getvalue(const char* app, const char* item, const char* subitem, int def) noexcept {
    const row* r = find(app, item, subitem);
    return r ? r->value : def;
}

const char* cwcw::gettext(const char* app, const char* item, const char* subitem, const char* def) noexcept {
    // A found row without a text, such as "query", answers null and not def.
    const row* r = find(app, item, subitem);
    return r ? r->text : def;
}

int cwcw::has(const char* app, const char* item, const char* subitem) noexcept {
    return find(app, item, subitem) ? 1 : 0;
}

int cwcw::has(int* cache, const char* app, const char* item, const char* subitem) noexcept {
    if (!cache) return has(app, item, subitem);
    // A cache must start outside 0 and 1, say at -1, since a zeroed one already reads as "no". It
    // is not keyed by the texts, so each triple needs its own.
    if (*cache != 0 && *cache != 1) *cache = has(app, item, subitem);
    return *cache;
}
