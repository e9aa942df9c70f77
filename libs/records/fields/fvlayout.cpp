// Box tables of the ".f" header and record layouts, printed to the debug log.
#include "fields/fvrec.h"
#include "textutil/logsink.h"

namespace chfvkv {

namespace {

// Prints a structure as a table with one row per member, drawing its bytes as dashes at their
// offset. layoutf and layoutr each hold a fixed member table and pass it to layout with the
// structure's width; a null log selects lxldlog.
struct member_t {
    const char* name;
    int pos;
    int size;
};

int layout(clxl::cbase& log, const member_t* m, int n, int width) noexcept {
    static const char dashes[] = "------------------------";  // 24, the widest structure
    const char* bar = dashes + (24 - width);                  // exactly `width` dashes
    log.printf(".-----------.-----.------.-%-*s-.", width, bar);
    log.printf("| member    | pos | size | %-*s |", width, "layout");
    log.printf("+-----------+-----+------+-%-*s-+", width, bar);
    for (int i = 0; i < n; ++i) {
        // Blank bytes after the member: nv at 4 with size 4 in a width of 16 leaves 8.
        const int rest = width - m[i].pos - m[i].size;
        // Blanks, dashes and blanks add up to width, which keeps the right border aligned. The
        // last width is held at 0 or more because printf takes a negative one as left-justified
        // padding.
        log.printf("| %-9.9s | %3d | %4d | %*s%.*s%*s |", m[i].name, m[i].pos, m[i].size, m[i].pos, "",
                   m[i].size, dashes, rest > 0 ? rest : 0, "");
    }
    log.printf("'-----------'-----'------'-%-*s-'", width, bar);
    return 0;
}

}  // namespace

int layoutf(clxl::cbase* log) noexcept {
    static const member_t m[] = {{"nf", 0, 4}, {"nv", 4, 4}, {"ns", 8, 4}, {"ne", 12, 4}};
    return layout(log ? *log : lxldlog, m, 4, 16);
}

int layoutr(clxl::cbase* log) noexcept {
    // Indented names are alternatives that share the 16 bytes of val, so their offsets repeat.
    // Rows of size 0 draw no dashes.
    static const member_t m[] = {
        {" typ", 0, 4},      {" xtra", 4, 4},      {" val", 8, 16},         {"    na", 8, 0},
        {"    nu", 8, 0},    {"    er", 8, 0},     {"    sn", 8, 4},        {"    sr", 8, 8},
        {"    pd", 8, 4},    {"    pc", 8, 4},     {"    da", 8, 4},        {"    st", 8, 12},
        {"      pos", 8, 4}, {"      nel", 12, 4}, {"      elsize", 16, 4}, {"    mb", 8, 12},
        {"      b", 8, 4},   {"      n", 12, 4},   {"      e", 16, 4},
    };
    // The row count is passed by hand and must follow the table.
    return layout(log ? *log : lxldlog, m, 19, 24);
}

}  // namespace chfvkv
