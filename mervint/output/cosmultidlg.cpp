// cosmultidlg: the advanced sort and sheet deletion dialog.
#include "output/cosmultidlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/vu/cvu.h"
#include "mfc/wnd/resimage.h"
#include "output/outdvgrid.h"
#include "output/outv.h"
#include "textutil/strings.h"

namespace {
// The user moves entries from a candidate list to an ordered chosen list, and OK turns the chosen
// rows into text for the caller. OnInitDialog fills the candidates from the given text or, in
// deletion mode, from the open sheets; the number stored with a candidate travels with it through
// addrow to OnOK. Buttons and mouse callbacks end in the same few methods, and those that change
// the number of chosen rows call updateok, so OK is enabled just while something is chosen. The
// result texts are empty until OnOK has run.
constexpr int kcolwidth = 300;
constexpr char kdefaulttitle[] = "Advanced sorting";
}  // namespace

BEGIN_MESSAGE_MAP(cosmultidlg, CDialog)
    ON_BN_CLICKED(cosmultidlg::kaddall, &cosmultidlg::OnAddAll)
    ON_BN_CLICKED(cosmultidlg::kadd, &cosmultidlg::OnAdd)
    ON_BN_CLICKED(cosmultidlg::kremove, &cosmultidlg::OnRemove)
    ON_BN_CLICKED(cosmultidlg::kremoveall, &cosmultidlg::OnRemoveAll)
    ON_LBN_DBLCLK(cosmultidlg::kcandidates, &cosmultidlg::OnAdd)
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

int cosmultidlg::clcb::onlbuttondown(CWnd*, int row, clistctrl::data_t, const char*, int onimage, int, int,
                                     int) {
    if (onimage && row >= 0) dlg_->flip(row);
    return 0;
}

int cosmultidlg::clcb::onlbuttondblclk(CWnd*, int, clistctrl::data_t, const char*, int, int, int, int) {
    dlg_->removeselected();
    return 0;
}

// chosen is declared before cb_, so it receives the address of a callback that is not built yet
// and must not call it during construction.
cosmultidlg::cosmultidlg(const char* title, const char* candidates, coutdvgrid* owner, int mode)
    : CDialog(IDD, owner),
      chosen(&cb_, this, -1),
      title_(title && *title ? title : kdefaulttitle),
      candidates_(candidates ? candidates : ""),
      owner_(owner),
      mode_(mode),
      cb_(this) {
    if (title_.size() >= ktitle) title_.resize(ktitle - 1);
}

cosmultidlg::~cosmultidlg() = default;

// The returned pointer belongs to the dialog: it ends with the dialog, and a later OnOK rewrites
// the text. The buffer copy is for callers that need it longer.
const char* cosmultidlg::getlist(char* buf, int size) const noexcept {
    if (buf && size > 0) strncpyz(buf, keys_.c_str(), size);
    return keys_.c_str();
}

const char* cosmultidlg::getbylist(char* buf, int size) const noexcept {
    if (buf && size > 0) strncpyz(buf, bys_.c_str(), size);
    return bys_.c_str();
}

BOOL cosmultidlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(title_.c_str());
    // Both controls must be attached to their windows before columns, images or entries can be
    // added.
    candidates.SubclassDlgItem(kcandidates, this);
    chosen.SubclassDlgItem(kchosen, this);
    if (mode_) {
        SetDlgItemText(IDOK, "DeleteSheet");
        SetDlgItemText(kchosentext, "Delete all these sheets");
        SetDlgItemText(kheadtext, "Select Sheet To Delete");
        CRect rc;
        chosen.GetClientRect(&rc);
        chosen.insertcolumn(0, "Tab No", 'l', rc.Width() - 12, 0);
        fillsheets();
    } else {
        images_.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 0);
        // The order of the two Add calls gives the image numbers: the first icon becomes 0,
        // kimgdsc, and the second 1, kimgasc. Swapping them would show the wrong direction without
        // changing the sort.
        images_.Add(LoadIcon(nullptr, MAKEINTRESOURCE(161)));
        images_.Add(LoadIcon(nullptr, MAKEINTRESOURCE(158)));
        chosen.SetImageList(&images_, LVSIL_SMALL);
        chosen.insertcolumn(0, "", 'l', kcolwidth, 0);
        fillcandidates();
    }
    if (candidates.GetCurSel() < 0 && candidates.GetCount() > 0) candidates.SetCurSel(0);
    chosen.SetColumnWidth(0, kcolwidth);
    updateok();
    return TRUE;
}

// "Sales~5|Profit~3|" gives "1. Sales" with data 5 and "2. Profit" with data 3. The number shown
// counts accepted entries, so a rejected one leaves no gap.
void cosmultidlg::fillcandidates() {
    std::string entry;
    int number = 0;
    for (char ch : candidates_) {
        if (ch != '|') {
            entry += ch;
            continue;
        }
        // Split at "~" into at most 4 words; exactly 2 make a candidate.
        std::string words[4];
        int n = 1;
        for (char c : entry) {
            if (c == '~') {
                if (n == 4) break;
                ++n;
            } else {
                words[n - 1] += c;
            }
        }
        entry.clear();
        if (n != 2) continue;
        char trimmed[ktitle];
        strncpyz(trimmed, words[0].c_str());
        strtrimlr(trimmed, trimmed, " \t");
        char text[ktitle + 20];
        std::snprintf(text, sizeof text, "%d. %s", ++number, trimmed);
        const int at = candidates.AddString(text);
        // AddString answers the position really used, which a sorted list box may choose itself,
        // so the data is set there.
        if (at >= 0)
            candidates.SetItemData(at, static_cast<DWORD_PTR>(std::strtol(words[1].c_str(), nullptr, 10)));
    }
}

