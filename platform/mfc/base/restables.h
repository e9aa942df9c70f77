#pragma once
// The tables the resource generator writes for dialogs and assets. The
// generator resolves each control's kind and flags into its Windows class
// name and style bits, so the dialog builder creates controls exactly as a
// program creating them by hand would.
#include <cstddef>

#include "win32/types.h"

namespace mx {

struct dlg_item {
    const char* wndclass;  // "Button", "Edit", "GXWND"...
    DWORD style;           // WS_CHILD and the kind's bits included
    DWORD exstyle;
    int id;              // -1 for static text without id
    const char* text;    // bytes as written (UTF-8)
    short x, y, cx, cy;  // dialog units
    const char* items;   // initial list items, '\n'-separated, or null
    int res;             // icon, bitmap or clip id (0: none)
    int limit;           // edit text limit (0: none)
};

struct dlg_template {
    int id;
    const char* caption;
    DWORD style;
    DWORD exstyle;
    short x, y, cx, cy;  // dialog units; x, y meaningful with DS_ABSALIGN-like "at="
    bool has_pos;
    const char* face;  // template font face
    int points;        // template font size
    bool designed;     // places chosen by us, not given by the program's design
    const dlg_item* items;
    std::size_t count;
};

struct asset_res {
    const char* type;  // "ICON", "BITMAP", "ANIMATION", "CURSOR" or a custom type ("OTHT")
    int id;            // numeric id, or 0 for a named resource
    const char* name;  // the name of a named resource (null for numeric ones)
    const unsigned char* data;
    std::size_t size;
    unsigned mask;  // 0x00BBGGRR transparent colour of bitmaps, 0xFFFFFFFF for none
};

// The template of dialog id in the registered sets, or null.
const dlg_template* find_dialog(int id) noexcept;
// An asset by type (case ignored) and id, or by name (case ignored) when
// name is not null.
const asset_res* find_asset(const char* type, int id, const char* name = nullptr) noexcept;
// Every template of every registered set (the template table test walks it).
std::size_t dialog_templates(const dlg_template** out, std::size_t max) noexcept;

}  // namespace mx
