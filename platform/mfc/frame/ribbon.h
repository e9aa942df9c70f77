#pragma once
// The ribbon: our own bar of categories (tabs), panels and elements,
// built from a ribbon resource or in code. The tree is plain data; the
// widgets that show it are made when the bar lays itself out. Elements
// send their command to the frame that holds the bar, and are updated at
// idle through CCmdUI like menu items: an element whose command has no
// handler on the frame's route is disabled.
#include <memory>
#include <vector>

#include "mfc/frame/cmdui.h"

class CMFCRibbonBar;
class CMFCRibbonCategory;
class CMFCRibbonPanel;
class CFrameWnd;
class CMDIChildWnd;

namespace mx {
struct ribbon_ui;  // the widget of an element (private to the bar)
void ribbon_ui_free(ribbon_ui* ui) noexcept;
}  // namespace mx

// Ribbon labels show "&&" as "&"; a single "&" marks nothing.
CString AfxRibbonDisplayText(LPCSTR text);

class CMFCRibbonBaseElement : public CObject {
    DECLARE_DYNAMIC(CMFCRibbonBaseElement)
public:
    CMFCRibbonBaseElement() = default;
    ~CMFCRibbonBaseElement() override;
    CMFCRibbonBaseElement(const CMFCRibbonBaseElement&) = delete;
    CMFCRibbonBaseElement& operator=(const CMFCRibbonBaseElement&) = delete;

    UINT GetID() const { return m_nID; }
    void SetID(UINT id) { m_nID = id; }
    LPCSTR GetText() const { return m_strText; }
    virtual void SetText(LPCSTR text);
    LPCSTR GetToolTipText() const { return m_strToolTip; }
    void SetToolTipText(LPCSTR text);
    LPCSTR GetDescription() const { return m_strDescription; }
    void SetDescription(LPCSTR text);
    // Key tip of the element (and of its menu, when it has one).
    void SetKeys(LPCSTR keys, LPCSTR menu_keys = nullptr);
    LPCSTR GetKeys() const { return m_strKeys; }
    LPCSTR GetMenuKeys() const { return m_strMenuKeys; }

    BOOL IsDisabled() const { return m_bIsDisabled; }
    BOOL IsChecked() const { return m_bIsChecked; }
    BOOL IsVisible() const { return m_bIsVisible; }
    void SetVisible(BOOL visible) { m_bIsVisible = visible; }

    CMFCRibbonCategory* GetParentCategory() const { return m_pParent; }
    CMFCRibbonPanel* GetParentPanel() const { return m_pParentPanel; }
    CMFCRibbonBaseElement* GetParentElement() const { return m_pParentElement; }
    CMFCRibbonBar* GetTopLevelRibbonBar() const;

    // Nested elements (groups, menu and split buttons); the element owns them.
    int GetSubItemCount() const { return static_cast<int>(m_arSubItems.size()); }
    CMFCRibbonBaseElement* GetSubItem(int i) const;
    // This element or a nested one with the id, or null.
    virtual CMFCRibbonBaseElement* FindByID(UINT id);
    virtual void collect_by_id(UINT id, std::vector<CMFCRibbonBaseElement*>& out);

    // The idle update: asks the route of target about the element's command.
    virtual void OnUpdateCmdUI(CCmdUI* ui, CFrameWnd* target, BOOL disable_if_no_handler);
    // A click or Enter on the element: sends its command to the frame.
    virtual void OnClick();
    // The kind ("button", "combo", "edit", "check", "label", "group",
    // "separator") for the painter.
    virtual const char* kind() const { return "element"; }
    virtual int default_width() const { return 80; }

    // Where the element shows, in the bar's client coordinates (with an
    // edit's or combo's label); empty while it is not shown.
    CRect GetRect() const { return m_rect; }
    void set_rect(const CRect& rc) { m_rect = rc; }

