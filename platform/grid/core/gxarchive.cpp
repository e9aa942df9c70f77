// The cell block's bytes and the long-operation indicator.
//
// Form (numbers little-endian): "MXGC", version byte 1, rows, columns, the
// origin's row and column and the count of cells that follow (u32 each);
// per cell its index r * cols + c (u32, strictly increasing), its
// attribute count (u16) and the attributes, each a tag byte, a length
// (u32) and that many bytes. Unknown tags are skipped, so a later version
// may add attributes.
#include <algorithm>
#include <cstring>

#include "grid/core/gxarchive.h"
#include "win32/clock.h"
#include "win32/ui.h"

namespace {

// Attribute tags; the comment gives the payload.
enum tag : unsigned char {
    // The numbers are part of the stored form: they run on from 1 to kUser = 28. A new tag goes
    // after kUser, since one put in between would renumber those behind it and old blocks would be
    // read wrongly.
    kValue = 1,  // text
    kValueType,  // u32
    kControl,    // u32
    kChoices,    // text
    kReadOnly,   // u32
    kEnabled,    // u32
    kInterior,   // the brush's description
    kTextColor,  // u32
    kHAlign,     // u32
    kVAlign,     // u32
    kWrap,       // u32
    kFormat,     // u32
    kPlaces,     // u32
    // These four stay consecutive, in the order of GXBorderType's values 0 to 3: write_style adds
    // the side to kBorderTop and read_attribute subtracts it again. Side 2 travels as 14 + 2 = 16.
    kBorderTop,  // the pen's description; left, bottom, right follow
    kBorderLeft,
    kBorderBottom,
    kBorderRight,
    kDraw3d,       // u32
    kAutoSize,     // u32
    kAllowEnter,   // u32
    kFace,         // text
    kSize,         // 8 bytes of a double
    kWeight,       // u32 (signed)
    kItalic,       // u32
    kUnderline,    // u32
    kStrike,       // u32
    kOrientation,  // u32 (signed tenths)
    kUser,         // u16 id, then the text
};

constexpr char kMagic[4] = {'M', 'X', 'G', 'C'};
// Read asks for exactly this number, so raising it makes earlier readers refuse the block; an
// added tag alone does not need that.
constexpr unsigned char kVersion = 1;

// Low byte first whatever the machine's order: 0x01020304 goes out as 04 03 02 01.
void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
// The bytes are widened to unsigned 32 bits before the shift, as a byte of 0x80 or more shifted by
// 24 would not fit an int. The caller has checked that four bytes are there.
std::uint32_t get32(const unsigned char* p) {
    return p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

// Appends attributes to out and counts them; write_style needs the count afterwards for the cell's
// head.
struct writer {
    std::string& out;
    std::uint16_t count = 0;
    // Five bytes go before the payload, the tag and its length, which is what Read steps over for
    // each attribute.
    void bytes(unsigned char t, const char* p, std::size_t n) {
        out.push_back(static_cast<char>(t));
        put32(out, static_cast<std::uint32_t>(n));
        out.append(p, n);
        ++count;
    }
    void text(unsigned char t, const CString& s) {
        bytes(t, s.GetString(), static_cast<std::size_t>(s.GetLength()));
    }
    void num(unsigned char t, std::uint32_t v) {
        char b[4];
        for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        bytes(t, b, 4);
    }
};

// Only what the style includes is written, so an attribute left to inheritance is still left to it
// after Read.
void write_style(std::string& out, const CGXStyle& s) {
    // Kept as an index, since the appends below may move the string's buffer. The two zero bytes
    // are overwritten once the count is known.
    const std::size_t count_at = out.size();
    put16(out, 0);
    writer w{out};
    if (s.GetIncludeValue()) w.text(kValue, s.GetValue());
    if (s.GetIncludeValueType()) w.num(kValueType, s.GetValueType());
    if (s.GetIncludeControl()) w.num(kControl, s.GetControl());
    if (s.GetIncludeChoiceList()) w.text(kChoices, s.GetChoiceList());
    if (s.GetIncludeReadOnly()) w.num(kReadOnly, s.GetReadOnly() ? 1 : 0);
    if (s.GetIncludeEnabled()) w.num(kEnabled, s.GetEnabled() ? 1 : 0);
    if (s.GetIncludeInterior()) w.text(kInterior, s.GetInterior().GetDescription());
    if (s.GetIncludeTextColor()) w.num(kTextColor, s.GetTextColor());
    if (s.GetIncludeHorizontalAlignment()) w.num(kHAlign, s.GetHorizontalAlignment());
    if (s.GetIncludeVerticalAlignment()) w.num(kVAlign, s.GetVerticalAlignment());
    if (s.GetIncludeWrapText()) w.num(kWrap, s.GetWrapText() ? 1 : 0);
    if (s.GetIncludeFormat()) w.num(kFormat, s.GetFormat());
    if (s.GetIncludePlaces()) w.num(kPlaces, s.GetPlaces());
    for (int side = 0; side < 4; ++side)
        if (s.GetIncludeBorders(static_cast<GXBorderType>(side)))
            w.text(static_cast<unsigned char>(kBorderTop + side),
                   s.GetBorders(static_cast<GXBorderType>(side)).GetDescription());
    if (s.GetIncludeDraw3dFrame()) w.num(kDraw3d, static_cast<std::uint32_t>(s.GetDraw3dFrame()));
    if (s.GetIncludeAutoSize()) w.num(kAutoSize, s.GetAutoSize() ? 1 : 0);
    if (s.GetIncludeAllowEnter()) w.num(kAllowEnter, s.GetAllowEnter() ? 1 : 0);
    const CGXFont& f = s.GetFont();
    if (f.GetIncludeFaceName()) w.text(kFace, f.GetFaceName());
    if (f.GetIncludeSize()) {
        const double d = f.GetSize();
        char b[8];
        std::memcpy(b, &d, 8);
        w.bytes(kSize, b, 8);
    }
    // A negative number survives the unsigned form: -1 travels as 0xFFFFFFFF and read_attribute
    // casts it back through int32.
    if (f.GetIncludeWeight()) w.num(kWeight, static_cast<std::uint32_t>(f.GetWeight()));
    if (f.GetIncludeItalic()) w.num(kItalic, f.GetItalic() ? 1 : 0);
    if (f.GetIncludeUnderline()) w.num(kUnderline, f.GetUnderline() ? 1 : 0);
    if (f.GetIncludeStrikeOut()) w.num(kStrike, f.GetStrikeOut() ? 1 : 0);
    if (f.GetIncludeOrientation()) w.num(kOrientation, static_cast<std::uint32_t>(f.GetOrientation()));
    // The id's two bytes come first and the text follows without a terminator, so an empty text
    // makes a payload of 2 bytes. These two bytes are why Read allows kMaxText + 2.
    for (const auto& [id, text] : s.GetUserAttributes()) {
        std::string p;
        put16(p, id);
        p += text.str();
        w.bytes(kUser, p.data(), p.size());
    }
    out[count_at] = static_cast<char>(w.count & 0xFF);
    out[count_at + 1] = static_cast<char>(w.count >> 8);
}

// Applies one attribute; false for a payload of the wrong size.
bool read_attribute(unsigned char t, const char* p, std::size_t n, CGXStyle& s) {
    // The payload has no terminating zero; this copy supplies one for the c_str() calls below.
    const std::string text(p, n);
    const bool is32 = n == 4;
    const std::uint32_t v = is32 ? get32(reinterpret_cast<const unsigned char*>(p)) : 0;
    CGXFont font;
    switch (t) {
    // A zero inside the text would cut it short at c_str(), so such a payload is refused. The
    // style is already changed by then, which does no harm because Read drops the whole block on
    // false.
    case kValue: s.SetValue(text.c_str()); return text.find('\0') == std::string::npos;
    case kChoices: s.SetChoiceList(text.c_str()); return text.find('\0') == std::string::npos;
    case kFace:
        font.SetFaceName(text.c_str());
        s.SetFont(font);
        return text.find('\0') == std::string::npos;
    case kInterior: {
        CGXBrush b;
        if (!b.SetDescription(text.c_str())) return false;
        s.SetInterior(b);
        return true;
    }
    case kBorderTop:
    case kBorderLeft:
    case kBorderBottom:
    case kBorderRight: {
        CGXPen pen;
        if (!pen.SetDescription(text.c_str())) return false;
        s.SetBorders(static_cast<GXBorderType>(t - kBorderTop), pen);
        return true;
    }
    case kSize: {
        if (n != 8) return false;
        double d = 0;
        std::memcpy(&d, p, 8);
        // Written as a negated range so that a NaN, for which both comparisons are false, is
        // refused along with 0 and 10000.
        if (!(d > 0 && d < 10000)) return false;
        s.SetFont(font.SetSize(d));
        return true;
    }
    case kUser:
        if (n < 2) return false;
        s.SetUserAttribute(
            static_cast<WORD>(static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8)),
            std::string(p + 2, n - 2).c_str());
        return true;
    default: break;
    }
    // Tested before the size, because a later tag's payload may have another length than 4. Tag 0
    // does not pass here and ends as false below.
    if (t > kUser) return true;  // a later version's attribute
    if (!is32) return false;
    switch (t) {
    case kValueType: s.SetValueType(static_cast<WORD>(v)); break;
    case kControl: s.SetControl(static_cast<WORD>(v)); break;
    case kReadOnly: s.SetReadOnly(v != 0); break;
    case kEnabled: s.SetEnabled(v != 0); break;
    case kTextColor: s.SetTextColor(v); break;
    case kHAlign: s.SetHorizontalAlignment(v); break;
    case kVAlign: s.SetVerticalAlignment(v); break;
    case kWrap: s.SetWrapText(v != 0); break;
    case kFormat: s.SetFormat(v); break;
    case kPlaces: s.SetPlaces(v); break;
    case kDraw3d: s.SetDraw3dFrame(static_cast<int>(v)); break;
    case kAutoSize: s.SetAutoSize(v != 0); break;
    case kAllowEnter: s.SetAllowEnter(v != 0); break;
    case kWeight: s.SetFont(font.SetWeight(static_cast<LONG>(static_cast<std::int32_t>(v)))); break;
    case kItalic: s.SetFont(font.SetItalic(v != 0)); break;
    case kUnderline: s.SetFont(font.SetUnderline(v != 0)); break;
    case kStrike: s.SetFont(font.SetStrikeOut(v != 0)); break;
    case kOrientation: s.SetFont(font.SetOrientation(static_cast<LONG>(static_cast<std::int32_t>(v)))); break;
    default: return false;
    }
    return true;
}

}  // namespace

