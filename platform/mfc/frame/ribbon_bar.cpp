// The ribbon's tree (categories, panels) and the bar: loading from a
// ribbon resource, the active category, searches by id, minimising, key
// tips and the idle update of the shown elements.
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "mfc/base/resources.h"
#include "mfc/frame/frameres.h"
#include "mfc/frame/framewnd.h"
#include "mfc/frame/ribbon.h"

// Builds and owns the ribbon tree, keeps one category active and turns clicks, wheel steps and key
// tips into actions on it. Ownership runs downwards: the bar deletes categories and tab-row
// elements, a category its panels, a panel its elements. Changes to the tree end in RecalcLayout,
// which does nothing without a window or during a load. Key tips are a state machine held in
// m_keytip_state, m_keytip_typed, m_keytip_menu and m_keytip_panel, so the methods that list the
// tips and those that act on keys have to agree on these four.
IMPLEMENT_DYNAMIC(CMFCRibbonPanel, CObject)
IMPLEMENT_DYNAMIC(CMFCRibbonMainPanel, CMFCRibbonPanel)
IMPLEMENT_DYNAMIC(CMFCRibbonCategory, CObject)
IMPLEMENT_DYNAMIC(CMFCRibbonBar, CWnd)

const UINT AFX_WM_ON_CHANGE_RIBBON_CATEGORY = RegisterWindowMessageA("AFX_WM_ON_CHANGE_RIBBON_CATEGORY");