    void set_disabled(BOOL d) { m_bIsDisabled = d; }
    void set_checked(BOOL c) { m_bIsChecked = c; }
    void set_parents(CMFCRibbonCategory* c, CMFCRibbonPanel* p, CMFCRibbonBaseElement* e);
    // For elements outside the categories (the tab row, the application button).
    void set_ribbon_bar(CMFCRibbonBar* bar);
    mx::ribbon_ui* m_ui = nullptr;
    // Changed since the bar last showed it.
    void changed();

protected:
    void add_sub(CMFCRibbonBaseElement* e);
    UINT m_nID = 0;
    CString m_strText;
    CString m_strToolTip;
    CString m_strDescription;
    CString m_strKeys;
    CString m_strMenuKeys;
    BOOL m_bIsDisabled = FALSE;
    BOOL m_bIsChecked = FALSE;
    BOOL m_bIsVisible = TRUE;
    CMFCRibbonCategory* m_pParent = nullptr;
    CMFCRibbonPanel* m_pParentPanel = nullptr;
    CMFCRibbonBaseElement* m_pParentElement = nullptr;
    CMFCRibbonBar* m_pRibbonBar = nullptr;
    CRect m_rect;
    std::vector<CMFCRibbonBaseElement*> m_arSubItems;
};

// Buttons show their picture: the large image above the label (a column of
// its own in the panel), else the small image before it, or the icon; in a
// group of buttons only the picture shows (the label is its tooltip).
// Images come from the category's strips by index; a disabled button's
// picture is greyed.
class CMFCRibbonButton : public CMFCRibbonBaseElement {
    DECLARE_DYNAMIC(CMFCRibbonButton)
public:
    CMFCRibbonButton() = default;
    CMFCRibbonButton(UINT id, LPCSTR text, int small_image = -1, int large_image = -1,
                     BOOL always_show_description = FALSE);
    CMFCRibbonButton(UINT id, LPCSTR text, HICON icon, BOOL always_show_description = FALSE,
                     HICON small_icon = nullptr, BOOL auto_destroy = FALSE, BOOL always_large = FALSE);
    // A menu button drops down its nested items.
    void AddSubItem(CMFCRibbonBaseElement* item, int index = -1);
    void RemoveAllSubItems();
    void SetMenu(HMENU menu, BOOL default_command = FALSE, BOOL right_align = FALSE);
    // A new picture for the button (an icon resource handle).
    void SetIcon(HICON icon);
    HICON GetIcon() const { return m_hIcon; }
    int GetImageIndex(BOOL large) const { return large ? m_nLargeImageIndex : m_nSmallImageIndex; }
    void SetImageIndex(int index, BOOL large);
    BOOL IsAlwaysShowDescription() const { return m_bAlwaysShowDescription; }
    void set_toggle(bool t) { m_toggle = t; }
    bool is_toggle() const { return m_toggle; }
    void set_split(bool s) { m_split = s; }
    bool is_split() const { return m_split; }
    const char* kind() const override { return "button"; }
    int default_width() const override;

protected:
    int m_nSmallImageIndex = -1;
    int m_nLargeImageIndex = -1;
    HICON m_hIcon = nullptr;
    BOOL m_bAlwaysShowDescription = FALSE;
    bool m_toggle = false;
    bool m_split = false;
};

class CMFCRibbonCheckBox : public CMFCRibbonBaseElement {
    DECLARE_DYNAMIC(CMFCRibbonCheckBox)
public:
    CMFCRibbonCheckBox(UINT id, LPCSTR text);
    const char* kind() const override { return "check"; }
};

class CMFCRibbonLabel : public CMFCRibbonBaseElement {
    DECLARE_DYNAMIC(CMFCRibbonLabel)
public:
    explicit CMFCRibbonLabel(LPCSTR text, BOOL multiline = FALSE);
    const char* kind() const override { return "label"; }
    int default_width() const override;
    // Labels have no command.
    void OnUpdateCmdUI(CCmdUI*, CFrameWnd*, BOOL) override {}
};

class CMFCRibbonSeparator : public CMFCRibbonBaseElement {
    DECLARE_DYNAMIC(CMFCRibbonSeparator)
public:
    explicit CMFCRibbonSeparator(BOOL horizontal = FALSE) { (void)horizontal; }
    const char* kind() const override { return "separator"; }
    int default_width() const override { return 6; }
    void OnUpdateCmdUI(CCmdUI*, CFrameWnd*, BOOL) override {}
};