// ---- the block ----------------------------------------------------------------------------

BOOL CGXCellArchive::SetSize(ROWCOL rows, ROWCOL cols) {
    // Emptied before the bounds are looked at, so a refused size leaves no trace of the old block.
    // 1000 x 1000 is the largest square block accepted; 1000 x 1001 is refused.
    Empty();
    if (rows == 0 || cols == 0 || rows > kMaxCells || cols > kMaxCells ||
        static_cast<std::size_t>(rows) * cols > kMaxCells)
        return FALSE;
    rows_ = rows;
    cols_ = cols;
    return TRUE;
}

// The style context stays: it belongs to whoever set it, not to the block's contents.
void CGXCellArchive::Empty() {
    rows_ = cols_ = 0;
    origin_row_ = origin_col_ = 0;
    cells_.clear();
}

// The answer refers into cells_ or to the one shared empty style. A reference into cells_ lasts
// only until the block is next changed, as the vector may move its entries.
const CGXStyle& CGXCellArchive::GetStyle(ROWCOL r, ROWCOL c) const {
    static const CGXStyle empty;
    if (r >= rows_ || c >= cols_) return empty;
    // In a block of 5 columns cell (2, 3) has the index 2 * 5 + 3 = 13; the entries are sorted by
    // it, hence the binary search.
    const std::size_t at = static_cast<std::size_t>(r) * cols_ + c;
    auto it = std::lower_bound(cells_.begin(), cells_.end(), at,
                               [](const auto& e, std::size_t k) { return e.first < k; });
    return it != cells_.end() && it->first == at ? it->second : empty;
}