// Keyboard messages are not in this map. Key tips work only when whoever sees the keys passes them
// to OnKeyTipKey.
BEGIN_MESSAGE_MAP(CMFCRibbonBar, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEWHEEL()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

// ---- panels ------------------------------------------------------------------

CMFCRibbonPanel::CMFCRibbonPanel(LPCSTR name, HICON) : m_strName(name ? name : "") {}

// The panel owns its elements, so a pointer got from GetElement or FindByID is dead once the panel
// is gone.
CMFCRibbonPanel::~CMFCRibbonPanel() {
    for (CMFCRibbonBaseElement* e : m_elements) delete e;
    mx::ribbon_ui_free(m_ui);
}

// Elements that were added while the panel had no category carry a null one, so the category is
// handed down to them here. Elements added later get it from Insert.
void CMFCRibbonPanel::set_parent(CMFCRibbonCategory* c) {
    m_pParent = c;
    for (CMFCRibbonBaseElement* e : m_elements) e->set_parents(c, this, nullptr);
}

void CMFCRibbonPanel::Add(CMFCRibbonBaseElement* element) { Insert(element, -1); }

void CMFCRibbonPanel::AddSeparator() { Add(new CMFCRibbonSeparator); }

// Takes ownership of the element. A negative index or one at or past the end appends: with three
// elements, -1 and 3 both append, and 0 puts the element first. A null element is ignored.
void CMFCRibbonPanel::Insert(CMFCRibbonBaseElement* element, int index) {
    if (!element) return;
    if (index < 0 || index >= GetCount())
        m_elements.push_back(element);
    else
        m_elements.insert(m_elements.begin() + index, element);
    element->set_parents(m_pParent, this, nullptr);
    // A panel that is not yet in a category, or whose category has no bar, has nothing to lay out.
    if (m_pParent && m_pParent->GetParentRibbonBar()) m_pParent->GetParentRibbonBar()->tree_changed();
}

// With delete_element the element is destroyed; without it the element passes to the caller, who
// has to delete it or add it elsewhere. An index out of range changes nothing and answers FALSE.
BOOL CMFCRibbonPanel::Remove(int index, BOOL delete_element) {
    if (index < 0 || index >= GetCount()) return FALSE;
    CMFCRibbonBaseElement* e = m_elements[static_cast<std::size_t>(index)];
    m_elements.erase(m_elements.begin() + index);
    if (delete_element) {
        delete e;
    } else {
        // The element lives on outside the tree, so it must not keep pointers to a panel and
        // category that may be deleted before it. Its widget goes too, and m_ui is nulled so that
        // the freed one is not used again.
        e->set_parents(nullptr, nullptr, nullptr);
        mx::ribbon_ui_free(e->m_ui);
        e->m_ui = nullptr;
    }
    if (m_pParent && m_pParent->GetParentRibbonBar()) m_pParent->GetParentRibbonBar()->tree_changed();
    return TRUE;
}

CMFCRibbonBaseElement* CMFCRibbonPanel::GetElement(int index) const {
    return index >= 0 && index < GetCount() ? m_elements[static_cast<std::size_t>(index)] : nullptr;
}

// Answers the first match in panel order; when an id occurs more than once, GetElementsByID on the
// category collects them all.
CMFCRibbonBaseElement* CMFCRibbonPanel::FindByID(UINT id) const {
    for (CMFCRibbonBaseElement* e : m_elements)
        if (CMFCRibbonBaseElement* f = e->FindByID(id)) return f;
    return nullptr;
}

// ---- categories ------------------------------------------------------------

CMFCRibbonCategory::CMFCRibbonCategory(CMFCRibbonBar* bar, LPCSTR name, UINT small_images, UINT large_images)
    : m_pParentRibbonBar(bar),
      m_strName(name ? name : ""),
      m_uiSmallImages(small_images),
      m_uiLargeImages(large_images) {}

CMFCRibbonCategory::~CMFCRibbonCategory() {
    for (CMFCRibbonPanel* p : m_panels) delete p;
}

// The category owns the new panel; the returned pointer is for filling it. The parent is set
// before the bar is told, so that the layout finds the panel already linked to its category.
CMFCRibbonPanel* CMFCRibbonCategory::AddPanel(LPCSTR name, HICON icon) {
    auto* p = new CMFCRibbonPanel(name, icon);
    m_panels.push_back(p);
    p->set_parent(this);
    if (m_pParentRibbonBar) m_pParentRibbonBar->tree_changed();
    return p;
}

// Everything in the application menu goes into the first panel, which is made on first use as a
// CMFCRibbonMainPanel. AddMainCategory relies on that type for its cast.
void CMFCRibbonCategory::add_main_element(CMFCRibbonBaseElement* e) {
    if (m_panels.empty()) {
        auto* p = new CMFCRibbonMainPanel;
        m_panels.push_back(p);
        p->set_parent(this);
    }
    m_panels.front()->Add(e);
}

CMFCRibbonPanel* CMFCRibbonCategory::GetPanel(int index) const {
    return index >= 0 && index < GetPanelCount() ? m_panels[static_cast<std::size_t>(index)] : nullptr;
}

// A null name becomes an empty one. The tab shows the name, so the bar is laid out again.
void CMFCRibbonCategory::SetName(LPCSTR name) {
    m_strName = name ? name : "";
    if (m_pParentRibbonBar) m_pParentRibbonBar->RecalcLayout();
}

BOOL CMFCRibbonCategory::IsActive() const {
    return m_pParentRibbonBar && m_pParentRibbonBar->GetActiveCategory() == this;
}

CMFCRibbonBaseElement* CMFCRibbonCategory::FindByID(UINT id, BOOL visible_only) const {
    // Collapsed panels and hidden tabs keep their elements: the search
    // covers the whole tree. visible_only skips elements hidden one by one.
    for (CMFCRibbonPanel* p : m_panels)
        for (CMFCRibbonBaseElement* e : p->elements()) {
            // A hidden match does not end the search: with visible_only set, a later element with
            // the same id can still be the answer.
            CMFCRibbonBaseElement* f = e->FindByID(id);
            if (f && (!visible_only || f->IsVisible())) return f;
        }
    return nullptr;
}

// Appends to out without emptying it, so that the bar can gather the matches of several categories
// in one vector.
void CMFCRibbonCategory::GetElementsByID(UINT id, std::vector<CMFCRibbonBaseElement*>& out) const {
    for (CMFCRibbonPanel* p : m_panels)
        for (CMFCRibbonBaseElement* e : p->elements()) e->collect_by_id(id, out);
}

// Walks depth first, a parent before its sub-items, and so includes menu items that the panel's
// own list does not hold. Appends to out without emptying it.
void CMFCRibbonCategory::GetElements(std::vector<CMFCRibbonBaseElement*>& out) const {
    struct walk {
        static void run(CMFCRibbonBaseElement* e, std::vector<CMFCRibbonBaseElement*>& out) {
            out.push_back(e);
            for (int i = 0; i < e->GetSubItemCount(); ++i) run(e->GetSubItem(i), out);
        }
    };
    for (CMFCRibbonPanel* p : m_panels)
        for (CMFCRibbonBaseElement* e : p->elements()) walk::run(e, out);
}

// ---- the bar -----------------------------------------------------------------

CMFCRibbonBar::CMFCRibbonBar(BOOL replace_frame_caption) : m_bReplaceFrameCaption(replace_frame_caption) {}

// The order matters. The idle update is cut off first, then the window is destroyed while the tree
// still exists, because OnDestroy walks the tree to free its widgets; only then is the tree
// deleted.
CMFCRibbonBar::~CMFCRibbonBar() {
    mx::remove_cmdui_client(this);
    if (m_hWnd) DestroyWindow();
    clear();
}

// Empties the tree and every pointer into it, so pointers to elements kept outside are dead
// afterwards. The main category sits in m_categories and is deleted with the rest, so
// m_pMainCategory is only nulled. The main button is deleted only when LoadFromResource made it;
// one given through SetApplicationButton stays with its giver.
void CMFCRibbonBar::clear() {
    m_keytip_state = 0;
    m_keytip_menu = nullptr;
    for (CMFCRibbonCategory* c : m_categories) delete c;
    m_categories.clear();
    for (CMFCRibbonBaseElement* e : m_tabElements) delete e;
    m_tabElements.clear();
    if (m_own_main_button) delete m_pMainButton;
    m_pMainButton = nullptr;
    m_own_main_button = false;
    m_pMainCategory = nullptr;
    m_pActiveCategory = nullptr;
}

// Needs a parent. If that parent is a frame, the bar is added to its top bars; under any other
// window it is created all the same. The idle update and the hosting of MDI buttons are set up
// only after the window exists, and OnDestroy takes both back.
BOOL CMFCRibbonBar::Create(CWnd* parent, DWORD style, UINT id) {
    if (!parent) return FALSE;
    mx::ribbon_register();
    // The starting height is the tab row plus the panel area; the width starts at zero.
    CRect rc(0, 0, 0, tab_row_height + panel_area_height);
    if (!CWnd::Create("MxRibbonBar", "", style | WS_CHILD, rc, parent, id)) return FALSE;
    if (auto* f = DYNAMIC_DOWNCAST(CFrameWnd, parent)) f->add_bar(this, CFrameWnd::bar_top);
    mx::add_cmdui_client(this);
    mx::ribbon_host_mdi_buttons(this, true);
    return TRUE;
}

int CMFCRibbonBar::OnCreate(LPCREATESTRUCT cs) { return CWnd::OnCreate(cs); }

// Undoes what Create set up, then frees the widgets but not the elements, so the tree can outlive
// its window. It runs while the base class still has the window, since GetParent is needed to find
// the frame.
void CMFCRibbonBar::OnDestroy() {
    mx::remove_cmdui_client(this);
    if (auto* f = DYNAMIC_DOWNCAST(CFrameWnd, GetParent())) f->remove_bar(this);
    mx::ribbon_host_mdi_buttons(this, false);
    mx::ribbon_ui_free(m_mdi_ui);
    m_mdi_ui = nullptr;
    for (CRect& rc : m_mdiRects) rc.SetRectEmpty();
    // The widgets die with the window; the tree stays with the object.
    for (CMFCRibbonCategory* c : m_categories) {
        std::vector<CMFCRibbonBaseElement*> all;
        c->GetElements(all);
        for (CMFCRibbonBaseElement* e : all) {
            // The elements survive and their m_ui is read again later, for instance when a panel
            // is deleted, so no freed pointer may stay in it.
            mx::ribbon_ui_free(e->m_ui);
            e->m_ui = nullptr;
        }
        for (CMFCRibbonPanel* p : c->panels()) {
            mx::ribbon_ui_free(p->m_ui);
            p->m_ui = nullptr;
        }
    }
    for (CMFCRibbonBaseElement* e : m_tabElements) {
        // Tab-row elements belong to no category, so the loop above misses them. The list grows
        // while it is read: each element adds its sub-items at the end until no new ones come. An
        // index is used because push_back can move the storage and would break an iterator.
        std::vector<CMFCRibbonBaseElement*> all{e};
        for (std::size_t i = 0; i < all.size(); ++i)
            for (int k = 0; k < all[i]->GetSubItemCount(); ++k) all.push_back(all[i]->GetSubItem(k));
        for (CMFCRibbonBaseElement* x : all) {
            mx::ribbon_ui_free(x->m_ui);
            x->m_ui = nullptr;
        }
    }
    CWnd::OnDestroy();
}

void CMFCRibbonBar::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    mx::ribbon_layout(this);
}

