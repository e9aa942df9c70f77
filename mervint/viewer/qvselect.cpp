// cqvdlg: report codes and classes, the report tree with its favourites,
// the entity list and its start set, and the two entries the report window
// drives the viewer through (addentities, refresh).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/cwinappex.h"
#include "core/appobjects.h"
#include "core/ceab.h"
#include "core/cglob.h"
#include "core/cprogressdlg.h"
#include "shared/frameutil.h"
#include "link/net/plainname.h"
#include "link/net/webtask.h"
#include "textutil/ascii.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "textutil/wildcard.h"
#include "viewer/qvdlg.h"
#include "viewer/qvmaster.h"
#include "viewer/repdoc.h"
#include "viewer/repview.h"
#include "mfc/wnd/winmsg.h"
#include "win32/files.h"

namespace {

// The three class lists: prefixes of report codes.
struct classlist {
    // Only the first count entries are valid; what lies behind them is left over from before.
    char entries[cqvdlg::kclasses][cqvdlg::kcode + 1];
    int count;
};
// One set for the whole program, not one per viewer. Being static it starts with zero counts,
// which loadreportclasses reads as not loaded yet.
classlist classes[3];

// Splits text at sep into at most n fields.
std::vector<std::string> split(const char* text, char sep, int n) {
    std::vector<std::string> out;
    const char* p = text ? text : "";
    // Text after the n-th field is dropped. "a||b" gives three fields with an empty one in the
    // middle, and a null or empty text gives one empty field.
    while (static_cast<int>(out.size()) < n) {
        const char* end = std::strchr(p, sep);
        out.emplace_back(p, end ? static_cast<std::size_t>(end - p) : std::strlen(p));
        if (!end) break;
        p = end + 1;
    }
    return out;
}

// The top-level item of the tree that carries data, or null.
HTREEITEM rootwith(const cqvtree& tree, long long data) {
    for (HTREEITEM r = tree.GetRootItem(); r; r = tree.GetNextSiblingItem(r))
        if (tree.getdata64(r) == data) return r;
    return nullptr;
}

// The number of the first n characters of text (digits only), or -1 when
// the field is empty.
long long fieldvalue(const char* text, int n) {
    long long v = 0;
    int i = 0;
    // Other characters are skipped and do not end the number: "1a2" with n 3 gives 12. A text
    // shorter than n counts with what it has.
    for (; i < n && text[i]; ++i)
        if (text[i] >= '0' && text[i] <= '9') v = v * 10 + (text[i] - '0');
    return i == 0 ? -1 : v;
}

// The values of the leading fields of a report code, up to the first zero
// field (not included); the count.
int leadingfields(const char* code, long long (&values)[20]) {
    int n = 0, pos = 0;
    const int len = code ? static_cast<int>(std::strlen(code)) : 0;
    // The widths in glob.replvlw cut the code into levels, and a width of 0 ends them. With widths
    // 2, 2 and 3, "0105000" gives 1 and 5; the third field is 0 and stops the loop.
    for (int i = 0; i < 20 && glob.replvlw[i] > 0 && pos < len; ++i) {
        const long long v = fieldvalue(code + pos, glob.replvlw[i]);
        if (v <= 0) break;
        values[n++] = v;
        pos += glob.replvlw[i];
    }
    return n;
}

// Takes the results of entitykind, whose -1 for an unknown code becomes "?".
const char* entitylabel(int kind) {
    switch (kind) {
    case 0: return "Company";
    case 1: return "Index";
    default: return "?";
    }
}

}  // namespace

// The company master, fetched when its checksum differs and loaded once.
int qv::loadcompanies() {
    // commaster is set only after a successful load, so a failed attempt leaves it null and the
    // next call tries again.
    if (commaster) return commaster->isloaded() ? 0 : -1;
    if (cwebtask* web = glob.webtask()) {
        int flag = 0;
        // The outcome of the fetch is not tested: whether the file in the masters folder loads is
        // what decides, so an earlier copy will do.
        web->dfileusingmd5(nullptr, glob.mastersdir, "masters~cobkgrd.dt", &flag, 0);
    }
    char path[cglob::kfolder * 2];
    std::snprintf(path, sizeof path, "%s/%s", glob.mastersdir, "cobkgrd.dt");
    auto* m = new (std::nothrow) crecol::cmaster(path);
    if (!m) return -1;
    if (m->load() != 0) {
        delete m;
        return -1;
    }
    commaster = m;
    return 0;
}

