// Cell styles: attributes, merging by mode and composition.
#include "grid/core/gxstyle.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Produces the shortest text that reads back as the same double, with no dependence on the locale.
// SetValue and SetUserAttribute both store numbers through it, so equal numbers give equal text.
CString number_text(double d) {
    if (d == 0) d = 0;  // a computed -0.0 (0 * -1) is stored as "0"
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    // to_chars writes no terminating zero, so the length has to come from the end pointer it
    // returns.
    return CString(buf, static_cast<int>(r.ptr - buf));
}

// Gives GetUserAttribute something to refer to when an id is absent; a reference to a local string
// would dangle.
const CString& empty_text() {
    static const CString e;
    return e;
}

}  // namespace

// ---- CGXFont -------------------------------------------------------------

CGXFont& CGXFont::SetFaceName(LPCSTR face) {
    // A null face becomes empty text, yet the part still counts as set and will override a face in
    // a merge.
    face_ = face ? face : "";
    mask_ |= kFace;
    return *this;
}
CGXFont& CGXFont::SetSize(double points) {
    size_ = points;
    mask_ |= kSize;
    return *this;
}
CGXFont& CGXFont::SetWeight(LONG weight) {
    weight_ = weight;
    mask_ |= kWeight;
    return *this;
}
CGXFont& CGXFont::SetItalic(BOOL italic) {
    // Any nonzero BOOL is folded to TRUE, because operator== compares the stored numbers and 1 and
    // 2 would otherwise differ. The other BOOL setters do the same.
    italic_ = italic ? TRUE : FALSE;
    mask_ |= kItalic;
    return *this;
}
CGXFont& CGXFont::SetUnderline(BOOL u) {
    underline_ = u ? TRUE : FALSE;
    mask_ |= kUnderline;
    return *this;
}
CGXFont& CGXFont::SetStrikeOut(BOOL b) {
    strike_ = b ? TRUE : FALSE;
    mask_ |= kStrike;
    return *this;
}
CGXFont& CGXFont::SetOrientation(LONG tenths) {
    long long t = tenths;
    while (t < 0) t += 3600;
    // The division drops the last digit, and doing it after the angle is raised makes it round
    // downwards: -5 becomes 3595 and then 359 degrees, while dividing first would give 0.
    degrees_ = static_cast<LONG>(t / 10);
    mask_ |= kOrient;
    return *this;
}

// Works in three passes: split at commas, parse every number, and only then call the setters, so a
// bad field leaves the font untouched. "Arial,10,0,1" has four parts and sets face, size 10,
// weight 400 and italic; underline and strike-out keep whatever state they had.
BOOL CGXFont::SetDescription(LPCSTR text) {
    if (!text) return FALSE;
    std::vector<std::string> parts;
    std::string cur;
    for (const char* p = text;; ++p) {
        if (*p == ',' || *p == '\0') {
            // The terminator closes a field just as a comma does, so the last field is stored too.
            // "Arial," therefore yields a second, empty field, which the number check refuses.
            parts.push_back(cur);
            cur.clear();
            if (!*p) break;
        } else {
            cur += *p;
        }
    }
    if (parts.empty() || parts.size() > 6 || parts[0].empty()) return FALSE;
    long nums[5] = {};
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string& t = parts[i];
        // from_chars must consume the whole field. "10.5" stops at the point and " 10" fails on
        // the blank, so both make the description invalid.
        auto r = std::from_chars(t.data(), t.data() + t.size(), nums[i - 1]);
        if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size()) return FALSE;
    }
    SetFaceName(parts[0].c_str());
    if (parts.size() > 1) SetSize(static_cast<double>(nums[0]));
    // Weight 0 in the text stands for normal and is stored as 400; GetDescription does the
    // opposite mapping.
    if (parts.size() > 2) SetWeight(nums[1] == 0 ? 400 : nums[1]);
    if (parts.size() > 3) SetItalic(nums[2] != 0);
    if (parts.size() > 4) SetUnderline(nums[3] != 0);
    if (parts.size() > 5) SetStrikeOut(nums[4] != 0);
    return TRUE;
}

// The size is rounded to whole points because SetDescription reads only integers, so 10.5 is
// written as 11. Orientation has no field here and is lost, and parts that are not set are written
// with whatever the members hold, such as size 0.
CString CGXFont::GetDescription() const {
    char buf[256];
    std::snprintf(buf, sizeof buf, "%s,%ld,%ld,%d,%d,%d", face_.GetString(), std::lround(size_),
                  static_cast<long>(weight_ == 400 ? 0 : weight_), italic_ ? 1 : 0, underline_ ? 1 : 0,
                  strike_ ? 1 : 0);
    return CString(buf);
}