// Answers the nearest frame above the bar, which need not be its direct parent, or null when there
// is none. Callers have to check for null.
CFrameWnd* CMFCRibbonBar::target_frame() const {
    for (CWnd* w = GetParent(); w; w = w->GetParent())
        if (auto* f = DYNAMIC_DOWNCAST(CFrameWnd, w)) return f;
    return nullptr;
}

void CMFCRibbonBar::tree_changed() { RecalcLayout(); }

// Without a window there is nothing to place, so the tree can be built before Create. While
// m_loading is set the calls are dropped, and LoadFromResource makes one call at the end.
void CMFCRibbonBar::RecalcLayout() {
    if (m_hWnd && !m_loading) mx::ribbon_layout(this);
}

namespace {
// Builds element lines [i, end) at depth d into a parent; answers the next line.
CMFCRibbonBaseElement* make_element(const mx::ribbon_item_res& it) {
    // Makes one element from one line; lines nested below it are added by build_children. A kind
    // that is not listed leaves e null, and the callers pass over that line.
    std::string k = it.kind;
    const UINT id = static_cast<UINT>(it.id);
    CMFCRibbonBaseElement* e = nullptr;
    if (k == "button") {
        auto* b = new CMFCRibbonButton(id, it.text, it.small_image, it.large_image,
                                       (it.flags & mx::ribbon_alwaysdesc) != 0);
        b->set_toggle((it.flags & mx::ribbon_toggle) != 0);
        b->set_split((it.flags & mx::ribbon_split) != 0);
        e = b;
    } else if (k == "combo" || k == "fontcombo") {
        CMFCRibbonComboBox* c = k == "fontcombo"
                                    ? new CMFCRibbonFontComboBox(id)
                                    : new CMFCRibbonComboBox(id, (it.flags & mx::ribbon_hasedit) != 0,
                                                             it.width > 0 ? it.width : -1, it.text);
        // The font combo's constructor takes only the id, so text and width have to be set
        // afterwards.
        if (k == "fontcombo") c->SetText(it.text);
        if (it.width > 0) c->SetWidth(it.width);
        if (it.dropheight > 0) c->SetDropDownHeight(it.dropheight);
        if (it.flags & mx::ribbon_fixedlist) c->EnableDropDownListResize(FALSE);
        // The items are one string cut at newlines: "One\nTwo" gives "One" with item_data[0] and
        // "Two" with item_data[1]. A string without a newline is a single item, and a trailing
        // newline adds an empty last item. When item_data is given it needs an entry for each of
        // these pieces; when it is absent each item gets 0.
        if (it.items) {
            const char* s = it.items;
            int n = 0;
            while (true) {
                const char* nl = std::strchr(s, '\n');
                CString text(s, nl ? static_cast<int>(nl - s) : static_cast<int>(std::strlen(s)));
                c->AddItem(text, it.item_data ? static_cast<DWORD_PTR>(it.item_data[n]) : 0);
                ++n;
                if (!nl) break;
                s = nl + 1;
            }
        }
        e = c;
    } else if (k == "edit") {
        e = new CMFCRibbonEdit(id, it.width > 0 ? it.width : 80, it.text);
    } else if (k == "check") {
        e = new CMFCRibbonCheckBox(id, it.text);
    } else if (k == "label") {
        e = new CMFCRibbonLabel(it.text);
        // The label's constructor takes no id, so it is set here; without it FindByID could not
        // find the label by the id in its line.
        e->SetID(id);
    } else if (k == "separator") {
        e = new CMFCRibbonSeparator;
    } else if (k == "group") {
        e = new CMFCRibbonButtonsGroup;
    }
    if (!e) return nullptr;
    if (it.keytip) e->SetKeys(it.keytip);
    // The command's string "description\ntitle" gives what the line leaves out.
    const char* prompt = it.id > 0 ? mx::find_string(static_cast<UINT>(it.id)) : nullptr;
    // "Opens a file\nOpen" gives the description "Opens a file" and the tooltip "Open". A string
    // without a newline is all description and gives no tooltip. Texts in the line itself win over
    // both.
    const char* nl = prompt ? std::strchr(prompt, '\n') : nullptr;
    if (it.tooltip)
        e->SetToolTipText(it.tooltip);
    else if (nl)
        e->SetToolTipText(nl + 1);
    if (it.description)
        e->SetDescription(it.description);
    else if (prompt)
        e->SetDescription(nl ? CString(prompt, static_cast<int>(nl - prompt)) : CString(prompt));
    return e;
}

// A category line's image strip (a bitmap id), 0 for none.
UINT strip_of(int id) { return id > 0 ? static_cast<UINT>(id) : 0; }

std::size_t build_children(const mx::ribbon_res& r, std::size_t i, int depth, CMFCRibbonBaseElement* into) {
    while (i < r.count && r.items[i].depth >= depth) {
        CMFCRibbonBaseElement* e = make_element(r.items[i]);
        ++i;
        if (!e) continue;
        std::size_t next = build_children(r, i, depth + 1, e);
        i = next;
        // Only a group or a button takes children here. Under any other parent the child, with all
        // that was built below it, is deleted, since nothing would own it.
        if (auto* g = DYNAMIC_DOWNCAST(CMFCRibbonButtonsGroup, into))
            g->AddButton(e);
        else if (auto* b = DYNAMIC_DOWNCAST(CMFCRibbonButton, into))
            b->AddSubItem(e);
        else
            delete e;
    }
    return i;
}
}  // namespace