// A row of elements shown side by side.
class CMFCRibbonButtonsGroup : public CMFCRibbonBaseElement {
    DECLARE_DYNAMIC(CMFCRibbonButtonsGroup)
public:
    CMFCRibbonButtonsGroup() = default;
    explicit CMFCRibbonButtonsGroup(CMFCRibbonBaseElement* item) { AddButton(item); }
    void AddButton(CMFCRibbonBaseElement* item);
    int GetCount() const { return GetSubItemCount(); }
    CMFCRibbonBaseElement* GetButton(int i) const { return GetSubItem(i); }
    const char* kind() const override { return "group"; }
    int default_width() const override;
    void OnUpdateCmdUI(CCmdUI* ui, CFrameWnd* target, BOOL disable_if_no_handler) override;
};

class CMFCRibbonEdit : public CMFCRibbonBaseElement {
    DECLARE_DYNAMIC(CMFCRibbonEdit)
public:
    CMFCRibbonEdit(UINT id, int width, LPCSTR label = nullptr, int image = -1);
    CString GetEditText() const { return m_strEdit; }
    void SetEditText(LPCSTR text);
    int GetWidth() const { return m_nWidth; }
    void SetWidth(int width);
    const char* kind() const override { return "edit"; }
    int default_width() const override;
    // The user's typing (from the widget).
    void user_text(const CString& text) { m_strEdit = text; }

protected:
    CString m_strEdit;
    int m_nWidth = 0;
    int m_nImage = -1;
};

class CMFCRibbonComboBox : public CMFCRibbonEdit {
    DECLARE_DYNAMIC(CMFCRibbonComboBox)
public:
    CMFCRibbonComboBox(UINT id, BOOL has_edit = TRUE, int width = -1, LPCSTR label = nullptr, int image = -1);
    ~CMFCRibbonComboBox() override;

    // Answers the new item's index.
    INT_PTR AddItem(LPCSTR text, DWORD_PTR data = 0);
    LPCSTR GetItem(int index) const;
    DWORD_PTR GetItemData(int index) const;
    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_items.size()); }
    int GetCurSel() const { return m_nCurSel; }
    BOOL SelectItem(int index);
    BOOL SelectItem(LPCSTR text);
    BOOL SelectItem(DWORD_PTR data);
    BOOL DeleteItem(int index);
    BOOL DeleteItem(LPCSTR text);
    void RemoveAllItems();
    // The index of the item with that text (ignoring case), or -1.
    int FindItem(LPCSTR text) const;
    void SetDropDownHeight(int height) { m_nDropDownHeight = height; }
    int GetDropDownHeight() const { return m_nDropDownHeight; }
    void EnableDropDownListResize(BOOL enable = TRUE) { m_bResizeDropDownList = enable; }
    BOOL IsResizeDropDownList() const { return m_bResizeDropDownList; }
    BOOL HasEditBox() const { return m_bHasEditBox; }
    // Called when the user picks an item (and by the select calls); the
    // base sets the edit text.
    virtual void OnSelectItem(int item);
    const char* kind() const override { return "combo"; }
    // The user picked index in the drop-down: selects it and sends the command.
    void user_select(int index);

protected:
    struct item {
        CString text;
        DWORD_PTR data;
    };
    std::vector<item> m_items;
    int m_nCurSel = -1;
    int m_nDropDownHeight = 150;
    BOOL m_bResizeDropDownList = TRUE;
    BOOL m_bHasEditBox = TRUE;
};

// Font combos list the installed families.
class CMFCRibbonFontComboBox : public CMFCRibbonComboBox {
    DECLARE_DYNAMIC(CMFCRibbonFontComboBox)
public:
    explicit CMFCRibbonFontComboBox(UINT id);
    // The family name of an item (-1: the selected one), or "".
    CString GetFontName(int index = -1) const;
};

