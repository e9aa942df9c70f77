#pragma once
// Cell styles. Every attribute is either set or unset; a composed style
// takes each attribute from the first style in its chain that sets it.
// Fonts compose part by part, borders side by side and user attributes
// number by number.
#include <map>

#include "grid/core/gxdefs.h"

struct LOGFONTA;

class CGXFont {
public:
    CGXFont() = default;

    CGXFont& SetFaceName(LPCSTR face);
    CGXFont& SetSize(double points);
    CGXFont& SetWeight(LONG weight);
    CGXFont& SetBold(BOOL bold) { return SetWeight(bold ? 700 : 400); }
    CGXFont& SetItalic(BOOL italic);
    CGXFont& SetUnderline(BOOL underline);
    CGXFont& SetStrikeOut(BOOL strike);
    // The text angle in tenths of a degree, counter-clockwise. Whole
    // degrees are kept: a negative angle is raised by 3600 until it is
    // not, then divided by 10; GetOrientation answers tenths (900 stays
    // 900, -900 gives 2700, 455 gives 450).
    CGXFont& SetOrientation(LONG tenths);
    // "face,points,weight,italic,underline,strike-out" ("Arial,10,0,0,0,0";
    // weight 0 is normal). Missing trailing fields leave those parts
    // unset; SetDescription answers FALSE (nothing changed) for a text
    // that is not of that form.
    BOOL SetDescription(LPCSTR text);
    CString GetDescription() const;

    const CString& GetFaceName() const noexcept { return face_; }
    double GetSize() const noexcept { return size_; }
    LONG GetWeight() const noexcept { return weight_; }
    BOOL GetBold() const noexcept { return weight_ >= 600; }
    BOOL GetItalic() const noexcept { return italic_; }
    BOOL GetUnderline() const noexcept { return underline_; }
    BOOL GetStrikeOut() const noexcept { return strike_; }
    LONG GetOrientation() const noexcept { return degrees_ * 10; }

    BOOL GetIncludeFaceName() const noexcept { return (mask_ & kFace) != 0; }
    BOOL GetIncludeSize() const noexcept { return (mask_ & kSize) != 0; }
    BOOL GetIncludeWeight() const noexcept { return (mask_ & kWeight) != 0; }
    BOOL GetIncludeItalic() const noexcept { return (mask_ & kItalic) != 0; }
    BOOL GetIncludeUnderline() const noexcept { return (mask_ & kUnderline) != 0; }
    BOOL GetIncludeStrikeOut() const noexcept { return (mask_ & kStrike) != 0; }
    BOOL GetIncludeOrientation() const noexcept { return (mask_ & kOrient) != 0; }
    bool IsEmpty() const noexcept { return mask_ == 0; }

    // Merges the parts of src by mode (see GXModifyType).
    void ChangeFont(const CGXFont& src, GXModifyType mode);

    // The font as the grid draws it at zoom percent: face, pixel height
    // (negative, points at 96 pixels an inch), weight, italic and
    // underline, so CFont::CreateFontIndirect and CDC::GetTextExtent
    // measure what the grid draws. Defined by the grid view (plat_grid).
    void GetLogFont(LOGFONTA& font, int zoom = 100) const;
    // The pixel height GetLogFont gives (positive).
    int GetPixelHeight(int zoom = 100) const noexcept;

    bool operator==(const CGXFont& o) const;
    // A hash of the parts set (equal fonts hash equal).
    std::size_t Hash() const;

private:
    enum : unsigned {
        kFace = 1,
        kSize = 2,
        kWeight = 4,
        kItalic = 8,
        kUnderline = 16,
        kStrike = 32,
        kOrient = 64
    };
    unsigned mask_ = 0;
    CString face_;
    double size_ = 0;
    LONG weight_ = 400;
    BOOL italic_ = FALSE;
    BOOL underline_ = FALSE;
    BOOL strike_ = FALSE;
    LONG degrees_ = 0;
};