// The resource is looked up before the old tree is cleared, so an unknown id answers FALSE and
// leaves the ribbon as it was. On success the old tree is gone, with every pointer into it. The
// second and third arguments are not used.
BOOL CMFCRibbonBar::LoadFromResource(UINT id, LPCSTR, HINSTANCE) {
    const mx::ribbon_res* r = mx::find_ribbon(static_cast<int>(id));
    if (!r) return FALSE;
    clear();
    // Each category, panel and element added would lay the whole bar out
    // again: the bar is laid out once, when all of them are in.
    m_loading = true;
    // cat and panel are the place where the next line goes. A new category resets panel to null,
    // so that elements listed before its first panel line do not land in the previous category's
    // last panel.
    CMFCRibbonCategory* cat = nullptr;
    CMFCRibbonPanel* panel = nullptr;
    std::size_t i = 0;
    while (i < r->count) {
        const mx::ribbon_item_res& it = r->items[i];
        std::string k = it.kind;
        if (k == "application") {
            // Made here and so owned by the bar; the flag tells clear and SetApplicationButton to
            // delete it.
            m_pMainButton = new CMFCRibbonApplicationButton;
            m_own_main_button = true;
            m_pMainButton->set_ribbon_bar(this);
            m_pMainButton->SetText(it.text);
            if (it.keytip) m_pMainButton->SetKeys(it.keytip);
            AddMainCategory(it.text, strip_of(it.small_image), strip_of(it.large_image));
            cat = m_pMainCategory;
            panel = nullptr;
            ++i;
            // The menu's elements sit one level deeper.
            while (i < r->count && r->items[i].depth >= 1) {
                CMFCRibbonBaseElement* e = make_element(r->items[i]);
                ++i;
                if (!e) continue;
                // Lines at depth 2 or more become sub-items of the depth 1 element just made, and
                // i moves past them.
                i = build_children(*r, i, 2, e);
                m_pMainCategory->add_main_element(e);
            }
            continue;
        }
        if (k == "category") {
            cat = AddCategory(it.text, strip_of(it.small_image), strip_of(it.large_image));
            if (it.keytip) cat->SetKeys(it.keytip);
            panel = nullptr;
            ++i;
            continue;
        }
        if (k == "panel") {
            // A panel line before any category line has no home: panel stays null, and the
            // elements that follow it are deleted below.
            panel = cat ? cat->AddPanel(it.text) : nullptr;
            if (panel && it.keytip) panel->SetKeys(it.keytip);
            ++i;
            continue;
        }
        CMFCRibbonBaseElement* e = make_element(it);
        ++i;
        if (!e) continue;
        // The children are read before the element is placed, so i is past them whether the
        // element is kept or deleted.
        i = build_children(*r, i, it.depth + 1, e);
        if (it.depth == 0)
            AddToTabs(e);  // an element outside the categories: the tab row
        else if (panel)
            panel->Add(e);
        else
            delete e;
    }
    // The first tab is shown.
    for (CMFCRibbonCategory* c : m_categories)
        if (c != m_pMainCategory && c->IsVisible()) {
            // AddCategory made the first category it added active; this settles on the first
            // visible one. The member is set directly, so a load sends the frame no
            // AFX_WM_ON_CHANGE_RIBBON_CATEGORY.
            m_pActiveCategory = c;
            break;
        }
    // Has to be reset before the call below, which would otherwise be dropped like those made
    // during the load.
    m_loading = false;
    RecalcLayout();
    return TRUE;
}

// The index counts all categories, the main one included: with a main category at 0, index 1 puts
// the new tab before the others. A negative index or one past the end appends. The bar owns the
// category, and the two sizes are not used.
CMFCRibbonCategory* CMFCRibbonBar::AddCategory(LPCSTR name, UINT small_images, UINT large_images, CSize,
                                               CSize, int index) {
    auto* c = new CMFCRibbonCategory(this, name, small_images, large_images);
    if (index < 0 || index >= GetCategoryCount())
        m_categories.push_back(c);
    else
        m_categories.insert(m_categories.begin() + index, c);
    // With no active tab yet, the new one becomes it, so a ribbon built by code shows a tab
    // without a call to SetActiveCategory.
    if (!m_pActiveCategory && c != m_pMainCategory) m_pActiveCategory = c;
    RecalcLayout();
    return c;
}

CMFCRibbonMainPanel* CMFCRibbonBar::AddMainCategory(LPCSTR name, UINT small_images, UINT large_images, CSize,
                                                    CSize) {
    // The main category comes first (index 0) and is not a tab.
    auto* c = new CMFCRibbonCategory(this, name, small_images, large_images);
    // Indices of categories already present move up by one.
    m_categories.insert(m_categories.begin(), c);
    m_pMainCategory = c;
    c->add_main_element(new CMFCRibbonSeparator);  // makes the main panel
    CMFCRibbonPanel* p = c->GetPanel(0);
    p->Remove(0);
    // The cast holds because the category was empty when add_main_element ran, so its first panel
    // is the CMFCRibbonMainPanel made there. Taking the separator out again leaves that panel
    // empty for the caller.
    return static_cast<CMFCRibbonMainPanel*>(p);
}

// Deletes the category, and the indices after it move down by one. The bar's pointers to it are
// replaced before the delete. If it was active, the first visible tab from the left takes over, or
// none, and the frame is not sent the change message.
BOOL CMFCRibbonBar::RemoveCategory(int index) {
    CMFCRibbonCategory* c = GetCategory(index);
    if (!c) return FALSE;
    m_categories.erase(m_categories.begin() + index);
    if (c == m_pMainCategory) m_pMainCategory = nullptr;
    if (c == m_pActiveCategory) {
        m_pActiveCategory = nullptr;
        for (CMFCRibbonCategory* o : m_categories)
            if (o != m_pMainCategory && o->IsVisible()) {
                m_pActiveCategory = o;
                break;
            }
    }
    delete c;
    RecalcLayout();
    return TRUE;
}

CMFCRibbonCategory* CMFCRibbonBar::GetCategory(int index) const {
    return index >= 0 && index < GetCategoryCount() ? m_categories[static_cast<std::size_t>(index)] : nullptr;
}