namespace {

// The company's name when the code is in the company master.
bool companyname(long long code, std::string* name) {
    qv::index ix(commaster, "cobkgk1");
    // A null commaster is covered here: qv::index then never becomes ok.
    if (!ix.ok() || code <= 0) return false;
    const int ccode = ix.col("co_code");
    // findge may stop at the next higher code, so the row's own code is compared below: asking for
    // 50 where only 40 and 60 exist lands on 60 and is refused.
    if (commaster->findge(ix.ndx(), code) != 0) return false;
    if (ccode >= 0 && commaster->getsL(ccode) != code) return false;
    if (name) *name = ix.text(ix.col("company_name"));
    return true;
}

}  // namespace

// ---- report codes and classes --------------------------------------------------------------------

long long cqvdlg::levelvalue(const char* code) {
    // The value of the deepest level in use. With widths 2, 2 and 3, "0105000" gives 5; a code
    // without a nonzero first field gives -1.
    long long values[20];
    const int n = leadingfields(code, values);
    return n > 0 ? values[n - 1] : -1;
}

// Levels count from 0, so "0105000" with the same widths is level 1, and a code without fields is
// -1.
int cqvdlg::levelof(const char* code) {
    long long values[20];
    return leadingfields(code, values) - 1;
}

void cqvdlg::loadreportclasses() {
    // Entries in any list mean the master has been read; clearclasses must come first to have it
    // read again.
    if (classes[0].count || classes[1].count || classes[2].count) return;
    qv::index ix(&mreptree, "reptk1");
    const int ccode = ix.col("report_code"), ctype = ix.col("reptree_type");
    if (!ix.ok() || ccode < 0 || ctype < 0) return;
    for (int rc = mreptree.first(ix.ndx()); rc == 0; rc = mreptree.next(ix.ndx())) {
        const char* type = ix.text(ctype);
        if (!*type) continue;
        char code[kcode + 1];
        strncpyz(code, ix.text(ccode));
        // A type may hold more than one "-t" option, and each is handled: "-tA -tAC" puts the code
        // into the second and the third list.
        for (const char* p = std::strstr(type, "-t"); p; p = std::strstr(p + 2, "-t")) {
            const char* w = p + 2;
            while (*w == ' ' || *w == '\t') ++w;
            int len = 0;
            while ((w[len] >= 'A' && w[len] <= 'Z') || (w[len] >= 'a' && w[len] <= 'z')) ++len;
            const std::string word(w, static_cast<std::size_t>(len));
            int cls = -1;
            // The whole run of letters is compared, so "AC" is not taken for "A".
            if (strieq(word.c_str(), "I"))
                cls = 0;
            else if (strieq(word.c_str(), "A"))
                cls = 1;
            else if (strieq(word.c_str(), "AC"))
                cls = 2;
            // An unknown word, or a list that is already full, adds nothing.
            if (cls < 0 || classes[cls].count >= kclasses) continue;
            char prefix[kcode + 1];
            // Cutting the trailing zeros turns the code of a heading into a prefix for what lies
            // below it: "0105000" becomes "0105". The other two lists lose zeros and blanks at
            // both ends.
            if (cls == 0)
                strtrimr(prefix, code, " 0");
            else
                strtrimlr(prefix, code, " 0");
            // An empty prefix would claim every report.
            if (prefix[0]) strncpyz(classes[cls].entries[classes[cls].count++], prefix);
        }
    }
}