// ---- CGXBrush, CGXPen descriptions ------------------------------------------

namespace {

// Exactly n blank-separated integers.
bool read_numbers(LPCSTR text, long long* out, int n) {
    if (!text) return false;
    const char* p = text;
    const char* end = p + std::strlen(p);
    for (int i = 0; i < n; ++i) {
        while (p < end && *p == ' ') ++p;
        // from_chars does not skip blanks itself, hence the loop before it. A missing number or
        // one too large for long long ends the read with false.
        auto r = std::from_chars(p, end, out[i]);
        if (r.ec != std::errc()) return false;
        p = r.ptr;
    }
    while (p < end && *p == ' ') ++p;
    // Anything left after the last number and its trailing blanks makes the text invalid, so a
    // tenth number in a brush description is refused.
    return p == end;
}

}  // namespace

CString CGXBrush::GetDescription() const {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%lu %ld %d %d %d %d %d %d %d", static_cast<unsigned long>(style_),
                  static_cast<long>(hatch_), GetRValue(color_), GetGValue(color_), GetBValue(color_),
                  GetRValue(back_), GetGValue(back_), GetBValue(back_), kind_);
    return CString(buf);
}

BOOL CGXBrush::SetDescription(LPCSTR text) {
    long long v[9];
    if (!read_numbers(text, v, 9)) return FALSE;
    // Colour parts and kind keep only their low eight bits instead of being refused: 300 becomes
    // 44 and 256 becomes 0.
    auto byte = [](long long x) { return static_cast<BYTE>(x & 0xFF); };
    style_ = static_cast<UINT>(v[0]);
    hatch_ = static_cast<LONG>(v[1]);
    color_ = RGB(byte(v[2]), byte(v[3]), byte(v[4]));
    back_ = RGB(byte(v[5]), byte(v[6]), byte(v[7]));
    kind_ = byte(v[8]);
    return TRUE;
}

CString CGXPen::GetDescription() const {
    char buf[120];
    std::snprintf(buf, sizeof buf, "%lu %ld %d %d %d %d", static_cast<unsigned long>(style_),
                  static_cast<long>(width_), GetRValue(color_), GetGValue(color_), GetBValue(color_), kind_);
    return CString(buf);
}

// Same scheme as the brush: six numbers are read into a local array first, and the members change
// only once all of them have parsed.
BOOL CGXPen::SetDescription(LPCSTR text) {
    long long v[6];
    if (!read_numbers(text, v, 6)) return FALSE;
    auto byte = [](long long x) { return static_cast<BYTE>(x & 0xFF); };
    style_ = static_cast<UINT>(v[0]);
    width_ = static_cast<int>(v[1]);
    color_ = RGB(byte(v[2]), byte(v[3]), byte(v[4]));
    kind_ = byte(v[5]);
    return TRUE;
}

// Each part is merged on its own, guided by the two masks. If src sets size and italic and this
// font sets size only, gxOverride takes both, gxApplyNew takes just italic, and gxExclude unsets
// size.
void CGXFont::ChangeFont(const CGXFont& src, GXModifyType mode) {
    // A copy also takes over the unset state, so parts that src lacks become unset here; the other
    // modes leave such parts alone.
    if (mode == gxCopy) {
        *this = src;
        return;
    }
    auto part = [&](unsigned bit, auto copy) {
        if (!(src.mask_ & bit)) return;
        if (mode == gxExclude) {
            // Only the bit is cleared and the old content stays in the member, which is harmless
            // to operator== and Hash because they skip unset parts.
            mask_ &= ~bit;
        } else if (mode == gxOverride || !(mask_ & bit)) {
            copy();
            mask_ |= bit;
        }
    };
    part(kFace, [&] { face_ = src.face_; });
    part(kSize, [&] { size_ = src.size_; });
    part(kWeight, [&] { weight_ = src.weight_; });
    part(kItalic, [&] { italic_ = src.italic_; });
    part(kUnderline, [&] { underline_ = src.underline_; });
    part(kStrike, [&] { strike_ = src.strike_; });
    part(kOrient, [&] { degrees_ = src.degrees_; });
}

