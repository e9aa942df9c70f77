// cbatstkdlg: the batch explorer's opening, masters, trees and pages.
#include "planner/batstkdlg.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "client/client_ids.h"
#include "core/cglob.h"
#include "core/rtc.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/cursor.h"
#include "link/net/host.h"
#include "link/net/plainname.h"
#include "link/net/webtask.h"
#include "planner/io/plbatch.h"
#include "streams/ckdf.h"
#include "textutil/strings.h"
#include "win32/files.h"

// Runs a dialog that offers batches in two trees, the user's own from a server listing and the
// maker's from a master file, and gathers the ticked ones in a list. An item's image index is also
// its state, so ticking means changing the image, and the tree callback then adds or removes the
// matching row. Item handles serve as row data and tie the lists to the trees. Selecting an item
// clears both tab pages, fetches the batch file and loads it into them. Reloading the user's tree
// replaces its items, so rows holding their handles must go first.
static_assert(cbatstkdlg::IDD == IDD_BATSTK);

trtc<cbatstkdlg> regcbatstkdlg(&rtcqd, cbatstkdlg::ktitle);

// Both trees share onselchanged, which tells them apart by the control id in the notification.
BEGIN_MESSAGE_MAP(cbatstkdlg, cqdialog)
    ON_BN_CLICKED(cbatstkdlg::kexecute, &cbatstkdlg::onexecute)
    ON_BN_CLICKED(cbatstkdlg::kuserfind, &cbatstkdlg::onusersearch)
    ON_BN_CLICKED(cbatstkdlg::kmakerfind, &cbatstkdlg::onmakersearch)
    ON_BN_CLICKED(cbatstkdlg::kreload, &cbatstkdlg::onreload)
    ON_BN_CLICKED(cbatstkdlg::kupload, &cbatstkdlg::onupload)
    ON_BN_CLICKED(cbatstkdlg::kdownload, &cbatstkdlg::ondownload)
    ON_NOTIFY(TVN_SELCHANGED, cbatstkdlg::kusertree, &cbatstkdlg::onselchanged)
    ON_NOTIFY(TVN_SELCHANGED, cbatstkdlg::kmakertree, &cbatstkdlg::onselchanged)
    ON_NOTIFY(LVN_ITEMCHANGED, cbatstkdlg::kselected, &cbatstkdlg::onrowchanged)
    ON_COMMAND(cbatstkdlg::kcollapse, &cbatstkdlg::oncollapse)
    ON_COMMAND(cbatstkdlg::kunselect, &cbatstkdlg::onunselectall)
END_MESSAGE_MAP()

namespace {

// The order must match the image constants below, since icons are added in sequence: 151 becomes
// index 0 (unticked), 156 index 1 (ticked), 342 index 2 (group) and 343 index 3 (tab).
constexpr int kicons[] = {151, 156, 342, 343};
constexpr int kunticked = 0, kticked = 1, kgroup = 2, ktabimage = 3;
constexpr char kformat[] = "2|2|2|2|2|2|2|2|2|2";
constexpr char klisting[] = "ubatch.lst";
constexpr char kcache[] = "btcache";

const struct {
    int id;
    const char* tip;
} ktips[] = {
    {cbatstkdlg::kuserfind, "Searches the text in User Batch Tree View"},
    {cbatstkdlg::kusertree, "Tree View of User Batch Files"},
    {cbatstkdlg::kreload, "Reloads the Tree View of User Batch Files"},
    {cbatstkdlg::kupload, "Upload a User Batch File"},
    {cbatstkdlg::kdownload, "Download a User Batch File"},
    {cbatstkdlg::kexecute, "Execute the User Batch Files check marked in the Tree View"},
};

// The manager's master, which the fill walks itself.
class batchmngr : public ctlmngr {
public:
    using ctlmngr::ctlmngr;
    crecol::cmaster* master() noexcept { return master_; }
};

}  // namespace

