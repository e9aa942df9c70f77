// caddrdlg: the "Address" query dialog, its tab pages and its factory entry.
#include "coinfo/caddrdlg.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "core/rtc.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/ddx.h"
#include "query/showqueryerr.h"
#include "rcs/clipboard.h"
#include "textutil/cursor.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"

// Turns the state of the "Address" dialog into one command text and restores the dialog from such
// a text. The current tab decides everything about the location: execute takes the verb from it,
// getoptions writes either "-pin" or "-sdcodes", and validate and clearall ask just that tab's
// page. recallcmd goes the other way and must choose the tab before it hands the text to a page;
// paste runs clearall, then the tab choice, then recallcmd. The pages are made through the tab
// callbacks and may be null, so callers test them first. pattern_ holds the address pattern
// between the edit control and the command.
trtc<caddrdlg> regcaddrdlg(&rtcqd, "Address");

BEGIN_MESSAGE_MAP(caddrdlg, cqdialog)
    ON_WM_SIZE()
    ON_BN_CLICKED(cqdialog::kand, &caddrdlg::OnAnd)
    ON_BN_CLICKED(cqdialog::kor, &caddrdlg::OnOr)
    ON_BN_CLICKED(cqdialog::knot, &caddrdlg::OnNot)
    ON_BN_CLICKED(cqdialog::knew, &caddrdlg::OnNewSheet)
    ON_BN_CLICKED(cqdialog::kreplace, &caddrdlg::OnReplace)
    ON_BN_CLICKED(cqdialog::kaddcol, &caddrdlg::OnAddData)
    ON_BN_CLICKED(caddrdlg::kregistered, &caddrdlg::OnOffice)
    ON_BN_CLICKED(caddrdlg::khead, &caddrdlg::OnOffice)
    ON_BN_CLICKED(caddrdlg::kregistrar, &caddrdlg::OnOffice)
    ON_BN_CLICKED(caddrdlg::kcorporate, &caddrdlg::OnOffice)
    ON_EN_CHANGE(caddrdlg::kpattern, &caddrdlg::OnPatternChange)
END_MESSAGE_MAP()

namespace {

// Row and column separators of "-exprlist". getoptions writes the list with them and recallcmd
// reads it back with the same pair, so a change breaks commands saved earlier.
constexpr char krowsep[] = "@";
constexpr char kcolsep[] = "|";
constexpr char kblanks[] = " \t";

// The office types: radio, "-atype" value.
constexpr struct {
    int id;
    // Written into the command by getoptions and compared, ignoring case, by recallcmd; a reworded
    // value would no longer check its radio when an older command is recalled.
    const char* value;
} koffices[] = {
    {caddrdlg::kregistered, "Registered Office"},
    {caddrdlg::khead, "Head Office"},
    {caddrdlg::kregistrar, "Registrar Address"},
    {caddrdlg::kcorporate, "Corporate Office"},
};
// The order in which the labels look for the checked type.
constexpr int klabelorder[] = {caddrdlg::kregistered, caddrdlg::kcorporate, caddrdlg::khead,
                               caddrdlg::kregistrar};

// The tabs: page number and title, in the order they are added.
constexpr cpagetabs::tab ktabs[] = {{0, "Search Address by Pincode"},
                                    {1, "Search Address by State/District"}};

constexpr struct {
    int id;
    const char* anchor;
} kanchors[] = {
    {1423, "L *0 +1 R *0 +12"},
    {1049, "L *0 +13 R *1000 -1"},
    {caddrdlg::kregistered, "L *0 +16 R *380 -1"},
    {caddrdlg::khead, "L *380 +0 R *600 -1"},
    {caddrdlg::kregistrar, "L *600 +0 R *800 -1"},
    {caddrdlg::kcorporate, "L *800 +0 R *1000 -2"},
};

// The options' work text with the room rule of each step: a step is taken
// only while the text so far leaves 200 characters, and only whole.
class optwork {
public:
    static constexpr int ksize = 20000;
    // With these sizes a step is refused once 19800 characters are in the text, however short the
    // new piece is.
    static constexpr int kroom = 200;
    // Appends " -name{value}"; false (and nothing written) when it does
    // not fit.
    bool add(const char* name, const char* value) {
        // The 4 covers the blank, the two braces and the terminating zero. For "-pin" and "500001"
        // need is 4 + 6 + 4 = 14, while len_ grows by the 13 characters of " -pin{500001}".
        const int need = static_cast<int>(std::strlen(name) + std::strlen(value)) + 4;
        if (len_ + kroom >= ksize || len_ + need >= ksize) return false;
        len_ += std::snprintf(text_.data() + len_, static_cast<std::size_t>(ksize - len_), " %s{%s}", name,
                              value);
        return true;
    }
    // Appends text as it stands; false when it does not fit.
    bool addraw(const char* text) {
        const int need = static_cast<int>(std::strlen(text));
        // need leaves out the terminator here; the >= keeps one character free for it, and the
        // copy below takes it along.
        if (len_ + kroom >= ksize || len_ + need >= ksize) return false;
        std::memcpy(text_.data() + len_, text, static_cast<std::size_t>(need) + 1);
        len_ += need;
        return true;
    }
    const char* text() const { return text_.data(); }
    int length() const { return len_; }

private:
    std::vector<char> text_ = std::vector<char>(ksize);
    int len_ = 0;
};

}  // namespace

