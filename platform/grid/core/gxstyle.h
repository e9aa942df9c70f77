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

    const CString& GetFaceName() const noexcept { return face_; }
    double GetSize() const noexcept { return size_; }
    LONG GetWeight() const noexcept { return weight_; }
    BOOL GetBold() const noexcept { return weight_ >= 600; }
    BOOL GetItalic() const noexcept { return italic_; }
    BOOL GetUnderline() const noexcept { return underline_; }

    BOOL GetIncludeFaceName() const noexcept { return (mask_ & kFace) != 0; }
    BOOL GetIncludeSize() const noexcept { return (mask_ & kSize) != 0; }
    BOOL GetIncludeWeight() const noexcept { return (mask_ & kWeight) != 0; }
    BOOL GetIncludeItalic() const noexcept { return (mask_ & kItalic) != 0; }
    BOOL GetIncludeUnderline() const noexcept { return (mask_ & kUnderline) != 0; }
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
    enum : unsigned { kFace = 1, kSize = 2, kWeight = 4, kItalic = 8, kUnderline = 16 };
    unsigned mask_ = 0;
    CString face_;
    double size_ = 0;
    LONG weight_ = 400;
    BOOL italic_ = FALSE;
    BOOL underline_ = FALSE;
};

class CGXBrush {
public:
    CGXBrush() = default;
    CGXBrush(COLORREF color, UINT style = BS_SOLID) : color_(color), style_(style) {}
    CGXBrush& SetColor(COLORREF c) { color_ = c; return *this; }
    CGXBrush& SetStyle(UINT s) { style_ = s; return *this; }
    COLORREF GetColor() const noexcept { return color_; }
    UINT GetStyle() const noexcept { return style_; }
    bool operator==(const CGXBrush& o) const noexcept { return color_ == o.color_ && style_ == o.style_; }

private:
    COLORREF color_ = RGB(255, 255, 255);
    UINT style_ = BS_SOLID;
};

class CGXPen {
public:
    CGXPen() = default;
    CGXPen(UINT style, int width, COLORREF color) : style_(style), width_(width), color_(color) {}
    CGXPen& SetStyle(UINT s) { style_ = s; return *this; }
    CGXPen& SetWidth(int w) { width_ = w; return *this; }
    CGXPen& SetColor(COLORREF c) { color_ = c; return *this; }
    UINT GetStyle() const noexcept { return style_; }
    int GetWidth() const noexcept { return width_; }
    COLORREF GetColor() const noexcept { return color_; }
    bool operator==(const CGXPen& o) const noexcept {
        return style_ == o.style_ && width_ == o.width_ && color_ == o.color_;
    }

private:
    UINT style_ = PS_SOLID;
    int width_ = 1;
    COLORREF color_ = RGB(0, 0, 0);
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

    CGXStyle& SetFormat(UINT f);
    UINT GetFormat() const noexcept { return format_; }
    BOOL GetIncludeFormat() const noexcept { return has(kFormat); }
    CGXStyle& SetPlaces(UINT places);
    UINT GetPlaces() const noexcept { return places_; }
    BOOL GetIncludePlaces() const noexcept { return has(kPlaces); }

    // Attributes by number (the tooltip is 51022).
    CGXStyle& SetUserAttribute(WORD id, LPCSTR text);
    CGXStyle& SetUserAttribute(WORD id, const CString& text) { return SetUserAttribute(id, text.GetString()); }
    CGXStyle& SetUserAttribute(WORD id, long n);
    CGXStyle& SetUserAttribute(WORD id, double d);
    // The attribute's text ("" when unset).
    const CString& GetUserAttribute(WORD id) const;
    BOOL GetIncludeUserAttribute(WORD id) const;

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
        return (mask_ & ~static_cast<unsigned>(kValue | kValueType)) != 0 || !font_.IsEmpty() || !user_.empty();
    }
    // A hash of the attributes (value and value type left out) for sharing
    // equal attribute sets.
    std::size_t AttributeHash() const;

private:
    enum : unsigned {
        kValue = 1u << 0, kValueType = 1u << 1, kItem = 1u << 2, kControl = 1u << 3, kChoices = 1u << 4,
        kReadOnly = 1u << 5, kEnabled = 1u << 6, kInterior = 1u << 7, kTextColor = 1u << 8,
        kHAlign = 1u << 9, kVAlign = 1u << 10, kWrap = 1u << 11, kFormat = 1u << 12, kPlaces = 1u << 13,
        kBorder0 = 1u << 14,  // four bits, one a side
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
    CGXPen borders_[4];
    CGXFont font_;
    std::map<WORD, CString> user_;
};