cbatstkdlg::cbatstkdlg(CWnd* parent)
    : cqdialog(IDD, parent),
      usertree(nullptr, nullptr),
      makertree(nullptr, nullptr),
      selected(nullptr, nullptr, 0),
      lookup(nullptr, nullptr, 0),
      tab("BTTAB", nullptr, nullptr, -1, 5, 5, 5, 5) {
    // The qualifiers pass each tree's own address as the user pointer, which is how one callback
    // object can serve both trees and still know which one was clicked.
    strncpyz(cmdname, "RunBatch");
    // Each tree hands itself to the callbacks.
    usertree.setqualifier(&tcb_, &usertree);
    makertree.setqualifier(&tcb_, &makertree);
    tab.setqualifier(&tabcb_);
}

cbatstkdlg::~cbatstkdlg() = default;

void cbatstkdlg::DoDataExchange(CDataExchange* dx) {
    cqdialog::DoDataExchange(dx);
    DDX_Control(dx, kusertree, usertree);
    DDX_Control(dx, kmakertree, makertree);
    DDX_Control(dx, klookup, lookup);
    DDX_Control(dx, kselected, selected);
    DDX_Control(dx, ktab, tab);
}

BOOL cbatstkdlg::OnInitDialog() {
    cqdialog::OnInitDialog();
    // Attaches the control members to their windows, which the calls below depend on. DDX_Control
    // leaves a member alone if it already has a window, so a repeated exchange does not attach it
    // twice.
    UpdateData(FALSE);
    // The trees and the tab control share this list without owning it, so it has to live as long
    // as they use it.
    images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 1);
    for (int id : kicons) images.Add(AfxLoadIconRes(static_cast<UINT>(id)));
    usertree.SetImageList(&images, TVSIL_NORMAL);
    makertree.SetImageList(&images, TVSIL_NORMAL);
    usertree.bindudlr();
    makertree.bindudlr();
    selected.insertcolumn(0, "Selected Batches", 'l', 300, 0);
    selected.insertcolumn(1, "Batch Type", 'l', 200, 0);
    selected.SetExtendedStyle(selected.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // Each column goes in after the existing ones, giving positions 0 to 3. Filename must stay at
    // 2, because showbatch reads the maker's file name from there.
    for (const char* c : {"Name", "Parent", "Filename", "Description"})
        lookup.insertcolumn(lookup.getcolumncount() < 0 ? 0 : lookup.getcolumncount(), c, 'l', 100, 0);
    if (auto* e = static_cast<CEdit*>(GetDlgItem(kusersearch))) e->LimitText(150);
    tab.SetImageList(&images);
    const char* titles[] = {"View Commands", "Edit / View Description"};
    for (long i = 0; i < 2; ++i) {
        char key[ctabctrl::kkeysize];
        // The number in the key is the page number that the callbacks compare with 0 and 1. For i
        // = 1 the key is "|1||Edit / View Description".
        std::snprintf(key, sizeof key, "|%ld||%s", i, titles[i]);
        const int at = tab.GetItemCount();
        if (tab.additem(key) != 0) continue;
        TCITEMA item{};
        // The mask limits the change to the image, so the text and data set by additem are kept.
        item.mask = TCIF_IMAGE;
        item.iImage = ktabimage;
        tab.SetItem(at, &item);
    }
    tab.selectitem(0);
    for (const auto& t : ktips)
        if (CWnd* w = GetDlgItem(t.id)) tooltip.AddTool(w, t.tip);
    return TRUE;
}

// ---- the tab control's pages --------------------------------------------------------------

int cbatstkdlg::ctabcb::gettabctrl(ctabctrl** control) {
    if (control) *control = &owner_->tab;
    return 0;
}

// Returns null until the page has been created and has a live window, which lets show, hide and
// resize do nothing for a page not yet opened. Any number other than 0 means the description page.
CWnd* cbatstkdlg::ctabcb::pagewnd(LPARAM page) const {
    CWnd* w =
        page == 0 ? static_cast<CWnd*>(owner_->cmdpage.get()) : static_cast<CWnd*>(owner_->descpage.get());
    return w && w->GetSafeHwnd() ? w : nullptr;
}