// ---- the tab callbacks --------------------------------------------------------------------------

ctabctrl& caddrdlg::ctabcb::tabs() const { return dlg_->tabs; }

// Null for a page that makepage has not made yet, as well as for an unknown page number.
CWnd* caddrdlg::ctabcb::pagewnd(LPARAM page) const {
    if (page == 0) return dlg_->pinpage.get();
    if (page == 1) return dlg_->distpage.get();
    return nullptr;
}

// Makes a page at most once. The new dialog is stored only after Create succeeds, so a failure
// leaves the pointer null and a later call can try again. A page that already exists counts as
// success.
bool caddrdlg::ctabcb::makepage(LPARAM page) {
    if (page == 0 && !dlg_->pinpage) {
        auto p = std::make_unique<caddrpindlg>();
        if (!p->Create(caddrpindlg::kidd, dlg_)) return false;
        dlg_->pinpage = std::move(p);
    } else if (page == 1 && !dlg_->distpage) {
        auto p = std::make_unique<caddrdistdlg>();
        if (!p->Create(caddrdistdlg::kidd, dlg_)) return false;
        dlg_->distpage = std::move(p);
    }
    return true;
}

// ---- life ---------------------------------------------------------------------------------------

caddrdlg::caddrdlg() : cqdialog(kidd) {
    // Just a starting value: execute sets the verb again from the current tab on every run.
    strncpyz(cmdname, kdistverb);
    outputkind = 'B';
    cmdform = kcmdblank;
    cmdroom = INT_MAX;  // a long command meets trigger's box
}

caddrdlg::~caddrdlg() {
    // The pages and the grid are children: their windows go first.
    if (GetSafeHwnd()) DestroyWindow();
}

void caddrdlg::DoDataExchange(CDataExchange* dx) {
    cqdialog::DoDataExchange(dx);
    if (hasctl(ktab)) DDX_Control(dx, ktab, tabs);
}

BOOL caddrdlg::OnInitDialog() {
    const BOOL answer = cqdialog::OnInitDialog();
    tooltip.Activate(TRUE);
    cpagetabs::filltabs(tabs, tabimages, ktabicon, ktabs, static_cast<int>(std::size(ktabs)));
    // Checks the first radio and unchecks the rest of the id range kregistered to kcorporate, so
    // the ids of the other two offices must lie between these. It comes before updatelabels, which
    // reads the checked radio.
    CheckRadioButton(kregistered, kcorporate, kregistered);
    updatelabels();
    for (const auto& a : kanchors) resizer.setanchor(a.id, a.anchor);
    return answer;
}

