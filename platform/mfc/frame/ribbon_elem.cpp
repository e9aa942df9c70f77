// Ribbon elements: buttons, check boxes, labels, separators, groups,
// edits and combo boxes; their texts, states and nested items.
#include <strings.h>

#include <algorithm>

#include "mfc/frame/framewnd.h"
#include "mfc/frame/ribbon.h"

// Keeps the ribbon's state in a tree of elements, where each element owns its nested items and
// mx::ribbon_sync copies the state to the Qt controls. Setters store a value first and call
// changed() last, because the sync reads the stored fields. Parent pointers run up the tree, and a
// click follows them to the bar and its frame, which receives WM_COMMAND. In the other direction,
// OnUpdateCmdUI asks the frame's handlers for the enabled state, check and text, then passes down
// to the nested items.
IMPLEMENT_DYNAMIC(CMFCRibbonBaseElement, CObject)
IMPLEMENT_DYNAMIC(CMFCRibbonButton, CMFCRibbonBaseElement)
IMPLEMENT_DYNAMIC(CMFCRibbonCheckBox, CMFCRibbonBaseElement)
IMPLEMENT_DYNAMIC(CMFCRibbonLabel, CMFCRibbonBaseElement)
IMPLEMENT_DYNAMIC(CMFCRibbonSeparator, CMFCRibbonBaseElement)
IMPLEMENT_DYNAMIC(CMFCRibbonButtonsGroup, CMFCRibbonBaseElement)
IMPLEMENT_DYNAMIC(CMFCRibbonEdit, CMFCRibbonBaseElement)
IMPLEMENT_DYNAMIC(CMFCRibbonComboBox, CMFCRibbonEdit)
IMPLEMENT_DYNAMIC(CMFCRibbonFontComboBox, CMFCRibbonComboBox)
IMPLEMENT_DYNAMIC(CMFCRibbonApplicationButton, CMFCRibbonButton)

CString AfxRibbonDisplayText(LPCSTR text) {
    CString out;
    if (!text) return out;
    // "&Save && E&xit" comes out as "Save & Exit"; null gives an empty string.
    for (const char* p = text; *p; ++p) {
        if (*p == '&') {
            // After a final '&', p[1] is the terminating null, so looking ahead stays inside the
            // string and that ampersand is dropped.
            if (p[1] == '&') {
                out += '&';
                ++p;
            }
            continue;  // a single ampersand marks a mnemonic: not shown
        }
        out += *p;
    }
    return out;
}

// ---- base ------------------------------------------------------------------

CMFCRibbonBaseElement::~CMFCRibbonBaseElement() {
    // Nested items are owned, so they must come from new and belong to one parent only.
    for (CMFCRibbonBaseElement* e : m_arSubItems) delete e;
    mx::ribbon_ui_free(m_ui);
}

// Does nothing until a layout has made the widget, so setters may run earlier. A nested item
// without a widget refreshes its parent button's menu instead.
void CMFCRibbonBaseElement::changed() { mx::ribbon_sync(this); }

void CMFCRibbonBaseElement::SetText(LPCSTR text) {
    m_strText = text ? text : "";
    changed();
}
void CMFCRibbonBaseElement::SetToolTipText(LPCSTR text) {
    m_strToolTip = text ? text : "";
    changed();
}
void CMFCRibbonBaseElement::SetDescription(LPCSTR text) {
    m_strDescription = text ? text : "";
    changed();
}
// Both strings are replaced on each call: null for either one clears its earlier value.
void CMFCRibbonBaseElement::SetKeys(LPCSTR keys, LPCSTR menu_keys) {
    m_strKeys = keys ? keys : "";
    m_strMenuKeys = menu_keys ? menu_keys : "";
    changed();
}

// Climbs from the element through its parents. The first level with a category answers with that
// category's bar, else the first with a bar pointer; a detached element gets null.
CMFCRibbonBar* CMFCRibbonBaseElement::GetTopLevelRibbonBar() const {
    for (const CMFCRibbonBaseElement* e = this; e; e = e->m_pParentElement) {
        if (e->m_pParent) return e->m_pParent->GetParentRibbonBar();
        if (e->m_pRibbonBar) return e->m_pRibbonBar;
    }
    return nullptr;
}

// Items added later are not given this pointer by add_sub, but GetTopLevelRibbonBar still reaches
// it through m_pParentElement.
void CMFCRibbonBaseElement::set_ribbon_bar(CMFCRibbonBar* bar) {
    m_pRibbonBar = bar;
    for (CMFCRibbonBaseElement* s : m_arSubItems) s->set_ribbon_bar(bar);
}