// A cell interior: style (BS_SOLID 0, BS_HATCHED 2 with the hatch
// HS_HORIZONTAL 0 .. HS_DIAGCROSS 5, or BS_PATTERN 3 with a pattern
// number), foreground and background colours and the foreground's kind
// byte (0 plain RGB; other kinds are kept and draw their low three bytes).
class CGXBrush {
public:
    CGXBrush() = default;
    CGXBrush(COLORREF color, UINT style = BS_SOLID) : color_(color), style_(style) {}
    CGXBrush(UINT style, LONG hatch, COLORREF fg, COLORREF bg, int kind = 0)
        : color_(fg), style_(style), hatch_(hatch), back_(bg), kind_(static_cast<BYTE>(kind)) {}
    CGXBrush& SetColor(COLORREF c) {
        color_ = c;
        return *this;
    }
    CGXBrush& SetStyle(UINT s) {
        style_ = s;
        return *this;
    }
    CGXBrush& SetHatch(LONG h) {
        hatch_ = h;
        return *this;
    }
    CGXBrush& SetBkColor(COLORREF c) {
        back_ = c;
        return *this;
    }
    CGXBrush& SetKind(int k) {
        kind_ = static_cast<BYTE>(k);
        return *this;
    }
    COLORREF GetColor() const noexcept { return color_; }
    UINT GetStyle() const noexcept { return style_; }
    LONG GetHatch() const noexcept { return hatch_; }
    COLORREF GetBkColor() const noexcept { return back_; }
    int GetKind() const noexcept { return kind_; }
    // "style hatch fr fg fb br bg bb kind" ("%lu %ld %d %d %d %d %d %d %d").
    // SetDescription answers FALSE (nothing changed) unless all nine
    // numbers are there.
    CString GetDescription() const;
    BOOL SetDescription(LPCSTR text);
    bool operator==(const CGXBrush& o) const noexcept {
        return color_ == o.color_ && style_ == o.style_ && hatch_ == o.hatch_ && back_ == o.back_ &&
               kind_ == o.kind_;
    }

private:
    COLORREF color_ = RGB(255, 255, 255);
    UINT style_ = BS_SOLID;
    LONG hatch_ = 0;
    COLORREF back_ = RGB(255, 255, 255);
    BYTE kind_ = 0;
};

class CGXPen {
public:
    CGXPen() = default;
    CGXPen(UINT style, int width, COLORREF color) : style_(style), width_(width), color_(color) {}
    CGXPen& SetStyle(UINT s) {
        style_ = s;
        return *this;
    }
    CGXPen& SetWidth(int w) {
        width_ = w;
        return *this;
    }
    CGXPen& SetColor(COLORREF c) {
        color_ = c;
        return *this;
    }
    UINT GetStyle() const noexcept { return style_; }
    int GetWidth() const noexcept { return width_; }
    COLORREF GetColor() const noexcept { return color_; }
    CGXPen& SetKind(int k) {
        kind_ = static_cast<BYTE>(k);
        return *this;
    }
    int GetKind() const noexcept { return kind_; }
    // "style width r g b kind" ("%lu %ld %d %d %d %d"); SetDescription
    // answers FALSE (nothing changed) unless all six numbers are there.
    CString GetDescription() const;
    BOOL SetDescription(LPCSTR text);
    bool operator==(const CGXPen& o) const noexcept {
        return style_ == o.style_ && width_ == o.width_ && color_ == o.color_ && kind_ == o.kind_;
    }

private:
    UINT style_ = PS_SOLID;
    int width_ = 1;
    COLORREF color_ = RGB(0, 0, 0);
    BYTE kind_ = 0;
};

class CGXStyle {
public:
    CGXStyle() = default;