void caddrdlg::OnSize(UINT type, int cx, int cy) {
    cqdialog::OnSize(type, cx, cy);
    // WM_SIZE can arrive while the dialog is still being created, before the tab control or the
    // grid has a window, hence the tests here and below.
    if (tabs.GetSafeHwnd()) tabs.fitpage(tabs.GetCurSel());
    if (!exprgrid.isready() || !exprgrid.GetSafeHwnd()) return;
    CRect r;
    exprgrid.GetClientRect(&r);
    // Sends the grid its own client size, so that it runs its size handling again even when its
    // window did not change.
    exprgrid.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.Width(), r.Height()));
}

// -1 before the tab control has a window; callers treat that as "no page".
int caddrdlg::curtab() const { return tabs.GetSafeHwnd() ? tabs.GetCurSel() : -1; }

// The first checked office in table order. With none checked it is "", which getoptions writes as
// an empty "-atype{}".
const char* caddrdlg::atype() const {
    for (const auto& o : koffices)
        if (hasctl(o.id) && IsDlgButtonChecked(o.id) == BST_CHECKED) return o.value;
    return "";
}

// ---- labels and the pattern ---------------------------------------------------------------------

void caddrdlg::updatelabels() {
    if (!GetSafeHwnd()) return;
    char caption[ktextsize] = "";
    for (int id : klabelorder)
        if (hasctl(id) && IsDlgButtonChecked(id) == BST_CHECKED) {
            GetDlgItemText(id, caption, ktextsize);
            break;
        }
    // The district page shows the same office caption, so it is refreshed along with the pattern
    // label.
    if (distpage) distpage->setlabel(caption);
    // "Address" is added only when the caption lacks the word in any case: "Head Office" gives
    // "Enter Pattern for Search within Head Office Address:".
    char label[2 * ktextsize];
    std::snprintf(label, sizeof label, "Enter Pattern for Search within %s %s:", caption,
                  stristr(caption, "address") ? "" : "Address");
    SetDlgItemText(kpatternlabel, label);
}

// Keeps braces out of the pattern, because the command encloses it as "-address{...}" and a brace
// inside would upset where the field ends. Text without braces returns early, which leaves the
// selection and caret untouched.
void caddrdlg::OnPatternChange() {
    auto* edit = static_cast<CEdit*>(GetDlgItem(kpattern));
    if (filtering_ || !edit) return;
    std::vector<char> text(kpatternsize);
    edit->GetWindowText(text.data(), kpatternsize);
    if (!std::strpbrk(text.data(), "{}")) return;
    int start = 0, caret = 0;
    edit->GetSel(start, caret);
    // The braces go, the caret stays after the same characters.
    int kept = 0, before = 0;
    // Compacts the text in place; kept never passes i, so no unread character is overwritten. For
    // "a{b" with the caret at 2, only "a" counts before it, so the text becomes "ab" and the caret
    // goes to 1.
    for (int i = 0; text[static_cast<std::size_t>(i)]; ++i) {
        const char c = text[static_cast<std::size_t>(i)];
        if (c == '{' || c == '}') continue;
        if (i < caret) ++before;
        text[static_cast<std::size_t>(kept++)] = c;
    }
    text[static_cast<std::size_t>(kept)] = 0;
    // SetWindowText raises EN_CHANGE again while this handler is still running; the flag makes
    // that nested call return at once.
    filtering_ = 1;
    edit->SetWindowText(text.data());
    edit->SetSel(before, before);
    filtering_ = 0;
}

// ---- the command --------------------------------------------------------------------------------