bool CGXFont::operator==(const CGXFont& o) const {
    // Once the masks are equal, testing this font's bits covers both sides, and leftover contents
    // of unset parts cannot make two fonts differ.
    if (mask_ != o.mask_) return false;
    if ((mask_ & kFace) && face_ != o.face_) return false;
    if ((mask_ & kSize) && size_ != o.size_) return false;
    if ((mask_ & kWeight) && weight_ != o.weight_) return false;
    if ((mask_ & kItalic) && italic_ != o.italic_) return false;
    if ((mask_ & kUnderline) && underline_ != o.underline_) return false;
    if ((mask_ & kStrike) && strike_ != o.strike_) return false;
    if ((mask_ & kOrient) && degrees_ != o.degrees_) return false;
    return true;
}

// Must mix only what operator== compares, otherwise equal fonts could hash differently. The mask
// is the seed, so a part that is set to its default still differs from one that is unset.
std::size_t CGXFont::Hash() const {
    std::size_t h = mask_;
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    if (mask_ & kFace) mix(std::hash<std::string>()(face_.str()));
    if (mask_ & kSize) mix(std::hash<double>()(size_));
    if (mask_ & kWeight) mix(static_cast<std::size_t>(weight_));
    if (mask_ & kItalic) mix(static_cast<std::size_t>(italic_) << 1);
    if (mask_ & kUnderline) mix(static_cast<std::size_t>(underline_) << 2);
    if (mask_ & kStrike) mix(static_cast<std::size_t>(strike_) << 3);
    if (mask_ & kOrient) mix(static_cast<std::size_t>(degrees_) << 5);
    return h;
}

int CGXFont::GetPixelHeight(int zoom) const noexcept {
    // A font with no size is measured as 8 points, since size_ holds 0 until it is set. At zoom
    // 100 that is 8 * 96 / 72 = 10.67, rounded to 11 pixels.
    const double points = (mask_ & kSize) ? size_ : 8.0;
    // The lower bound of 1 keeps tiny sizes or zooms from giving a height of zero. For example, 10
    // points at zoom 150 give 20 pixels.
    return std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0 * zoom / 100.0)));
}

// ---- CGXStyle: value ---------------------------------------------------

CGXStyle& CGXStyle::SetValue(LPCSTR text) {
    // Text also sets the value type, so a style that held a number before turns back into a
    // string. Null is stored as an empty value that counts as set.
    value_ = text ? text : "";
    value_type_ = GX_VT_STRING;
    mask_ |= kValue | kValueType;
    return *this;
}
CGXStyle& CGXStyle::SetValue(int n) { return SetValue(static_cast<double>(n)); }
CGXStyle& CGXStyle::SetValue(long n) { return SetValue(static_cast<double>(n)); }
CGXStyle& CGXStyle::SetValue(unsigned n) { return SetValue(static_cast<double>(n)); }
CGXStyle& CGXStyle::SetValue(double d) {
    // Numbers are kept as text too, and only the value type records that a number was given.
    value_ = number_text(d);
    value_type_ = GX_VT_NUMERIC;
    mask_ |= kValue | kValueType;
    return *this;
}
// Changes how the value is labelled without touching its text. Call it after SetValue, which
// overwrites the type.
CGXStyle& CGXStyle::SetValueType(WORD type) {
    value_type_ = type;
    mask_ |= kValueType;
    return *this;
}
// TRUE marks the current text as set, even if it is empty, and leaves the type's bit alone. FALSE
// unsets both value and type and resets their contents, as GetValue and GetValueType do not look
// at the mask.
CGXStyle& CGXStyle::SetIncludeValue(BOOL b) {
    if (b) {
        mask_ |= kValue;
    } else {
        mask_ &= ~static_cast<unsigned>(kValue | kValueType);
        value_ = "";
        value_type_ = GX_VT_STRING;
    }
    return *this;
}
LONG CGXStyle::GetLongValue() const {
    return static_cast<LONG>(std::strtol(value_.GetString(), nullptr, 10));
}
double CGXStyle::GetDoubleValue() const {
    double d = 0;
    const char* s = value_.GetString();
    while (*s == ' ' || *s == '\t') ++s;
    // from_chars accepts neither leading blanks nor a plus sign, so both are stepped over first.
    if (*s == '+') ++s;
    // Parsing stops at the first character that does not belong to the number, so "2.5 kg" gives
    // 2.5. On failure d is not written and the answer stays 0.
    std::from_chars(s, s + std::strlen(s), d);
    return d;
}
// Only the address is kept: the style never frees the object, and copies of the style share it.
CGXStyle& CGXStyle::SetItemDataPtr(void* p) {
    item_ = p;
    mask_ |= kItem;
    return *this;
}

