#pragma once
// chartaxes (chart axis tables): the tables the axis commands of
// `cchart` are generated from. A prefixed keyword is an axis prefix
// ("x", "bx", "tx", "y", "ly", "ry") joined to an operation ("axiscolor",
// "title", "minmul", "labelformat" ...): the prefix table says which axis
// the command addresses and whether its keyword takes a record name first,
// the operation tables say what it sets. The 180 prefixed commands are
// declared in chart.h and defined in the family files (chart_ticks.cpp,
// chart_titles.cpp, chart_range.cpp, chart_labels.cpp) from these lists;
// the scale commands, whose keywords name one or two axes, have a table of
// their own.
//
// A name form finds its custom axis through `cchart::getpropxy`; a name no
// record holds, or a record whose number for the direction is -1 (no axis
// made that way), makes the command answer -1 before it reads anything
// else. The fixed forms always reach their axis.
#include <cstdint>
#include <tuple>

#include "chart/chartbase.h"

// The axis a prefix addresses.
struct chartaxis {
    const char* direction;  // "X" or "Y": a custom axis by the record's number; null: a default axis
    int axis;               // the default axis: 0 left, 1 top, 2 right, 3 bottom (tchart::AxisId)
    bool horizontal;        // the "x", "bx" and "tx" forms (and "xy"/"bx.."/"tx.." first axes)
};

namespace chartaxes {

inline constexpr chartaxis kCustomX{"X", -1, true};   // the custom axis of a record's "X" number
inline constexpr chartaxis kCustomY{"Y", -1, false};  // the custom axis of a record's "Y" number
inline constexpr chartaxis kBottom{nullptr, 3, true};
inline constexpr chartaxis kTop{nullptr, 1, true};
inline constexpr chartaxis kLeft{nullptr, 0, false};
inline constexpr chartaxis kRight{nullptr, 2, false};

// The type of the last parameter of a command's implementation (the value
// a prefixed command sets): `value_t<&cchartbase::bxaxiscolor>` is
// std::uint32_t, as the command list declares it.
template <class M>
struct lastparam;
template <class R, class... A>
struct lastparam<R (cchartbase::*)(A...)> {
    using type = std::tuple_element_t<sizeof...(A) - 1, std::tuple<A...>>;
};
template <auto M>
using value_t = typename lastparam<decltype(M)>::type;

}  // namespace chartaxes

// The axis prefixes: X(prefix, form, which, op) for each, form "named"
// (the keyword takes a record name first) or "fixed".
// clang-format off
#define MX_CHART_AXIS_PREFIXES(X, op)                                                 \
    X(x, named, chartaxes::kCustomX, op) /* the custom horizontal axis of a record */ \
    X(bx, fixed, chartaxes::kBottom, op) /* the bottom axis */                        \
    X(tx, fixed, chartaxes::kTop, op)    /* the top axis */                           \
    X(y, named, chartaxes::kCustomY, op) /* the custom vertical axis of a record */   \
    X(ly, fixed, chartaxes::kLeft, op)   /* the left axis */                          \
    X(ry, fixed, chartaxes::kRight, op)  /* the right axis */
// clang-format on

// Axis lines and ticks (chart_ticks.cpp). Despite the word, "hide" sets
// whether the ticks are drawn: 0 hides, any other value shows.
// clang-format off
#define MX_CHART_AXIS_LINES(X)                             \
    X(axiscolor)      /* colour of the axis line's pen */  \
    X(axissize)       /* width of the axis line's pen */   \
    X(matickcolor)    /* colour of the major ticks' pen */ \
    X(maticksize)     /* major tick length */              \
    X(matickhide)     /* major ticks drawn */              \
    X(mainntickcolor) /* colour of the inner ticks' pen */ \
    X(mainnticksize)  /* inner tick length */              \
    X(mainntickhide)  /* inner ticks drawn */              \
    X(mitickcolor)    /* colour of the minor ticks' pen */ \
    X(miticksize)     /* minor tick length */              \
    X(mitickcount)    /* number of minor ticks */          \
    X(mitickhide)     /* minor ticks drawn */
// clang-format on

// Axis titles (chart_titles.cpp).
// clang-format off
#define MX_CHART_AXIS_TITLES(X)                                                     \
    X(title)       /* the title's text; the horizontal forms also show the title */ \
    X(titlecolor)  /* colour of the title's font */                                 \
    X(titlefont)   /* italic, bold, face and size of the title's font */            \
    X(titlemargin) /* the axis's title margin */                                    \
    X(titleangle)  /* the title's angle */
// clang-format on