int caddrdlg::getoptions(char* buf, int size) {
    // Collects the options in a work text and copies them out only at the end, so buf is unchanged
    // whenever -1 is returned. Any piece that does not fit fails the whole command instead of
    // shortening it.
    if (!buf || size <= 0) return -1;
    const int tab = curtab();
    if (tab != 0 && tab != 1) return -1;
    // Without the control, pattern_ keeps what recallcmd last stored there.
    if (hasctl(kpattern)) GetDlgItemText(kpattern, pattern_, kpatternsize);
    optwork w;
    if (!w.add("-atype", atype())) return -1;
    {
        std::vector<char> location(optwork::ksize);
        if (tab == 0) {
            if (pinpage) pinpage->getpins(location.data(), optwork::ksize);
            if (!w.add("-pin", location.data())) return -1;
        } else {
            // getcodes also fails when too many items are ticked; no partial code list is ever
            // sent.
            if (!distpage || distpage->getcodes(location.data(), optwork::ksize) != 0) return -1;
            if (!w.add("-sdcodes", location.data())) return -1;
        }
    }
    if (!w.add("-address", pattern_)) return -1;
    char spec[ktextsize] = "";
    grid.getselspec(spec, sizeof spec);
    if (!w.add("-awstmpl", spec)) return -1;
    {
        std::vector<char> list(optwork::ksize);
        if (exprgrid.getcmd(list.data(), optwork::ksize, krowsep, kcolsep, 1) != 0) return -1;
        if (!w.add("-exprlist", list.data())) return -1;
    }
    char common[ktextsize] = "";
    if (addcommonopts(common, sizeof common, "ac") != 0 || !w.addraw(common)) return -1;
    // Equality fails too, as the terminating zero needs a place in buf.
    if (w.length() >= size) return -1;
    std::memcpy(buf, w.text(), static_cast<std::size_t>(w.length()) + 1);
    return 0;
}

int caddrdlg::execute(const char* code) {
    // Must precede the base call, so that the verb agrees with the location option getoptions
    // writes for the same tab.
    strncpyz(cmdname, curtab() == 0 ? kpinverb : kdistverb);
    return cqdialog::execute(code);
}

int caddrdlg::validate(const char* code) {
    if (hasctl(kpattern)) GetDlgItemText(kpattern, pattern_, kpatternsize);
    const bool all = hasctl(kall) && IsDlgButtonChecked(kall) == BST_CHECKED;
    // The location is checked only with kall checked or for code "n"; otherwise the base check
    // alone decides.
    if (all || (code && streq(code, "n"))) {
        const int tab = curtab();
        if (tab == 0 && pinpage) {
            const int rc = pinpage->validate(code);
            if (rc == -1) return -1;
            // -2 from the pin page is acceptable as long as there is a pattern to search for,
            // while -1 fails regardless. The district page below has one failure case, which a
            // pattern likewise outweighs.
            if (rc == -2 && !pattern_[0]) {
                showqueryerr(17, 0, "");
                return -1;
            }
        } else if (tab == 1 && distpage) {
            if (distpage->validate(code) != 0 && !pattern_[0]) {
                showqueryerr(17, 0, "");
                return -1;
            }
        } else {
            return -1;
        }
    }
    return cqdialog::validate(code);
}

// ---- recall, paste, masters, reset --------------------------------------------------------------

int caddrdlg::recallcmd(const char* text, int mode) {
    if (!text) text = "";
    // A saved or pasted location names its tab, whichever is current.
    if (tabs.GetSafeHwnd()) {
        // Done before curtab is read, so that the page matching the text receives it. "-sdcodes{"
        // is tested first and wins if both occur. A text with neither leaves the tab as it is.
        if (std::strstr(text, "-sdcodes{"))
            tabs.selectitem(1);
        else if (std::strstr(text, "-pin{"))
            tabs.selectitem(0);
    }
    int rc = 0;
    const int tab = curtab();
    if (tab == 0 && pinpage)
        pinpage->recall(text, mode);
    else if (tab == 1 && distpage)
        distpage->recall(text, mode);
    else
        rc = -1;
    cqdialog::recallcmd(text, mode);
    std::vector<char> copy(kcmdmax);
    strncpyz(copy.data(), text, kcmdmax);
    cparse p;
    p.set(copy.data());
    // Copies the current field into out, which holds max characters with the terminator. A field
    // of max or more is logged and skipped whole, so the control keeps its former value instead of
    // getting a cut one.
    auto value = [&p](const char* name, int max, char* out) {
        const char* start = nullptr;
        int len = 0;
        p.fieldspan(&start, &len);
        if (len >= max) {
            dlog("caddrdlg: a recalled %s of %d characters is skipped", name, len);
            return false;
        }
        if (start && len > 0) std::memcpy(out, start, static_cast<std::size_t>(len));
        out[len > 0 ? len : 0] = 0;
        return true;
    };
    while (p.skip(kblanks), p.more()) {
        if (p.key("-exprlist")) {
            char list[krecallmax];
            if (value("-exprlist", krecallmax, list)) exprgrid.setcmd(list, krowsep, kcolsep, 1);
        } else if (p.key("-atype")) {
            char type[katypemax];
            if (!value("-atype", katypemax, type)) continue;
            // Sets every radio, not just the match, so the earlier choice is cleared; a type that
            // is not in the table leaves all of them unchecked.
            for (const auto& o : koffices)
                if (hasctl(o.id)) CheckDlgButton(o.id, strieq(type, o.value) ? BST_CHECKED : BST_UNCHECKED);
        } else if (p.key("-address")) {
            char address[krecallmax];
            if (!value("-address", krecallmax, address)) continue;
            strncpyz(pattern_, address);
            if (hasctl(kpattern)) SetDlgItemText(kpattern, pattern_);
        } else {
            // Passes over options handled by the page or the base class; without it the loop would
            // stay on the same word.
            p.step();
        }
    }
    // Checking radios from code sends no BN_CLICKED, so the labels have to be refreshed here.
    updatelabels();
    return rc;
}