// Answers -1 for null or a category of another bar; SetActiveCategory uses this as its membership
// test.
int CMFCRibbonBar::GetCategoryIndex(const CMFCRibbonCategory* c) const {
    for (std::size_t i = 0; i < m_categories.size(); ++i)
        if (m_categories[i] == c) return static_cast<int>(i);
    return -1;
}

// Marks the change as made by the user. The flag is up only while the call is on its way in, so an
// override of SetActiveCategory can tell a click, wheel step or key tip from a call by the
// program.
BOOL CMFCRibbonBar::pick_category(CMFCRibbonCategory* category, BOOL force_restore) {
    m_user_pick = true;
    const BOOL done = SetActiveCategory(category, force_restore);
    m_user_pick = false;
    return done;
}

BOOL CMFCRibbonBar::SetActiveCategory(CMFCRibbonCategory* category, BOOL force_restore) {
    // An override has read the pick; what follows is the program's.
    m_user_pick = false;
    // Null, a category of another bar, the main category and a hidden tab are refused, and the
    // active tab stays.
    if (!category || GetCategoryIndex(category) < 0 || category == m_pMainCategory || !category->IsVisible())
        return FALSE;
    if (force_restore && m_minimized) m_minimized = false;
    // The old tab is kept for the comparison below. The bar is laid out before the frame hears of
    // the change, so a handler that asks for the active category or the tab rectangles gets the
    // new state. Choosing the active tab again still answers TRUE but sends nothing.
    CMFCRibbonCategory* old = m_pActiveCategory;
    m_pActiveCategory = category;
    RecalcLayout();
    if (m_hWnd) Invalidate();
    // The frame hears of a real change only.
    if (old != category)
        if (CFrameWnd* f = target_frame())
            if (f->m_hWnd)
                f->SendMessage(AFX_WM_ON_CHANGE_RIBBON_CATEGORY, 0, reinterpret_cast<LPARAM>(this));
    return TRUE;
}

// The main category is not a tab and is left alone. Showing a tab does not make it active; only
// hiding the active one moves the choice.
void CMFCRibbonBar::ShowCategory(int index, BOOL show) {
    CMFCRibbonCategory* c = GetCategory(index);
    if (!c || c == m_pMainCategory) return;
    c->set_visible(show);
    if (!show && c == m_pActiveCategory) {
        // The next visible tab (after, then before) takes its place.
        CMFCRibbonCategory* next = nullptr;
        // With tabs 1, 2 and 3 and tab 2 being hidden, tab 3 takes over if it is visible,
        // otherwise tab 1. If no tab is left, the active category becomes null, which the other
        // methods allow for.
        for (int i = index + 1; i < GetCategoryCount() && !next; ++i)
            if (GetCategory(i) != m_pMainCategory && GetCategory(i)->IsVisible()) next = GetCategory(i);
        for (int i = index - 1; i >= 0 && !next; --i)
            if (GetCategory(i) != m_pMainCategory && GetCategory(i)->IsVisible()) next = GetCategory(i);
        m_pActiveCategory = next;
    }
    RecalcLayout();
}

void CMFCRibbonBar::SetApplicationButton(CMFCRibbonApplicationButton* button, CSize) {
    // A button loaded from a resource is deleted when another replaces it. The comparison keeps
    // the same button from being deleted just before it is set again. From here on the bar does
    // not own the button it is given.
    if (m_own_main_button && m_pMainButton != button) delete m_pMainButton;
    m_pMainButton = button;
    m_own_main_button = false;
    if (button) button->set_ribbon_bar(this);
    RecalcLayout();
}

// The bar takes ownership, and clear deletes the element. It has no category or panel to reach the
// bar through, so it is given the bar directly.
void CMFCRibbonBar::AddToTabs(CMFCRibbonBaseElement* element) {
    if (!element) return;
    m_tabElements.push_back(element);
    element->set_parents(nullptr, nullptr, nullptr);
    element->set_ribbon_bar(this);
    RecalcLayout();
}

// The tab row is searched first, and visible_only does not apply to it. The main category is in
// m_categories, so application menu items are found too, but the main button itself is not
// searched.
CMFCRibbonBaseElement* CMFCRibbonBar::FindByID(UINT id, BOOL visible_only, BOOL) const {
    for (CMFCRibbonBaseElement* e : m_tabElements)
        if (CMFCRibbonBaseElement* f = e->FindByID(id)) return f;
    // Hidden tabs are skipped when only visible ones are asked for;
    // collapsed panels and inactive tabs count as shown.
    for (CMFCRibbonCategory* c : m_categories) {
        if (visible_only && !c->IsVisible()) continue;
        if (CMFCRibbonBaseElement* f = c->FindByID(id, visible_only)) return f;
    }
    return nullptr;
}

void CMFCRibbonBar::GetElementsByID(UINT id, std::vector<CMFCRibbonBaseElement*>& out) const {
    for (CMFCRibbonBaseElement* e : m_tabElements) e->collect_by_id(id, out);
    for (CMFCRibbonCategory* c : m_categories) c->GetElementsByID(id, out);
}

// The frame is laid out before the bar arranges its own content. While minimised, the active tab's
// elements also get no idle update.
void CMFCRibbonBar::ToggleMimimizeState() {
    m_minimized = !m_minimized;
    if (CFrameWnd* f = target_frame()) f->RecalcLayout();
    RecalcLayout();
}

BOOL CMFCRibbonBar::OnShowRibbonContextMenu(CWnd*, int, int, CMFCRibbonBaseElement*) { return FALSE; }

// The answer is a category index, because m_tabRects runs parallel to m_categories. An empty
// rectangle stands for a category without a tab on screen and never matches.
int CMFCRibbonBar::HitTestTab(CPoint pt) const {
    for (std::size_t i = 0; i < m_tabRects.size(); ++i)
        if (!m_tabRects[i].IsRectEmpty() && m_tabRects[i].PtInRect(pt)) return static_cast<int>(i);
    return -1;
}

CRect CMFCRibbonBar::GetTabRect(int index) const {
    return index >= 0 && index < static_cast<int>(m_tabRects.size())
               ? m_tabRects[static_cast<std::size_t>(index)]
               : CRect(0, 0, 0, 0);
}

