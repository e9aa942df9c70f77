// cinddatadlg: the index data page.
#include "groupq/inddatadlg.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "qkit/selcmds.h"
#include "groupq/recall.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/menu.h"
#include "mfc/wnd/screen.h"
#include "query/cqdialog.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"

// Lets the user choose one index in a tree or its flat list and tick expressions in a grid, and
// turns both into command options and back. Clicks in either view and the space key end in
// choose(), which sets the images through setchoice(). The tree's image is what the page reads
// back, and dertcb copies images 3 and 4 into the hidden selection list. The handle in chosen
// belongs to the present tree, so fill() drops it before emptying the tree. getoptions() reads the
// tree and the grid; recall() sets them.
BEGIN_MESSAGE_MAP(cinddatadlg, cindsmpldlg)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

// The limit on an item's data: 9999 can still be chosen, 10000 cannot.
constexpr ctreectrl::data_t knocompanies = 10000;
constexpr char krowsep[] = "@";
constexpr char kcolsep[] = "|";

// The test getoptions() hands to codelist(). The downcast holds because the page that hands it
// over is a cinddatadlg.
int chosentest(cindsmpldlg* page, HTREEITEM item) { return static_cast<cinddatadlg*>(page)->ischosen(item); }

}  // namespace

// ---- the callbacks ------------------------------------------------------------------------------

cinddatadlg::cderlcb::~cderlcb() = default;
cinddatadlg::cdertcb::~cdertcb() = default;

int cinddatadlg::cderlcb::onlbuttondown(CWnd*, int row, clistctrl::data_t data, const char*, int onimage, int,
                                        int, int) {
    if (!onimage || row < 0) return 0;
    // A flat list row carries its tree item as data, so the image is read from the tree, not from
    // the row.
    HTREEITEM item = selcmds::toitem(data);
    int image = 0;
    if (data_->tree.getimage(&image, item) == 0 && image != kunavailable) data_->choose(item);
    return 0;
}

int cinddatadlg::cdertcb::lbuttondown(void*, HTREEITEM item, data_t data, const char*, int onicon, int, int,
                                      int) {
    if (onicon && data < knocompanies) data_->choose(item);
    return 0;
}

// Image 3 removes the item's row from the hidden list; image 4 adds one unless it is already
// there, so setting image 4 twice leaves a single row. Other images change nothing.
int cinddatadlg::cdertcb::maychangeimage(void*, HTREEITEM item, data_t, const char* text, int image) {
    clistctrl& hidden = data_->selected;
    if (!hidden.GetSafeHwnd()) return 0;
    const clistctrl::data_t row = selcmds::todata(item);
    if (image == kchoosable) {
        hidden.deletebydata(row);
    } else if (image == kchosen && hidden.findbydata(row) < 0) {
        char record[ctreectrl::ktextsize + 64];
        // The item handle goes into the record as the row's number, the value findbydata() and
        // deletebydata() look up. A text too long for the buffer is cut.
        std::snprintf(record, sizeof record, "|~|%ld||%s", static_cast<long>(row), text ? text : "");
        hidden.addrow(record, 0, 0, -2);
    }
    return 0;
}

// ---- life ---------------------------------------------------------------------------------------

cinddatadlg::cinddatadlg(CWnd* parent) noexcept : cindsmpldlg(parent, kidd) {
    tree.setqualifier(&dertcb, nullptr);
    listcb = &derlcb;
}

cinddatadlg::~cinddatadlg() {
    // The window goes while the callbacks and the grid still exist; in the base destructor they
    // would already be destroyed.
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL cinddatadlg::OnInitDialog() {
    cindsmpldlg::OnInitDialog();
    if (cqdialog* h = host())
        if (CWnd* w = GetDlgItem(kgrid)) h->tooltip.AddTool(w, "List of Indicators");
    if (tree.GetSafeHwnd()) tree.Invalidate();
    if (list.GetSafeHwnd()) list.Invalidate();
    return TRUE;
}

void cinddatadlg::OnSize(UINT type, int cx, int cy) {
    cindsmpldlg::OnSize(type, cx, cy);
    // WM_SIZE can arrive before the grid is set up. Once it is ready, the grid is sent its own
    // window size, not the page's.
    if (!grid.isready() || !grid.GetSafeHwnd()) return;
    CRect r;
    grid.GetWindowRect(&r);
    grid.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.Width(), r.Height()));
}