// Pages are created on first activation and then kept. The description page receives whatever
// cmdpage holds at that moment, so page 0 has to be activated before page 1 for it to get a real
// pointer; OnInitDialog selects tab 0 for a start.
int cbatstkdlg::ctabcb::activate(int index, LPARAM page, const char* key) {
    if (page == 0 && !owner_->cmdpage) {
        owner_->cmdpage = std::make_unique<cbtcmddlg>(owner_, &owner_->tooltip);
        owner_->cmdpage->Create(cbtcmddlg::IDD, owner_);
    } else if (page == 1 && !owner_->descpage) {
        owner_->descpage = std::make_unique<cbtdescdlg>(owner_, owner_->cmdpage.get());
        owner_->descpage->Create(cbtdescdlg::IDD, owner_);
    }
    int l = 0, t = 0, r = 0, b = 0;
    owner_->tab.getpagerect(&l, &t, &r, &b);
    resize(index, page, key, l, t, r, b);
    if (owner_->tab.getcount() == 1) show(index, page, key);
    return 0;
}

int cbatstkdlg::ctabcb::show(int, LPARAM page, const char*) {
    if (CWnd* w = pagewnd(page)) w->ShowWindow(SW_SHOW);
    return 0;
}

int cbatstkdlg::ctabcb::hide(int, LPARAM page, const char*) {
    if (CWnd* w = pagewnd(page)) w->ShowWindow(SW_HIDE);
    // The pages are children of the dialog, not of the tab control, so the dialog has to repaint
    // the area that a hidden page uncovers.
    owner_->Invalidate();
    return 0;
}

int cbatstkdlg::ctabcb::resize(int, LPARAM page, const char*, int left, int top, int right, int bottom) {
    CWnd* w = pagewnd(page);
    if (!w) return 0;
    // The rectangle arrives in the tab control's coordinates, but MoveWindow needs the dialog's,
    // so both corners travel through screen coordinates. If the tab's client area starts at (10,
    // 40) in the dialog, a corner at (5, 25) becomes (15, 65).
    CPoint a(left, top), z(right, bottom);
    owner_->tab.ClientToScreen(&a);
    owner_->tab.ClientToScreen(&z);
    owner_->ScreenToClient(&a);
    owner_->ScreenToClient(&z);
    w->MoveWindow(a.x, a.y, z.x - a.x, z.y - a.y, TRUE);
    w->Invalidate();
    return 0;
}

// ---- masters and the maker's tree ----------------------------------------------------------

void cbatstkdlg::setmasters(const char* opt) {
    if (!opt || !*opt) return;
    // The master's name stands in braces after the option: "-zantbt{abc}" gives "abc". If the
    // option or either brace is missing, mngr_ stays as it was and loadmasters leaves the maker's
    // tree unfilled when there is no manager.
    const char* at = std::strstr(opt, "-zantbt");
    if (!at) return;
    const char* open = std::strchr(at, '{');
    const char* close = open ? std::strchr(open, '}') : nullptr;
    if (!open || !close) return;
    const std::string field(open + 1, close);
    char path[1024] = "";
    getmasterfile(path, sizeof path, field.c_str());
    mngr_ = std::make_unique<batchmngr>(path, "batch2", "batch_code", kformat, "batch_description", nullptr);
}

int cbatstkdlg::loadmasters() {
    // Only a failure of the base class stops the load. The results of both tree fills are ignored,
    // so the dialog still opens when a listing or master is unavailable.
    if (const int rc = cqdialog::loadmasters(); rc != 0) return rc;
    loaduserlist();
    if (mngr_) {
        CWaitCursor wait;
        makertree.bindudlr();
        fillmakerbatches(mngr_.get(), &makertree, 1);
    }
    return 0;
}