void CMFCRibbonBar::OnLButtonDown(UINT, CPoint pt) {
    // A click ends key tips first, and also disarms a held Alt so that releasing it does not start
    // them.
    CancelKeyTips();
    int i = HitTestTab(pt);
    if (i >= 0) pick_category(GetCategory(i));
}

void CMFCRibbonBar::OnLButtonDblClk(UINT, CPoint pt) {
    // A double click on a tab minimises or restores the ribbon.
    if (HitTestTab(pt) >= 0) ToggleMimimizeState();
}

BOOL CMFCRibbonBar::OnMouseWheel(UINT, short delta, CPoint) {
    // The wheel steps through the visible tabs.
    int n = GetCategoryCount();
    // A positive delta goes to the previous tab, a negative one to the next. With tab 1 active and
    // tab 2 hidden, a negative delta picks tab 3. It stops at either end without wrapping, and
    // takes one step per message whatever the size of delta. With no active tab cur is -1, so only
    // a negative delta finds one.
    int cur = GetCategoryIndex(m_pActiveCategory);
    int step = delta > 0 ? -1 : 1;
    for (int i = cur + step; i >= 0 && i < n; i += step) {
        CMFCRibbonCategory* c = GetCategory(i);
        if (c != m_pMainCategory && c->IsVisible()) return pick_category(c);
    }
    return TRUE;
}

void CMFCRibbonBar::OnContextMenu(CWnd* wnd, CPoint pt) { OnShowRibbonContextMenu(wnd, pt.x, pt.y, nullptr); }

// ---- the buttons of a maximised MDI child ------------------------------------

CMDIChildWnd* CMFCRibbonBar::maximized_child() const {
    // Under a frame that is not an MDI frame there is no child to ask for. An active child that is
    // not maximised also gives null, since its buttons are then not the bar's to show.
    auto* f = DYNAMIC_DOWNCAST(CMDIFrameWnd, target_frame());
    BOOL maximized = FALSE;
    CMDIChildWnd* c = f && f->m_hWnd ? f->MDIGetActive(&maximized) : nullptr;
    return maximized ? c : nullptr;
}

CRect CMFCRibbonBar::mdi_button_rect(int which) const {
    return which >= 0 && which < mdi_button_count ? m_mdiRects[which] : CRect(0, 0, 0, 0);
}

void CMFCRibbonBar::on_mdi_button(int which) {
    // The child is looked up at the time of the click, as another one may have become active since
    // the buttons were drawn.
    CMDIChildWnd* c = maximized_child();
    if (!c) return;
    switch (which) {
    case mdi_minimize: c->ShowWindow(SW_MINIMIZE); break;
    case mdi_restore: c->MDIRestore(); break;
    case mdi_close: c->SendMessage(WM_CLOSE); break;  // the child's own close handling
    default: return;
    }
    // The child may no longer be maximised, so the buttons may have to go. c is not used from here
    // on, because WM_CLOSE can have destroyed it.
    RecalcLayout();
}

// ---- key tips --------------------------------------------------------------

std::vector<CMFCRibbonBaseElement*> CMFCRibbonBar::tab_row_elements() const {
    // Lists the tab-row elements first and then their sub-items level by level, so menu items in
    // the tab row can be reached by key tip directly.
    std::vector<CMFCRibbonBaseElement*> all(m_tabElements.begin(), m_tabElements.end());
    for (std::size_t i = 0; i < all.size(); ++i)
        for (int k = 0; k < all[i]->GetSubItemCount(); ++k) all.push_back(all[i]->GetSubItem(k));
    return all;
}

namespace {

// The panel's elements outside menus: those of its groups too.
void panel_elements(const CMFCRibbonPanel* panel, std::vector<CMFCRibbonBaseElement*>& out) {
    // Only groups are entered. A button's sub-items are left out, as they get their tips after the
    // button itself has been chosen.
    struct walk {
        static void run(CMFCRibbonBaseElement* e, std::vector<CMFCRibbonBaseElement*>& out) {
            out.push_back(e);
            if (e->IsKindOf(RUNTIME_CLASS(CMFCRibbonButtonsGroup)))
                for (int i = 0; i < e->GetSubItemCount(); ++i) run(e->GetSubItem(i), out);
        }
    };
    for (CMFCRibbonBaseElement* e : panel->elements()) walk::run(e, out);
}

}  // namespace

// The active tab's elements outside its menus and its collapsed panels,
// the elements of the panel dropped down before (turn 4), or the items of
// the menu chosen before (turn 3).
std::vector<CMFCRibbonBaseElement*> CMFCRibbonBar::keytip_elements() const {
    std::vector<CMFCRibbonBaseElement*> all;
    // Only the direct items of the menu are listed; choosing an item that has its own sub-items
    // makes it the new m_keytip_menu.
    if (m_keytip_state == 3 && m_keytip_menu) {
        for (int i = 0; i < m_keytip_menu->GetSubItemCount(); ++i)
            all.push_back(m_keytip_menu->GetSubItem(i));
    } else if (m_keytip_state == 4 && m_keytip_panel) {
        panel_elements(m_keytip_panel, all);
    } else if (m_pActiveCategory) {
        // A collapsed panel's elements show in its drop-down only: its own
        // key tip reaches them.
        for (CMFCRibbonPanel* p : m_pActiveCategory->panels())
            if (!p->IsCollapsed()) panel_elements(p, all);
    }
    return all;
}

// The active tab's collapsed panels that show with a key tip (turn 2).
std::vector<CMFCRibbonPanel*> CMFCRibbonBar::keytip_panels() const {
    std::vector<CMFCRibbonPanel*> out;
    if (m_keytip_state == 2 && m_pActiveCategory)
        for (CMFCRibbonPanel* p : m_pActiveCategory->panels())
            if (p->IsCollapsed() && !p->GetRect().IsRectEmpty() && *p->GetKeys()) out.push_back(p);
    return out;
}

void CMFCRibbonBar::close_keytip_panel() {
    // The pointer is copied because the member has to be null before the close. The close can call
    // panel_closed, which would otherwise take it for the user closing the panel and end the key
    // tips.
    CMFCRibbonPanel* p = m_keytip_panel;
    m_keytip_panel = nullptr;  // before it closes: see panel_closed
    m_keytip_menu = nullptr;
    if (p) mx::ribbon_close_panel(p);
}

