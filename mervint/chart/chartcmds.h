/*
 * Turns one table of rows into whatever code a user of it defines X to be, so a command's number,
 * word, type string and arguments are stated in a single place. A user defines X with six
 * parameters, expands MX_CHART_COMMANDS(X), then undefines X; inside X the macros below open the
 * args column and apply a per-argument macro to each item. A row's arguments are described twice:
 * the scanner reads the type string at run time, while the args column shapes the C++ code at
 * compile time, so both must list the same codes in the same order. The walk relies on __VA_OPT__
 * and so needs C++20 preprocessing.
 */
#pragma once
// chartcmds (chart commands): the command list of the chart command language,
// declared once. Everything per command is derived from it: the
// implementations of cchartbase with their typed parameters, the argument
// records, scanners and wrappers, the dispatch table, the forwarding chart's
// overrides and the tests' recording chart.
//
// MX_CHART_COMMANDS(X) calls X(k, keyword, types, result, forwarded, args)
// once per command, in order of its number k (0 to 301):
//   keyword    the command word and the name of its implementation; compared
//              exactly, with case ("chart3Dview" has a capital D);
//   types      the type string: one two-character code per argument;
//   result     S status, I an int for the result cell (the status is -1),
//              D a double for the result cell (the status is -1);
//   forwarded  1 when the forwarding chart hands the command to its target,
//              0 for the 28 it answers with -1 itself;
//   args       the arguments in order, each by its code and name: (si, name)
//              a 32-bit int, (ul, name) a 32-bit unsigned (read as a signed
//              number and kept as its two's complement), (sd, name) a double,
//              or (st, name, size) a text with the size of its buffer (the
//              text keeps at most size-1 characters).
// MXC_EACH(m, MXC_UNPAREN args) calls m(kind, name[, size]) for each argument.

// ---- walking an argument list ----------------------------------------------

#define MXC_UNPAREN(...) __VA_ARGS__
// Holds back the recursion for one pass. In MXC_EACH_ the name MXC_EACH_AGAIN is followed by this
// word and not by a parenthesis, so it is not yet a macro call; only afterwards does this word
// become (), and the next pass sees a complete call. Written directly as (), the call would expand
// at once and yield MXC_EACH_ while that macro is still being expanded, and the preprocessor then
// bars that name from ever expanding again.
#define MXC_PARENS ()
// The lowest level of the rescanning ladder. It returns its arguments unchanged, but passing
// through it makes the preprocessor scan them once more, and each such scan lets a pending
// MXC_EACH_AGAIN () advance by one item.
#define MXC_EXP1(...) __VA_ARGS__
// Nests three calls of the level below. The levels need different names because a macro does not
// expand inside its own replacement; nesting within arguments, as here, is allowed since arguments
// are expanded before they are substituted.
#define MXC_EXP2(...) MXC_EXP1(MXC_EXP1(MXC_EXP1(__VA_ARGS__)))
// The top of the ladder, giving 1 + 3 + 9 = 13 rescans on top of the first expansion of its
// argument, so lists of up to 14 items are walked completely. The longest row, createcustaxis, has
// 7. An item beyond the available passes would not be reached, and an unexpanded MXC_EACH_AGAIN
// would stay in the generated code, so a much longer argument list needs another level or more
// nesting here.
#define MXC_EXP3(...) MXC_EXP2(MXC_EXP2(MXC_EXP2(__VA_ARGS__)))
// Starts the walk, and yields nothing at all for an empty list: for clear, whose args are (),
// MXC_UNPAREN () leaves no tokens and __VA_OPT__ drops the whole body. Without that test MXC_EACH_
// would run once with an empty item and call m with no kind. The step through this macro also
// matters for a filled list, because MXC_UNPAREN args arrives as one argument and only its
// expansion here shows MXC_EACH_ the separate items.
#define MXC_EACH(m, ...) __VA_OPT__(MXC_EXP3(MXC_EACH_(m, __VA_ARGS__)))
// Handles the first item and leaves a postponed call for the others. For size with m as MXC_PARAM,
// the first pass gives ", std::int32_t w" followed by MXC_EACH_AGAIN () (m, (si, h)); the second
// pass turns this into ", std::int32_t h", and as no items remain, __VA_OPT__ leaves out the
// postponed call and the walk ends. The parentheses after MXC_PARENS are not its arguments, since
// it is an object-like macro; they become the argument list of the next MXC_EACH_. Items come out
// in the order of the row.
#define MXC_EACH_(m, a, ...) MXC_CALL(m, MXC_UNPAREN a) __VA_OPT__(MXC_EACH_AGAIN MXC_PARENS(m, __VA_ARGS__))
// Gives back the name MXC_EACH_ without arguments, which then joins the parenthesised list
// standing behind it to form the next call. The detour is needed because MXC_EACH_ cannot name
// itself in its own body and still be expanded there.
#define MXC_EACH_AGAIN() MXC_EACH_
// Splits an opened item into separate arguments for m. MXC_UNPAREN (st, axisname, 200) counts as a
// single argument when it is passed in; it is expanded here first, and the rescan then reads m(st,
// axisname, 200) with three. Calling m directly in MXC_EACH_ would hand it the unexpanded text as
// its kind, and pasting a macro name onto that would fail. Because only st items carry a size, m
// must accept both two and three arguments, which the macros here do with a trailing "...".
#define MXC_CALL(m, ...) m(__VA_ARGS__)
// Drops the first item of a list: MXC_TAIL(0 , a , b) gives a , b (so that
// a list built with a comma before each item becomes a plain list).
#define MXC_TAIL(...) MXC_TAIL_(__VA_ARGS__)
// Does the splitting that MXC_TAIL cannot do itself, as there the whole generated list is still
// one unexpanded argument. From "0 , std::int32_t w , std::int32_t h" it takes 0 as first and
// returns the rest. For a command without arguments only the 0 comes in and nothing is returned,
// which gives an empty parameter list or empty braces in place of a stray comma. Commas inside
// parentheses, as in chartout(a.name.s, size), do not split an item.
#define MXC_TAIL_(first, ...) __VA_ARGS__

