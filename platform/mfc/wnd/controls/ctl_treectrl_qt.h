#pragma once
// PRIVATE to plat_mfc: the tree control's widget, which holds the items and
// draws them.
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "mfc/wnd/controls/ctl_listctrl_common.h"
#include "mfc/wnd/treectrl.h"

namespace mx {

struct tree_node {
    std::uint32_t id = 0;
    tree_node* parent = nullptr;
    tree_node* first = nullptr;
    tree_node* last = nullptr;
    tree_node* next = nullptr;
    tree_node* prev = nullptr;
    std::string text;
    int image = 0;
    int selimage = 0;
    UINT state = 0;  // TVIS_ bits kept by the program (not selection, expansion)
    LPARAM data = 0;
    int children = 0;  // cChildren as set (1: show a button without children)
    bool expanded = false;
    bool expanded_once = false;
    bool appended = false;  // made by an append: kept for reuse once deleted
};

// One row of the visible layout.
struct tree_row {
    tree_node* node;
    int depth;
};

class tree_widget : public QWidget {
public:
    explicit tree_widget(QWidget* parent);
    ~tree_widget() override;

    HWND hwnd() const;
    DWORD style() const;
    // The row of n among the rows shown (in the order of rows(), counted
    // without building them): -1 when n is not shown; with null, how many
    // rows are shown.
    int row_of(const tree_node* n) const;

    tree_node* node(HTREEITEM h) const;
    static HTREEITEM handle(const tree_node* n) {
        return n ? reinterpret_cast<HTREEITEM>(static_cast<std::uintptr_t>(n->id)) : nullptr;
    }
    bool is_descendant(const tree_node* n, const tree_node* ancestor) const;

    HTREEITEM insert(const TVINSERTSTRUCTA& ins);
    // An item as insert puts it with TVI_LAST under parent (the root for
    // null) and the mask TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE |
    // TVIF_SELECTEDIMAGE, text given by its length; no repaint is asked
    // (the caller asks once for the run).
    tree_node* append(tree_node* parent, const char* text, std::size_t len, int image, int selimage,
                      LPARAM data);
    bool remove(HTREEITEM h);
    bool get(TVITEMA& it) const;
    // The parts of n that it.mask names into it, as get reads them.
    void read(const tree_node* n, TVITEMA& it) const;
    bool set(const TVITEMA& it);
    HTREEITEM next_item(HTREEITEM h, UINT code) const;
    // Program (user false) or user expansion; user changes send
    // TVN_ITEMEXPANDING/ED, program ones none.
    bool expand(tree_node* n, UINT action, bool user);
    // Selection: notifications for program and user; false when vetoed.
    bool select(tree_node* n, UINT action);
    bool ensure_visible(tree_node* n);
    bool set_first_visible(tree_node* n);
    HTREEITEM hit_test(TVHITTESTINFO& info) const;
    bool item_rect(tree_node* n, bool text_only, RECT* r) const;
    bool sort_children(tree_node* parent);

    std::vector<tree_row> rows() const;
    // Every item in pre-order, until fn answers false; the items visited.
    template <class F>
    int each(F&& fn) const {
        int n = 0;
        for (const tree_node* x = root_.first; x;) {
            ++n;
            if (!fn(x)) break;
            if (x->first) {
                x = x->first;
                continue;
            }
            while (x && !x->next) x = x->parent == &root_ ? nullptr : x->parent;
            if (x) x = x->next;
        }
        return n;
    }
    int row_height() const;
    int visible_count() const;

    HWND edit_label(tree_node* n);
    HIMAGELIST drag_image(tree_node* n);

    int count = 0;
    int indent = 19;
    int scroll_time = 200;
    int item_height = 0;
    int top = 0;      // first visible row
    int hscroll = 0;  // pixels
    COLORREF bk = CLR_NONE;
    COLORREF fg = CLR_NONE;
    HIMAGELIST normal = nullptr;
    HIMAGELIST state_list = nullptr;
    tree_node* caret = nullptr;
    tree_node* drop = nullptr;
    label_editor editor;
    tree_node* editing = nullptr;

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
    tree_node root_;
    using item_map = std::unordered_map<std::uint32_t, std::unique_ptr<tree_node>>;
    item_map items_;
    // Deleted items that appends made, kept whole (their entry, their
    // text's room) for the appends of later fills, at most kspares of them.
    static constexpr std::size_t kspares = 1 << 16;
    std::vector<item_map::node_type> spare_;
    void unlink(tree_node* n);
    void link_after(tree_node* parent, tree_node* after, tree_node* n);  // after null: first
    // A new item with its id, known by it; not linked yet. An append takes
    // a deleted item's place when one is kept (all as new but its text's
    // room).
    tree_node* make_node();
    tree_node* reuse_node();
    void destroy(tree_node* n);
    void fill_item(const tree_node* n, TVITEMA& it) const;
    UINT full_state(const tree_node* n) const;
    int level_of(int depth) const;
    struct layout {
        QRect button, state_icon, icon, label;
    };
    layout row_layout(const tree_row& r, int index) const;
    LRESULT notify_tv(UINT code, UINT action, tree_node* old_node, tree_node* new_node, QPoint pt = {});
    void user_expand(tree_node* n, UINT action);
    void clamp_top();
    // mouse
    bool pressed_ = false;
    bool rpressed_ = false;
    bool drag_sent_ = false;
    QPoint press_pt_;
    tree_node* press_node_ = nullptr;
    mutable HWND self_ = nullptr;  // the window this widget shows, once found
};

}  // namespace mx
