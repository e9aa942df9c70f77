// Registered clipboard formats, the MIME form of each format, and the two
// kinds of data behind a data object: our own bytes and MIME data.
#include <QImage>
#include <QVariant>

#include <cstring>
#include <utility>

#include "mfc/base/textcodec.h"
#include "mfc/wnd/clipdib.h"
#include "mfc/wnd/ole/ole_qt.h"
#include "mfc/wnd/qtbridge.h"

namespace mx {
namespace {

// id -> name as first registered.
std::map<UINT, std::string>& registered() {
    // Built on first use, so a format registered during static initialization in another source
    // file still finds the map ready.
    static std::map<UINT, std::string> names;
    return names;
}

bool is_text(CLIPFORMAT f) { return f == CF_TEXT || f == CF_OEMTEXT; }

// Tests ASCII ranges so the answer does not depend on the locale. The percent sign is not in the
// set, which keeps the escapes made by mime_type_of unambiguous.
bool mime_safe(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

// Holds its own copy of the blocks. For a block larger than kMaxTransfer, has still answers true
// while get fails.
class map_data : public ole_data {
public:
    explicit map_data(format_map m) : formats_(std::move(m)) {}
    bool has(CLIPFORMAT f) const override { return formats_.count(f) != 0; }
    bool get(CLIPFORMAT f, std::string* out) const override {
        auto it = formats_.find(f);
        if (it == formats_.end() || it->second.size() > kMaxTransfer) return false;
        *out = it->second;
        return true;
    }

private:
    format_map formats_;
};

// Asks the source anew on each call instead of keeping a QMimeData pointer, whose object may be
// replaced or gone between calls. A null answer counts as no data.
class mime_data : public ole_data {
public:
    explicit mime_data(std::function<const QMimeData*()> source) : source_(std::move(source)) {}
    bool has(CLIPFORMAT f) const override {
        const QMimeData* m = source_ ? source_() : nullptr;
        if (!m) return false;
        if (is_text(f)) return m->hasText();
        if (f == CF_DIB) return m->hasImage();
        QString type = mime_type_of(f);
        return !type.isEmpty() && m->hasFormat(type);
    }
    bool get(CLIPFORMAT f, std::string* out) const override {
        const QMimeData* m = source_ ? source_() : nullptr;
        if (!m || !has(f)) return false;
        std::string bytes;
        if (is_text(f)) {
            bytes = from_qstring(m->text());
            // Text formats end with a NUL, so "abc" gives 4 bytes and even empty text gives one.
            bytes.push_back('\0');
        } else if (f == CF_DIB) {
            bytes = dib_from_image(qvariant_cast<QImage>(m->imageData()));
            if (bytes.empty()) return false;
        } else {
            QByteArray raw = m->data(mime_type_of(f));
            // Checked before the bytes are copied; the later check covers text and images, whose
            // size is known only after conversion.
            if (static_cast<std::size_t>(raw.size()) > kMaxTransfer) return false;
            bytes.assign(raw.constData(), static_cast<std::size_t>(raw.size()));
        }
        if (bytes.size() > kMaxTransfer) return false;
        *out = std::move(bytes);
        return true;
    }

private:
    std::function<const QMimeData*()> source_;
};

}  // namespace

// An unregistered format gives an empty string, which callers take as not transferable. A format
// named "My Format" becomes application/x-clipboard-My%20Format.
QString mime_type_of(CLIPFORMAT f) {
    if (is_text(f)) return QStringLiteral("text/plain");
    auto it = registered().find(f);
    if (it == registered().end()) return QString();
    static const char kHex[] = "0123456789ABCDEF";
    std::string type = "application/x-clipboard-";
    // Read as unsigned so that bytes from 0x80 up index the hex digits correctly: 0xC3 becomes
    // %C3.
    for (unsigned char c : it->second) {
        if (mime_safe(c)) {
            type.push_back(static_cast<char>(c));
        } else {
            type.push_back('%');
            type.push_back(kHex[c >> 4]);
            type.push_back(kHex[c & 15]);
        }
    }
    return QString::fromLatin1(type.data(), static_cast<qsizetype>(type.size()));
}

std::shared_ptr<ole_data> data_from_map(format_map formats) {
    return std::make_shared<map_data>(std::move(formats));
}

std::shared_ptr<ole_data> data_from_mime(std::function<const QMimeData*()> source) {
    return std::make_shared<mime_data>(std::move(source));
}

// The caller, or the Qt object it hands the result to, owns the returned data.
QMimeData* mime_from_map(const format_map& formats) {
    auto* m = new QMimeData;
    for (const auto& [f, bytes] : formats) {
        if (is_text(f)) {
            // Stops at the first NUL, or at the block's end when there is none, so bytes after the
            // terminator are not sent. If both text formats are present, the later one in the map
            // replaces the earlier.
            m->setText(to_qstring(std::string(bytes.data(), strnlen(bytes.data(), bytes.size()))));
        } else if (f == CF_DIB) {
            QImage image = image_from_dib(bytes);
            // A block that cannot be turned into an image is left out rather than offered as an
            // empty one.
            if (!image.isNull()) m->setImageData(image);
        } else if (QString type = mime_type_of(f); !type.isEmpty()) {
            m->setData(type, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
        }
    }
    return m;
}

Qt::DropActions actions_of(DWORD effects) {
    Qt::DropActions a;
    if (effects & DROPEFFECT_COPY) a |= Qt::CopyAction;
    if (effects & DROPEFFECT_MOVE) a |= Qt::MoveAction;
    if (effects & DROPEFFECT_LINK) a |= Qt::LinkAction;
    return a;
}

DROPEFFECT effect_of(Qt::DropAction a) {
    switch (a) {
    case Qt::CopyAction: return DROPEFFECT_COPY;
    case Qt::MoveAction:
    // Qt reports this action when the target itself takes care of removing the original; for our
    // callers it is still a move.
    case Qt::TargetMoveAction: return DROPEFFECT_MOVE;
    case Qt::LinkAction: return DROPEFFECT_LINK;
    default: return DROPEFFECT_NONE;
    }
}

DWORD keys_of(Qt::MouseButtons b, Qt::KeyboardModifiers m) {
    DWORD k = 0;
    if (b & Qt::LeftButton) k |= MK_LBUTTON;
    if (b & Qt::RightButton) k |= MK_RBUTTON;
    if (b & Qt::MiddleButton) k |= MK_MBUTTON;
    if (m & Qt::ShiftModifier) k |= MK_SHIFT;
    if (m & Qt::ControlModifier) k |= MK_CONTROL;
    return k;
}

}  // namespace mx

UINT RegisterClipboardFormatA(LPCSTR name) {
    if (!name || !*name) return 0;
    // Window messages and clipboard formats draw their ids from the same source, so registering a
    // name again gives the same id.
    UINT id = RegisterWindowMessageA(name);
    if (id) mx::registered().emplace(id, name);  // the first spelling stays
    return id;
}

// Knows only names registered through RegisterClipboardFormatA, so a standard format such as
// CF_TEXT answers 0. The result counts the bytes without the NUL.
int GetClipboardFormatNameA(UINT format, LPSTR buf, int size) {
    auto it = mx::registered().find(format);
    if (it == mx::registered().end() || !buf || size <= 0) return 0;
    const std::string& name = it->second;
    // One byte is held back for the NUL: a 256-byte buffer takes at most 255 bytes of the name.
    std::size_t n = mx::utf8_cut(name.data(), name.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buf, name.data(), n);
    buf[n] = '\0';
    return static_cast<int>(n);
}