// ---- CGXStyle: composed attributes ------------------------------------

CGXStyle& CGXStyle::SetControl(WORD id) {
    control_ = id;
    mask_ |= kControl;
    return *this;
}
CGXStyle& CGXStyle::SetChoiceList(LPCSTR list) {
    choices_ = list ? list : "";
    mask_ |= kChoices;
    return *this;
}
CGXStyle& CGXStyle::SetReadOnly(BOOL b) {
    read_only_ = b ? TRUE : FALSE;
    mask_ |= kReadOnly;
    return *this;
}
CGXStyle& CGXStyle::SetEnabled(BOOL b) {
    enabled_ = b ? TRUE : FALSE;
    mask_ |= kEnabled;
    return *this;
}
CGXStyle& CGXStyle::SetInterior(const CGXBrush& b) {
    interior_ = b;
    mask_ |= kInterior;
    return *this;
}
CGXStyle& CGXStyle::SetTextColor(COLORREF c) {
    text_color_ = c;
    mask_ |= kTextColor;
    return *this;
}
CGXStyle& CGXStyle::SetFont(const CGXFont& font, GXModifyType mode) {
    // Fonts have no bit in mask_; the font's own mask says which parts are set. That is why every
    // merge, comparison and hash of a style handles font_ separately.
    font_.ChangeFont(font, mode);
    return *this;
}
CGXStyle& CGXStyle::SetBorders(GXBorderType side, const CGXPen& pen) {
    if (side == gxBorderAll) {
        for (int i = 0; i < 4; ++i) SetBorders(static_cast<GXBorderType>(i), pen);
        return *this;
    }
    borders_[side] = pen;
    // The side serves both as array index and as shift, so it must be 0 to 3 here. Side 2 sets bit
    // 14 + 2 = 16.
    mask_ |= kBorder0 << side;
    return *this;
}
const CGXPen& CGXStyle::GetBorders(GXBorderType side) const noexcept {
    // Asking for all sides answers the pen of side 0, even where the four pens differ.
    return borders_[side == gxBorderAll ? 0 : side];
}
BOOL CGXStyle::GetIncludeBorders(GXBorderType side) const noexcept {
    // All sides count as included only when each of the four bits is set; one missing side gives
    // FALSE.
    if (side == gxBorderAll) return (mask_ & (0xFu * kBorder0)) == 0xFu * kBorder0;
    return has(kBorder0 << side);
}
CGXStyle& CGXStyle::SetHorizontalAlignment(DWORD a) {
    halign_ = a;
    mask_ |= kHAlign;
    return *this;
}
CGXStyle& CGXStyle::SetVerticalAlignment(DWORD a) {
    valign_ = a;
    mask_ |= kVAlign;
    return *this;
}
CGXStyle& CGXStyle::SetWrapText(BOOL b) {
    wrap_ = b ? TRUE : FALSE;
    mask_ |= kWrap;
    return *this;
}
CGXStyle& CGXStyle::SetDraw3dFrame(int f) {
    // A frame outside 0 to 2 is stored as 0, and the attribute still becomes set.
    draw3d_ = static_cast<BYTE>(f < 0 || f > 2 ? 0 : f);
    mask_ |= kDraw3d;
    return *this;
}
CGXStyle& CGXStyle::SetAutoSize(BOOL b) {
    auto_size_ = b ? TRUE : FALSE;
    mask_ |= kAutoSize;
    return *this;
}
CGXStyle& CGXStyle::SetAllowEnter(BOOL b) {
    allow_enter_ = b ? TRUE : FALSE;
    mask_ |= kAllowEnter;
    return *this;
}
CGXStyle& CGXStyle::SetFormat(UINT f) {
    format_ = f;
    mask_ |= kFormat;
    return *this;
}
CGXStyle& CGXStyle::SetPlaces(UINT p) {
    places_ = p;
    mask_ |= kPlaces;
    return *this;
}