// Axis ranges (chart_range.cpp). v is the lowest ("min" words) or highest
// ("max" words) data value on the axis, horizontal or vertical by the
// axis; n the argument.
// clang-format off
#define MX_CHART_AXIS_RANGES(X)                                                                  \
    X(automin)    /* automatic, then automatic minimum: n > 0 (horizontal), n != 0 (vertical) */ \
    X(min)        /* minimum n */                                                                \
    X(minmul)     /* minimum v - |fmod(v, n)|; n = 0 is refused */                               \
    X(minpercent) /* minimum v - n |v| / 100 */                                                  \
    X(automax)    /* automatic, then automatic maximum: n != 0 */                                \
    X(max)        /* maximum n */                                                                \
    X(maxmul)     /* maximum v + fmod(v, n); n = 0 is refused */                                 \
    X(maxpercent) /* maximum v + n v / 100 */
// clang-format on

// Axis labels (chart_labels.cpp).
// clang-format off
#define MX_CHART_AXIS_LABELS(X)                                                        \
    X(labelfont)   /* italic, bold, face and size of the labels' font */               \
    X(labelcolor)  /* colour of the labels' font */                                    \
    X(labelangle)  /* the labels' angle */                                             \
    X(labelformat) /* date-time or value format, under label styles 0, 2 and 3 only */ \
    X(labelmargin) /* the labels' margin */
// clang-format on

#define MX_CHART_AXIS_OPS(X) \
    MX_CHART_AXIS_LINES(X) MX_CHART_AXIS_TITLES(X) MX_CHART_AXIS_RANGES(X) MX_CHART_AXIS_LABELS(X)

// The scale commands: X(keyword, form, first, second, lists, marks): the
// axes set (second null: one), the value lists made dates under "date"
// (1 x, 2 y, 3 both) and the marks' style then.
// clang-format off
#define MX_CHART_SCALES(X)                                                 \
    X(xyscaletype, named, chartaxes::kCustomX, &chartaxes::kCustomY, 3, 8) \
    X(bxlyscaletype, fixed, chartaxes::kBottom, &chartaxes::kLeft, 3, 8)   \
    X(bxryscaletype, fixed, chartaxes::kBottom, &chartaxes::kRight, 3, 8)  \
    X(txlyscaletype, fixed, chartaxes::kTop, &chartaxes::kLeft, 3, 8)      \
    X(txryscaletype, fixed, chartaxes::kTop, &chartaxes::kRight, 3, 8)     \
    X(xscaletype, named, chartaxes::kCustomX, nullptr, 1, 8)               \
    X(bxscaletype, fixed, chartaxes::kBottom, nullptr, 1, 8)               \
    X(txscaletype, fixed, chartaxes::kTop, nullptr, 1, 8)                  \
    X(yscaletype, named, chartaxes::kCustomY, nullptr, 2, 0)               \
    X(lyscaletype, fixed, chartaxes::kLeft, nullptr, 2, 0)                 \
    X(ryscaletype, fixed, chartaxes::kRight, nullptr, 2, 0)
// clang-format on

// ---- declarations and definitions --------------------------------------

// The declaration of a prefixed command in cchart (its parameters those of
// the command list).
#define MXC_AXIS_DECL_named(prefix, op) \
    int prefix##op(const char* curaxis, chartaxes::value_t<&cchartbase::prefix##op> v) override;
#define MXC_AXIS_DECL_fixed(prefix, op) \
    int prefix##op(chartaxes::value_t<&cchartbase::prefix##op> v) override;
#define MXC_AXIS_DECL(prefix, form, which, op) MXC_AXIS_DECL_##form(prefix, op)
#define MXC_AXIS_DECL_OP(op) MX_CHART_AXIS_PREFIXES(MXC_AXIS_DECL, op)

// The definition of a prefixed command: find the axis (answering -1 when
// there is none), then the family's `axisop_<op>(axis, horizontal, value)`,
// which answers the command's status.
#define MXC_AXIS_DEF_named(prefix, which, op)                                                    \
    int cchart::prefix##op(const char* curaxis, chartaxes::value_t<&cchartbase::prefix##op> v) { \
        tchart::Axis* a = axisof(which, curaxis);                                                \
        return a ? axisop_##op(*a, (which).horizontal, v) : -1;                                  \
    }
#define MXC_AXIS_DEF_fixed(prefix, which, op)                               \
    int cchart::prefix##op(chartaxes::value_t<&cchartbase::prefix##op> v) { \
        tchart::Axis* a = axisof(which, nullptr);                           \
        return a ? axisop_##op(*a, (which).horizontal, v) : -1;             \
    }
#define MXC_AXIS_DEF(prefix, form, which, op) MXC_AXIS_DEF_##form(prefix, which, op)
#define MXC_AXIS_DEF_OP(op) MX_CHART_AXIS_PREFIXES(MXC_AXIS_DEF, op)

// The scale commands' declarations.
#define MXC_SCALE_DECL_named(keyword) \
    int keyword(const char* curaxis, std::int32_t js, const char* type) override;
#define MXC_SCALE_DECL_fixed(keyword) int keyword(std::int32_t js, const char* type) override;
#define MXC_SCALE_DECL(keyword, form, first, second, lists, marks) MXC_SCALE_DECL_##form(keyword)
