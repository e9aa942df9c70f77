#pragma once
// PRIVATE to plat_mfc: what the list, tree and tab controls share: colours,
// the label-edit window and notification helpers.
#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>

#include "mfc/wnd/ctl_qt.h"

namespace mx {

// Fixed colours of the item controls (the classic system table).
inline QColor kWindowColour() { return QColor(255, 255, 255); }
inline QColor kTextColour() { return QColor(0, 0, 0); }
inline QColor kHighlightColour() { return QColor(0, 120, 215); }
inline QColor kHighlightTextColour() { return QColor(255, 255, 255); }
inline QColor kInactiveSelColour() { return QColor(240, 240, 240); }
inline QColor kFaceColour() { return QColor(240, 240, 240); }
inline QColor kShadowColour() { return QColor(160, 160, 160); }

// A label edit over an item control: an "Edit" child window placed over the
// label. Enter and losing the focus end it with the text, Escape with none;
// done(text or null) runs once, after which the edit window is gone.
class label_editor {
public:
    using done_fn = std::function<void(const char* text)>;
    // Creates the edit window; null when it cannot.
    HWND begin(HWND owner, const QRect& rect, const std::string& text, done_fn done);
    // Ends an edit in progress (accept: with its text); false when none.
    bool end(bool accept);
    HWND edit() const noexcept { return edit_; }
    bool active() const noexcept { return edit_ != nullptr; }
    ~label_editor();

private:
    HWND edit_ = nullptr;
    done_fn done_;
    QPointer<QObject> filter_;
};

// Drag threshold in pixels.
inline constexpr int kDragDistance = 4;

// MK_ flags of the keyboard modifiers now.
UINT key_flags_now();

// A control colour, or the fallback for CLR_NONE and CLR_DEFAULT.
QColor colour_or(COLORREF c, QColor fallback);

}  // namespace mx