CGXStyle& CGXStyle::SetUserAttribute(WORD id, LPCSTR text) {
    // Presence in the map is what marks a user attribute as set, so null or "" stores an empty
    // text that still overrides in a merge.
    user_[id] = text ? text : "";
    return *this;
}
CGXStyle& CGXStyle::SetUserAttribute(WORD id, long n) { return SetUserAttribute(id, static_cast<double>(n)); }
CGXStyle& CGXStyle::SetUserAttribute(WORD id, double d) {
    user_[id] = number_text(d);
    return *this;
}
// The reference points into the map, so it must not be used after the attribute is removed or the
// style goes away. Looking up with find avoids adding an empty entry, which would make the
// attribute count as set.
const CString& CGXStyle::GetUserAttribute(WORD id) const {
    auto it = user_.find(id);
    return it == user_.end() ? empty_text() : it->second;
}
BOOL CGXStyle::GetIncludeUserAttribute(WORD id) const { return user_.count(id) != 0; }

// ---- merging -------------------------------------------------------------

void CGXStyle::take(const CGXStyle& s, unsigned bits) {
    // Copies just the attributes named in bits. Callers pass a subset of s.mask_, as any other bit
    // would mark an unset default as set here. Font and user attributes have no bits and are
    // merged by the callers. A new attribute needs a line here as well as in SameAttributes and
    // AttributeHash.
    if (bits & kValue) value_ = s.value_;
    if (bits & kValueType) value_type_ = s.value_type_;
    if (bits & kItem) item_ = s.item_;
    if (bits & kControl) control_ = s.control_;
    if (bits & kChoices) choices_ = s.choices_;
    if (bits & kReadOnly) read_only_ = s.read_only_;
    if (bits & kEnabled) enabled_ = s.enabled_;
    if (bits & kInterior) interior_ = s.interior_;
    if (bits & kTextColor) text_color_ = s.text_color_;
    if (bits & kHAlign) halign_ = s.halign_;
    if (bits & kVAlign) valign_ = s.valign_;
    if (bits & kWrap) wrap_ = s.wrap_;
    if (bits & kFormat) format_ = s.format_;
    if (bits & kPlaces) places_ = s.places_;
    if (bits & kDraw3d) draw3d_ = s.draw3d_;
    if (bits & kAutoSize) auto_size_ = s.auto_size_;
    if (bits & kAllowEnter) allow_enter_ = s.allow_enter_;
    for (int i = 0; i < 4; ++i)
        if (bits & (kBorder0 << i)) borders_[i] = s.borders_[i];
    mask_ |= bits;
}

// Unlike Inherit, this merges value, value type and item data along with the composed attributes.
void CGXStyle::ChangeStyle(const CGXStyle& src, GXModifyType mode) {
    switch (mode) {
    case gxCopy: *this = src; return;
    case gxOverride:
        take(src, src.mask_);
        font_.ChangeFont(src.font_, gxOverride);
        for (const auto& [id, text] : src.user_) user_[id] = text;
        return;
    case gxApplyNew:
        // Only bits that src has and this style lacks are taken: with src setting value, type and
        // control (binary 1011) and this style the value (0001), 1010 remains.
        take(src, src.mask_ & ~mask_);
        font_.ChangeFont(src.font_, gxApplyNew);
        // emplace does nothing when the id already exists, so this style's own text wins; the
        // override case assigns instead.
        for (const auto& [id, text] : src.user_) user_.emplace(id, text);
        return;
    case gxExclude:
        mask_ &= ~src.mask_;
        // The text is emptied because GetValue returns it without checking the bit.
        if (src.mask_ & kValue) value_ = "";
        font_.ChangeFont(src.font_, gxExclude);
        for (const auto& kv : src.user_) user_.erase(kv.first);
        return;
    }
}

// Attributes already set are kept, so when bases are applied in turn the earlier one wins. Go from
// the most specific style to the most general.
void CGXStyle::Inherit(const CGXStyle& base) {
    // If base sets value, control and text colour (0x109) and this style sets control (0x8), 0x101
    // is left, and masking out the own-only bits (0x7) leaves 0x100, the text colour.
    take(base, base.mask_ & ~mask_ & ~static_cast<unsigned>(kOwnOnly));
    font_.ChangeFont(base.font_, gxApplyNew);
    for (const auto& [id, text] : base.user_) user_.emplace(id, text);
}

// Assigning a fresh style also restores the defaults behind the getters, such as enabled being
// TRUE; clearing the mask alone would not.
void CGXStyle::Free() { *this = CGXStyle(); }