    // ---- value (never composed) ----
    CGXStyle& SetValue(LPCSTR text);
    CGXStyle& SetValue(const CString& text) { return SetValue(text.GetString()); }
    CGXStyle& SetValue(int n);
    CGXStyle& SetValue(long n);
    CGXStyle& SetValue(unsigned n);
    CGXStyle& SetValue(double d);
    CGXStyle& SetValueType(WORD type);
    const CString& GetValue() const noexcept { return value_; }
    WORD GetValueType() const noexcept { return value_type_; }
    BOOL GetIncludeValue() const noexcept { return has(kValue); }
    BOOL GetIncludeValueType() const noexcept { return has(kValueType); }
    CGXStyle& SetIncludeValue(BOOL b);
    // The value read as a number (0 when it is not one).
    LONG GetLongValue() const;
    double GetDoubleValue() const;
    // A pointer-sized number stored with the cell (never composed).
    CGXStyle& SetItemDataPtr(void* p);
    void* GetItemDataPtr() const noexcept { return item_; }
    BOOL GetIncludeItemDataPtr() const noexcept { return has(kItem); }

    // ---- composed attributes ----
    CGXStyle& SetControl(WORD id);
    WORD GetControl() const noexcept { return control_; }
    BOOL GetIncludeControl() const noexcept { return has(kControl); }

    // Choices of a drop-down cell, one a line ("a\nb\nc").
    CGXStyle& SetChoiceList(LPCSTR list);
    const CString& GetChoiceList() const noexcept { return choices_; }
    BOOL GetIncludeChoiceList() const noexcept { return has(kChoices); }

    CGXStyle& SetReadOnly(BOOL b);
    BOOL GetReadOnly() const noexcept { return read_only_; }
    BOOL GetIncludeReadOnly() const noexcept { return has(kReadOnly); }

    CGXStyle& SetEnabled(BOOL b);
    BOOL GetEnabled() const noexcept { return enabled_; }
    BOOL GetIncludeEnabled() const noexcept { return has(kEnabled); }

    CGXStyle& SetInterior(COLORREF c) { return SetInterior(CGXBrush(c)); }
    CGXStyle& SetInterior(const CGXBrush& b);
    const CGXBrush& GetInterior() const noexcept { return interior_; }
    BOOL GetIncludeInterior() const noexcept { return has(kInterior); }

    CGXStyle& SetTextColor(COLORREF c);
    COLORREF GetTextColor() const noexcept { return text_color_; }
    BOOL GetIncludeTextColor() const noexcept { return has(kTextColor); }

    // Sets the font parts that font includes (mode as ChangeStyle).
    CGXStyle& SetFont(const CGXFont& font, GXModifyType mode = gxOverride);
    const CGXFont& GetFont() const noexcept { return font_; }
    BOOL GetIncludeFont() const noexcept { return !font_.IsEmpty(); }

    CGXStyle& SetBorders(GXBorderType side, const CGXPen& pen);
    const CGXPen& GetBorders(GXBorderType side) const noexcept;
    BOOL GetIncludeBorders(GXBorderType side) const noexcept;

    CGXStyle& SetHorizontalAlignment(DWORD a);
    DWORD GetHorizontalAlignment() const noexcept { return halign_; }
    BOOL GetIncludeHorizontalAlignment() const noexcept { return has(kHAlign); }
    CGXStyle& SetVerticalAlignment(DWORD a);
    DWORD GetVerticalAlignment() const noexcept { return valign_; }
    BOOL GetIncludeVerticalAlignment() const noexcept { return has(kVAlign); }

    CGXStyle& SetWrapText(BOOL b);
    BOOL GetWrapText() const noexcept { return wrap_; }
    BOOL GetIncludeWrapText() const noexcept { return has(kWrap); }

