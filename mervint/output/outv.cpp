// coutv: the output sheet's state, its verbs, its status and bringing it
// to front.
#include "output/outv.h"

#include <cstdio>
#include <cstring>

#include "core/rtc.h"
#include "mfc/frame/doc.h"
#include "output/outview.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"

namespace {

// Calls fn(sheet) for every output sheet, newest first, until fn answers
// true; the sheet it stopped at, or null.
template <class F>
coutv* findsheet(F fn) {
    // The step to the next unit comes after fn, so fn must leave the sheet it is given in the
    // list. An fn that answers false each time visits every sheet, which setstatus and makeontop
    // rely on.
    cvu::cudlr walk(cvu::koutputlist);
    for (std::intptr_t it = walk.down(cvu::cudlr::end); walk.isvalid(it); it = walk.right(it))
        if (coutv* s = coutv::of(cvu::tocv(it)); s && fn(s)) return s;
    return nullptr;
}

// Writes p into the unit-pointer result (when there is one).
void putunit(void* result, cvu::cv* p) {
    // The caller's variable must be a cv pointer. Passing p as a cv* converts a coutv* first,
    // which a store through the void pointer would not do.
    if (result) *static_cast<cvu::cv**>(result) = p;
}

coutv* currentof(const char* kind) {
    return findsheet(
        [kind](coutv* s) { return kind && std::strcmp(s->name(), kind) == 0 && s->status == TB_CURNT; });
}

}  // namespace

coutv::coutv(const char* list) noexcept : cvu::cv(list) {}

coutv::~coutv() = default;

coutv* coutv::of(cvu::cv* unit) noexcept { return dynamic_cast<coutv*>(unit); }

coutv* coutv::findontop() noexcept {
    return findsheet([](coutv* s) { return s->ontop != 0; });
}

int coutv::onsheet(int) noexcept { return 0; }

int coutv::saveas(const char*) noexcept { return 0; }

// These base versions touch nothing and answer -1; getrcspath leaves the caller's buffer
// unwritten.
int coutv::getrcspath(char*, int) noexcept { return -1; }
int coutv::resetfvpath(const char*) noexcept { return -1; }
int coutv::update(const char*) noexcept { return -1; }
int coutv::copy() noexcept { return -1; }
int coutv::canzoom() noexcept { return -1; }
int coutv::zoomin() noexcept { return -1; }
int coutv::zoomout() noexcept { return -1; }
int coutv::zoomnormal() noexcept { return -1; }
int coutv::labels() noexcept { return -1; }
int coutv::notes() noexcept { return -1; }
int coutv::view3d() noexcept { return -1; }
int coutv::charteditor(int) noexcept { return -1; }

int coutv::setparent(CWnd* parent) noexcept {
    if (parent) page = parent;
    return 0;
}

// Arguments are taken from args one after the other, so the order of the next calls must match the
// order the caller passed them in. Several verbs act on a sheet found in the list and not on this
// one.
int coutv::exec(void* result, const char* verb, cvu::argcur& args) noexcept {
    if (!verb) return cvu::cv::exec(result, verb, args);
    if (std::strcmp(verb, "saveas") == 0) {
        const char* path = args.nexts();
        if (coutv* top = findontop()) top->saveas(path);
        return 0;
    }
    if (std::strcmp(verb, "getcurdv") == 0 || std::strcmp(verb, "getactivedv") == 0) {
        // Without a match the answer is still 0 and the result is untouched, so the caller has to
        // preset it; getticket answers -1 in that case.
        if (coutv* s = currentof(args.nexts())) putunit(result, s);
        return 0;
    }
    if (std::strcmp(verb, "getticket") == 0) {
        const std::int32_t ticket = args.nexti();
        coutv* s = findsheet([ticket](coutv* u) { return u->ticket() == ticket; });
        if (!s) return -1;
        putunit(result, s);
        return 0;
    }
    if (std::strcmp(verb, "createdv") == 0) {
        const char* kind = args.nexts();
        CWnd* parent = static_cast<CWnd*>(args.nextp());
        if (!kind || !rtcfind(rtcout, kind)) return -1;
        char text[2 * ktitle];
        std::snprintf(text, sizeof text, "%s|%s", kind, cvu::koutputlist);
        cvu::cv* made = nullptr;
        if (rtccreate(rtcout, kind, &made, parent, text) != 0 || !made) return -1;
        putunit(result, made);
        return 0;
    }
    if (std::strcmp(verb, "clearontop") == 0) {
        if (coutv* top = findontop()) top->clear();
        return 0;
    }
    if (std::strcmp(verb, "getontop") == 0) {
        if (coutv* top = findontop()) putunit(result, top);
        return 0;
    }
    if (std::strcmp(verb, "delete") == 0) {
        // A sheet whose name is not registered is not destroyed, and the verb answers -1.
        crtc* entry = rtcfind(rtcout, name());
        if (!entry) return -1;
        entry->destroy(this);  // this sheet is gone now
        return 0;
    }
    if (std::strcmp(verb, "setparent") == 0) return setparent(static_cast<CWnd*>(args.nextp()));
    if (std::strcmp(verb, "makeontop") == 0) return makeontop();
    if (std::strcmp(verb, "isontop") == 0) return ontop ? 1 : 0;
    return cvu::cv::exec(result, verb, args);
}

void coutv::setstatus(int value) noexcept {
    // The range test needs the states a single sheet can hold to lie together between these two
    // constants, with TB_BLANKALL outside them. Any other value ends as TB_BLANK.
    if (value >= TB_NONE && value <= TB_DIMCURNT) {
        status = value;
        return;
    }
    if (value == TB_BLANKALL) {
        findsheet([this](coutv* s) {
            if (std::strcmp(s->name(), name()) == 0) s->status = TB_BLANK;
            return false;
        });
        return;
    }
    status = TB_BLANK;
}

// One walk both clears the mark of the other sheets and sets this one's, so at most one listed
// sheet ends on top. If this sheet already was, the answer is -1 and the view is left alone. A
// sheet that is not in the list is not marked, yet the others are cleared and the answer is 0.
int coutv::makeontop() noexcept {
    int rc = 0;
    findsheet([this, &rc](coutv* s) {
        if (s != this) {
            s->ontop = 0;
            return false;
        }
        if (ontop) {
            rc = -1;
            return false;
        }
        ontop = 1;
        if (coutview* view = coutview::get()) {
            // This runs in mid-walk, so a sheet further along may still carry its old mark at this
            // moment.
            view->dlg.ontopready(this);
            if (view->dlg.tab.GetSafeHwnd()) view->dlg.tab.HighlightItem(tabno, FALSE);
            if (CDocument* doc = view->GetDocument()) doc->SetTitle(caption);
        }
        return false;
    });
    return rc;
}

// Prefers a sheet ahead of this one in the walk whose next() is this sheet, else takes the right
// neighbour of the sheet on top. With C, B, A in walk order and B on top, B hands over to C if C's
// next() is B, otherwise to A. With neither, nothing changes.
int coutv::passontop() noexcept {
    coutv* fallback = nullptr;
    cvu::cudlr walk(cvu::koutputlist);
    if (coutv* top = findontop()) fallback = of(cvu::tocv(walk.right(cvu::toitem(top))));
    coutv* madeafter = nullptr;
    for (std::intptr_t it = walk.down(cvu::cudlr::end); walk.isvalid(it) && cvu::tocv(it) != this;
         it = walk.right(it))
        if (cvu::tocv(it)->next() == this) madeafter = of(cvu::tocv(it));
    if (madeafter)
        madeafter->makeontop();
    else if (fallback)
        fallback->makeontop();
    return 0;
}