int cbatstkdlg::fillmakerbatches(ctlmngr* manager, ctreectrl* tree, int level) {
    // Only a batchmngr exposes its master, so a null manager or one of another class ends in -1.
    // After a successful bindcolumns every way out must call unbindcolumns.
    auto* m = dynamic_cast<batchmngr*>(manager);
    if (!m || !tree || !tree->GetSafeHwnd() || m->bindcolumns() != 0) return -1;
    crecol::cmaster* master = m->master();
    const int ndx = master ? master->findndx("batch2") : -1;
    const int codecol = master ? master->findcol("batch_code") : -1;
    const int desccol = master ? master->findcol("batch_description") : -1;
    const int detcol = master ? master->findcol("batch_details") : -1;
    const int filecol = master ? master->findcol("batch_filename") : -1;
    if (ndx < 0 || codecol < 0 || desccol < 0 || detcol < 0 || filecol < 0) {
        m->unbindcolumns();
        return 0;
    }
    int widths[ctlmngr::klevels] = {};
    for (int i = 0; i < ctlmngr::klevels; ++i) widths[i] = m->getwidth(i);
    // Holds the latest item inserted at each level, so records must come with parents before
    // children. For levels 0, 1, 1, 2 the fourth item hangs under last[1], the third record's
    // item.
    HTREEITEM last[ctlmngr::klevels] = {};
    tree->SetRedraw(FALSE);
    for (int rc = master->first(ndx); rc == 0; rc = master->next(ndx)) {
        auto str = [&](int col) {
            const char* s = master->getstr(col);
            return std::string(s ? s : "");
        };
        const std::string code = plio::paddedcode(str(codecol));
        const std::string desc = str(desccol), file = str(filecol), details = str(detcol);
        const int n = m->countlevels(code.c_str(), widths);
        // Keeps n within the bounds of last; a record with an unusable level is left out.
        if (n < 0 || n >= ctlmngr::klevels) continue;
        // A record without a file name is a heading: its group image keeps it from being ticked or
        // shown as a batch.
        const int image = file.empty() ? kgroup : kunticked;
        HTREEITEM parent = n > 0 ? last[n - 1] : nullptr;
        HTREEITEM item = tree->insertitem(-1, parent, m->getlevel(code.c_str()), desc.c_str(), image, image);
        if (!item) continue;
        last[n] = item;
        char parenttext[ctreectrl::ktextsize] = "";
        if (parent) tree->getitemtext(parenttext, parent);
        // The item handle becomes the row's data, so showbatch can get from a tree item to its
        // file. Handle 4096 named Daily under Reports with file d.txt gives
        // "|~|4096||Daily~Reports~d.txt~" followed by the details.
        const std::string row = "|~|" + std::to_string(reinterpret_cast<std::intptr_t>(item)) + "||" + desc +
                                "~" + parenttext + "~" + file + "~" + details;
        lookup.addrow(row.c_str(), 0, 1, -2);
    }
    tree->SetRedraw(TRUE);
    m->unbindcolumns();
    tree->expandtolevel(level);
    return 0;
}

// ---- the user's tree -----------------------------------------------------------------------

std::string cbatstkdlg::cachedir() const { return std::string(glob.tmpdir) + "/" + kcache; }

int cbatstkdlg::listing(const char* path) {
    // Removing the old listing first matters because loaduserlist accepts any existing file: after
    // a failed download, the outdated one would otherwise pass for current.
    win32::remove(path);
    cwebtask* web = glob.webtask();
    return web ? web->downlfileas(path, "ubatch", "", "listing", nullptr) : -1;
}

int cbatstkdlg::loaduserlist() {
    const std::string path = std::string(glob.tmpdir) + "/" + klisting;
    // An existing listing is reused and the server asked only when there is none. A failed
    // download still returns 0 and leaves the tree as it is.
    if (win32::access(path.c_str(), 0) != 0 && listing(path.c_str()) != 0) return 0;
    usertree.bindudlr();
    filluserbatches(path.c_str());
    return 0;
}

int cbatstkdlg::filluserbatches(const char* path) {
    if (!path || !*path) return -1;
    if (HTREEITEM first = usertree.GetRootItem()) usertree.SelectItem(first);
    // Rows of user batches lead to items about to go.
    for (int i = selected.GetItemCount() - 1; i >= 0; --i) {
        char type[20];
        if (strieq(selected.getitemtext(type, i, 1), "USER")) selected.DeleteItem(i);
    }
    usertree.deleteall();
    std::error_code ec;
    // Cached batches go together with the old tree, so the next view of a batch downloads it
    // again.
    std::filesystem::remove_all(cachedir(), ec);
    std::vector<plio::lsentry> entries;
    if (plio::readlistingfile(path, entries, &mx::link::plainname) != 0) return -1;
    long n = 0;
    for (const plio::lsentry& e : entries) {
        char key[ctreectrl::kpathsize];
        // Entries are numbered from 0 in listing order: the third one, dir/x, becomes
        // "|/|2|dir/x".
        std::snprintf(key, sizeof key, "|/|%ld|%s", n++, e.path.c_str());
        const int image = e.file ? kunticked : kgroup;
        usertree.additem(key, image, image);
    }
    return 0;
}