// Reached with a match only when the drop-down closes by other means than close_keytip_panel; its
// elements are then out of reach, so the tips end.
void CMFCRibbonBar::panel_closed(CMFCRibbonPanel* panel) {
    if (panel && panel == m_keytip_panel) {
        m_keytip_panel = nullptr;
        CancelKeyTips();
    }
}

// The tips are taken down before anything runs, so a command that changes the ribbon or opens a
// window does not leave them showing. The main button opens the application menu instead of
// getting OnClick.
void CMFCRibbonBar::activate_element(CMFCRibbonBaseElement* e) {
    m_keytip_state = 0;
    m_keytip_typed.Empty();
    keytips_changed();
    const bool edit = DYNAMIC_DOWNCAST(CMFCRibbonEdit, e) != nullptr;
    // A command run from a drop-down closes it first, as a click does; an
    // edit or combo takes the focus in it.
    if (edit)
        m_keytip_panel = nullptr;
    else
        close_keytip_panel();
    // A disabled element still ends the key tips and closes the drop-down, but runs nothing.
    if (!e || e->IsDisabled()) return;
    if (edit)
        mx::ribbon_focus(e);  // edits and combos take the focus
    else if (e == m_pMainButton)
        mx::ribbon_open_application_menu(this);
    else
        e->OnClick();
}

void CMFCRibbonBar::keytips_changed() { mx::ribbon_show_keytips(this); }

void CMFCRibbonBar::CancelKeyTips() {
    // Done even when no tips show: a click between pressing and releasing Alt must not start them
    // on the release. The panel pointer below is only dropped; unlike close_keytip_panel, this
    // does not ask for the panel to be closed.
    m_alt_armed = false;
    if (!m_keytip_state) return;
    m_keytip_state = 0;
    m_keytip_typed.Empty();
    m_keytip_menu = nullptr;
    m_keytip_panel = nullptr;
    keytips_changed();
}

std::vector<CMFCRibbonBar::keytip> CMFCRibbonBar::GetShownKeyTips() const {
    std::vector<keytip> out;
    // Only the tips that start with the keys typed so far.
    const CString& typed = m_keytip_typed;
    // With "F" typed, "FS" and "fp" stay and "H" goes; with nothing typed, every tip that has keys
    // is kept. An entry names its target by element, by category index or by panel, with null or
    // -1 in the others.
    auto add = [&out, &typed](CMFCRibbonBaseElement* e, int category, LPCSTR keys,
                              CMFCRibbonPanel* panel = nullptr) {
        if (keys && *keys &&
            strncasecmp(keys, typed.GetString(), static_cast<std::size_t>(typed.GetLength())) == 0)
            out.push_back({e, category, CString(keys), panel});
    };
    if (m_keytip_state == 1) {
        if (m_pMainButton) add(m_pMainButton, -1, m_pMainButton->GetKeys());
        for (std::size_t i = 0; i < m_categories.size(); ++i)
            if (m_categories[i] != m_pMainCategory && m_categories[i]->IsVisible())
                add(nullptr, static_cast<int>(i), m_categories[i]->GetKeys());
        for (CMFCRibbonBaseElement* e : tab_row_elements()) add(e, -1, e->GetKeys());
    } else if (m_keytip_state >= 2) {
        for (CMFCRibbonBaseElement* e : keytip_elements()) add(e, -1, e->GetKeys());
        for (CMFCRibbonPanel* p : keytip_panels()) add(nullptr, -1, p->GetKeys(), p);
    }
    return out;
}

// Answers TRUE when the key was used up for key tips and FALSE when the window should still handle
// it. Alt itself is always passed on.
BOOL CMFCRibbonBar::OnKeyTipKey(UINT message, UINT vk) {
    const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    if (vk == VK_MENU) {
        // Alt alone, pressed and released, starts key tips or ends them;
        // the keys in between (a mnemonic, an accelerator) disarm it.
        if (down) {
            m_alt_armed = true;
        } else if (m_alt_armed) {
            m_alt_armed = false;
            ProcessKeyTip(VK_MENU);
        }
        return FALSE;
    }
    if (!down) return FALSE;
    // Also keeps the tips alive after Alt plus a letter: the later release of Alt finds the flag
    // down and does not switch them off again.
    m_alt_armed = false;
    if (m_keytip_state) return ProcessKeyTip(vk);
    // A letter with Alt held is the first key of a tab's, the application
    // button's or a tab-row element's key tip; any other is left to the
    // window (a mnemonic of its own).
    if (message != WM_SYSKEYDOWN || !((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))) return FALSE;
    auto first = [vk](LPCSTR keys) {
        return keys && *keys && (static_cast<UINT>(keys[0]) == vk || static_cast<UINT>(keys[0]) == vk + 32);
    };
    bool any = m_pMainButton && first(m_pMainButton->GetKeys());
    for (CMFCRibbonCategory* c : m_categories)
        any = any || (c != m_pMainCategory && c->IsVisible() && first(c->GetKeys()));
    for (CMFCRibbonBaseElement* e : tab_row_elements()) any = any || first(e->GetKeys());
    if (!any) return FALSE;
    // Replays Alt to enter turn 1, then gives the letter to it, so Alt+H held together ends up
    // where Alt, then H, would.
    ProcessKeyTip(VK_MENU);
    return ProcessKeyTip(vk);
}