class CMFCRibbonPanel : public CObject {
    DECLARE_DYNAMIC(CMFCRibbonPanel)
public:
    explicit CMFCRibbonPanel(LPCSTR name = nullptr, HICON icon = nullptr);
    ~CMFCRibbonPanel() override;
    CMFCRibbonPanel(const CMFCRibbonPanel&) = delete;
    CMFCRibbonPanel& operator=(const CMFCRibbonPanel&) = delete;

    // The panel takes the element (and deletes it).
    void Add(CMFCRibbonBaseElement* element);
    void AddSeparator();
    void Insert(CMFCRibbonBaseElement* element, int index);
    BOOL Remove(int index, BOOL delete_element = TRUE);
    int GetCount() const { return static_cast<int>(m_elements.size()); }
    CMFCRibbonBaseElement* GetElement(int index) const;
    CMFCRibbonBaseElement* FindByID(UINT id) const;
    LPCSTR GetName() const { return m_strName; }
    // Key tip of the panel's button while it is collapsed.
    void SetKeys(LPCSTR keys) { m_strKeys = keys ? keys : ""; }
    LPCSTR GetKeys() const { return m_strKeys; }
    // Shown as one drop-down button because the bar is too narrow: a click
    // on it opens the panel's elements, laid out as in the open panel, in a
    // drop-down below it (mx::ribbon_open_panel), which closes when one of
    // its commands runs or the user clicks elsewhere.
    BOOL IsCollapsed() const { return m_collapsed; }
    CMFCRibbonCategory* GetParentCategory() const { return m_pParent; }
    // The panel's frame with its caption along the bottom, in the bar's
    // client coordinates; empty while its tab is not shown.
    CRect GetRect() const { return m_rect; }
    void set_rect(const CRect& rc) { m_rect = rc; }

    void set_parent(CMFCRibbonCategory* c);
    void set_collapsed(bool c) { m_collapsed = c; }
    const std::vector<CMFCRibbonBaseElement*>& elements() const { return m_elements; }
    mx::ribbon_ui* m_ui = nullptr;  // the panel's frame and caption

private:
    CString m_strName;
    CString m_strKeys;
    std::vector<CMFCRibbonBaseElement*> m_elements;
    CMFCRibbonCategory* m_pParent = nullptr;
    bool m_collapsed = false;
    CRect m_rect;
};

class CMFCRibbonCategory : public CObject {
    DECLARE_DYNAMIC(CMFCRibbonCategory)
public:
    // small_images and large_images: the bitmap ids of the category's image
    // strips (square images side by side, as tall as the strip), 0 for none.
    CMFCRibbonCategory(CMFCRibbonBar* bar, LPCSTR name, UINT small_images = 0, UINT large_images = 0);
    ~CMFCRibbonCategory() override;
    CMFCRibbonCategory(const CMFCRibbonCategory&) = delete;
    CMFCRibbonCategory& operator=(const CMFCRibbonCategory&) = delete;

    CMFCRibbonPanel* AddPanel(LPCSTR name, HICON icon = nullptr);
    int GetPanelCount() const { return static_cast<int>(m_panels.size()); }
    CMFCRibbonPanel* GetPanel(int index) const;
    LPCSTR GetName() const { return m_strName; }
    void SetName(LPCSTR name);
    void SetKeys(LPCSTR keys) { m_strKeys = keys ? keys : ""; }
    LPCSTR GetKeys() const { return m_strKeys; }
    BOOL IsVisible() const { return m_bIsVisible; }
    void set_visible(BOOL v) { m_bIsVisible = v; }
    BOOL IsActive() const;
    CMFCRibbonBar* GetParentRibbonBar() const { return m_pParentRibbonBar; }

    // The first element of the category's whole tree with the id (panels
    // collapsed or not, nested items too), or null.
    CMFCRibbonBaseElement* FindByID(UINT id, BOOL visible_only = FALSE) const;
    void GetElementsByID(UINT id, std::vector<CMFCRibbonBaseElement*>& out) const;
    // Every element of the tree, depth first.
    void GetElements(std::vector<CMFCRibbonBaseElement*>& out) const;
    // The bitmap id of the small or large image strip, or 0.
    UINT image_strip(BOOL large) const { return large ? m_uiLargeImages : m_uiSmallImages; }

