// Data sources and data objects: blocks by format, the clipboard's side.
#include <QClipboard>
#include <QGuiApplication>

#include <cstring>

#include "mfc/wnd/ole/ole_qt.h"
#include "win32/ui.h"

const mx::format_map& mx::ole_access::formats(const COleDataSource& s) { return s.formats_; }

// On success the bytes are copied, replacing any earlier ones for this format, and the block is
// freed, so the caller must not use it again. An empty or unlockable block stays the caller's and
// changes nothing.
void COleDataSource::CacheGlobalData(CLIPFORMAT format, HGLOBAL block, LPFORMATETC) {
    std::size_t n = GlobalSize(block);
    const char* p = n ? static_cast<const char*>(GlobalLock(block)) : nullptr;
    if (!p) return;
    formats_[format].assign(p, n);
    GlobalUnlock(block);
    GlobalFree(block);
}

void COleDataSource::Empty() { formats_.clear(); }

// The clipboard takes ownership of a new QMimeData, so later changes to the cache do not reach it.
void COleDataSource::SetClipboard() {
    if (QClipboard* c = QGuiApplication::clipboard()) c->setMimeData(mx::mime_from_map(formats_));
}

COleDataObject::COleDataObject() = default;
COleDataObject::~COleDataObject() = default;

// Keeps a way to ask for the clipboard's data, not the pointer, which Qt may replace whenever the
// contents change.
BOOL COleDataObject::AttachClipboard() {
    data_ = mx::data_from_mime([]() -> const QMimeData* {
        QClipboard* c = QGuiApplication::clipboard();
        return c ? c->mimeData() : nullptr;
    });
    return TRUE;
}

void COleDataObject::Release() { data_.reset(); }

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT format, LPFORMATETC) {
    return data_ && data_->has(format) ? TRUE : FALSE;
}

// The caller owns the returned block.
HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT format, LPFORMATETC) {
    std::string bytes;
    if (!data_ || !data_->get(format, &bytes) || bytes.empty()) return nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    char* p = static_cast<char*>(GlobalLock(block));
    if (!p) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(p, bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}