void cinddatadlg::setmasters(const char* spec) {
    if (!spec || !*spec) return;
    std::string copy = spec;
    cparse p;
    p.set(copy.data());
    while (p.skip(" \t"), p.more()) {
        char value[2000] = "";
        if (!p.keyfield(kdatamaster, value)) {
            // Passes over an option of another name; without this step the loop would stay at the
            // same place.
            p.step();
            continue;
        }
        char path[1024] = "";
        if (cqdialog* h = host()) h->getmasterfile(path, static_cast<int>(sizeof path), value);
        grid.setfldfile(path);
        grid.init(kgrid);
        grid.loadfld(path, nullptr, kcolsep);
    }
}

// ---- choosing -----------------------------------------------------------------------------------

int cinddatadlg::ischosen(HTREEITEM item) {
    int image = 0;
    return tree.getimage(&image, item) == 0 && image == kchosen ? 1 : 0;
}

int cinddatadlg::canchoose(HTREEITEM item) const {
    ctreectrl::data_t data = 0;
    return item && tree.getitemdata(&data, item) == 0 && data < knocompanies ? 1 : 0;
}

// The tree is set even when the flat list has no window, because ischosen(), choose() and recall()
// go by the tree's image.
void cinddatadlg::setchoice(HTREEITEM item, int image) {
    if (list.GetSafeHwnd()) list.setimagebydata(selcmds::todata(item), image);
    tree.setimage(item, image);
}

int cinddatadlg::choose(HTREEITEM item) {
    if (!item || !tree.GetSafeHwnd()) return -1;
    CWaitCursor wait;
    // The old choice is released before the image of item is read. Choosing the same index again
    // therefore reads 3 and sets 4; in the reverse order it would read 4 and end unchosen. Callers
    // must keep out items of image 2, which would become 3 here.
    if (chosen) setchoice(chosen, kchoosable);
    int image = 0;
    tree.getimage(&image, item);
    setchoice(item, image == kchoosable ? kchosen : kchoosable);
    chosen = item;
    if (selected.GetSafeHwnd()) selected.Invalidate();
    UpdateData(TRUE);
    header();
    return 0;
}

// ---- the host's operations ----------------------------------------------------------------------

int cinddatadlg::fill() {
    if (!mngr) mngr = std::make_unique<cindtlmngr>("has_co");
    // Emptying the tree makes its handles invalid, so chosen must not outlive it: the next
    // choose() would set an image on a dead handle.
    chosen = nullptr;
    if (tree.GetSafeHwnd()) tree.DeleteAllItems();
    if (selected.GetSafeHwnd()) selected.DeleteAllItems();
    if (list.GetSafeHwnd()) list.DeleteAllItems();
    listfilled = 0;
    const int rc = mngr->fillclasses(&tree, kchoosable, kunavailable);
    if (!tree.GetSafeHwnd()) return rc;
    // A tree filled afresh shows its top level only: expanded to level 0.
    if (HTREEITEM top = tree.GetRootItem()) tree.EnsureVisible(top);
    if (HTREEITEM top = tree.GetRootItem())
        if (HTREEITEM first = tree.GetChildItem(top)) {
            // The choice is made before the flat list is filled below, so the list is filled from
            // a tree that already shows it.
            setchoice(first, kchosen);
            chosen = first;
        }
    if (!viewflag) filllistonce();
    return rc;
}

int cinddatadlg::validate(const char*) {
    // Without a ready grid there are no ranges to check, and the page passes.
    if (!grid.isready() || !grid.GetSafeHwnd()) return 0;
    int bad = -1;
    return grid.checkranges(&bad, 1) == 0 ? 0 : -1;
}

