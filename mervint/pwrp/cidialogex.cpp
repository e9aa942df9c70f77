// cidialogex: construction, the message map, the template master, the
// third-tab mode and the layout rows.
#include "pwrp/cidialogex.h"

#include <cstring>
#include <vector>

#include "idialog/cqtedialog.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"

// Adds a template master, a third-tab mode and a search for layout rows to the tabbed dialog.
// setmasters only records the master's path; loadmasters then reads the file and passes its index
// and column numbers to the advanced page, so the path must be set first. ontabselect and
// getrefyear each ask thirdtab afresh, so no mode flag can go stale. findlayoutrows keeps its
// results until it runs again.
BEGIN_MESSAGE_MAP(cidialogex, cidialog)
    ON_BN_CLICKED(cqdialog::kand, &cidialogex::OnAnd)
    ON_BN_CLICKED(cqdialog::kor, &cidialogex::OnOr)
    ON_BN_CLICKED(cqdialog::knot, &cidialogex::OnNot)
    ON_BN_CLICKED(cqdialog::knew, &cidialogex::OnNewSheet)
    ON_BN_CLICKED(cqdialog::kreplace, &cidialogex::OnReplace)
    ON_BN_CLICKED(cqdialog::kaddcol, &cidialogex::OnAddData)
    ON_BN_CLICKED(cqdialog::kall, &cidialogex::OnDomainEx)
    ON_BN_CLICKED(cqdialog::kinos, &cidialogex::OnDomainEx)
END_MESSAGE_MAP()

cidialogex::cidialogex(UINT template_id, CWnd* parent, cqtidialog* query, cqtedialog* advanced)
    : cidialog(template_id, parent, query, advanced) {}

cidialogex::~cidialogex() = default;

BOOL cidialogex::OnInitDialog() { return cidialog::OnInitDialog(); }

// Accepts everything without looking at the code, so a leaf with conditions must override it.
int cidialogex::validate(const char*) { return 0; }
int cidialogex::initlayout(int, int, UINT, int, int) { return 0; }
int cidialogex::clearall() noexcept { return cidialog::clearall(); }
const char* cidialogex::getclassname() { return "cidialogex"; }
const char* cidialogex::getdimension() { return "Cos"; }

void cidialogex::setmasters(const char* opt) {
    if (!opt || !*opt) return;
    cparse p;
    p.set(opt);
    while (p.skip(" \t"), p.more()) {
        char spec[kspecsize + 1] = "";
        if (!p.keyfield("-zanttmplmast", spec)) {
            p.step();
            continue;
        }
        if (tplmaster.getpath()[0]) continue;  // the first one seen keeps its place
        char path[kpathsize] = "";
        getmasterfile(path, static_cast<int>(sizeof path), spec);
        // An empty result leaves the master without a path, so a later key in the text can still
        // supply one.
        if (path[0]) tplmaster.reset(path);
    }
}

int cidialogex::loadmasters() {
    const int rc = cidialog::loadmasters();
    if (rc != 0) return rc;
    if (!tplmaster.getpath()[0]) return 0;
    // A master already loaded is not read again, but its numbers are handed to the page on each
    // call.
    if (!tplmaster.isloaded()) tplmaster.load();
    if (tplmaster.isloaded() && advpage) {
        advpage->settptndx(tplmaster.findndx("zanttmk1"));
        advpage->settptcodecol(tplmaster.findcol("template_code"));
        advpage->settptdesccol(tplmaster.findcol("template_description"));
        advpage->settptnamecol(tplmaster.findcol("template_name"));
        advpage->settptfilecol(tplmaster.findcol("template_filename"));
    }
    return 0;
}

int cidialogex::thirdtab() { return getcursel() == kthirdtab ? 1 : 0; }

int cidialogex::ontabselect(ctabwnd* page, int unused) {
    const int rc = cidialog::ontabselect(page, unused);
    // The tab is tested after the base has handled the selection, and the controls are switched
    // both ways, so leaving the third tab enables them again.
    const BOOL on = thirdtab() ? FALSE : TRUE;
    for (int id : {static_cast<int>(kqueryon), static_cast<int>(kperiod), static_cast<int>(kinterval),
                   static_cast<int>(kproximity)})
        if (CWnd* w = hasctl(id) ? GetDlgItem(id) : nullptr) w->EnableWindow(on);
    return rc;
}

int cidialogex::getrefyear(char* buf, int size) {
    if (!thirdtab()) return cidialog::getrefyear(buf, size);
    if (!buf || size <= 0) return -1;
    strncpyz(buf, "L", size);
    return 0;
}

int cidialogex::findlayoutrows() {
    // Old results are dropped first, so a missing grid or unchosen column leaves -1 and not rows
    // from an earlier choice.
    timerow_ = dimrow_ = -1;
    const int col = hasgrid() ? grid.getselcol() : -1;
    if (col < 0) return 0;
    const char* dim = getdimension();
    for (int row = 1; row <= 8; ++row) {
        char text[kspecsize] = "";
        if (grid.getcell(text, static_cast<int>(sizeof text), row, col) != 0) continue;
        char trimmed[kspecsize];
        strtrimlr(trimmed, text, " \t");
        // The first matching row wins; later duplicates are ignored.
        if (timerow_ < 0 && strieq(trimmed, "Time")) timerow_ = row;
        if (dimrow_ < 0 && dim && *dim && strieq(trimmed, dim)) dimrow_ = row;
    }
    return 0;
}

int cidialogex::gethistory(char* buf, int size) {
    if (!buf || size < 1) return -1;
    // The statement commands keep 20 characters of room behind each part.
    std::vector<char> text(kcmdmax, 0);
    // The comparison is strict: a text of 30 characters needs a size of at least 51, since 30 + 20
    // = 50 is refused at 50.
    if (datehistory(text.data(), kcmdmax, &refyear, &outyear) != 0 ||
        static_cast<int>(std::strlen(text.data())) + 20 >= size) {
        buf[0] = 0;
        return -1;
    }
    std::memcpy(buf, text.data(), std::strlen(text.data()) + 1);
    return 0;
}
