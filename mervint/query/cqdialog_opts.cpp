// cqdialog: the output-option buttons: caption specs by output kind, their
// layout by domain and output class.
#include <algorithm>
#include <cstring>

#include "query/cqdialog.h"
#include "textutil/strings.h"
#include "textutil/words.h"

namespace {

// Works out which output-option buttons a query offers, what they say and where they stand.
// initoptcaptions copies the caption specs of the current output kind into optcaptions, so it has
// to run before there is text to apply. layoutoutputopts then reads the selected class and the
// checked domain, shows, hides and moves the buttons, fits the frame to them and calls
// setoptcaptions, which picks one slot for applyoptcaptions. Showing and enabling are separate:
// the layout decides visibility, the spec decides which buttons are enabled and their text.
constexpr char S1[] = "OR~A&dd to current OSC@NEW~Send to &new OSC@REPLACE~&Replace current OSC";
constexpr char S2[] = "AND~Ret&ain matched cos. in OSC@NEW~Send to &new OSC@NOT~Rem&ove from OSC";
constexpr char S3[] =
    "ADDCOL~A&dd data to OSC@AND~Ret&ain matched cos. in OSC@NEW~Send to &new OSC@NOT~Rem&ove from OSC";
// A single & marks the access key of a caption, so && is needed to print one ampersand: the first
// button reads "Add to current OSC & TXT".
constexpr char T1[] =
    "OR~A&dd to current OSC && TXT@NEW~Send to &new OSC && Replace TXT@REPLACE~&Replace current OSC && TXT";
constexpr char X1[] = "OR~A&dd to current OSX@NEW~Send to &new OSX@REPLACE~&Replace current OSX";
constexpr char X2[] = "OR~A&dd to current OSX";
constexpr char W1[] = "OR~A&dd to current WS@NEW~Send to &new WS@REPLACE~&Replace current WS";
constexpr char W2[] =
    "OR~A&dd to current OSC && WS@NEW~Send to &new OSC && WS@REPLACE~&Replace current OSC && WS";
constexpr char W3[] = "OR~A&dd to WS@NEW~Send to &new WS@REPLACE~&Replace current WS";
constexpr char F1[] = "ADDCOL~A&dd data to OSS@NEW~Send to &new OSS";
constexpr char F2[] = "OR~A&dd to current OSSc@NEW~Send to &new OSSc@REPLACE~&Replace current OSSc";
constexpr char I1[] = "OR~A&dd to current OSI@NEW~Send to &new OSI@REPLACE~&Replace current OSI";
constexpr char I2[] = "AND~Ret&ain matched indices in OSI@NEW~Send to &new OSI@NOT~Rem&ove from OSI";
constexpr char I3[] =
    "ADDCOL~A&dd data to OSI@AND~Ret&ain matched indices in OSI@NEW~Send to &new OSI@NOT~Rem&ove from OSI";
constexpr char T2[] =
    "OR~A&dd to current OSI && TXT@NEW~Send to &new OSI && Replace TXT@REPLACE~&Replace current OSI && TXT";
constexpr char A1[] = "OR~A&dd to current OSS@NEW~Send to &new OSS@REPLACE~&Replace current OSS";
constexpr char A2[] = "AND~Ret&ain matched sets. in OSS@NEW~Send to &new OSS";
constexpr char OSC[] = "Companies in current OSC";
constexpr char OSS[] = "Sets in current OSS";

// One row per output kind: slots 1-6, slots 7 and 8, the text of 1808.
struct kindrow {
    int kind;
    // The index is the slot number less one: 0 to 2 serve kall with OS, WS and OSX, 3 to 5 serve
    // kinos with the same classes, and 6 serves TXT under either. An empty string leaves the
    // buttons disabled for that pairing.
    const char* slots[7];
    const char* radio;
};
constexpr kindrow kkinds[] = {
    {'A', {S1, "", "", S2, "", "", ""}, OSC}, {'B', {S1, "", "", S3, "", "", T1}, OSC},
    {'C', {"", "", X1, "", "", X1, ""}, OSC}, {'D', {S1, "", "", S3, W1, "", T1}, OSC},
    {'E', {S1, W2, X1, S2, W3, X1, T1}, OSC}, {'F', {"", "", "", F1, F2, "", ""}, OSS},
    {'I', {I1, "", "", I2, "", "", ""}, OSC}, {'a', {A1, "", "", A2, "", "", ""}, OSS},
    {'c', {"", "", X2, "", "", X2, ""}, OSC}, {'d', {S1, W2, "", S3, W1, "", T1}, OSC},
    {'i', {I1, "", "", I3, W1, "", T2}, OSC},
};

// The buttons by caption-spec code.
struct codebutton {
    const char* code;
    int id;
};
constexpr codebutton kcodes[] = {{"NEW", cqdialog::knew},         {"OR", cqdialog::kor},
                                 {"REPLACE", cqdialog::kreplace}, {"AND", cqdialog::kand},
                                 {"ADDCOL", cqdialog::kaddcol},   {"NOT", cqdialog::knot}};

// Puts the top of the "Execute" frame above the topmost shown button, as
// far above it as the template puts the frame above the first row, so the
// buttons never cover its title.
void fitexecframe(cqdialog& dlg) {
    constexpr int kexecframe = 1106;  // the group box "Execute" around the buttons
    CWnd* frame = dlg.GetDlgItem(kexecframe);
    CWnd* first = dlg.GetDlgItem(cqdialog::kor);
    int* count = dlg.resizer.pcount();
    const ardlgentry* entries = dlg.resizer.pentries();
    if (!frame || !first || !count || !entries) return;
    // The title's room above the buttons, as the template gives it (the
    // table keeps the places the controls had when it was built).
    const ardlgentry *f = nullptr, *b = nullptr;
    for (int i = 0; i < *count; ++i) {
        if (entries[i].hwnd == frame->m_hWnd) f = &entries[i];
        if (entries[i].hwnd == first->m_hWnd) b = &entries[i];
    }
    if (!f || !b || b->top <= f->top) return;
    auto rectof = [&dlg](CWnd* w) {
        CRect r;
        w->GetWindowRect(&r);
        dlg.ScreenToClient(&r);
        return r;
    };
    // The topmost shown button: "Send to new OSC" goes above the first
    // row when four buttons show.
    int top = rectof(first).top;
    for (int id : {cqdialog::knew, cqdialog::kand, cqdialog::kaddcol}) {
        CWnd* w = dlg.GetDlgItem(id);
        // The style bit is the button's own, so the test also works while the dialog itself is
        // hidden, when IsWindowVisible would answer no.
        if (w && (w->GetStyle() & WS_VISIBLE)) top = std::min(top, static_cast<int>(rectof(w).top));
    }
    const CRect r = rectof(frame);
    // With a table gap of 14 and the topmost button at 92, the frame's top goes to 78. Its bottom
    // stays, so the height takes up the difference.
    const int want = top - (b->top - f->top);
    if (want != r.top) frame->MoveWindow(r.left, want, r.Width(), r.bottom - want, TRUE);
}

}  // namespace

