#pragma once
// Number formats: the text a cell shows for its value under the composed
// style's format and places.
#include "grid/core/gxstyle.h"

// The shown text of value under style's format (GX_FMT_... in gxdefs.h,
// 0 to 27) and places. Numbers are read and written in the C locale; a
// value that is not wholly a number is shown as it stands, and one that
// begins with an apostrophe is a text shown without it. Date formats show
// an OLE day number or a "mm/dd/yyyy hh:mm:ss" text by their picture. A
// number shown as zero has no minus in any format but Text.
CString GXFormatValue(const CGXStyle& style, const CString& value);
// Reads text as a number when the whole of it (blanks aside) is one.
bool GXParseNumber(const char* text, double* out) noexcept;