BOOL CGXCellArchive::SetStyle(ROWCOL r, ROWCOL c, const CGXStyle& style) {
    if (r >= rows_ || c >= cols_) return FALSE;
    const std::size_t at = static_cast<std::size_t>(r) * cols_ + c;
    CGXStyle s = style;
    // An address means nothing to whoever reads the bytes. The helper style includes only the item
    // data, so gxExclude takes just that out of the copy; the caller's style is untouched.
    if (s.GetIncludeItemDataPtr()) {
        CGXStyle item;
        item.SetItemDataPtr(nullptr);
        s.ChangeStyle(item, gxExclude);
    }
    // Inserting at the found place keeps the order that GetStyle's search and Read's increasing
    // indexes depend on. Filling a block row by row always appends; another order shifts the
    // entries behind.
    auto it = std::lower_bound(cells_.begin(), cells_.end(), at,
                               [](const auto& e, std::size_t k) { return e.first < k; });
    if (it != cells_.end() && it->first == at)
        it->second = std::move(s);
    else
        cells_.emplace(it, at, std::move(s));
    return TRUE;
}

std::string CGXCellArchive::Write() const {
    std::string out(kMagic, 4);
    out.push_back(static_cast<char>(kVersion));
    put32(out, rows_);
    put32(out, cols_);
    put32(out, origin_row_);
    put32(out, origin_col_);
    const std::size_t count_at = out.size();
    put32(out, 0);
    std::uint32_t count = 0;
    for (const auto& [at, style] : cells_) {
        // Empty styles can be stored by SetStyle but are not written, so the count is known only
        // after the loop and is filled in at count_at.
        if (style.IsEmpty()) continue;
        put32(out, static_cast<std::uint32_t>(at));
        write_style(out, style);
        ++count;
    }
    for (int i = 0; i < 4; ++i) out[count_at + i] = static_cast<char>((count >> (8 * i)) & 0xFF);
    return out;
}