// Fills the eight slots for outputkind, whose case matters ('A' and 'a' are different rows). A
// kind without a row leaves every slot empty and gives kinos the OSC text.
void cqdialog::initoptcaptions() {
    const kindrow* row = nullptr;
    for (const auto& k : kkinds)
        if (k.kind == outputkind) row = &k;
    for (int i = 0; i < 8; ++i) optcaptions[i][0] = 0;
    if (row) {
        for (int i = 0; i < 6; ++i) strncpyz(optcaptions[i], row->slots[i]);
        strncpyz(optcaptions[6], row->slots[6]);
        strncpyz(optcaptions[7], row->slots[6]);
    }
    if (hasctl(kinos)) SetDlgItemText(kinos, row ? row->radio : OSC);
}

// Enables and captions the buttons named in spec and leaves the others as they are, which is why
// setoptcaptions disables all six first. "OR~A&dd to current OSX" splits at ~ into the code OR and
// its caption, so only kor is enabled. An item without a caption keeps the button's old text.
int cqdialog::applyoptcaptions(const char* spec) {
    if (!spec || !*spec) return 0;
    char copy[ktextsize];
    strncpyz(copy, spec);
    char ibuf[1200];
    cwords items(ibuf, static_cast<int>(sizeof ibuf), "pd @ word 20 wosp 200");
    const int n = items.split(copy, 20);
    for (int i = 0; i < n; ++i) {
        char item[ktextsize];
        strncpyz(item, items.word(i) ? items.word(i) : "");
        char wbuf[1200];
        cwords w(wbuf, static_cast<int>(sizeof wbuf), "pd ~ word 20 wosp 200");
        const int m = w.split(item, 20);
        if (m < 1 || !w.word(0)) continue;
        char code[ktextsize];
        strncpyz(code, w.word(0));
        for (const auto& c : kcodes) {
            if (!strieq(code, c.code) || !hasctl(c.id)) continue;
            GetDlgItem(c.id)->EnableWindow(TRUE);
            if (m >= 2 && w.word(1)) {
                char caption[ktextsize];
                strncpyz(caption, w.word(1));
                SetDlgItemText(c.id, caption);
            }
        }
    }
    return 0;
}