    // The main (application) category's own elements: its menu.
    void add_main_element(CMFCRibbonBaseElement* e);
    const std::vector<CMFCRibbonPanel*>& panels() const { return m_panels; }

private:
    CMFCRibbonBar* m_pParentRibbonBar;
    CString m_strName;
    CString m_strKeys;
    BOOL m_bIsVisible = TRUE;
    UINT m_uiSmallImages = 0;
    UINT m_uiLargeImages = 0;
    std::vector<CMFCRibbonPanel*> m_panels;
};

// The application ("File") button; its menu is the main category.
class CMFCRibbonApplicationButton : public CMFCRibbonButton {
    DECLARE_DYNAMIC(CMFCRibbonApplicationButton)
public:
    CMFCRibbonApplicationButton() = default;
    explicit CMFCRibbonApplicationButton(UINT image_id) { (void)image_id; }
    void SetImage(UINT image_id) { (void)image_id; }
};

// The main category's panel (the application menu).
class CMFCRibbonMainPanel : public CMFCRibbonPanel {
    DECLARE_DYNAMIC(CMFCRibbonMainPanel)
public:
    CMFCRibbonMainPanel() : CMFCRibbonPanel("") {}
};

#ifndef AFX_IDW_RIBBON_BAR
#define AFX_IDW_RIBBON_BAR 0xE806
#endif
#ifndef AFX_RIBBONBAR_HIDE_ELEMENTS
#define AFX_RIBBONBAR_HIDE_ELEMENTS 0x0001
#define AFX_RIBBONBAR_HIDE_ALL 0x0002
#endif

// Registered message sent to the frame after the active category really
// changed (by the user or the program); lParam is the bar.
extern const UINT AFX_WM_ON_CHANGE_RIBBON_CATEGORY;