BOOL CGXCellArchive::Read(const char* data, std::size_t size) {
    Empty();
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    // 25 bytes is the fixed head: 4 of magic, 1 of version and five numbers of 4. An archive
    // without cells writes just these, and SetSize below then refuses its 0 rows.
    if (!data || size < 25 || std::memcmp(data, kMagic, 4) != 0 || p[4] != kVersion) return FALSE;
    const ROWCOL rows = get32(p + 5), cols = get32(p + 9);
    const std::uint32_t count = get32(p + 21);
    auto fail = [this] {
        Empty();
        return FALSE;
    };
    // Bounding the count by the block's cells also bounds the reserve below to a million entries,
    // whatever number the data holds.
    if (!SetSize(rows, cols) || count > static_cast<std::size_t>(rows) * cols) return fail();
    // Comes after SetSize, which sets the origin back to (0, 0).
    SetOrigin(get32(p + 13), get32(p + 17));
    std::size_t pos = 25;
    std::size_t last = 0;
    cells_.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        // pos never passes size, so the subtraction cannot wrap, whereas pos plus a length taken
        // from the data might. Six bytes are the cell's index and its attribute count.
        if (size - pos < 6) return fail();
        const std::size_t at = get32(p + pos);
        const unsigned attrs = p[pos + 4] | (p[pos + 5] << 8);
        pos += 6;
        // Strictly increasing indexes rule out duplicates and leave cells_ sorted by plain
        // appending. The first cell is exempt from the comparison, as its index may be 0.
        if (at >= static_cast<std::size_t>(rows) * cols || (i > 0 && at <= last)) return fail();
        last = at;
        CGXStyle s;
        for (unsigned a = 0; a < attrs; ++a) {
            if (size - pos < 5) return fail();
            const unsigned char t = p[pos];
            const std::size_t n = get32(p + pos + 1);
            pos += 5;
            if (n > kMaxText + 2 || n > size - pos) return fail();
            if (!read_attribute(t, data + pos, n, s)) return fail();
            pos += n;
        }
        cells_.emplace_back(at, std::move(s));
    }
    // Bytes left over after the last cell mean that the counts and the data disagree.
    if (pos != size) return fail();
    return TRUE;
}

// ---- the long operation ---------------------------------------------------------------------

namespace {
// Shared by all operations: how many are open, one inside another, and whether they were
// cancelled.
int g_running = 0;
bool g_cancelled = false;
}  // namespace

CGXLongOperation::CGXLongOperation() {
    // Only the outermost operation clears the flag, so one begun inside a cancelled operation is
    // cancelled from its start.
    if (g_running++ == 0) {
        g_cancelled = false;
        win32::wait_cursor(true);
    }
    last_ = win32::tickcount();
}

// The flag is left as it is, so a cancel can still be asked about until the next outermost
// operation begins.
CGXLongOperation::~CGXLongOperation() {
    if (--g_running == 0) win32::wait_cursor(false);
}

BOOL CGXLongOperation::Step() {
    const unsigned now = win32::tickcount();
    // The unsigned difference holds when the tick count wraps: from 0xFFFFFFF0 to 0x60 is 0x70, or
    // 112 ms. The flag is read after the pump, so a cancel that comes in through it counts in the
    // same call.
    if (now - last_ >= 100) {
        last_ = now;
        win32::pump();
    }
    return g_cancelled ? FALSE : TRUE;
}

BOOL CGXLongOperation::WasCancelled() const noexcept { return g_cancelled ? TRUE : FALSE; }

void CGXLongOperation::Cancel() noexcept {
    if (g_running > 0) g_cancelled = true;
}

BOOL CGXLongOperation::IsRunning() noexcept { return g_running > 0 ? TRUE : FALSE; }
