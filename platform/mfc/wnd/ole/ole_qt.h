#pragma once
// PRIVATE to plat_mfc: the data behind COleDataObject, its MIME form, and
// the visit of a drag to our drop targets that real Qt drops and the
// in-process drag loop share.
#include <QMimeData>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "mfc/wnd/afxole.h"

namespace mx {

// The most a data object hands out as one block.
inline constexpr std::size_t kMaxTransfer = std::size_t{16} << 20;

using format_map = std::map<CLIPFORMAT, std::string>;

// Bytes by clipboard format.
struct ole_data {
    virtual ~ole_data() = default;
    virtual bool has(CLIPFORMAT f) const = 0;
    // The bytes as a block would hold them; false when absent or larger
    // than kMaxTransfer.
    virtual bool get(CLIPFORMAT f, std::string* out) const = 0;
};
// Our own source's bytes, exactly.
std::shared_ptr<ole_data> data_from_map(format_map formats);
// MIME data found anew at each call (null: nothing offered).
std::shared_ptr<ole_data> data_from_mime(std::function<const QMimeData*()> source);
// The formats that travel outside the process, as MIME data.
QMimeData* mime_from_map(const format_map& formats);
// The MIME type of a format; empty for one that stays in the process.
QString mime_type_of(CLIPFORMAT f);

struct ole_access {
    static void attach(COleDataObject& o, std::shared_ptr<ole_data> d) { o.data_ = std::move(d); }
    static const format_map& formats(const COleDataSource& s);
    static HWND& window(COleDropTarget& t) { return t.hwnd_; }
};

// One drag's passage over our windows.
struct drop_visit {
    std::shared_ptr<ole_data> data;
    DWORD ok = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    HWND entered = nullptr;               // the registered window whose target was entered
    DROPEFFECT effect = DROPEFFECT_NONE;  // its last answer, within ok
    POINT client{};                       // the last point, in entered's client coordinates
    DWORD keys = 0;
    bool dropped = false;  // a target took the drop
    DROPEFFECT result = DROPEFFECT_NONE;
};
// w or its nearest ancestor holding a live target; null for none.
HWND drop_window_for(HWND w);
// Over registered window rw (null: over nothing) at its client point:
// leaves another entered target, enters this one, asks OnDragOver.
DROPEFFECT visit_over(drop_visit& v, HWND rw, POINT client, DWORD keys);
void visit_leave(drop_visit& v);
// The button is released: OnDrop with the last answer when it was an
// effect, else OnDragLeave. Answers the drop's effect.
DROPEFFECT visit_drop(drop_visit& v);

// The in-process drag's visit (null when none runs), for the Qt drop events.
drop_visit* session_visit() noexcept;

// Qt drop actions and effects.
Qt::DropActions actions_of(DWORD effects);
DROPEFFECT effect_of(Qt::DropAction a);
DWORD keys_of(Qt::MouseButtons b, Qt::KeyboardModifiers m);

}  // namespace mx