int cbatstkdlg::reloaduser() {
    CWaitCursor wait;
    const std::string path = std::string(glob.tmpdir) + "/" + klisting;
    // If the listing cannot be fetched, the method returns before touching the tree, so its items
    // and ticks remain.
    if (listing(path.c_str()) != 0) {
        AfxMessageBox(knoserver);
        return -1;
    }
    return filluserbatches(path.c_str());
}

// ---- ticking -------------------------------------------------------------------------------

int cbatstkdlg::ctcb::lbuttondown(void* user, HTREEITEM item, data_t, const char*, int onicon, int, int,
                                  int) {
    auto* t = static_cast<ctreectrl*>(user);
    int image = -1;
    // Only a click on the icon toggles, and group items cannot be ticked. The list is not touched
    // here; maychangeimage does that when the image changes.
    if (!t || !item || !onicon || t->getimage(&image, item) != 0 || image == kgroup) return 0;
    t->setimage(item, image == kticked ? kunticked : kticked);
    return 0;
}

int cbatstkdlg::ctcb::rbuttondown(void* user, HTREEITEM, data_t, const char*, int, int, int, int) {
    owner_->treemenu(static_cast<ctreectrl*>(user));
    return 0;
}

int cbatstkdlg::ctcb::maychangeimage(void* user, HTREEITEM item, data_t, const char*, int image) {
    auto* t = static_cast<ctreectrl*>(user);
    if (!t || !item) return 0;
    const bool maker = t == &owner_->makertree;
    // The handle identifies the row, so unticking removes the right one without comparing paths.
    const auto data = static_cast<clistctrl::data_t>(reinterpret_cast<std::intptr_t>(item));
    if (image == kticked) {
        char path[ctreectrl::kpathsize];
        t->getpath(path, item, "/");
        const std::string row = "|~|" + std::to_string(data) + "||" + path + "~" + (maker ? "ZANT" : "USER");
        owner_->selected.addrow(row.c_str(), 0, 1, -2);
        CRect rc;
        owner_->selected.GetClientRect(&rc);
        // The widths split the list 3 to 1: at 400 pixels the path gets 300 and the type 100.
        owner_->selected.SetColumnWidth(0, rc.Width() * 75 / 100);
        owner_->selected.SetColumnWidth(1, rc.Width() * 25 / 100);
    } else if (image == kunticked) {
        owner_->selected.deletebydata(data);
    }
    return 0;
}

void cbatstkdlg::onrowchanged(NMHDR* nm, LRESULT* result) {
    *result = 0;
    auto* lv = reinterpret_cast<NMLISTVIEW*>(nm);
    // The notification also comes for rows losing their selection and for other state changes.
    // Only a row going from unselected to selected passes; moving from row 1 to row 3 acts on row
    // 3 alone.
    if (!lv || lv->iItem < 0 || !(lv->uNewState & LVIS_SELECTED) || (lv->uOldState & LVIS_SELECTED)) return;
    char type[20];
    selected.getitemtext(type, lv->iItem, 1);
    ctreectrl& t = strieq(type, "ZANT") ? makertree : usertree;
    const auto item =
        reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(selected.getitemdata(lv->iItem)));
    // The tree reports a selection only when it changes. Going by way of the root makes it report
    // an item that was already selected, for example while the pages show a batch from the other
    // tree.
    if (HTREEITEM first = t.GetRootItem()) t.SelectItem(first);
    t.SelectItem(item);
}

void cbatstkdlg::unselect(const char* type, ctreectrl* tree) {
    // Unticking an item makes maychangeimage delete its row during this loop, so it has to run
    // backwards to keep the remaining indexes valid.
    for (int i = selected.GetItemCount() - 1; i >= 0; --i) {
        char t[20];
        const clistctrl::data_t data = selected.getitemdata(i);
        if (data > 0 && strieq(selected.getitemtext(t, i, 1), type))
            tree->setimage(reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(data)), kunticked);
    }
}

void cbatstkdlg::unselectmaker() { unselect("ZANT", &makertree); }
void cbatstkdlg::unselectuser() { unselect("USER", &usertree); }

int cbatstkdlg::clearall() noexcept {
    unselectmaker();
    unselectuser();
    if (HTREEITEM f = usertree.GetRootItem()) usertree.SelectItem(f);
    if (HTREEITEM f = makertree.GetRootItem()) makertree.SelectItem(f);
    return 0;
}