// The range test comes before the cast, where -1 would become a huge index.
CMFCRibbonBaseElement* CMFCRibbonBaseElement::GetSubItem(int i) const {
    return i >= 0 && i < GetSubItemCount() ? m_arSubItems[static_cast<std::size_t>(i)] : nullptr;
}

// Takes ownership of e and ignores null. It does not sync, so callers follow it with changed().
void CMFCRibbonBaseElement::add_sub(CMFCRibbonBaseElement* e) {
    if (!e) return;
    m_arSubItems.push_back(e);
    e->set_parents(m_pParent, m_pParentPanel, this);
}

// Category and panel are copied into the whole subtree, so items nested before their root was
// placed get them here too.
void CMFCRibbonBaseElement::set_parents(CMFCRibbonCategory* c, CMFCRibbonPanel* p, CMFCRibbonBaseElement* e) {
    m_pParent = c;
    m_pParentPanel = p;
    m_pParentElement = e;
    for (CMFCRibbonBaseElement* s : m_arSubItems) s->set_parents(c, p, this);
}

// Searches depth first, the element before its items, and the first match wins. ID 0 means no
// command and matches nothing.
CMFCRibbonBaseElement* CMFCRibbonBaseElement::FindByID(UINT id) {
    if (m_nID == id && id != 0) return this;
    for (CMFCRibbonBaseElement* s : m_arSubItems)
        if (CMFCRibbonBaseElement* f = s->FindByID(id)) return f;
    return nullptr;
}

// Appends every match to out without clearing it first.
void CMFCRibbonBaseElement::collect_by_id(UINT id, std::vector<CMFCRibbonBaseElement*>& out) {
    if (m_nID == id && id != 0) out.push_back(this);
    for (CMFCRibbonBaseElement* s : m_arSubItems) s->collect_by_id(id, out);
}

void CMFCRibbonBaseElement::OnUpdateCmdUI(CCmdUI* ui, CFrameWnd* target, BOOL disable_if_no_handler) {
    if (!ui || !target || m_nID == 0) return;
    // One CCmdUI serves the whole tree, so its fields are reset here, or the previous element's
    // answers would leak into this one.
    ui->m_nID = m_nID;
    ui->m_pOther = this;
    ui->m_enabled = TRUE;
    // A value still at -1 after the update means no handler set a check, and m_bIsChecked stays; 0
    // clears it, any other value sets it.
    ui->m_check = -1;
    ui->m_text_set = false;
    ui->DoUpdate(target, disable_if_no_handler);
    bool dirty = false;
    if (m_bIsDisabled != !ui->m_enabled) {
        m_bIsDisabled = !ui->m_enabled;
        dirty = true;
    }
    if (ui->m_check != -1 && m_bIsChecked != (ui->m_check != 0)) {
        m_bIsChecked = ui->m_check != 0;
        dirty = true;
    }
    if (ui->m_text_set && m_strText != ui->m_text) {
        m_strText = ui->m_text;
        dirty = true;
    }
    // Syncing refills a combo's list and a button's menu, so it is done only when something
    // differs.
    if (dirty) changed();
    // Comes last because the items overwrite the answers in ui.
    for (CMFCRibbonBaseElement* s : m_arSubItems) s->OnUpdateCmdUI(ui, target, disable_if_no_handler);
}

void CMFCRibbonBaseElement::OnClick() {
    if (m_nID == 0 || m_bIsDisabled) return;
    CMFCRibbonBar* bar = GetTopLevelRibbonBar();
    CFrameWnd* f = bar ? bar->target_frame() : nullptr;
    // SendMessage returns after the handler has run. The handler may destroy this element, so no
    // member is used afterwards.
    if (f && f->m_hWnd) f->SendMessage(WM_COMMAND, MAKEWPARAM(m_nID, 0), 0);
}

// ---- buttons ---------------------------------------------------------------

CMFCRibbonButton::CMFCRibbonButton(UINT id, LPCSTR text, int small_image, int large_image,
                                   BOOL always_show_description)
    : m_nSmallImageIndex(small_image),
      m_nLargeImageIndex(large_image),
      m_bAlwaysShowDescription(always_show_description) {
    // Constructors write the fields directly: there is no widget to sync yet.
    m_nID = id;
    m_strText = text ? text : "";
}

CMFCRibbonButton::CMFCRibbonButton(UINT id, LPCSTR text, HICON icon, BOOL always_show_description, HICON,
                                   BOOL, BOOL)
    : m_hIcon(icon), m_bAlwaysShowDescription(always_show_description) {
    m_nID = id;
    m_strText = text ? text : "";
}