int caddrdlg::paste() {
    cclipboard clip;
    if (clip.open("r") != 0) return -1;
    std::vector<char> line(kcmdmax);
    clip.getline(line.data(), kcmdmax);
    // Only the first line counts; the rest of the clipboard text is ignored.
    line[std::strcspn(line.data(), "\r\n")] = 0;
    strtrimlr(line.data(), line.data(), kblanks);
    int rc = 0;
    // An empty line returns 0 and leaves the dialog alone. Any other line clears it first, even
    // when the verb then proves unknown and the answer is -1.
    if (line[0]) {
        clearall();
        // Stays -1 unless a verb matches; 0 from selectitem lets the recall go ahead. The verbs
        // are compared as prefixes, ignoring case, and sizeof less 1 leaves out their terminator.
        int sel = -1;
        if (stricmpn(line.data(), kpinverb, static_cast<int>(sizeof kpinverb - 1)) == 0)
            sel = tabs.selectitem(0);
        else if (stricmpn(line.data(), kdistverb, static_cast<int>(sizeof kdistverb - 1)) == 0)
            sel = tabs.selectitem(1);
        rc = sel == 0 ? recallcmd(line.data(), 1) : -1;
    }
    clip.close();
    return rc;
}

void caddrdlg::setmasters(const char* opt) {
    if (!opt || !*opt) return;
    std::vector<char> copy(kcmdmax);
    strncpyz(copy.data(), opt, kcmdmax);
    cparse p;
    p.set(copy.data());
    // "|" separates options here as blanks do. Each "-adddir" loads the expression grid from its
    // own file.
    while (p.skip(" \t|"), p.more()) {
        char value[2000] = "";
        if (!p.keyfield("-adddir", value)) {
            p.step();
            continue;
        }
        char path[2000] = "";
        getmasterfile(path, sizeof path, value);
        exprgrid.loadprops(path);
        exprgrid.init(kexprgrid);
        exprgrid.load(path, nullptr, kcolsep);
    }
    // Gets the whole option text, since the page picks out its own "-addmast" entries. A page not
    // made by then receives nothing from this call.
    if (distpage) distpage->setmasters(opt);
}

int caddrdlg::clearall() noexcept {
    cqdialog::clearall();
    if (!GetSafeHwnd()) return 0;
    int rc = 0;
    // Only the current tab's page is cleared; the other keeps its entries. With no page the answer
    // is -1, but the grid, radios and pattern below are still reset.
    const int tab = curtab();
    if (tab == 0 && pinpage)
        pinpage->clear();
    else if (tab == 1 && distpage)
        distpage->clear();
    else
        rc = -1;
    if (exprgrid.GetSafeHwnd()) exprgrid.clearfrom(1);
    CheckRadioButton(kregistered, kcorporate, kregistered);
    updatelabels();
    pattern_[0] = 0;
    if (hasctl(kpattern)) SetDlgItemText(kpattern, "");
    cqdialog::clearall();
    return rc;
}