// The data is the unit's ticket rather than a pointer; OnOK writes it after the title, so sheets
// with equal titles can still be told apart.
void cosmultidlg::fillsheets() {
    cvu::cudlr walk(cvu::koutputlist);
    for (std::intptr_t it = walk.down(cvu::cudlr::end); walk.isvalid(it); it = walk.right(it)) {
        cvu::cv* unit = cvu::tocv(it);
        coutv* sheet = coutv::of(unit);
        const int at = candidates.AddString(sheet ? sheet->title : unit->name());
        if (at >= 0) candidates.SetItemData(at, static_cast<DWORD_PTR>(unit->ticket()));
    }
}

void cosmultidlg::addrow(int index) {
    CString text;
    candidates.GetText(index, text);
    const auto data = static_cast<clistctrl::data_t>(candidates.GetItemData(index));
    // Writing to the row just past the last one appends. The same candidate may be added twice, as
    // nothing here looks for duplicates.
    chosen.setcell(chosen.GetItemCount(), 0, data, text.GetString(), mode_ ? -2 : kimgasc);
}

void cosmultidlg::addall() {
    // Starting from an empty list drops earlier choices, their order and flipped directions.
    chosen.DeleteAllItems();
    for (int i = 0; i < candidates.GetCount(); ++i) {
        if (!mode_ && chosen.GetItemCount() >= kmaxkeys) break;
        addrow(i);
    }
    chosen.SetColumnWidth(0, kcolwidth);
    updateok();
}

void cosmultidlg::addselected() {
    const int sel = candidates.GetCurSel();
    if (sel >= 0 && (mode_ || chosen.GetItemCount() < kmaxkeys)) {
        addrow(sel);
        chosen.SetColumnWidth(0, kcolwidth);
        // Moving on to the next candidate lets repeated presses of Add take them in order.
        candidates.SetCurSel(sel + 1);
    }
    updateok();
}

void cosmultidlg::removeselected() {
    int row = chosen.getselected();
    // Without a selection the top row goes, so repeated presses empty the list from the top.
    if (row < 0 && chosen.GetItemCount() > 0) row = 0;
    if (row >= 0) chosen.deleterow(row);
    updateok();
}

void cosmultidlg::removeall() {
    chosen.DeleteAllItems();
    updateok();
}

int cosmultidlg::flip(int row) {
    if (row < 0 || row >= chosen.GetItemCount()) return -1;
    return chosen.setimage(row, chosen.getimage(row) == kimgasc ? kimgdsc : kimgasc);
}

void cosmultidlg::updateok() {
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(chosen.GetItemCount() > 0);
}

BOOL cosmultidlg::OnHelpInfo(HELPINFO*) { return TRUE; }

void cosmultidlg::OnOK() {
    keys_.clear();
    bys_.clear();
    // The caption decides the by-list: "rows" wins over "columns", and with neither word its parts
    // stay empty.
    const bool rows = title_.find("rows") != std::string::npos;
    const bool cols = !rows && title_.find("columns") != std::string::npos && owner_;
    for (int i = 0; i < chosen.GetItemCount(); ++i) {
        const clistctrl::data_t data = chosen.getitemdata(i);
        char item[ktitle + 40], by[60] = {};
        if (mode_) {
            char text[ktitle];
            chosen.getitemtext(text, i, 0);
            std::snprintf(item, sizeof item, "%s~%ld", text, static_cast<long>(data));
        } else {
            const bool asc = chosen.getimage(i) == kimgasc;
            // Data 5 ascending gives "5 + ", data 3 descending "3 -". With "rows" in the caption
            // and HC 2, the by-list gets 5 - 2 + 1, "asc 4", and "dsc 2".
            std::snprintf(item, sizeof item, "%d %s", static_cast<int>(data), asc ? "+ " : "-");
            if (rows)
                std::snprintf(by, sizeof by, "%s %d", asc ? "asc" : "dsc",
                              static_cast<int>(data - (owner_ ? owner_->HC : 0) + 1));
            else if (cols)
                std::snprintf(by, sizeof by, "%s %ld", asc ? "asc" : "dsc",
                              static_cast<long>(data - owner_->HR + 1));
        }
        // The separator is counted too, so the list ends after the last whole entry that fits and
        // is never cut inside one.
        const std::size_t need = (keys_.empty() ? 0 : 1) + std::strlen(item);
        if (keys_.size() + need >= static_cast<std::size_t>(kresult)) break;
        if (!keys_.empty()) {
            keys_ += '|';
            // The separator is added even when the parts are empty, so position i in the by-list
            // belongs to key i.
            bys_ += '|';
        }
        keys_ += item;
        bys_ += by;
    }
    // The base call closes the dialog, so the rows have to be read before it.
    CDialog::OnOK();
}