// Takes ownership of item. With three items, index 1 inserts before the second, while -1 or 3
// appends.
void CMFCRibbonButton::AddSubItem(CMFCRibbonBaseElement* item, int index) {
    if (!item) return;
    if (index < 0 || index >= GetSubItemCount()) {
        add_sub(item);
    } else {
        m_arSubItems.insert(m_arSubItems.begin() + index, item);
        // The insertion bypasses add_sub, so the parents are set here.
        item->set_parents(m_pParent, m_pParentPanel, this);
    }
    changed();
}

void CMFCRibbonButton::RemoveAllSubItems() {
    for (CMFCRibbonBaseElement* e : m_arSubItems) delete e;
    m_arSubItems.clear();
    // Actions in the button's menu still point to the deleted items until this sync clears them.
    changed();
}

void CMFCRibbonButton::SetMenu(HMENU menu, BOOL, BOOL) {
    // Menu items become nested buttons.
    CMenu* m = CMenu::FromHandle(menu);
    if (!m) return;
    for (int i = 0; i < m->GetMenuItemCount(); ++i) {
        CString text;
        m->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        UINT id = m->GetMenuItemID(i);
        // Separators report ID 0 and submenus -1; neither becomes a button. The others are
        // appended to the items already present.
        if (id == 0 || id == static_cast<UINT>(-1)) continue;
        AddSubItem(new CMFCRibbonButton(id, text));
    }
}

void CMFCRibbonButton::SetIcon(HICON icon) {
    m_hIcon = icon;
    changed();
}

void CMFCRibbonButton::SetImageIndex(int index, BOOL large) {
    (large ? m_nLargeImageIndex : m_nSmallImageIndex) = index;
    changed();
}

// Text 40 wide with an icon and nested items gives 40 + 12 + 20 + 12 = 84; an empty button gets
// the minimum, 24.
int CMFCRibbonButton::default_width() const {
    int w = mx::ribbon_text_width(AfxRibbonDisplayText(m_strText)) + 12;
    if (m_hIcon || m_nSmallImageIndex >= 0) w += 20;
    if (!m_arSubItems.empty()) w += 12;
    return std::max(w, 24);
}

CMFCRibbonCheckBox::CMFCRibbonCheckBox(UINT id, LPCSTR text) {
    m_nID = id;
    m_strText = text ? text : "";
}

CMFCRibbonLabel::CMFCRibbonLabel(LPCSTR text, BOOL) { m_strText = text ? text : ""; }

int CMFCRibbonLabel::default_width() const {
    return mx::ribbon_text_width(AfxRibbonDisplayText(m_strText)) + 6;
}

// ---- groups ----------------------------------------------------------------

void CMFCRibbonButtonsGroup::AddButton(CMFCRibbonBaseElement* item) {
    add_sub(item);
    changed();
}

int CMFCRibbonButtonsGroup::default_width() const {
    int w = 0;
    // The gap of 2 follows the last item too: two items of 24 make 52.
    for (CMFCRibbonBaseElement* e : m_arSubItems) w += e->default_width() + 2;
    return std::max(w, 8);
}

// The base version stops at ID 0 before reaching the items; a group skips its own ID and always
// passes the update on.
void CMFCRibbonButtonsGroup::OnUpdateCmdUI(CCmdUI* ui, CFrameWnd* target, BOOL disable_if_no_handler) {
    for (CMFCRibbonBaseElement* s : m_arSubItems) s->OnUpdateCmdUI(ui, target, disable_if_no_handler);
}

// ---- edits and combo boxes -------------------------------------------------

CMFCRibbonEdit::CMFCRibbonEdit(UINT id, int width, LPCSTR label, int image)
    : m_nWidth(width), m_nImage(image) {
    m_nID = id;
    m_strText = label ? label : "";
}

// Changes only the text: a combo box keeps m_nCurSel, so the two may differ.
void CMFCRibbonEdit::SetEditText(LPCSTR text) {
    m_strEdit = text ? text : "";
    changed();
}

// The sync does not resize the control; the new width counts at the next layout.
void CMFCRibbonEdit::SetWidth(int width) {
    m_nWidth = width;
    changed();
}

// A label 30 wide with no positive width set gives 36 + 80 = 116. fit_width uses the same fallback
// of 80, so change both together.
int CMFCRibbonEdit::default_width() const {
    int label = m_strText.IsEmpty() ? 0 : mx::ribbon_text_width(AfxRibbonDisplayText(m_strText)) + 6;
    return label + (m_nWidth > 0 ? m_nWidth : 80);
}

CMFCRibbonComboBox::CMFCRibbonComboBox(UINT id, BOOL has_edit, int width, LPCSTR label, int image)
    : CMFCRibbonEdit(id, width, label, image), m_bHasEditBox(has_edit) {}