int cqvdlg::reportclass(const char* code) {
    if (!code || !*code) return 0;
    // An entry (at most kcode characters) matches when it begins the code;
    // one pass per entry, the tree asks this for every report it shows.
    for (int cls = 0; cls < 3; ++cls)
        for (int i = 0; i < classes[cls].count; ++i) {
            // The entry "0105" matches "0105000", as the comparison reaches the entry's end
            // without a difference. The lists are tried in order and the first match wins, so a
            // code found in two lists gets the lower class.
            const char* e = classes[cls].entries[i];
            int k = 0;
            while (k < kcode && e[k] && e[k] == code[k]) ++k;
            if (!e[k] || k == kcode) return cls + 1;
        }
    return 0;
}

// Classes are numbered 1 to 3 here, as reportclass returns them; another number counts 0.
int cqvdlg::classcount(int cls) { return cls >= 1 && cls <= 3 ? classes[cls - 1].count : 0; }

// The pointer leads into the shared list, so its text changes when the classes are cleared and
// loaded again.
const char* cqvdlg::classentry(int cls, int i) {
    if (cls < 1 || cls > 3 || i < 0 || i >= classes[cls - 1].count) return nullptr;
    return classes[cls - 1].entries[i];
}

// Resetting the counts is enough: entries are read only up to count, and loadreportclasses will
// fill the lists anew.
void cqvdlg::clearclasses() {
    for (auto& c : classes) c.count = 0;
}

// ---- the report tree -------------------------------------------------------------------------------

void cqvdlg::fillreporttree() {
    qv::index ix(&mreptree, "reptk1");
    const int ccode = ix.col("report_code"), ctitle = ix.col("report_title"),
              cfile = ix.col("reptree_filename");
    if (!ix.ok() || ccode < 0 || ctitle < 0 || cfile < 0 || !tree.m_hWnd) return;
    // latest[n] is the last item added at level n, and a row hangs under latest[level - 1]. This
    // needs the index to deliver a parent before its children: with widths 2 and 2, "0100" is
    // level 0 and "0105" then goes below it.
    HTREEITEM latest[21] = {};
    tree.SetRedraw(FALSE);
    {
        // The inner block ends run before redrawing is switched on again.
        ctreectrl::appendrun run(tree);
        for (int rc = mreptree.first(ix.ndx()); rc == 0; rc = mreptree.next(ix.ndx())) {
            // The title and the code are read in place; only one longer than
            // its buffer is copied, cut there.
            char title[ktitle], code[kcode + 1];
            const char* t = ix.text(ctitle);
            if (strnlen(t, ktitle) == ktitle) t = strncpyz(title, t);
            const char* c = ix.text(ccode);
            if (strnlen(c, kcode + 1) == kcode + 1) c = strncpyz(code, c);
            // A report names its file; a heading has none (or only blanks).
            const char* file = ix.text(cfile);
            while (*file == ' ' || *file == '\t') ++file;
            // The class from 0 to 3 serves as the image number, so the classes must be loaded
            // before the tree is filled.
            const int image = *file ? reportclass(c) : kheading;
            long long values[20];
            const int fields = leadingfields(c, values);
            const int level = fields - 1;
            // A row of level 0, or one whose code has no fields (level -1), gets no parent.
            HTREEITEM parent = level > 0 && level <= 20 ? latest[level - 1] : nullptr;
            // The item with its data in one insertion, past the message path.
            const long long value = fields > 0 ? values[fields - 1] : -1;
            HTREEITEM item = run.append(parent, static_cast<LPARAM>(static_cast<std::intptr_t>(value)), t,
                                        std::strlen(t), image, image);
            if (!item) continue;
            if (level >= 0 && level < 20) latest[level] = item;
        }
    }
    tree.SetRedraw(TRUE);
}

HTREEITEM cqvdlg::favouritesroot() const { return rootwith(tree, kfavdata); }

HTREEITEM cqvdlg::userreportsroot() const { return rootwith(tree, kuserdata); }