bool CGXStyle::operator==(const CGXStyle& o) const {
    // Compares the full masks, including the value bits that SameAttributes ignores, so a style
    // with an empty value differs from one with no value.
    if (mask_ != o.mask_) return false;
    if (has(kValue) && value_ != o.value_) return false;
    if (has(kValueType) && value_type_ != o.value_type_) return false;
    return SameAttributes(o);
}

// Styles for which SameAttributes is true must get the same hash, so value and type bits are
// removed before anything is mixed. The kind byte of brushes and pens is not mixed in, so styles
// differing only there collide; a match still has to be confirmed with SameAttributes.
std::size_t CGXStyle::AttributeHash() const {
    const unsigned m = mask_ & ~static_cast<unsigned>(kValue | kValueType);
    std::size_t h = m;
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    // The address itself is hashed, so with item data set the result is not stable between runs
    // and should not be stored.
    if (m & kItem) mix(reinterpret_cast<std::uintptr_t>(item_));
    if (m & kControl) mix(control_);
    if (m & kChoices) mix(std::hash<std::string>()(choices_.str()));
    if (m & kReadOnly) mix(static_cast<std::size_t>(read_only_));
    if (m & kEnabled) mix(static_cast<std::size_t>(enabled_) << 1);
    if (m & kInterior)
        mix(interior_.GetColor() ^ (static_cast<std::size_t>(interior_.GetStyle()) << 24) ^
            (static_cast<std::size_t>(interior_.GetBkColor()) << 32) ^
            (static_cast<std::size_t>(interior_.GetHatch()) << 56));
    if (m & kTextColor) mix(text_color_);
    if (m & kHAlign) mix(halign_);
    if (m & kVAlign) mix(valign_ << 4);
    if (m & kWrap) mix(static_cast<std::size_t>(wrap_) << 2);
    if (m & kFormat) mix(format_ << 8);
    if (m & kPlaces) mix(places_ << 12);
    if (m & kDraw3d) mix(static_cast<std::size_t>(draw3d_) << 40);
    if (m & kAutoSize) mix(static_cast<std::size_t>(auto_size_) << 44);
    if (m & kAllowEnter) mix(static_cast<std::size_t>(allow_enter_) << 46);
    for (int i = 0; i < 4; ++i)
        if (m & (kBorder0 << i))
            mix(borders_[i].GetColor() ^ (borders_[i].GetStyle() << 24) ^
                (static_cast<std::size_t>(borders_[i].GetWidth()) << 28));
    if (!font_.IsEmpty()) mix(font_.Hash());
    // The map iterates in order of id, so the hash does not depend on the order in which
    // attributes were set.
    for (const auto& [id, text] : user_) {
        mix(id);
        mix(std::hash<std::string>()(text.str()));
    }
    return h;
}

bool CGXStyle::SameAttributes(const CGXStyle& o) const {
    const unsigned own = ~static_cast<unsigned>(kValue | kValueType);
    // With equal masks, checking this style's bits below is enough for both. Font and user
    // attributes lie outside the mask, so they are compared here, the latter by id and text.
    if ((mask_ & own) != (o.mask_ & own) || !(font_ == o.font_) || user_ != o.user_) return false;
    if (has(kItem) && item_ != o.item_) return false;
    if (has(kControl) && control_ != o.control_) return false;
    if (has(kChoices) && choices_ != o.choices_) return false;
    if (has(kReadOnly) && read_only_ != o.read_only_) return false;
    if (has(kEnabled) && enabled_ != o.enabled_) return false;
    if (has(kInterior) && !(interior_ == o.interior_)) return false;
    if (has(kTextColor) && text_color_ != o.text_color_) return false;
    if (has(kHAlign) && halign_ != o.halign_) return false;
    if (has(kVAlign) && valign_ != o.valign_) return false;
    if (has(kWrap) && wrap_ != o.wrap_) return false;
    if (has(kFormat) && format_ != o.format_) return false;
    if (has(kPlaces) && places_ != o.places_) return false;
    if (has(kDraw3d) && draw3d_ != o.draw3d_) return false;
    if (has(kAutoSize) && auto_size_ != o.auto_size_) return false;
    if (has(kAllowEnter) && allow_enter_ != o.allow_enter_) return false;
    for (int i = 0; i < 4; ++i)
        if (has(kBorder0 << i) && !(borders_[i] == o.borders_[i])) return false;
    return true;
}