CMFCRibbonComboBox::~CMFCRibbonComboBox() = default;

// Returns the new item's index. Duplicates are kept, and the selection does not move.
INT_PTR CMFCRibbonComboBox::AddItem(LPCSTR text, DWORD_PTR data) {
    m_items.push_back({CString(text ? text : ""), data});
    changed();
    return static_cast<INT_PTR>(m_items.size()) - 1;
}

// The pointer refers to the stored string, so it holds only until the list changes.
LPCSTR CMFCRibbonComboBox::GetItem(int index) const {
    return index >= 0 && index < static_cast<int>(m_items.size())
               ? m_items[static_cast<std::size_t>(index)].text.GetString()
               : nullptr;
}

// Stored data may itself be 0, so 0 does not prove a bad index.
DWORD_PTR CMFCRibbonComboBox::GetItemData(int index) const {
    return index >= 0 && index < static_cast<int>(m_items.size())
               ? m_items[static_cast<std::size_t>(index)].data
               : 0;
}

// Index -1 clears the selection and the text. No command is sent, unlike in user_select.
BOOL CMFCRibbonComboBox::SelectItem(int index) {
    if (index < -1 || index >= static_cast<int>(m_items.size())) return FALSE;
    m_nCurSel = index;
    OnSelectItem(index);
    changed();
    return TRUE;
}

BOOL CMFCRibbonComboBox::SelectItem(LPCSTR text) {
    int i = FindItem(text);
    // The test for i >= 0 matters: a failed search gives -1, which SelectItem would take as a
    // request to clear the selection.
    return i >= 0 && SelectItem(i);
}

// When several items share the data, the first is selected.
BOOL CMFCRibbonComboBox::SelectItem(DWORD_PTR data) {
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].data == data) return SelectItem(static_cast<int>(i));
    return FALSE;
}

BOOL CMFCRibbonComboBox::DeleteItem(int index) {
    if (index < 0 || index >= static_cast<int>(m_items.size())) return FALSE;
    m_items.erase(m_items.begin() + index);
    if (m_nCurSel == index) {
        m_nCurSel = -1;
        m_strEdit.Empty();
    } else if (m_nCurSel > index) {
        // Keeps the same item selected: with index 2 selected, deleting item 0 moves the selection
        // to 1.
        --m_nCurSel;
    }
    changed();
    return TRUE;
}

BOOL CMFCRibbonComboBox::DeleteItem(LPCSTR text) {
    int i = FindItem(text);
    return i >= 0 && DeleteItem(i);
}

void CMFCRibbonComboBox::RemoveAllItems() {
    m_items.clear();
    m_nCurSel = -1;
    m_strEdit.Empty();
    changed();
}

// Compares whole strings ignoring case, so "arial" finds "Arial"; the first match wins.
int CMFCRibbonComboBox::FindItem(LPCSTR text) const {
    if (!text) return -1;
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (strcasecmp(m_items[i].text.GetString(), text) == 0) return static_cast<int>(i);
    return -1;
}

// Must run before changed(), which copies m_strEdit to the control.
void CMFCRibbonComboBox::OnSelectItem(int item) {
    m_strEdit = item >= 0 && item < static_cast<int>(m_items.size())
                    ? m_items[static_cast<std::size_t>(item)].text
                    : CString();
}

// Runs when the user picks an item in the control. Selection and text are stored before OnClick,
// so the command's handler reads the new choice.
void CMFCRibbonComboBox::user_select(int index) {
    if (index < 0 || index >= static_cast<int>(m_items.size())) return;
    m_nCurSel = index;
    OnSelectItem(index);
    changed();
    OnClick();
}

CMFCRibbonFontComboBox::CMFCRibbonFontComboBox(UINT id) : CMFCRibbonComboBox(id, TRUE, 120) {
    // The installed families and the substitute names, as the font
    // enumeration answers them.
    static const char* const kFaces[] = {"Arial",           "Courier New",     "DejaVu Sans",
                                         "Liberation Mono", "Liberation Sans", "Liberation Serif",
                                         "MS Sans Serif",   "Tahoma",          "Times New Roman"};
    // All faces carry data 0, so selecting by data 0 picks the first, "Arial".
    for (const char* f : kFaces) AddItem(f, 0);
}

CString CMFCRibbonFontComboBox::GetFontName(int index) const {
    // A negative index means the current selection; with none, it stays -1 and the result is
    // empty.
    if (index < 0) index = m_nCurSel;
    LPCSTR s = GetItem(index);
    return s ? CString(s) : CString();
}