void cqvdlg::loadfavourites() {
    char path[cglob::kfolder * 2];
    std::snprintf(path, sizeof path, "%s/%s", glob.userrepsdir, glob.favreps);
    // Each line of the favourites file names a report by its file name, which is looked up through
    // reptk2 and added below the favourites item.
    ceab f;
    if (f.fopen(path, "rb") != 0) return;
    auto line = std::make_unique<char[]>(kline + 1);
    HTREEITEM fav = favouritesroot();
    qv::index ix(&mreptree, "reptk2");
    const int ccode = ix.col("report_code"), ctitle = ix.col("report_title"),
              cfile = ix.col("reptree_filename");
    int rc = 0;
    // The line is handled before rc is tested, so text delivered together with the end of the file
    // is not lost. A continue jumps to that test, so skipped lines cannot keep the loop going.
    do {
        line[0] = 0;
        rc = f.readline(line.get(), kline + 1);
        line[std::strcspn(line.get(), "\r\n")] = 0;
        if (!line[0] || !fav || !ix.ok() || ccode < 0 || ctitle < 0 || cfile < 0) continue;
        if (mreptree.findge(ix.ndx(), static_cast<const char*>(line.get())) != 0) continue;
        // findge may land on the next file name; only a match, without regard to case, is
        // accepted.
        if (!strieq(ix.text(cfile), line.get())) continue;
        char code[200], title[2000];
        strncpyz(code, ix.text(ccode));
        strncpyz(title, ix.text(ctitle));
        if (!code[0]) continue;
        const int image = reportclass(code);
        // Changes code in place, so the class has to be taken from the full code before this.
        cutzerofields(code, glob.replvlw);
        // A number of 18 digits always fits into 64 bits; a longer one might not, and strtoll
        // would then return its limit.
        if (std::strlen(code) > 18) {
            dlog("qvdlg: the favourite %s is too long", code);
            continue;
        }
        HTREEITEM item = tree.InsertItem(title, image, image, fav, TVI_LAST);
        // A favourite carries its whole shortened code as a number, while the items of
        // fillreporttree carry only the value of their own level.
        if (item) tree.setdata64(item, std::strtoll(code, nullptr, 10));
    } while (rc == 0);
    f.close();
}

void cqvdlg::addfavourite() {
    HTREEITEM sel = tree.GetSelectedItem();
    HTREEITEM fav = favouritesroot();
    if (!sel || !fav || !tree.candrop(sel, fav)) return;
    if (!tree.copyitem(sel, fav)) return;
    // Reached only when the copy was made. The file is written before the notice goes out, because
    // refresh answers a favourites hint by reading that file again.
    savefavourites();
    notifyfavourites();
}

// ---- the entity list -------------------------------------------------------------------------------

int cqvdlg::entitykind(long long code) {
    // 0 stands for a company, but also for a code that is not positive or cannot be checked
    // because the company master is not loaded. Companies are tried before mindbkgrd, so a code in
    // both counts as a company; one in neither gives -1.
    if (code <= 0 || !commaster || !commaster->isloaded()) return 0;
    if (companyname(code, nullptr)) return 0;
    qv::index ix(&mindbkgrd, "indbkey");
    if (ix.ok() && mindbkgrd.findeq(ix.ndx(), code) == 0) return 1;
    return -1;
}

std::string cqvdlg::rowkey(long long kind, const std::string* cells, int count) {
    // Kind 0 with "Acme" and "12" becomes "0", "acme" and "12" with the separator between them.
    // The separator keeps "ab", "c" apart from "a", "bc", and the lower case agrees with the
    // comparison in findentityrow.
    std::string key = std::to_string(kind);
    for (int i = 0; i < count; ++i) {
        key += '\x1f';
        for (char c : cells[i]) key += static_cast<char>(tu::tolower(static_cast<unsigned char>(c)));
    }
    return key;
}