// The C++ type of a parameter of each kind, and of each result.
#define MXC_TYPE_si std::int32_t
// Unsigned, although the scanner reads the word as a signed number and copies its four bytes, so
// "-1" arrives as 0xFFFFFFFF. In the list only bxaxiscolor uses this kind; the other colour
// commands take si, so code shared between them has to allow for both signed and unsigned values.
#define MXC_TYPE_ul std::uint32_t
// Eight bytes, matching the width the scanner copies for the code sd. The kinds mapped here are
// si, ul, sd and st, fewer than the scanner's lookup knows: an args entry of another kind, such as
// sf, does not compile until it gets its own MXC_TYPE_ line here and an MXC_OUT_ line in the
// scanner.
#define MXC_TYPE_sd double
// The implementation gets a plain pointer and no length, because the size in the args column goes
// only to the scanner, which passes it to strncpyz as the limit of the record's buffer. A word
// that is missing from the command is stored as an empty text, so an implementation cannot tell a
// left-out text from one given as empty.
#define MXC_TYPE_st const char*
// The result column holds bare letters, not strings, so that they can be pasted onto a macro name.
// A new letter in the list needs a definition beside these three.
#define MXC_RESULT_S int
#define MXC_RESULT_I int
// Used by the commands 294 to 301, which answer with an axis limit or a data value. A double does
// not fit through code that handles the int results, so these commands need a path of their own
// wherever results are passed on.
#define MXC_RESULT_D double
// "name(int js, const char* snull, ...)": the parameter list of an argument list.
#define MXC_PARAM(kind, name, ...) , MXC_TYPE_##kind name
// Takes args with its outer parentheses, as the row gives it: for seriesimage, ((si, js), (st,
// imgfilepath, 2000)) becomes "std::int32_t js, const char* imgfilepath". The 200 or 2000 of a
// text is swallowed by the "..." of MXC_PARAM, so changing a size in the list changes the scanned
// buffer but not a signature. The names also serve as members of the argument record, so they must
// be unique within a row. They pass through many rescans, so a macro of the same name defined
// earlier would replace them.
#define MXC_PARAMS(args) MXC_TAIL(0 MXC_EACH(MXC_PARAM, MXC_UNPAREN args))
// "js, snull, ...": the names of an argument list.
#define MXC_NAME(kind, name, ...) , name
// Walks the same row in the same order as MXC_PARAMS, so a call written with these names passes
// every value to the parameter it belongs to: seriesimage gives "js, imgfilepath" and clear gives
// nothing. It suits places where the names are in scope as they stand, such as a function declared
// with MXC_PARAMS that hands its parameters on. Values held in a record need the record in front
// of each name, as the scanner's MXC_OUT macros do with &a.name. Reordering a row changes the
// parameters and these names together, but its type string has to be reordered by hand.
#define MXC_NAMES(args) MXC_TAIL(0 MXC_EACH(MXC_NAME, MXC_UNPAREN args))

// ---- the list ----------------------------------------------------------------