int cinddatadlg::getoptions(char* buf, int size) {
    if (!buf || size < 1) return -1;
    std::vector<char> code(kcodessize);
    if (codelist(code.data(), kcodessize, chosentest) != 0) return -1;
    // buf must hold a terminated string on entry, since its length counts here. The finished
    // options replace that text.
    if (std::strlen(buf) + std::strlen(code.data()) + 20 >= static_cast<std::size_t>(size)) return -1;
    std::string text = " -indcode{" + std::string(code.data()) + "} ";
    char exprs[kexprsize] = "";
    if (grid.getcmd(exprs, kexprsize, krowsep, kcolsep, 1) != 0) return -1;
    text += " -exprlist{" + std::string(exprs) + "}";
    // Room for 20 more characters is required: code 0401 without expressions gives 16 + 12 = 28
    // characters, so size must be at least 49. On -1 nothing has been written to buf.
    if (static_cast<int>(text.size()) + 20 >= size) return -1;
    std::memcpy(buf, text.c_str(), text.size() + 1);
    return 0;
}

int cinddatadlg::recall(const char* text, int) {
    std::string copy = text ? text : "";
    std::vector<char> codes(kcodessize);
    cparse p;
    p.set(copy.data());
    // Expressions are applied as soon as they are read, while codes are only collected and matched
    // after the loop.
    while (p.skip(" \t"), p.more()) {
        if (p.key("-indcode")) {
            groupq::recallfield(p, codes.data(), kcodessize, "-indcode");
        } else if (p.key("-exprlist")) {
            char exprs[kexprsize] = "";
            if (groupq::recallfield(p, exprs, "-exprlist") == 0 && grid.GetSafeHwnd()) {
                grid.clearsel(1);
                grid.setcmd(exprs, krowsep, kcolsep, 1);
            }
        } else {
            p.step();
        }
    }
    // Without a recalled code the present index stays chosen.
    if (!codes[0]) return 0;
    CWaitCursor wait;
    // Each match replaces the one before, so matches A, B and C leave only C at image 4. The image
    // is tested first, so an index without companies does not release the present choice.
    for (HTREEITEM i : matchcodes(codes.data())) {
        int image = 0;
        tree.getimage(&image, i);
        if (image != kchoosable && image != kchosen) continue;
        if (chosen) setchoice(chosen, kchoosable);
        setchoice(i, kchosen);
        chosen = i;
    }
    header();
    return 0;
}

int cinddatadlg::clear() {
    cindsmpldlg::clear();
    if (grid.GetSafeHwnd()) grid.clearsel(1);
    // Set after the base clear, so that the tree agrees with chosen again.
    if (chosen) tree.setimage(chosen, kchosen);
    return 0;
}

int cinddatadlg::unselectall() {
    // Before the first fill() there is no manager, and the header is left alone.
    if (mngr) header();
    return 0;
}

int cinddatadlg::treemenu(CPoint screen) {
    if (!tree.GetSafeHwnd() || tree.GetCount() == 0) return 0;
    rpoint = screen;
    CMenu menu;
    if (!menu.LoadMenu(kmenulevels)) return -1;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return -1;
    popup->DeleteMenu(0, MF_BYPOSITION);
    for (UINT id : {32991u, 32986u, 32987u, 32988u}) popup->DeleteMenu(id, MF_BYCOMMAND);
    // Level 2, for example, checks the id kexpandfirst + 2. If that entry was deleted above, the
    // call finds no item and changes nothing.
    if (treelevel >= 0 && treelevel <= 5)
        popup->CheckMenuItem(selcmds::kexpandfirst + static_cast<UINT>(treelevel), MF_BYCOMMAND | MF_CHECKED);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, rpoint.x, rpoint.y, this);
    return 0;
}

// Space in the tree chooses its selected item as a click does, so the
// picker page's marks never reach this page's images.
BOOL cinddatadlg::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) {
    auto* nm = reinterpret_cast<NMHDR*>(lp);
    // The key is consumed even when the item cannot be chosen. The nonzero result also keeps the
    // space out of the tree's incremental search.
    if (nm && static_cast<int>(nm->idFrom) == ktree && nm->code == TVN_KEYDOWN &&
        reinterpret_cast<NMTVKEYDOWN*>(nm)->wVKey == VK_SPACE) {
        HTREEITEM item = tree.GetSelectedItem();
        if (canchoose(item)) choose(item);
        *result = 1;
        return TRUE;
    }
    return cindsmpldlg::OnNotify(wp, lp, result);
}
