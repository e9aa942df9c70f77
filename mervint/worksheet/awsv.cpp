// The worksheet sheet unit: its verbs, tab states and the on-top sheet.
#include "worksheet/awsv.h"

#include <cstring>

#include "app/cwinappex.h"
#include "core/rtc.h"
#include "textutil/strings.h"

namespace {

// Calls fn(sheet) for each sheet of the list, newest first, until it
// answers true; that sheet, or null.
template <class F>
cawsv* walk(F fn) noexcept {
    cvu::cudlr list(cvu::kworksheetlist);
    for (std::intptr_t it = list.down(cvu::cudlr::end); list.isvalid(it); it = list.right(it)) {
        auto* s = dynamic_cast<cawsv*>(cvu::tocv(it));
        // The predicate may also do the work itself: settabstate and makeontop pass one that
        // changes sheets and answers false, so that the walk reaches the whole list.
        if (s && fn(s)) return s;
    }
    return nullptr;
}

// Null counts as "", so a verb called with a null name matches a sheet whose name is null or
// empty.
bool same(const char* a, const char* b) { return std::strcmp(a ? a : "", b ? b : "") == 0; }

// A null unit still answers 0 and leaves *result as it was. After "getontop" or "getcurdv" a
// caller learns that nothing was found only if it cleared its pointer beforehand.
int put(void* result, cvu::cv* unit) {
    if (!result) return -1;
    if (unit) *static_cast<cvu::cv**>(result) = unit;
    return 0;
}

}  // namespace

cawsv* cawsv::findontop() noexcept {
    return walk([](cawsv* s) { return s->ontop != 0; });
}

// Most verbs search the list and ignore which sheet received them; "setparent", "makeontop" and
// "isontop" act on this one. Arguments are taken from args in the order of the reads, so
// reordering these changes the call format.
int cawsv::exec(void* result, const char* verb, cvu::argcur& args) noexcept {
    if (!verb) return -1;
    if (same(verb, "saveas")) {
        const char* path = args.nexts();
        // Answers 0 with or without a sheet on top; what the sheet's own saveas answers is
        // dropped.
        if (cawsv* top = findontop()) top->saveas(path);
        return 0;
    }
    if (same(verb, "getcurdv") || same(verb, "getactivedv")) {
        const char* name = args.nexts();
        if (!result) return -1;
        return put(result,
                   walk([name](cawsv* s) { return s->tabstate == TB_CURNT && same(s->name(), name); }));
    }
    if (same(verb, "getticket")) {
        const std::int32_t ticket = args.nexti();
        cawsv* s = walk([ticket](cawsv* u) { return u->ticket() == ticket; });
        // Unlike the name lookups, an unknown ticket is an error here, so put always gets a unit.
        if (!s || !result) return -1;
        return put(result, s);
    }
    if (same(verb, "createdv")) {
        const char* kind = args.nexts();
        auto* page = static_cast<CWnd*>(args.nextp());
        if (!result) return -1;
        cvu::cv* made = nullptr;
        if (rtccreate(rtcaws, kind, &made, page, kind) != 0 || !made) return -1;
        return put(result, made);
    }
    if (same(verb, "clearontop")) {
        if (cawsv* top = findontop()) top->clear();
        return 0;
    }
    if (same(verb, "getontop")) {
        if (!result) return -1;
        return put(result, findontop());
    }
    if (same(verb, "setparent")) {
        if (auto* page = static_cast<CWnd*>(args.nextp())) parent = page;
        return 0;
    }
    if (same(verb, "makeontop")) return makeontop();
    // The answer is a status, not a truth value: 0 means on top, -1 means not.
    if (same(verb, "isontop")) return ontop ? 0 : -1;
    return cvu::cv::exec(result, verb, args);
}

int cawsv::extrahook(std::intptr_t, std::intptr_t) noexcept { return 0; }
int cawsv::saveas(const char*) noexcept { return 0; }

void cawsv::settabstate(int state) noexcept {
    switch (state) {
    case TB_NONE: tabstate = TB_NONE; break;
    case TB_CURNT:
        walk([this](cawsv* s) {
            if (s != this && s->tabstate == TB_CURNT && same(s->name(), name())) s->tabstate = TB_BLANK;
            return false;
        });
        // The others were demoted above whatever the state here. A sheet in TB_NONE cannot leave
        // it through this method.
        if (tabstate != TB_NONE) tabstate = TB_CURNT;
        break;
    default:
        if (tabstate != TB_NONE) tabstate = TB_BLANK;
        break;
    }
}

int cawsv::makeontop() noexcept {
    // The others are cleared before the early return below, so even the -1 answer leaves no second
    // sheet on top.
    walk([this](cawsv* s) {
        if (s != this) s->ontop = 0;
        return false;
    });
    if (ontop) return -1;
    ontop = 1;
    if (CView* view = theapp.getview(theapp.worksheettemplate()))
        if (CDocument* doc = view->GetDocument()) doc->SetTitle(title);
    return 0;
}

int cawsv::nextontop() noexcept {
    cawsv* candidate = nullptr;
    bool seen = false;
    // seen turns true at the on-top sheet, and the next one visited is taken: for A, B (on top), C
    // the candidate is C. If the on-top sheet comes last, candidate stays null.
    walk([&](cawsv* s) {
        if (seen) {
            candidate = s;
            return true;
        }
        seen = s->ontop != 0;
        return false;
    });
    // The unit made right after this one links to it.
    cvu::cv* after = nullptr;
    // Units link one way, so the one before this is found by going through the chain from its
    // head.
    for (cvu::cv* u = cvu::cv::head(); u && u != this; u = u->next())
        if (u->next() == this) after = u;
    if (auto* s = dynamic_cast<cawsv*>(after); s && same(s->type(), cvu::kworksheetlist)) {
        s->makeontop();
        return 0;
    }
    if (candidate) candidate->makeontop();
    return 0;
}

const char* cawsv::statename(int state) noexcept {
    switch (state) {
    case TB_NONE: return "TB_NONE";
    case TB_BLANK: return "TB_BLANK";
    case TB_CURNT: return "TB_CURNT";
    default: return "error";
    }
}

int cawsv::statevalue(const char* name) noexcept {
    // TB_NONE needs no test, as its text falls through to the same 0 as unknown text.
    for (int s : {TB_BLANK, TB_CURNT})
        if (same(name, statename(s))) return s;
    return TB_NONE;
}