// State 0 is off, 1 the tabs with the main button and tab row, 2 the active tab, 3 a chosen menu
// and 4 a dropped-down panel. Each turn ends by emptying m_keytip_typed, as the keys typed so far
// belong to the turn that is over.
BOOL CMFCRibbonBar::ProcessKeyTip(UINT vk) {
    if (vk == VK_MENU) {
        m_keytip_state = m_keytip_state ? 0 : 1;
        m_keytip_typed.Empty();
        close_keytip_panel();
        keytips_changed();
        return TRUE;
    }
    if (!m_keytip_state) return FALSE;
    if (vk == VK_ESCAPE) {
        // From a menu of a drop-down back to the drop-down; from the
        // drop-down back to the tab, the drop-down closed.
        if (m_keytip_state == 3 && m_keytip_panel) {
            m_keytip_state = 4;
            m_keytip_menu = nullptr;
        } else if (m_keytip_state == 4) {
            m_keytip_state = 2;
            close_keytip_panel();
        } else {
            // Goes from 3 to 2, 2 to 1, and 1 to 0, which ends the tips. From a menu nested in
            // another, Escape leaves both at once, since only the last menu is remembered.
            // m_keytip_menu may stay set, as keytip_elements reads it in state 3 only.
            m_keytip_state = m_keytip_state - 1;
        }
        m_keytip_typed.Empty();
        keytips_changed();
        return TRUE;
    }
    // Shift and Caps Lock type the capital a tip shows: they keep the tips.
    if (vk == VK_SHIFT || vk == VK_CAPITAL) return FALSE;
    // Any other key, an arrow or Enter for instance, ends the tips and goes on to the window.
    if (!((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))) {
        CancelKeyTips();
        return FALSE;
    }
    // Keys add up until a tip equals them, ignoring case. With tips "FS" and "FP", F only narrows
    // the choice and S then runs the first. An exact match acts at once, so a longer tip that
    // begins with the same keys cannot be reached in that turn.
    m_keytip_typed += static_cast<char>(vk);
    const CString& typed = m_keytip_typed;
    auto starts = [&typed](LPCSTR keys) {
        return keys && *keys &&
               strncasecmp(keys, typed.GetString(), static_cast<std::size_t>(typed.GetLength())) == 0;
    };
    auto equal = [&typed](LPCSTR keys) { return keys && *keys && strcasecmp(keys, typed.GetString()) == 0; };
    std::vector<CMFCRibbonBaseElement*> all;
    if (m_keytip_state == 1) {
        bool partial = false;
        for (CMFCRibbonCategory* c : m_categories) {
            if (c == m_pMainCategory || !c->IsVisible()) continue;
            if (equal(c->GetKeys())) {
                // TRUE brings back a minimised ribbon, since the next turn needs the tab's
                // elements on screen.
                pick_category(c, TRUE);
                m_keytip_state = 2;
                m_keytip_typed.Empty();
                keytips_changed();
                return TRUE;
            }
            partial = partial || starts(c->GetKeys());
        }
        all = tab_row_elements();
        // The main button is not part of the tab row and is put in front, so it wins over a
        // tab-row element with the same keys. Tabs are tried before both.
        if (m_pMainButton) all.insert(all.begin(), m_pMainButton);
        for (CMFCRibbonBaseElement* e : all) {
            if (equal(e->GetKeys())) {
                activate_element(e);
                return TRUE;
            }
            partial = partial || starts(e->GetKeys());
        }
        // Keys that no tab starts with go on to the shown tab's elements
        // (the query builder's "QE" reaches its trigger field at once).
        if (partial) {
            keytips_changed();
            return TRUE;
        }
        // m_keytip_typed is kept here, so the same key is now matched against the active tab.
        m_keytip_state = 2;
    }
    // Choosing an element of the active tab outside its menus (or one of
    // its collapsed panels), an element of the panel dropped down before, or
    // an item of the menu chosen before.
    all = keytip_elements();
    bool partial = false;
    // Collapsed panels are tried before elements, so a panel wins when both have the same keys. In
    // states 3 and 4 this list is empty.
    for (CMFCRibbonPanel* p : keytip_panels()) {
        if (equal(p->GetKeys())) {
            mx::ribbon_open_panel(p);
            m_keytip_panel = p;
            m_keytip_state = 4;
            m_keytip_typed.Empty();
            keytips_changed();
            return TRUE;
        }
        partial = partial || starts(p->GetKeys());
    }
    for (CMFCRibbonBaseElement* e : all) {
        if (equal(e->GetKeys())) {
            // Only a button with sub-items opens another turn; anything else that matches is
            // activated and ends the tips.
            if (e->GetSubItemCount() > 0 && DYNAMIC_DOWNCAST(CMFCRibbonButton, e)) {
                m_keytip_menu = e;
                m_keytip_state = 3;
                m_keytip_typed.Empty();
                keytips_changed();
            } else {
                activate_element(e);
            }
            return TRUE;
        }
        partial = partial || starts(e->GetKeys());
    }
    // A key that leads nowhere is forgotten and all the tips of this turn come back. It is still
    // answered with TRUE, so the window does not take it for a command.
    if (!partial) m_keytip_typed.Empty();
    keytips_changed();
    return TRUE;
}

// ---- idle update -------------------------------------------------------------

void CMFCRibbonBar::update_cmd_ui() {
    // Nothing is updated while the bar is hidden or has no frame, as the frame is the target that
    // the elements' commands are asked of. The check further down lays out the bar when an MDI
    // child is maximised but the first button rectangle is empty, or the other way round.
    if (!m_hWnd || !IsWindowVisible()) return;
    CFrameWnd* f = target_frame();
    if (!f || !f->m_hWnd) return;
    // A child maximised or restored behind the bar's back.
    if ((maximized_child() != nullptr) == m_mdiRects[0].IsRectEmpty()) RecalcLayout();
    CCmdUI ui;
    // The tab row and the shown tab (unless minimised) are visible; the
    // application menu shows its items as they were updated last.
    for (CMFCRibbonBaseElement* e : m_tabElements) e->OnUpdateCmdUI(&ui, f, TRUE);
    // The application menu is updated at each idle pass even while closed, so that it opens with
    // current states.
    if (m_pMainCategory)
        for (CMFCRibbonPanel* p : m_pMainCategory->panels())
            for (CMFCRibbonBaseElement* e : p->elements()) e->OnUpdateCmdUI(&ui, f, TRUE);
    // Elements of inactive tabs and of a minimised ribbon are left as they are; they catch up at
    // the first idle pass after they are shown.
    if (m_pActiveCategory && !m_minimized)
        for (CMFCRibbonPanel* p : m_pActiveCategory->panels())
            for (CMFCRibbonBaseElement* e : p->elements()) e->OnUpdateCmdUI(&ui, f, TRUE);
}
