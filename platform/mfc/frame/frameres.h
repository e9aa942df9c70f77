#pragma once
// The tables the resource generator writes for menus, accelerator tables
// and ribbons, and their lookups over the registered resource sets. The
// table structs are plain data so the generated sources need only this
// header; the lookups live in plat_frame.
#include <cstddef>

#include "win32/types.h"

namespace mx {

// One menu line in source order; depth 0 is the bar, a popup's items follow
// it one level deeper.
struct menu_item_res {
    int depth;
    UINT flags;  // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_CHECKED
    int id;
    const char* text;
};

struct menu_res {
    int id;
    const char* name;  // a named menu, or null
    const menu_item_res* items;
    std::size_t count;
};

struct accel_res {
    BYTE fVirt;  // FVIRTKEY, FSHIFT, FCONTROL, FALT
    WORD key;
    WORD cmd;
};

struct accel_table_res {
    int id;
    const accel_res* items;
    std::size_t count;
};

// Ribbon element flags.
enum : unsigned {
    ribbon_fixedlist = 1u,    // a combo whose drop-down does not resize
    ribbon_hasedit = 2u,      // a combo with an edit part
    ribbon_toggle = 4u,       // a button that stays pressed
    ribbon_menu = 8u,         // a menu button: its nested items drop down
    ribbon_split = 16u,       // a split button
    ribbon_alwaysdesc = 32u,  // the description is always shown
};

// One ribbon line in source order. kinds: "application", "category",
// "panel", "group", "button", "combo", "fontcombo", "edit", "check",
// "label", "separator"; depth gives nesting (a category's panels are one
// deeper, and so on).
struct ribbon_item_res {
    const char* kind;
    int depth;
    int id;
    const char* text;
    const char* keytip;       // or null
    const char* tooltip;      // or null
    const char* description;  // or null
    const char* items;        // combo items "a\nb", or null
    const int* item_data;     // one per item, or null (items count from 0)
    int width;
    int dropheight;
    // An element's image indexes in its category's strips (-1: none); an
    // application or category line's strips themselves, as bitmap ids.
    int small_image;
    int large_image;
    unsigned flags;
};

struct ribbon_res {
    int id;
    const ribbon_item_res* items;
    std::size_t count;
};

struct frame_resources {
    const menu_res* menus;
    std::size_t menu_count;
    const accel_table_res* accels;
    std::size_t accel_count;
    const ribbon_res* ribbons;
    std::size_t ribbon_count;
};

// Lookups over the registered sets (first set that has it wins); null when
// missing. Menus by name ignore case.
const menu_res* find_menu(int id) noexcept;
const menu_res* find_menu(const char* name) noexcept;
const accel_table_res* find_accelerators(int id) noexcept;
const ribbon_res* find_ribbon(int id) noexcept;

// Builds a menu resource (by table, id or name) into a new menu *out: a bar
// whose popups it owns. FALSE when there is no such menu. The frame layer
// registers these as CMenu::LoadMenu's loader before main.
BOOL load_menu(HMENU* out, const menu_res* m);
BOOL load_menu(HMENU* out, UINT id);
BOOL load_menu(HMENU* out, const char* name);

}  // namespace mx