class CMFCRibbonBar : public CWnd, public mx::cmdui_client {
    DECLARE_DYNAMIC(CMFCRibbonBar)
public:
    explicit CMFCRibbonBar(BOOL replace_frame_caption = TRUE);
    ~CMFCRibbonBar() override;

    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE, UINT id = AFX_IDW_RIBBON_BAR);
    // Builds the categories from ribbon resource id (categories already
    // there are replaced). The application block becomes category 0. An
    // element without a tooltip or description of its own takes them from
    // the string of its command ("description\ntitle").
    BOOL LoadFromResource(UINT id, LPCSTR type = nullptr, HINSTANCE module = nullptr);

    CMFCRibbonCategory* AddCategory(LPCSTR name, UINT small_images = 0, UINT large_images = 0,
                                    CSize small_size = CSize(16, 16), CSize large_size = CSize(32, 32),
                                    int index = -1);
    CMFCRibbonMainPanel* AddMainCategory(LPCSTR name, UINT small_images = 0, UINT large_images = 0,
                                         CSize small_size = CSize(16, 16), CSize large_size = CSize(32, 32));
    BOOL RemoveCategory(int index);
    int GetCategoryCount() const { return static_cast<int>(m_categories.size()); }
    CMFCRibbonCategory* GetCategory(int index) const;
    int GetCategoryIndex(const CMFCRibbonCategory* c) const;
    CMFCRibbonCategory* GetMainCategory() const { return m_pMainCategory; }
    CMFCRibbonCategory* GetActiveCategory() const { return m_pActiveCategory; }
    // Tab clicks come through here; answers FALSE for a hidden or foreign
    // category.
    virtual BOOL SetActiveCategory(CMFCRibbonCategory* category, BOOL force_restore = FALSE);
    // True inside SetActiveCategory when the user picked the tab (a click
    // on it, the wheel, its key tip), up to where the base takes the switch
    // over: a switch the program asks for, also one the frame makes while
    // it follows the user's pick, answers false.
    bool user_pick() const { return m_user_pick; }
    void ShowCategory(int index, BOOL show = TRUE);

    void SetApplicationButton(CMFCRibbonApplicationButton* button, CSize size);
    CMFCRibbonApplicationButton* GetApplicationButton() const { return m_pMainButton; }
    // An element shown right of the tabs; the bar owns it.
    void AddToTabs(CMFCRibbonBaseElement* element);
    const std::vector<CMFCRibbonBaseElement*>& tab_elements() const { return m_tabElements; }
    // The tab row's elements with their nested items, depth first by level.
    std::vector<CMFCRibbonBaseElement*> tab_row_elements() const;

    // Over the whole ribbon: tab-row elements, the application menu and
    // every category, collapsed panels included; null when missing.
    CMFCRibbonBaseElement* FindByID(UINT id, BOOL visible_only = TRUE,
                                    BOOL exclude_quick_access = FALSE) const;
    void GetElementsByID(UINT id, std::vector<CMFCRibbonBaseElement*>& out) const;
    template <class Array>
    void GetElementsByID(UINT id, Array& arr) const {
        std::vector<CMFCRibbonBaseElement*> v;
        GetElementsByID(id, v);
        for (CMFCRibbonBaseElement* e : v) arr.Add(e);
    }

    // Minimised: only the tab row shows.
    void ToggleMimimizeState();
    BOOL IsMinimized() const { return m_minimized; }
    DWORD GetHideFlags() const { return m_minimized ? AFX_RIBBONBAR_HIDE_ELEMENTS : 0; }
    void RecalcLayout();
    void ForceRecalcLayout() { RecalcLayout(); }
    BOOL IsReplaceFrameCaption() const { return m_bReplaceFrameCaption; }
    void SetWindows7Look(BOOL on, BOOL recalc = TRUE) {
        m_windows7 = on;
        (void)recalc;
    }
    BOOL IsWindows7Look() const { return m_windows7; }

    // The bar's own popup menu over an element; the base shows nothing
    // and answers FALSE.
    virtual BOOL OnShowRibbonContextMenu(CWnd* wnd, int x, int y, CMFCRibbonBaseElement* hit);

    // Key tips: Alt starts, a category's keys (or a tab-row element's) pick
    // the tab, an element's keys activate it; a menu or split button's keys
    // open its items' turn, whose keys activate an item; a collapsed
    // panel's keys drop it down and open its elements' turn. Each turn
    // matches its own scope only: the tab row, the tab's shown elements
    // outside menus with its collapsed panels, one collapsed panel's
    // elements, one menu's items. Escape steps back (and closes the
    // drop-down it leaves); Shift and Caps Lock (for a capital)
    // keep the tips, any other key ends them. Answers TRUE when the key
    // was used.
    BOOL ProcessKeyTip(UINT vk);
    BOOL IsKeyTipMode() const { return m_keytip_state != 0; }
    // A key as the frame sees it before the focused window (message
    // WM_KEYDOWN, WM_SYSKEYDOWN or their key-up): Alt pressed and released
    // alone starts key tips or ends them; a letter with Alt held that
    // starts a tab's (or a tab-row element's, or the application button's)
    // key tip is its first key; with key tips on, ProcessKeyTip. Answers
    // TRUE when the key was used.
    BOOL OnKeyTipKey(UINT message, UINT vk);
    // Ends key tips (a click, a window that takes the keyboard). A drop-down
    // opened by a panel's key tip stays open, for the mouse and the arrows.
    void CancelKeyTips();
    // A collapsed panel's drop-down closed (a click elsewhere): key tips
    // that were choosing among its elements end.
    void panel_closed(CMFCRibbonPanel* panel);
    // The key tips shown: an element's (element set), a tab's (category
    // index, element null), a collapsed panel's (panel set, element null),
    // with their keys. Empty while key tips are off.
    struct keytip {
        CMFCRibbonBaseElement* element;
        int category;
        CString keys;
        CMFCRibbonPanel* panel = nullptr;
    };
    std::vector<keytip> GetShownKeyTips() const;

    // Tab geometry in client coordinates (after layout): category index
    // or -1 at a point of the tab row.
    int HitTestTab(CPoint pt) const;
    CRect GetTabRect(int index) const;
    static constexpr int tab_row_height = 24;
    static constexpr int panel_area_height = 92;

    // While the frame's active MDI child is maximised, its minimise,
    // restore and close buttons stand at the right end of the tab row.
    enum mdi_button { mdi_minimize, mdi_restore, mdi_close, mdi_button_count };
    // The frame's active child when it is maximised, else null.
    CMDIChildWnd* maximized_child() const;
    // A button's rectangle in client coordinates (after layout); empty
    // while no child is maximised or for another index.
    CRect mdi_button_rect(int which) const;
    // A click on one: minimises or restores the child, or sends it
    // WM_CLOSE, which its handler may refuse.
    void on_mdi_button(int which);

    void update_cmd_ui() override;
    CFrameWnd* target_frame() const;
    // The whole tree changed: widgets are rebuilt at the next layout.
    void tree_changed();
    std::vector<CRect> m_tabRects;  // per category index; empty rect: none
    CRect m_mdiRects[mdi_button_count];
    mx::ribbon_ui* m_mdi_ui = nullptr;  // the strip of the child's buttons

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnLButtonDown(UINT flags, CPoint pt);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
    afx_msg void OnContextMenu(CWnd* wnd, CPoint pt);
    DECLARE_MESSAGE_MAP()

