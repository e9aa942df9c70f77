#pragma once
// cwcw (client window configuration by identity): the application identity
// table, a static list of rows (application, item, sub-item patterns, a
// resource id, a value and a text) that tells the start-up which document
// windows and pictures the client has and answers the presence test of
// optional features. The application owns one cwcw made with the identity
// name "zuzadidu"; callers pass that name as the application and "*" as
// the sub-item.
//
// Lookups walk the rows in order and take the first row whose three
// fields, used as wildcard patterns (*, ? and sets, case ignored), match
// the caller's three texts. A lookup that finds nothing answers its default
// (null for find, 0 for has). The table is static and lives for the run;
// nothing is allocated.

class cwcw {
public:
    static constexpr int kname = 20;               // the identity name, terminator included
    static constexpr char kclient[] = "zuzadidu";  // the client's identity name

    // One row of the table; a row with a null application ends it.
    struct row {
        const char* app;
        const char* item;
        const char* subitem;
        int resid;
        int value;
        const char* text;  // may be null
    };

    // Stores the identity name cut to 19 characters; null gives "".
    explicit cwcw(const char* name) noexcept;

    // The first row whose patterns match the three texts; null when none
    // does (also for a null text).
    static const row* find(const char* app, const char* item, const char* subitem) noexcept;
    // The found row's resource id / value / text, else the default.
    static int getresid(const char* app, const char* item, const char* subitem, int def) noexcept;
    static int getvalue(const char* app, const char* item, const char* subitem, int def) noexcept;
    static const char* gettext(const char* app, const char* item, const char* subitem,
                               const char* def) noexcept;
    // 1 when a row matches, else 0.
    static int has(const char* app, const char* item, const char* subitem) noexcept;
    // The same, kept in *cache: a stored 0 or 1 is answered unchanged; any
    // other stored value is replaced by a fresh lookup.
    static int has(int* cache, const char* app, const char* item, const char* subitem) noexcept;

    // The table itself, ended by a null row.
    static const row* rows() noexcept;

    const char* name() const noexcept { return pname; }

    char idname[kname];
    const char* pname;  // points at idname, as callers read the name through it
};