void cqvdlg::syncrowkeys(int columns) {
    const int rows = entities.GetItemCount();
    // The keys count as current while the row and column counts are unchanged. Code that alters
    // cells in place must therefore change keyrows to have them built again.
    if (rows == keyrows && columns == keycols) return;
    rowkeys.clear();
    // The last column holds the type label and is not part of the key; a list of one column still
    // gives one cell.
    std::vector<std::string> cells(static_cast<std::size_t>(columns > 1 ? columns - 1 : 1));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < static_cast<int>(cells.size()); ++c)
            cells[static_cast<std::size_t>(c)] = entities.GetItemText(r, c).GetString();
        rowkeys.insert(rowkey(static_cast<long long>(static_cast<std::intptr_t>(entities.GetItemData(r))),
                              cells.data(), static_cast<int>(cells.size())));
    }
    keyrows = rows;
    keycols = columns;
}

int cqvdlg::findentityrow(const char* text) {
    if (!text || !std::strchr(text, '|')) {
        dlog("ongo data input wrong");
        return -1;
    }
    const auto f = split(text, '|', 20);
    CHeaderCtrl* head = entities.m_hWnd ? entities.GetHeaderCtrl() : nullptr;
    const int columns = head ? head->GetItemCount() : 0;
    // The kind is a field but no column, and the type label is a column but no field, so the two
    // counts agree: "0|Acme|12" has three fields for name, code and type.
    if (static_cast<int>(f.size()) != columns || f.size() < 2) return -1;
    const long long kind = std::atoll(f[0].c_str());
    syncrowkeys(columns);
    // A missing key proves there is no such row, so the slow scan below runs only when a match is
    // expected.
    if (rowkeys.find(rowkey(kind, f.data() + 1, columns - 1)) == rowkeys.end()) return -1;
    const int rows = entities.GetItemCount();
    for (int r = 0; r < rows; ++r) {
        if (static_cast<long long>(static_cast<std::intptr_t>(entities.GetItemData(r))) != kind) continue;
        if (!strieq(entities.GetItemText(r, 0).GetString(), f[1].c_str())) continue;
        bool same = true;
        for (int c = 1; same && c < columns - 1; ++c)
            same = strieq(entities.GetItemText(r, c).GetString(), f[static_cast<std::size_t>(c) + 1].c_str());
        if (same) return r;
    }
    return -1;
}

// Returns 1 when the entity has a row at the end, whether found or newly added, and 0 when it has
// none. The options are looked for as words like "select{1}" anywhere in the text.
int cqvdlg::addentityrow(const char* text, const char* options) {
    if (!text || !entities.m_hWnd) return 0;
    const char* opts = options ? options : "";
    const auto f = split(text, '|', 20);
    int row = -1;
    // The search for an existing row runs unless it is switched off. A row found is not added
    // again, but the select and visible options below still apply to it.
    if (!wildeq(opts, "*checkunique{0}*", 1)) row = findentityrow(text);
    if (row < 0) {
        if (f.empty() || f[0].empty()) return 0;
        const int kind = std::atoi(f[0].c_str());
        char name[2000];
        strncpyz(name, f.size() > 1 ? f[1].c_str() : "");
        propercase(name);
        // Only kind 0 is looked up in the masters, with the third field as its code. Any other
        // kind gets image 2 and the label "Set".
        const int ekind = kind == 0 && f.size() > 2 ? entitykind(std::atoll(f[2].c_str())) : 0;
        const int image = kind != 0 ? 2 : ekind;
        setwatermark(0);
        row = entities.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, entities.GetItemCount(), name, 0, 0,
                                  image, static_cast<LPARAM>(kind));
        if (row < 0) return 0;
        // Field 0 is the kind and goes into the item data, so column c takes field c + 1 and the
        // last column is left for the label. "0|Acme|12" gives last 2: name, code, label.
        const int last = static_cast<int>(f.size()) - 1;
        CHeaderCtrl* head = entities.GetHeaderCtrl();
        // Columns the list lacks are added; only the last one gets a width, so those between stay
        // hidden.
        for (int c = head ? head->GetItemCount() : 1; c <= last; ++c)
            entities.InsertColumn(c, "", LVCFMT_LEFT, c == last ? 60 : 0);
        for (int c = 1; c <= last; ++c) {
            const char* cell = c == last ? (kind != 0 ? "Set" : entitylabel(ekind))
                                         : f[static_cast<std::size_t>(c) + 1].c_str();
            if (!entities.SetItemText(row, c, cell)) dlog("addn setitem failed to add subitem[%d]", c);
        }
        // The new row joins the keys when they were current before it.
        const int columns = head ? head->GetItemCount() : last + 1;
        // The count less one is the count before this row. If the keys were already behind, or
        // columns were added, they are left for syncrowkeys to rebuild.
        if (keyrows == entities.GetItemCount() - 1 && keycols == columns) {
            std::vector<std::string> cells(static_cast<std::size_t>(columns - 1));
            for (int c = 0; c < columns - 1; ++c)
                cells[static_cast<std::size_t>(c)] = entities.GetItemText(row, c).GetString();
            rowkeys.insert(rowkey(kind, cells.data(), columns - 1));
            ++keyrows;
        }
    }
    if (wildeq(opts, "*select{1}*", 1))
        entities.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    if (wildeq(opts, "*visible{1}*", 1)) entities.EnsureVisible(row, FALSE);
    return 1;
}

