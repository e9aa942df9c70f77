#pragma once
// PRIVATE to plat_mfc: the list view's widget, which holds columns and rows
// and draws the header and the items.
#include <QImage>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "mfc/wnd/controls/ctl_listctrl_common.h"
#include "mfc/wnd/listappend.h"
#include "mfc/wnd/listctrl.h"

namespace mx {

struct lv_column {
    std::string text;
    int width = 0;
    int fmt = LVCFMT_LEFT;
    int image = -1;
    LPARAM lparam = 0;  // the header item's value
    int subitem = 0;
};

// A row's texts by column, [0] the item's own. The first two texts are
// kept in the row itself: a list of one or two columns (the usual hidden
// store, a name and its details) puts a row in without a separate block
// for its texts. Texts are only put in or taken out past the item's own.
class lv_texts {
public:
    std::size_t size() const noexcept { return n_; }
    std::string& operator[](std::size_t i) noexcept {
        return i == 0 ? first_ : i == 1 ? second_ : more_[i - 2];
    }
    const std::string& operator[](std::size_t i) const noexcept {
        return i == 0 ? first_ : i == 1 ? second_ : more_[i - 2];
    }
    void reserve(std::size_t n) {
        if (n > 2) more_.reserve(n - 2);
    }
    template <class... A>
    void emplace_back(A&&... a) {
        if (n_ == 0)
            first_.assign(std::forward<A>(a)...);
        else if (n_ == 1)
            second_.assign(std::forward<A>(a)...);
        else
            more_.emplace_back(std::forward<A>(a)...);
        ++n_;
    }
    void push_back(std::string s) { emplace_back(std::move(s)); }
    // Grows with empty texts or cuts to n.
    void resize(std::size_t n) {
        // The texts kept in the row read empty whenever they are not counted.
        for (std::size_t i = std::min(n, n_); i < 2; ++i) (i == 0 ? first_ : second_).clear();
        if (n > 2)
            more_.resize(n - 2);
        else
            more_.clear();
        n_ = n;
    }
    // A text put in before / taken out at column at (0 < at < size()).
    void insert_at(std::size_t at, std::string s) {
        if (at == 1) {
            more_.insert(more_.begin(), std::move(second_));
            second_ = std::move(s);
        } else {
            more_.insert(more_.begin() + static_cast<std::ptrdiff_t>(at - 2), std::move(s));
        }
        ++n_;
    }
    void erase_at(std::size_t at) {
        if (at == 1) {
            if (more_.empty()) {
                second_.clear();
            } else {
                second_ = std::move(more_.front());
                more_.erase(more_.begin());
            }
        } else {
            more_.erase(more_.begin() + static_cast<std::ptrdiff_t>(at - 2));
        }
        --n_;
    }

private:
    std::string first_;
    std::string second_;
    std::vector<std::string> more_;  // from the third text on
    std::size_t n_ = 0;
};

struct lv_row {
    lv_texts texts;  // [0] is the item's own text
    int image = 0;
    UINT state = 0;
    LPARAM data = 0;
    int indent = 0;
};

class list_widget : public QWidget {
public:
    explicit list_widget(QWidget* parent);
    ~list_widget() override;

    HWND hwnd() const;
    DWORD style() const;
    bool report() const { return (style() & LVS_TYPEMASK) == LVS_REPORT; }
    HWND header();  // made on first use

    std::vector<lv_column> cols;
    std::vector<lv_row> rows;
    HIMAGELIST normal = nullptr;
    HIMAGELIST small = nullptr;
    HIMAGELIST state_list = nullptr;
    HIMAGELIST header_images = nullptr;
    DWORD exstyle = 0;
    COLORREF bk = CLR_NONE;
    COLORREF text_bk = CLR_NONE;
    COLORREF text = CLR_NONE;
    // The background picture (LVM_SETBKIMAGEA) and its address.
    QImage bk_image;
    std::string bk_url;
    int bk_x = 0, bk_y = 0;
    int top = 0;
    label_editor editor;
    int editing = -1;

    bool valid(int i) const { return i >= 0 && i < static_cast<int>(rows.size()); }
    int header_height() const;
    int row_height() const;
    int per_page() const;
    int column_left(int c) const;
    int text_width(const std::string& s) const;

    int insert(const LVITEMA& it);
    // ListAppendRow: the row placed as insert places it, its later
    // texts as set would write them, with no notice sent.
    int append(const LVAPPENDROWA& row, UINT mask);
    // ListAppendRows: each row as append places it, one repaint at the end.
    int append_rows(const LVAPPENDROWA* rows, int count, UINT mask);
    bool remove(int i);
    bool remove_all();
    bool get(LVITEMA& it) const;
    bool set(const LVITEMA& it);
    // State change with LVN_ITEMCHANGING (may veto) and LVN_ITEMCHANGED;
    // exclusive bits (focus, and selection in single-select lists) leave
    // the other items first.
    bool set_state(int i, UINT state, UINT mask);
    int next_item(int start, UINT flags) const;
    int find(const LVFINDINFOA& f, int start) const;
    bool sort(PFNLVCOMPARE fn, LPARAM data);
    int hit_test(LVHITTESTINFO& hi, bool subitem) const;
    bool item_rect(int i, int code, QRect* out) const;
    bool subitem_rect(int i, int sub, int code, QRect* out) const;
    bool ensure_visible(int i);
    bool set_column_width(int c, int w);
    // LVM_SETBKIMAGEA and LVM_GETBKIMAGEA.
    bool set_bk_image(const LVBKIMAGEA& image);
    bool get_bk_image(LVBKIMAGEA& image) const;
    HWND edit_label(int i);
    HIMAGELIST drag_image(int i, POINT* pt);

    // Check boxes (LVS_EX_CHECKBOXES): state image 1 clear, 2 checked,
    // drawn left of column 0 when the list has no state image list.
    static constexpr int kCheckBoxWidth = 16;
    bool checked(int i) const {
        return valid(i) && ((rows[static_cast<std::size_t>(i)].state & LVIS_STATEIMAGEMASK) >> 12) == 2;
    }
    // The box of row i flipped through set_state (so with its notices).
    bool toggle_check(int i);
    // True when pt lies on the box of row i.
    bool on_checkbox(int i, QPoint pt) const;

    // Header rows and dividers.
    int divider_at(int x) const;
    int column_at(int x) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    HWND header_ = nullptr;
    LRESULT notify_lv(UINT code, int item, int sub, UINT newst, UINT oldst, UINT changed, QPoint pt,
                      LPARAM lp);
    LRESULT notify_header(UINT code, int item, int button, int width);
    // Puts a new row where insert puts it (the end, or its sorted place);
    // its index.
    int place(lv_row&& r, int at);
    // One row of append, placed by its text when sorted; not repainted.
    int append_one(const LVAPPENDROWA& row, UINT mask, bool sorted);
    void click_select(int i, UINT keys);
    bool icon_layout() const { return !report(); }
    QRect cell_rect(int i) const;  // icon views
    int cells_per_line() const;
    // mouse
    bool pressed_ = false;
    bool rpressed_ = false;
    bool drag_sent_ = false;
    int press_item_ = -1;
    QPoint press_pt_;
    int track_col_ = -1;
    int track_x_ = 0;
    int track_width_ = 0;
    int header_press_ = -1;
    mutable HWND self_ = nullptr;  // the window this widget shows, once found
};

}  // namespace mx
