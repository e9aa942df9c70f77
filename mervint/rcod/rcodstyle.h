#pragma once
// rcodstyle (report code styles): the report grid's style texts, small texts
// inside grid commands that name a colour ("color{255:0:0}"), font attributes
// ("bold size 12 face{Arial}"), a pen ("PS_DASH width 2 color{0:0:128}") or a
// grid-line style ("PS_DOT"). Each reader walks its text with the option
// cursor (textutil/cursor.h); none of them allocates, throws or logs.
#include "grid/core/gxstyle.h"

// The colour of a colour text: at each position (after blanks and tabs)
// "color1", "color2" or "color" starts a field of up to 200 characters
// split at colons; exactly three parts give R, G and B by atoi, anything
// else (an empty field too) fails; other characters are stepped over. The
// last colour keyword decides. 0 with the parts written, -1 (nothing
// written) when no colour was read. Null pointers are skipped.
int crcodcolour(const char* text, int* r, int* g, int* b) noexcept;
// The same as a colour value, each part cut to its low 8 bits; -1 when
// the text holds no colour.
long crcodcolourref(const char* text) noexcept;

// Sets the font attributes a font text names ("noitalic", "nobold",
// "nounderline", "italic", "bold", "underline", "size" n, "face" field;
// later ones override); the first word that is none of them ends the text.
// *end (when given) gets where reading stopped. Always 0.
int crcodfont(CGXFont& font, const char* text, const char** end = nullptr) noexcept;

// Sets style ("PS_DASHDOTDOT" 4, "PS_DASHDOT" 3, "PS_DASH" 1, "PS_SOLID" 0,
// "PS_DOT" 2, "PS_NULL" 5), width ("width" n) and colour ("color": the
// keyword and the rest of the text read as a colour text; black when that
// fails) of a pen; the first word that is none of them ends the pen. *end
// gets where reading stopped. Always 0.
int crcodpen(CGXPen& pen, const char* text, const char** end = nullptr) noexcept;

// The pen style named at text (the names above, longer ones first), with
// *end moved past it; -1 (end untouched) when none is named there.
int crcodpenstyle(const char* text, const char** end) noexcept;