int cqvdlg::entitytext(char* buf, int size, int row) {
    if (!buf || size < 1 || row < 0 || row >= entities.GetItemCount()) return -1;
    CHeaderCtrl* head = entities.GetHeaderCtrl();
    const int columns = head ? head->GetItemCount() : 1;
    // Puts the row back into the form addentityrow takes, such as "0|Acme|12": kind, name and the
    // further cells without the type label. Empty cells are left out.
    std::string text =
        std::to_string(static_cast<long long>(static_cast<std::intptr_t>(entities.GetItemData(row))));
    text += "|";
    text += entities.GetItemText(row, 0).GetString();
    for (int c = 1; c < columns - 1; ++c) {
        const CString cell = entities.GetItemText(row, c);
        if (!cell.IsEmpty()) (text += "|") += cell.GetString();
    }
    strncpyz(buf, text.c_str(), size);
    return 0;
}

int cqvdlg::showcounts() {
    CHeaderCtrl* head = entities.m_hWnd ? entities.GetHeaderCtrl() : nullptr;
    const int last = (head ? head->GetItemCount() : 1) - 1;
    int sets = 0, companies = 0;
    for (int r = 0; entities.m_hWnd && r < entities.GetItemCount(); ++r) {
        // The label in the last column tells sets from the rest; with a single column there is no
        // label to test.
        if (last > 0 && entities.GetItemText(r, last) == "Set")
            ++sets;
        else
            ++companies;
    }
    char text[200];
    std::snprintf(text, sizeof text, "Count in Report Viewer: Companies: %d   Sets: %d", companies, sets);
    SetDlgItemText(kcocap, text);
    return 0;
}

int cqvdlg::entitylisthasmany() { return entities.m_hWnd && entities.GetSelectedCount() > 1 ? 1 : 0; }

int cqvdlg::selectedentities(char* buf, int size) {
    if (!buf || size < 1) return -1;
    buf[0] = 0;
    CHeaderCtrl* head = entities.m_hWnd ? entities.GetHeaderCtrl() : nullptr;
    const int columns = head ? head->GetItemCount() : 1;
    std::string all;
    for (int r = entities.m_hWnd ? entities.GetNextItem(-1, LVNI_SELECTED) : -1; r >= 0;
         r = entities.GetNextItem(r, LVNI_SELECTED)) {
        // Unlike entitytext this leaves out the name in column 0: two rows with codes 12 and 15
        // give "0|12@0|15".
        std::string one =
            std::to_string(static_cast<long long>(static_cast<std::intptr_t>(entities.GetItemData(r))));
        for (int c = 1; c < columns - 1; ++c) (one += "|") += entities.GetItemText(r, c).GetString();
        const std::size_t grown = all.size() + (all.empty() ? 0 : 1) + one.size();
        // Stops before the entity that would bring the text to size - 20, so the list ends between
        // entities and not inside one. With size 200, 179 characters pass and 180 do not.
        if (static_cast<long long>(grown) >= size - 20) break;
        if (!all.empty()) all += "@";
        all += one;
    }
    strncpyz(buf, all.c_str(), size);
    return 0;
}