// With no class selected this returns before anything is disabled, so the buttons keep their
// state. A class that matches no row of kslots leaves all six disabled.
void cqdialog::setoptcaptions() {
    if (!hasctl(kall) || !hasctl(kinos) || !hasctl(kgrid)) return;
    char cls[ktextsize] = "";
    getseltype(cls, ktextsize);
    if (!cls[0]) return;
    for (const auto& c : kcodes)
        if (hasctl(c.id)) GetDlgItem(c.id)->EnableWindow(FALSE);
    // (domain, class) -> slot, in the order they are tried.
    static constexpr struct {
        int radio;
        const char* cls;
        int slot;
    } kslots[] = {{kall, "OS", 1},  {kall, "WS", 2},  {kall, "OSX", 3},  {kall, "TXT", 7},
                  {kinos, "OS", 4}, {kinos, "WS", 5}, {kinos, "OSX", 6}, {kinos, "TXT", 8}};
    for (const auto& s : kslots)
        if (checked(s.radio) && strieq(cls, s.cls)) {
            // Slots count from 1 and the array from 0: kinos with WS is slot 5, so optcaptions[4],
            // which for kind 'E' holds W3.
            applyoptcaptions(optcaptions[s.slot - 1]);
            return;
        }
}

void cqdialog::layoutoutputopts() {
    if (!hasctl(kall) || !hasctl(kinos) || !hasctl(kgrid)) return;
    char cls[ktextsize] = "";
    getseltype(cls, ktextsize);
    auto rectof = [this](int id) {
        CRect r;
        if (CWnd* w = GetDlgItem(id)) {
            w->GetWindowRect(&r);
            ScreenToClient(&r);
        }
        return r;
    };
    auto show = [this](int id, bool on) {
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(on ? SW_SHOW : SW_HIDE);
    };
    // Measured before anything moves, because the moves below work from these places and sizes.
    const CRect ror = rectof(kor), rnew = rectof(knew), rnot = rectof(knot);
    // kreplace takes the place of knot; the two can share it because no branch below shows both.
    if (hasctl(knot) && hasctl(kreplace))
        GetDlgItem(kreplace)->MoveWindow(rnot.left, rnot.top, rnot.Width(), rnot.Height(), TRUE);
    show(kdumpfile, false);
    show(kdumplabel, false);
    bool newbelowor = false;
    const bool isosx = strieq(cls, "OSX");
    // OSX contains "OS" and passes this test too, so the inner test has to tell it apart and give
    // it the three-button set.
    if (std::strstr(cls, "OS") && checked(kinos)) {
        if (outputkind == 'C' || outputkind == 'c' || isosx) {
            show(knew, true), show(kor, true), show(kreplace, true);
            show(kand, false), show(kaddcol, false), show(knot, false);
        } else {
            show(knew, true), show(kand, true), show(kaddcol, true), show(knot, true);
            show(kor, false), show(kreplace, false);
            if (hasctl(knew) && hasctl(kand)) {
                const CRect rand = rectof(kand);
                // New goes one row above And with a gap of 2: with kand's top at 60 and knew 14
                // high, its top becomes 44.
                GetDlgItem(knew)->MoveWindow(rand.left, rand.top - 2 - rnew.Height(), rnew.Width(),
                                             rnew.Height(), TRUE);
            }
        }
        newbelowor = isosx;
    } else {
        const bool txt = strieq(cls, "TXT");
        show(kreplace, true), show(kor, true), show(knew, true);
        show(kand, false), show(knot, false), show(kaddcol, false);
        if (txt) show(kdumplabel, true), show(kdumpfile, true);
        newbelowor = true;
    }
    // Puts New back under Or, undoing the lift that an earlier four-button layout gave it.
    if (newbelowor && hasctl(knew) && hasctl(kor))
        GetDlgItem(knew)->MoveWindow(ror.left, ror.bottom + 2, rnew.Width(), rnew.Height(), TRUE);
    // Has to follow the moves and the show calls, since the frame is fitted to where the buttons
    // stand and which are shown at this moment.
    fitexecframe(*this);
    setoptcaptions();
    if (hasctl(ksortfriendly)) {
        const bool txt = strieq(cls, "TXT");
        show(ksortfriendly, !txt);
        // WS leaves this control enabled, while OS and OSX show it greyed.
        if (!txt) GetDlgItem(ksortfriendly)->EnableWindow(std::strstr(cls, "OS") ? FALSE : TRUE);
    }
}