// ---- the pages -----------------------------------------------------------------------------

void cbatstkdlg::onselchanged(NMHDR* nm, LRESULT* result) {
    *result = 0;
    // Clearing comes first, so that a batch that cannot be fetched leaves empty pages instead of
    // the previous batch's contents.
    clearpages();
    showbatch(nm && nm->idFrom == static_cast<UINT_PTR>(kmakertree) ? &makertree : &usertree);
}

void cbatstkdlg::clearpages() {
    if (cmdpage) cmdpage->clear();
    if (descpage) descpage->clear();
}

int cbatstkdlg::showpages(const char* file, const char* server, const char* title) {
    if (!file || !*file) return -1;
    // The result is that of the command page, or -1 while it does not exist. The description page
    // is loaded either way and its result ignored.
    const int rc = cmdpage ? cmdpage->load(file, title) : -1;
    if (descpage) descpage->load(file, server);
    return rc;
}

int cbatstkdlg::showbatch(ctreectrl* tree) {
    HTREEITEM item = tree->GetSelectedItem();
    int image = -1;
    if (item) tree->getimage(&image, item);
    // A group has no file to show, so the description is made read-only and nothing is downloaded.
    if (image == kgroup) {
        if (descpage) descpage->enableedit(0);
        return -1;
    }
    if (!item) return -1;
    char title[ctreectrl::kpathsize], name[ctreectrl::ktextsize];
    tree->getpath(title, item, "/");
    tree->getitemtext(name, item);
    if (tree == &usertree) {
        // The item's name becomes local file names: only a plain one.
        if (!mx::link::plainname(name)) return -1;
        char server[1024];
        strncpyz(server, title);
        std::error_code ec;
        std::filesystem::create_directories(cachedir(), ec);
        const std::string cache = cachedir() + "/" + name;
        char work[cglob::kfolder];
        glob.uniquetmpname(work, "btshow", "bt");
        cwebtask* web = glob.webtask();
        // On a miss the batch is downloaded to work and wrapped in a container as the field
        // "batch". The extraction below then fills work from the container, so hits and misses
        // continue along the same path.
        if (win32::access(cache.c_str(), 0) != 0) {
            if (!web || web->downlfileas(work, "ubatch", server, "", nullptr) != 0) return -1;
            tkdf<4> k;
            const bool made = k.setpath(cache.c_str()) == 0 && k.unlinkfile() == 0 && k.create() == 0 &&
                              k.addf("batch", work) == 0 && k.umd5() == 0;
            win32::remove(work);
            // A half-built container must not remain, since the access test above would take it
            // for a finished one next time.
            if (!made) {
                win32::remove(cache.c_str());
                return -1;
            }
        }
        if (glob.extractfromkdf(work, cache.c_str(), "batch") != 0) return -1;
        if (descpage) {
            descpage->enableedit(1);
            descpage->setcache(cache.c_str());
        }
        const int rc = showpages(work, server, title);
        win32::remove(work);
        return rc;
    }
    // The maker's batches carry their file name in the lookup list, found by item handle. No row,
    // an empty name or a name that is not plain ends the method before anything is requested.
    const int row = lookup.findbydata(static_cast<clistctrl::data_t>(reinterpret_cast<std::intptr_t>(item)));
    char file[ctreectrl::ktextsize] = "";
    if (row >= 0) lookup.getitemtext(file, row, 2);
    if (!file[0] || !mx::link::plainname(file)) return -1;
    cwebtask* web = glob.webtask();
    mx::link::md5entry entry;
    int flag = 0;
    // The request joins the kind and the name: file d.txt gives "cbatch~d.txt". On success the
    // file is then read from cbatchdir under that same name.
    const std::string spec = std::string("cbatch~") + file;
    if (!web || web->dfileusingmd5(&entry, glob.cbatchdir, spec.c_str(), &flag, 1) != 0) return -1;
    if (descpage) {
        // Unlike the user's batches, these are shown without editing, with no cache file and an
        // empty server path.
        descpage->enableedit(0);
        descpage->setcache(nullptr);
    }
    const std::string path = std::string(glob.cbatchdir) + "/" + file;
    return showpages(path.c_str(), "", title);
}