// clang-format off
#define MX_CHART_COMMANDS(X) \
    /* chart-wide settings and series data */ \
    X(0, clear, "", S, 1, ()) \
    /* custom axes and property lists */ \
    X(1, createcustaxis, "stsisisisisisi", S, 1, ((st, axisname, 200), (si, xpos), (si, xstpos), (si, xendpos), (si, ypos), (si, ystpos), (si, yendpos))) \
    /* chart-wide settings and series data */ \
    X(2, size, "sisi", S, 1, ((si, w), (si, h))) \
    X(3, chtzoom, "sisist", S, 1, ((si, isanimated), (si, ani_steps), (st, mbutton, 200))) \
    X(4, chtint_repaint, "", S, 1, ()) \
    X(5, printchart, "sisi", S, 1, ((si, stpt), (si, endpt))) \
    X(6, shprintpreview, "", S, 1, ()) \
    X(7, bgcolor, "si", S, 1, ((si, color))) \
    X(8, bgimage, "st", S, 1, ((st, filepath, 2000))) \
    X(9, bggradient, "stsisi", S, 1, ((st, direction, 200), (si, color1), (si, color2))) \
    X(10, seriesimage, "sist", S, 1, ((si, js), (st, imgfilepath, 2000))) \
    X(11, sertype, "stst", S, 1, ((st, curaxis, 200), (st, stype, 200))) \
    X(12, add_series, "ststst", S, 1, ((st, stype, 200), (st, xaxis, 200), (st, yaxis, 200))) \
    X(13, xyadd, "sistsdsdstsi", S, 1, ((si, js), (st, snull, 20), (sd, sx), (sd, sy), (st, label, 200), (si, color))) \
    X(14, yadd, "sistsdstsi", S, 1, ((si, js), (st, snull, 20), (sd, sy), (st, label, 200), (si, color))) \
    X(15, addcandle, "sisdsdsdsdsd", S, 1, ((si, js), (sd, sxdate), (sd, openvalue), (sd, highvalue), (sd, lowvalue), (sd, closevalue))) \
    X(16, addhighlow, "sisdsdsdstsi", S, 1, ((si, js), (sd, sxdate), (sd, shigh), (sd, slow), (st, sxlabel, 2000), (si, scolor))) \
    /* legend */ \
    X(17, legend, "sist", S, 1, ((si, js), (st, legend, 200))) \
    X(18, legendpos, "st", S, 1, ((st, pos, 20))) \
    X(19, showlegend, "si", S, 1, ((si, show))) \
    X(20, legendcheck, "si", S, 1, ((si, check))) \
    X(21, legfontsrscolor, "si", S, 1, ((si, issrscolor))) \
    X(22, legsyblw, "si", S, 1, ((si, w))) \
    X(23, legendstyle, "st", S, 1, ((st, style, 200))) \
    X(24, legbgvisible, "si", S, 1, ((si, isvisible))) \
    X(25, legbgcolor, "sisisi", S, 1, ((si, r), (si, g), (si, b))) \
    X(26, legshadowsize, "si", S, 1, ((si, size))) \
    X(27, legfrmvisible, "si", S, 1, ((si, isvisible))) \
    X(28, legfrmstyle, "st", S, 1, ((st, style, 2000))) \
    X(29, legendfont, "st", S, 0, ((st, font, 200))) \
    X(30, legsymbolwidth, "sisi", S, 0, ((si, width), (si, inpercent))) \
    /* series appearance and technical studies */ \
    X(31, ptsperpage, "si", S, 1, ((si, npts))) \
    X(32, seriescolor, "sisi", S, 1, ((si, js), (si, color))) \
    X(33, removeseries, "si", S, 1, ((si, js))) \
    X(34, seriesmarks, "sist", S, 1, ((si, js), (st, style, 200))) \
    X(35, barsrsborderw_color, "sisisisisi", S, 1, ((si, js), (si, wsize), (si, r), (si, g), (si, b))) \
    X(36, addfunc4, "sisisist", S, 1, ((si, fseries), (si, dseries), (si, period), (st, funcname, 200))) \
    X(37, addfunc5, "sisisisist", S, 1, ((si, fseries), (si, dseries), (si, period), (si, exinf), (st, funcname, 200))) \
    /* axis scales */ \
    X(38, xyscaletype, "stsist", S, 1, ((st, curaxis, 200), (si, js), (st, type, 200))) \
    X(39, bxlyscaletype, "sist", S, 1, ((si, js), (st, type, 200))) \
    X(40, bxryscaletype, "sist", S, 1, ((si, js), (st, type, 200))) \
    X(41, txlyscaletype, "sist", S, 1, ((si, js), (st, type, 200))) \
    X(42, txryscaletype, "sist", S, 1, ((si, js), (st, type, 200))) \
    X(43, xscaletype, "stsist", S, 1, ((st, curaxis, 200), (si, js), (st, type, 200))) \
    X(44, bxscaletype, "sist", S, 1, ((si, js), (st, type, 200))) \
    X(45, txscaletype, "sist", S, 1, ((si, js), (st, type, 200))) \
    X(46, yscaletype, "stsist", S, 1, ((st, curaxis, 200), (si, js), (st, type, 200))) \
    X(47, lyscaletype, "sist", S, 1, ((si, js), (st, type, 200))) \
    X(48, ryscaletype, "sist", S, 1, ((si, js), (st, type, 200))) \
    /* axis lines and ticks */ \
    X(49, xaxiscolor, "stsi", S, 1, ((st, curaxis, 200), (si, color))) \
    X(50, bxaxiscolor, "ul", S, 1, ((ul, color))) \
    X(51, txaxiscolor, "si", S, 1, ((si, color))) \
    X(52, xaxissize, "stsi", S, 1, ((st, curaxis, 200), (si, size))) \
    X(53, bxaxissize, "si", S, 1, ((si, size))) \
    X(54, txaxissize, "si", S, 1, ((si, size))) \
    X(55, yaxiscolor, "stsi", S, 1, ((st, curaxis, 200), (si, color))) \
    X(56, lyaxiscolor, "si", S, 1, ((si, color))) \
    X(57, ryaxiscolor, "si", S, 1, ((si, color))) \
    X(58, yaxissize, "stsi", S, 1, ((st, curaxis, 200), (si, size))) \
    X(59, lyaxissize, "si", S, 1, ((si, size))) \
    X(60, ryaxissize, "si", S, 1, ((si, size))) \
    X(61, xmatickcolor, "stsi", S, 1, ((st, curaxis, 200), (si, color))) \
    X(62, bxmatickcolor, "si", S, 1, ((si, color))) \
    X(63, txmatickcolor, "si", S, 1, ((si, color))) \
    X(64, xmaticksize, "stsi", S, 1, ((st, curaxis, 200), (si, size))) \
    X(65, bxmaticksize, "si", S, 1, ((si, size))) \
    X(66, txmaticksize, "si", S, 1, ((si, size))) \
    X(67, xmatickhide, "stsi", S, 1, ((st, curaxis, 200), (si, hide))) \
    X(68, bxmatickhide, "si", S, 1, ((si, hide))) \
    X(69, txmatickhide, "si", S, 1, ((si, hide))) \
    X(70, xmainntickcolor, "stsi", S, 1, ((st, curaxis, 200), (si, color))) \
    X(71, bxmainntickcolor, "si", S, 1, ((si, color))) \
    X(72, txmainntickcolor, "si", S, 1, ((si, color))) \
    X(73, xmainnticksize, "stsi", S, 1, ((st, curaxis, 200), (si, size))) \
    X(74, bxmainnticksize, "si", S, 1, ((si, size))) \
    X(75, txmainnticksize, "si", S, 1, ((si, size))) \
    X(76, xmainntickhide, "stsi", S, 1, ((st, curaxis, 200), (si, hide))) \
    X(77, bxmainntickhide, "si", S, 1, ((si, hide))) \
    X(78, txmainntickhide, "si", S, 1, ((si, hide))) \
    X(79, xmitickcolor, "stsi", S, 1, ((st, curaxis, 200), (si, color))) \
    X(80, bxmitickcolor, "si", S, 1, ((si, color))) \
    X(81, txmitickcolor, "si", S, 1, ((si, color))) \
    X(82, xmiticksize, "stsi", S, 1, ((st, curaxis, 200), (si, size))) \
    X(83, bxmiticksize, "si", S, 1, ((si, size))) \
    X(84, txmiticksize, "si", S, 1, ((si, size))) \
    X(85, xmitickcount, "stsi", S, 1, ((st, curaxis, 200), (si, count))) \
    X(86, bxmitickcount, "si", S, 1, ((si, count))) \
    X(87, txmitickcount, "si", S, 1, ((si, count))) \
    X(88, xmitickhide, "stsi", S, 1, ((st, curaxis, 200), (si, hide))) \
    X(89, bxmitickhide, "si", S, 1, ((si, hide))) \
    X(90, txmitickhide, "si", S, 1, ((si, hide))) \
    X(91, ymatickcolor, "stsi", S, 1, ((st, curaxis, 200), (si, color))) \
    X(92, lymatickcolor, "si", S, 1, ((si, color))) \
    X(93, rymatickcolor, "si", S, 1, ((si, color))) \
    X(94, ymaticksize, "stsi", S, 1, ((st, curaxis, 200), (si, size))) \
    X(95, lymaticksize, "si", S, 1, ((si, size))) \
    X(96, rymaticksize, "si", S, 1, ((si, size))) \
    X(97, ymatickhide, "stsi", S, 1, ((st, curaxis, 200), (si, hide))) \
    X(98, lymatickhide, "si", S, 1, ((si, hide))) \
    X(99, rymatickhide, "si", S, 1, ((si, hide))) \
    X(100, ymainntickcolor, "stsi", S, 1, ((st, curaxis, 200), (si, color))) \
    X(101, lymainntickcolor, "si", S, 1, ((si, color))) \
    X(102, rymainntickcolor, "si", S, 1, ((si, color))) \
    X(103, ymainnticksize, "stsi", S, 1, ((st, curaxis, 200), (si, size))) \
    X(104, lymainnticksize, "si", S, 1, ((si, size))) \
    X(105, rymainnticksize, "si", S, 1, ((si, size))) \
    X(106, ymainntickhide, "stsi", S, 1, ((st, curaxis, 200), (si, hide))) \
    X(107, lymainntickhide, "si", S, 1, ((si, hide))) \
    X(108, rymainntickhide, "si", S, 1, ((si, hide))) \
    X(109, ymitickcolor, "stsi", S, 1, ((st, curaxis, 200), (si, color))) \
    X(110, lymitickcolor, "si", S, 1, ((si, color))) \
    X(111, rymitickcolor, "si", S, 1, ((si, color))) \
    X(112, ymiticksize, "stsi", S, 1, ((st, curaxis, 200), (si, size))) \
    X(113, lymiticksize, "si", S, 1, ((si, size))) \
    X(114, rymiticksize, "si", S, 1, ((si, size))) \
    X(115, ymitickcount, "stsi", S, 1, ((st, curaxis, 200), (si, count))) \
    X(116, lymitickcount, "si", S, 1, ((si, count))) \
    X(117, rymitickcount, "si", S, 1, ((si, count))) \
    X(118, ymitickhide, "stsi", S, 1, ((st, curaxis, 200), (si, hide))) \
    X(119, lymitickhide, "si", S, 1, ((si, hide))) \
    X(120, rymitickhide, "si", S, 1, ((si, hide))) \
    /* axis titles */ \
    X(121, xtitle, "stst", S, 1, ((st, curaxis, 200), (st, xtitle, 200))) \
    X(122, bxtitle, "st", S, 1, ((st, xtitle, 200))) \
    X(123, txtitle, "st", S, 1, ((st, xtitle, 200))) \
    X(124, xtitlecolor, "stsi", S, 1, ((st, curaxis, 200), (si, color))) \
    X(125, bxtitlecolor, "si", S, 1, ((si, color))) \
    X(126, txtitlecolor, "si", S, 1, ((si, color))) \
    X(127, xtitlefont, "stst", S, 1, ((st, curaxis, 200), (st, font, 200))) \
    X(128, bxtitlefont, "st", S, 1, ((st, font, 200))) \
    X(129, txtitlefont, "st", S, 1, ((st, font, 200))) \
    X(130, xtitlemargin, "stsi", S, 1, ((st, curaxis, 200), (si, value))) \
    X(131, bxtitlemargin, "si", S, 1, ((si, value))) \
    X(132, txtitlemargin, "si", S, 1, ((si, value))) \
    X(133, xtitleangle, "stsi", S, 1, ((st, curaxis, 200), (si, degree))) \
    X(134, bxtitleangle, "si", S, 1, ((si, degree))) \
    X(135, txtitleangle, "si", S, 1, ((si, degree))) \
    X(136, ytitle, "stst", S, 1, ((st, curaxis, 200), (st, ytitle, 200))) \
    X(137, lytitle, "st", S, 1, ((st, ytitle, 200))) \
    X(138, rytitle, "st", S, 1, ((st, ytitle, 200))) \
    X(139, ytitlecolor, "stsi", S, 1, ((st, curaxis, 200), (si, color))) \
    X(140, lytitlecolor, "si", S, 1, ((si, color))) \
    X(141, rytitlecolor, "si", S, 1, ((si, color))) \
    X(142, ytitlefont, "stst", S, 1, ((st, curaxis, 200), (st, font, 200))) \
    X(143, lytitlefont, "st", S, 1, ((st, font, 200))) \
    X(144, rytitlefont, "st", S, 1, ((st, font, 200))) \
    X(145, ytitlemargin, "stsi", S, 1, ((st, curaxis, 200), (si, value))) \
    X(146, lytitlemargin, "si", S, 1, ((si, value))) \
    X(147, rytitlemargin, "si", S, 1, ((si, value))) \
    X(148, ytitleangle, "stsi", S, 1, ((st, curaxis, 200), (si, degree))) \
    X(149, lytitleangle, "si", S, 1, ((si, degree))) \
    X(150, rytitleangle, "si", S, 1, ((si, degree))) \
    /* axis ranges */ \
    X(151, xautomin, "stsi", S, 1, ((st, curaxis, 200), (si, isauto))) \
    X(152, bxautomin, "si", S, 1, ((si, isauto))) \
    X(153, txautomin, "si", S, 1, ((si, isauto))) \
    X(154, xmin, "stsi", S, 1, ((st, curaxis, 200), (si, val))) \
    X(155, bxmin, "si", S, 1, ((si, val))) \
    X(156, txmin, "si", S, 1, ((si, val))) \
    X(157, xminmul, "stsi", S, 1, ((st, curaxis, 200), (si, val))) \
    X(158, bxminmul, "si", S, 1, ((si, val))) \
    X(159, txminmul, "si", S, 1, ((si, val))) \
    X(160, xminpercent, "stsi", S, 1, ((st, curaxis, 200), (si, val))) \
    X(161, bxminpercent, "si", S, 1, ((si, val))) \
    X(162, txminpercent, "si", S, 1, ((si, val))) \
    X(163, xautomax, "stsi", S, 1, ((st, curaxis, 200), (si, isauto))) \
    X(164, bxautomax, "si", S, 1, ((si, isauto))) \
    X(165, txautomax, "si", S, 1, ((si, isauto))) \
    X(166, xmax, "stsi", S, 1, ((st, curaxis, 200), (si, val))) \
    X(167, bxmax, "si", S, 1, ((si, val))) \
    X(168, txmax, "si", S, 1, ((si, val))) \
    X(169, xmaxmul, "stsi", S, 1, ((st, curaxis, 200), (si, val))) \
    X(170, bxmaxmul, "si", S, 1, ((si, val))) \
    X(171, txmaxmul, "si", S, 1, ((si, val))) \
    X(172, xmaxpercent, "stsi", S, 1, ((st, curaxis, 200), (si, val))) \
    X(173, bxmaxpercent, "si", S, 1, ((si, val))) \
    X(174, txmaxpercent, "si", S, 1, ((si, val))) \
    X(175, yautomin, "stsi", S, 1, ((st, curaxis, 200), (si, isauto))) \
    X(176, lyautomin, "si", S, 1, ((si, isauto))) \
    X(177, ryautomin, "si", S, 1, ((si, isauto))) \
    X(178, ymin, "stsi", S, 1, ((st, curaxis, 200), (si, val))) \
    X(179, lymin, "si", S, 1, ((si, val))) \
    X(180, rymin, "si", S, 1, ((si, val))) \
    X(181, yminmul, "stsi", S, 1, ((st, curaxis, 200), (si, val))) \
    X(182, lyminmul, "si", S, 1, ((si, val))) \
    X(183, ryminmul, "si", S, 1, ((si, val))) \
    X(184, yminpercent, "stsi", S, 1, ((st, curaxis, 200), (si, val))) \
    X(185, lyminpercent, "si", S, 1, ((si, val))) \
    X(186, ryminpercent, "si", S, 1, ((si, val))) \
    X(187, yautomax, "stsi", S, 1, ((st, curaxis, 200), (si, isauto))) \
    X(188, lyautomax, "si", S, 1, ((si, isauto))) \
    X(189, ryautomax, "si", S, 1, ((si, isauto))) \
    X(190, ymax, "stsi", S, 1, ((st, curaxis, 200), (si, val))) \
    X(191, lymax, "si", S, 1, ((si, val))) \
    X(192, rymax, "si", S, 1, ((si, val))) \
    X(193, ymaxmul, "stsi", S, 1, ((st, curaxis, 200), (si, val))) \
    X(194, lymaxmul, "si", S, 1, ((si, val))) \
    X(195, rymaxmul, "si", S, 1, ((si, val))) \
    X(196, ymaxpercent, "stsi", S, 1, ((st, curaxis, 200), (si, val))) \
    X(197, lymaxpercent, "si", S, 1, ((si, val))) \
    X(198, rymaxpercent, "si", S, 1, ((si, val))) \
    /* custom axes and property lists */ \
    X(199, defshowlabel, "stsi", S, 0, ((st, axis, 200), (si, showlabel))) \
    X(200, custshowlabel, "ststsi", S, 0, ((st, axis, 200), (st, xyaxis, 200), (si, showlabel))) \
    X(201, defshowaxis, "stsi", S, 0, ((st, axis, 200), (si, showaxis))) \
    X(202, custshowaxis, "ststsi", S, 0, ((st, axis, 200), (st, xyaxis, 200), (si, showaxis))) \
    X(203, setserprop, "st", S, 0, ((st, guide, 200))) \
    X(204, setaxisprop, "st", S, 0, ((st, guide, 200))) \
    /* axis labels */ \
    X(205, xlabelfont, "stst", S, 1, ((st, curaxis, 200), (st, font, 200))) \
    X(206, bxlabelfont, "st", S, 1, ((st, font, 200))) \
    X(207, txlabelfont, "st", S, 1, ((st, font, 200))) \
    X(208, xlabelcolor, "stsi", S, 1, ((st, curaxis, 200), (si, color))) \
    X(209, bxlabelcolor, "si", S, 1, ((si, color))) \
    X(210, txlabelcolor, "si", S, 1, ((si, color))) \
    X(211, xlabelangle, "stsi", S, 1, ((st, curaxis, 200), (si, degree))) \
    X(212, bxlabelangle, "si", S, 1, ((si, degree))) \
    X(213, txlabelangle, "si", S, 1, ((si, degree))) \
    X(214, xlabelformat, "stst", S, 1, ((st, curaxis, 200), (st, format, 200))) \
    X(215, bxlabelformat, "st", S, 1, ((st, format, 200))) \
    X(216, txlabelformat, "st", S, 1, ((st, format, 200))) \
    X(217, xlabelmargin, "stsi", S, 1, ((st, curaxis, 200), (si, margin))) \
    X(218, bxlabelmargin, "si", S, 1, ((si, margin))) \
    X(219, txlabelmargin, "si", S, 1, ((si, margin))) \
    X(220, ylabelfont, "stst", S, 1, ((st, curaxis, 200), (st, font, 200))) \
    X(221, lylabelfont, "st", S, 1, ((st, font, 200))) \
    X(222, rylabelfont, "st", S, 1, ((st, font, 200))) \
    X(223, ylabelcolor, "stsi", S, 1, ((st, curaxis, 200), (si, color))) \
    X(224, lylabelcolor, "si", S, 1, ((si, color))) \
    X(225, rylabelcolor, "si", S, 1, ((si, color))) \
    X(226, ylabelangle, "stsi", S, 1, ((st, curaxis, 200), (si, degree))) \
    X(227, lylabelangle, "si", S, 1, ((si, degree))) \
    X(228, rylabelangle, "si", S, 1, ((si, degree))) \
    X(229, ylabelformat, "stst", S, 1, ((st, curaxis, 200), (st, format, 200))) \
    X(230, lylabelformat, "st", S, 1, ((st, format, 200))) \
    X(231, rylabelformat, "st", S, 1, ((st, format, 200))) \
    X(232, ylabelmargin, "stsi", S, 1, ((st, curaxis, 200), (si, margin))) \
    X(233, lylabelmargin, "si", S, 1, ((si, margin))) \
    X(234, rylabelmargin, "si", S, 1, ((si, margin))) \
    /* panel, margins, titles and footers */ \
    X(235, ltwhmargin, "sisisisi", S, 1, ((si, l), (si, t), (si, w), (si, h))) \
    X(236, ltrbmargin, "sisisisi", S, 1, ((si, l), (si, t), (si, r), (si, b))) \
    X(237, ltmargin, "sisi", S, 1, ((si, l), (si, t))) \
    X(238, rbmargin, "sisi", S, 1, ((si, r), (si, b))) \
    X(239, whmargin, "sisi", S, 1, ((si, w), (si, h))) \
    X(240, atitle, "st", S, 1, ((st, title, 200))) \
    X(241, btitle, "st", S, 1, ((st, title, 200))) \
    X(242, ctitle, "st", S, 1, ((st, title, 200))) \
    X(243, atitlecolor, "si", S, 1, ((si, color))) \
    X(244, btitlecolor, "si", S, 1, ((si, color))) \
    X(245, ctitlecolor, "si", S, 1, ((si, color))) \
    X(246, atitlefont, "st", S, 1, ((st, font, 200))) \
    X(247, btitlefont, "st", S, 1, ((st, font, 200))) \
    X(248, ctitlefont, "st", S, 1, ((st, font, 200))) \
    X(249, ctitlehalign, "si", S, 1, ((si, align))) \
    X(250, ctitlevalign, "si", S, 1, ((si, align))) \
    X(251, afooter, "st", S, 1, ((st, title, 200))) \
    X(252, bfooter, "st", S, 1, ((st, title, 200))) \
    X(253, cfooter, "st", S, 1, ((st, title, 200))) \
    X(254, afooterfont, "st", S, 1, ((st, font, 200))) \
    X(255, bfooterfont, "st", S, 1, ((st, font, 200))) \
    X(256, cfooterfont, "st", S, 1, ((st, font, 200))) \
    X(257, afootercolor, "si", S, 1, ((si, color))) \
    X(258, bfootercolor, "si", S, 1, ((si, color))) \
    X(259, cfootercolor, "si", S, 1, ((si, color))) \
    X(260, afooterhalign, "si", S, 0, ((si, align))) \
    X(261, bfooterhalign, "si", S, 0, ((si, align))) \
    X(262, cfooterhalign, "si", S, 1, ((si, align))) \
    X(263, cfootervalign, "si", S, 1, ((si, align))) \
    X(264, chart3Dview, "si", S, 1, ((si, show))) \
    /* drawing tools and annotations */ \
    X(265, dragmarktool, "sisisisi", S, 1, ((si, js), (si, ptstyle), (si, mstyle), (si, smcolor))) \
    X(266, drawlinetool, "stsisi", S, 1, ((st, mbutton, 200), (si, js), (si, linecolor))) \
    X(267, addannotation4, "sisistsisi", S, 1, ((si, leftpt), (si, toppt), (st, text, 200), (si, txtcolor), (si, istrnp))) \
    X(268, addannotation3, "stsist", S, 1, ((st, text, 200), (si, txtcolor), (st, pos, 200))) \
    X(269, delseldrawline, "", S, 1, ()) \
    X(270, delalldrawlines, "", S, 1, ()) \
    X(271, resetmarkpos, "si", S, 1, ((si, js))) \
    /* queries of int result and remaining settings */ \
    X(272, getseriescount, "", I, 1, ()) \
    X(273, getseriescolor, "si", I, 1, ((si, js))) \
    X(274, getsrs_y_valcount, "si", I, 1, ((si, js))) \
    X(275, getsrs_x_valcount, "si", I, 1, ((si, js))) \
    X(276, bsetwall, "si", S, 0, ((si, value))) \
    X(277, lbsetwidth, "sisi", S, 0, ((si, js), (si, value))) \
    X(278, setpieradius, "sisisi", S, 0, ((si, js), (si, xvalue), (si, yvalue))) \
    X(279, xvgridvisible, "stsi", S, 0, ((st, curaxis, 200), (si, value))) \
    X(280, yvgridvisible, "stsi", S, 0, ((st, curaxis, 200), (si, value))) \
    X(281, bxvgridvisible, "si", S, 0, ((si, value))) \
    X(282, txvgridvisible, "si", S, 0, ((si, value))) \
    X(283, lxvgridvisible, "si", S, 0, ((si, value))) \
    X(284, rxvgridvisible, "si", S, 0, ((si, value))) \
    X(285, xdincrement, "stsd", S, 0, ((st, curaxis, 200), (sd, value))) \
    X(286, bxdincrement, "sd", S, 0, ((sd, value))) \
    X(287, txdincrement, "sd", S, 0, ((sd, value))) \
    X(288, ydincrement, "stsd", S, 0, ((st, curaxis, 200), (sd, value))) \
    X(289, lydincrement, "sd", S, 0, ((sd, value))) \
    X(290, rydincrement, "sd", S, 0, ((sd, value))) \
    X(291, setmultibar, "stsi", S, 0, ((st, guide, 200), (si, js))) \
    X(292, setstackgroup, "sisi", S, 0, ((si, value), (si, js))) \
    X(293, setserborder, "st", S, 0, ((st, guide, 1000))) \
    /* queries of double result */ \
    X(294, getminly, "", D, 1, ()) \
    X(295, getminry, "", D, 1, ()) \
    X(296, getminy, "st", D, 1, ((st, curaxis, 200))) \
    X(297, getmaxly, "", D, 1, ()) \
    X(298, getmaxry, "", D, 1, ()) \
    X(299, getmaxy, "st", D, 1, ((st, curaxis, 200))) \
    X(300, getsrs_y_val, "sisi", D, 1, ((si, js), (si, yix))) \
    X(301, getsrs_x_val, "sisi", D, 1, ((si, js), (si, xix)))
// clang-format on