// ---- start sets ------------------------------------------------------------------------------------

int cqvdlg::loadstartset(const char* set) {
    // The first field picks the source, "USER" or the industry master, and the second names the
    // set. Both branches end with a local file in path, one company code to a line.
    const auto f = split(set, '|', 20);
    if (f.size() < 2 || f[0].empty() || f[1].empty()) return -1;
    const std::string& name = f[1];
    std::string display, path;
    cwebtask* web = glob.webtask();
    if (strieq(f[0].c_str(), "USER")) {
        display = name;
        std::string file = name;
        if (stristr(name.c_str(), ".psu")) {
            const std::size_t slash = name.rfind('/');
            // Only the part after the last slash becomes the local name: "x/a.psu" is stored as
            // "a.psu", while the download still asks for the full name.
            file = slash == std::string::npos ? name : name.substr(slash + 1);
            if (file.size() < 4 || !strieq(file.c_str() + file.size() - 4, ".psu")) file += ".psu";
        }
        // The name becomes a local path: only a plain file name may.
        if (!mx::link::plainname(file.c_str())) {
            dlog("qvdlg: the user set \"%s\" is not a plain file name", name.c_str());
            return -1;
        }
        path = std::string(glob.usersetsdir) + "/" + file;
        if (web) web->downlfileas(path.c_str(), "usersets", name.c_str(), "", nullptr);
    } else {
        qv::index ix(&mindproj, "indprk3");
        if (!ix.ok() || mindproj.findeq(ix.ndx(), name.c_str()) != 0) return -1;
        // The row must carry the name exactly, case included, and has_co must be "Y".
        if (!streq(ix.text(ix.col("ind_mqvname")), name.c_str()) || !strieq(ix.text(ix.col("has_co")), "Y"))
            return -1;
        const std::string code = ix.text(ix.col("industry_gp_code"));
        display = ix.text(ix.col("industry_name"));
        const std::string file = "cs" + code + ".psc";
        if (code.empty() || !mx::link::plainname(file.c_str())) {
            dlog("qvdlg: the set code \"%s\" is not a plain file name", code.c_str());
            return -1;
        }
        // The local copy is deleted before the download, so that a failed download ends with -1 at
        // the open below and does not load an old set.
        path = std::string(glob.zantsetsdir) + "/" + file;
        ::DeleteFileA(path.c_str());
        char guide[300];
        std::snprintf(guide, sizeof guide, "-zantset{%s}", code.c_str());
        if (web) web->downlfileas(path.c_str(), "getcofromcset", "", guide, "bz2");
    }
    std::FILE* in = win32::fopen(path.c_str(), "r");
    if (!in) return -1;
    // companyname needs this master. The file is already open, so this way out has to close it.
    if (qv::loadcompanies() != 0) {
        std::fclose(in);
        return -1;
    }
    cprogressdlg progress;
    const int shown = progress.create(this);
    if (shown) {
        // Kept hidden until the first entity has been added, so a set without known companies does
        // not flash a window.
        progress.ShowWindow(SW_HIDE);
        progress.SetWindowText("Updating Entity List");
        progress.SetDlgItemText(IDCANCEL, "&Stop");
    }
    // Only one window at a time can be locked this way, so the call may fail; the lock is released
    // below only if it was obtained here.
    const BOOL locked = LockWindowUpdate();
    int added = 0;
    char line[2000];
    while (std::fgets(line, sizeof line, in) && !(shown && progress.cancelled)) {
        char code[2000];
        strtrimlr(code, line, " \t\r\n");
        if (!code[0] || streq(code, ";")) continue;
        std::string company;
        // Text that is not a number becomes 0, which companyname refuses just like a code the
        // master does not have.
        if (!companyname(std::atoll(code), &company)) continue;
        const std::string text = "0|" + company + "|" + code;
        // checkunique{0} switches the search for an existing row off, so a long set is added
        // without one lookup per line.
        if (addentityrow(text.c_str(), "select{0} visible{0} checkunique{0}") <= 0) continue;
        ++added;
        if (shown) {
            progress.ShowWindow(SW_SHOW);
            char msg[400];
            std::snprintf(msg, sizeof msg, "Entities of %s:%d", display.c_str(), added);
            progress.setmsg(msg);
        }
    }
    std::fclose(in);
    if (locked) UnlockWindowUpdate();
    if (shown) progress.DestroyWindow();
    if (added > 0) {
        showcounts();
        // Row 0 of the list becomes the current entity, which need not be the first one added
        // here. addentities finds it present through checkunique{1}, so it adds no second row and
        // only passes the entity on to the delegate and the document.
        entities.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        char text[2000];
        if (entitytext(text, sizeof text, 0) == 0)
            addentities(text, 1, "select{1} visible{1} checkunique{1}");
    }
    return 0;
}