    // The cell's frame: 0 flat, 1 raised (light top-left, dark
    // bottom-right edges), 2 inset (the reverse).
    CGXStyle& SetDraw3dFrame(int frame);
    int GetDraw3dFrame() const noexcept { return draw3d_; }
    BOOL GetIncludeDraw3dFrame() const noexcept { return has(kDraw3d); }
    // The cell grows to fit its text when it is edited.
    CGXStyle& SetAutoSize(BOOL b);
    BOOL GetAutoSize() const noexcept { return auto_size_; }
    BOOL GetIncludeAutoSize() const noexcept { return has(kAutoSize); }
    // Enter breaks the line in the cell's editor instead of moving on.
    CGXStyle& SetAllowEnter(BOOL b);
    BOOL GetAllowEnter() const noexcept { return allow_enter_; }
    BOOL GetIncludeAllowEnter() const noexcept { return has(kAllowEnter); }
    CGXStyle& SetFormat(UINT f);
    UINT GetFormat() const noexcept { return format_; }
    BOOL GetIncludeFormat() const noexcept { return has(kFormat); }
    CGXStyle& SetPlaces(UINT places);
    UINT GetPlaces() const noexcept { return places_; }
    BOOL GetIncludePlaces() const noexcept { return has(kPlaces); }

    // Attributes by number (the tooltip is 51022).
    CGXStyle& SetUserAttribute(WORD id, LPCSTR text);
    CGXStyle& SetUserAttribute(WORD id, const CString& text) {
        return SetUserAttribute(id, text.GetString());
    }
    CGXStyle& SetUserAttribute(WORD id, long n);
    CGXStyle& SetUserAttribute(WORD id, double d);
    // The attribute's text ("" when unset).
    const CString& GetUserAttribute(WORD id) const;
    BOOL GetIncludeUserAttribute(WORD id) const;
    // Every user attribute the style sets, by number.
    const std::map<WORD, CString>& GetUserAttributes() const noexcept { return user_; }

    // Merges src into this style by mode.
    void ChangeStyle(const CGXStyle& src, GXModifyType mode);
    // Takes every composed attribute this style lacks from base; value,
    // value type and item data stay this style's own.
    void Inherit(const CGXStyle& base);
    // Removes every attribute.
    void Free();
    bool IsEmpty() const noexcept { return mask_ == 0 && font_.IsEmpty() && user_.empty(); }

    bool operator==(const CGXStyle& o) const;
    // Equal in everything but value and value type.
    bool SameAttributes(const CGXStyle& o) const;
    // Sets something besides value and value type.
    bool HasAttributes() const noexcept {
        return (mask_ & ~static_cast<unsigned>(kValue | kValueType)) != 0 || !font_.IsEmpty() ||
               !user_.empty();
    }
    // A hash of the attributes (value and value type left out) for sharing
    // equal attribute sets.
    std::size_t AttributeHash() const;

private:
    enum : unsigned {
        kValue = 1u << 0,
        kValueType = 1u << 1,
        kItem = 1u << 2,
        kControl = 1u << 3,
        kChoices = 1u << 4,
        kReadOnly = 1u << 5,
        kEnabled = 1u << 6,
        kInterior = 1u << 7,
        kTextColor = 1u << 8,
        kHAlign = 1u << 9,
        kVAlign = 1u << 10,
        kWrap = 1u << 11,
        kFormat = 1u << 12,
        kPlaces = 1u << 13,
        kBorder0 = 1u << 14,  // four bits, one a side
        kDraw3d = 1u << 18,
        kAutoSize = 1u << 19,
        kAllowEnter = 1u << 20,
        kOwnOnly = kValue | kValueType | kItem,
    };
    bool has(unsigned bit) const noexcept { return (mask_ & bit) != 0; }
    void take(const CGXStyle& src, unsigned bits);

    unsigned mask_ = 0;
    CString value_;
    WORD value_type_ = GX_VT_STRING;
    void* item_ = nullptr;
    WORD control_ = 0;
    CString choices_;
    BOOL read_only_ = FALSE;
    BOOL enabled_ = TRUE;
    CGXBrush interior_;
    COLORREF text_color_ = RGB(0, 0, 0);
    DWORD halign_ = DT_LEFT;
    DWORD valign_ = DT_TOP;
    BOOL wrap_ = FALSE;
    UINT format_ = GX_FMT_DEFAULT;
    UINT places_ = 0;
    BYTE draw3d_ = 0;
    BOOL auto_size_ = FALSE;
    BOOL allow_enter_ = FALSE;
    CGXPen borders_[4];
    CGXFont font_;
    std::map<WORD, CString> user_;
};