private:
    void clear();
    void activate_element(CMFCRibbonBaseElement* e);
    std::vector<CMFCRibbonBaseElement*> keytip_elements() const;
    std::vector<CMFCRibbonPanel*> keytip_panels() const;
    void keytips_changed();
    bool m_alt_armed = false;  // Alt is down with no other key since
    std::vector<CMFCRibbonCategory*> m_categories;
    CMFCRibbonCategory* m_pMainCategory = nullptr;
    CMFCRibbonCategory* m_pActiveCategory = nullptr;
    CMFCRibbonApplicationButton* m_pMainButton = nullptr;
    bool m_own_main_button = false;
    std::vector<CMFCRibbonBaseElement*> m_tabElements;
    BOOL m_bReplaceFrameCaption;
    bool m_minimized = false;
    BOOL m_windows7 = FALSE;
    // 0 off, 1 choosing a category, 2 an element, 3 a menu's item, 4 an
    // element of a collapsed panel's drop-down
    int m_keytip_state = 0;
    bool m_user_pick = false;  // see user_pick
    bool m_loading = false;    // LoadFromResource lays the bar out once, at its end
    // SetActiveCategory for the user's pick.
    BOOL pick_category(CMFCRibbonCategory* category, BOOL force_restore = FALSE);
    CString m_keytip_typed;
    CMFCRibbonBaseElement* m_keytip_menu = nullptr;  // the menu of turn 3
    CMFCRibbonPanel* m_keytip_panel = nullptr;       // the dropped panel of turn 4 (and its menus)
    void close_keytip_panel();
};

namespace mx {
// Lays out and paints the bar's widgets (ribbon_qt.cpp).
void ribbon_register();
void ribbon_layout(CMFCRibbonBar* bar);
// Lets a maximised MDI child of the bar's window give up its own caption
// (its buttons then show only in the tab row), or stops it.
void ribbon_host_mdi_buttons(CMFCRibbonBar* bar, bool on);
void ribbon_sync(CMFCRibbonBaseElement* e);
// Focuses an edit or combo; in a collapsed panel its drop-down opens first.
void ribbon_focus(CMFCRibbonBaseElement* e);
// Shows the bar's key tips (GetShownKeyTips) as labels over what they
// name, or hides them.
void ribbon_show_keytips(CMFCRibbonBar* bar);
// Opens the application button's menu, as a click on it does (once the
// key that asked has been handled).
void ribbon_open_application_menu(CMFCRibbonBar* bar);
// A collapsed panel's drop-down: opens it as a click on the panel's button
// does (nothing for a panel that is not collapsed or not shown), and
// whether it is open. While it is open its elements' rectangles are where
// they show, in the bar's client coordinates (outside the bar).
void ribbon_open_panel(CMFCRibbonPanel* panel);
bool ribbon_panel_dropped(const CMFCRibbonPanel* panel);
// Closes the panel's drop-down if it is open.
void ribbon_close_panel(CMFCRibbonPanel* panel);
int ribbon_text_width(LPCSTR text);
}  // namespace mx