// ---- the report window's entries ---------------------------------------------------------------------

int cqvdlg::addentities(const char* text, int flag, const char* options) {
    if (freezereports) return -1;
    // A line that names no entity (no name, no code) is no entity: the
    // list and the current entity stay as they are.
    const char* bar = text ? std::strchr(text, '|') : nullptr;
    // Skips bars, blanks and tildes after the kind: "0| | " reaches its end and is refused,
    // "0|Acme|12" stops at the name.
    if (!bar || bar[std::strspn(bar, "| ~")] == 0) return -1;
    changed = 0;
    const HWND active = ::GetActiveWindow();
    const int haspane = hasentitylist(qvlayout);
    int rc = 0;
    // The delegate is asked before the list is touched: if it refuses the entity, no row is added
    // and its result is returned.
    if (flag && haspane && delegate->entitychanged(view, text)) rc = delegate->setentity(view, text);
    if (rc == 0 && haspane && addentityrow(text, options) > 0) showcounts();
    // The window that was active stays so, if the viewer's update took the
    // activation; otherwise nothing is raised (rows handed over by a timer
    // must not put the main window over one that has just opened).
    if (m_hWnd && IsWindowVisible() && active && ::IsWindow(active) && ::GetActiveWindow() != active)
        ::SetForegroundWindow(active);
    if (flag) {
        if (crepdoc* doc = document()) {
            if (!haspane || entities.GetSelectedCount() <= 1) {
                const auto f = split(text, '|', 20);
                // Leaves the name out: "0|Acme|12" gives the title "0|12", the same form
                // selectedentities produces. Text with another number of fields leaves the title
                // alone.
                if (f.size() == 3) doc->settitle((f[0] + "|" + f[2]).c_str());
            } else {
                char sel[2000];
                selectedentities(sel, sizeof sel);
                doc->settitle(sel);
            }
        }
    }
    return rc;
}

int cqvdlg::refresh() {
    crepdoc* doc = document();
    const int hint = doc ? doc->gethint() : 0;
    // In these layouts a hint means that only one branch of the tree has changed, so that branch
    // is reloaded and no report is run.
    if (hint != 0 && qvlayout >= 7 && qvlayout <= 12) {
        if (hint == kfavdata) {
            // Emptied first, because loadfavourites appends and would otherwise list the
            // favourites twice.
            if (HTREEITEM fav = favouritesroot())
                while (HTREEITEM c = tree.GetChildItem(fav)) tree.DeleteItem(c);
            loadfavourites();
        } else if (hint == kuserdata) {
            reloaduserreports();
        }
        return 0;
    }
    armfromdocument();
    char code[400], shade[20], ents[200];
    if (delegate->getdocreport(view, code, sizeof code, shade, sizeof shade) != 0) return -1;
    if (delegate->getentities(view, ents, sizeof ents) != 0) return -1;
    // Keeps the first entity only: "0|12@0|15" becomes "0|12".
    ents[std::strcspn(ents, "@")] = 0;
    // The report is set even when the entity was refused, but it runs only if both calls returned
    // 0.
    const int e = delegate->setentity(view, ents);
    const int r = delegate->setreport(view, code, shade);
    return e == 0 && r == 0 ? runreport() : -1;
}
