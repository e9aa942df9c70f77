// crepdoc: the shared selections, the single entity-list flag, the active
// marks and closing the other windows.
#include "viewer/repdoc.h"

#include <cstring>
#include <vector>

#include "app/cwinappex.h"
#include "mfc/frame/framewnd.h"
#include "textutil/strings.h"
#include "viewer/repview.h"

// Holds the selections shared by the report views and tells the views when they change. Setters
// store the new value first and then call updated, so a view reads the current state while it
// refreshes. The remaining methods walk the document's view list to count entity lists, clear the
// active marks or close the other frames.
IMPLEMENT_DYNCREATE(crepdoc, CDocument)

namespace {

// Copies into buf (size-1 characters at most, always terminated); -1 for a
// null buffer or a size below 1.
int copyout(char* buf, int size, const char* text) {
    if (!buf || size < 1) return -1;
    strncpyz(buf, text, size);
    return 0;
}

template <class F>
void eachview(const CDocument* doc, F f) {
    POSITION pos = doc->GetFirstViewPosition();
    while (pos)
        if (auto* v = dynamic_cast<crepview*>(doc->GetNextView(pos))) f(v);
}

}  // namespace

void crepdoc::cutselection(char* dst, int size, const char* text) noexcept {
    if (!dst || size < 1) return;
    strncpyz(dst, text ? text : "", size);
    // text[size - 1] is the first character that did not fit. With size 5, "ab@cd@e" is copied as
    // "ab@c" and cut back to "ab", while "ab@c@e" keeps "ab@c" because the limit falls on a
    // separator.
    if (!text || std::strlen(text) < static_cast<std::size_t>(size)) return;
    // The cut falls inside an item: keep the items before it (none is cut
    // when the limit ends one).
    if (text[size - 1] == '@') return;
    if (char* at = std::strrchr(dst, '@')) *at = 0;
}

void crepdoc::updated() {
    UpdateAllViews(nullptr);
    // This must follow the update: each view with a container takes the active mark in its
    // OnUpdate, so the last one refreshed would otherwise keep it.
    theapp.setactiverep();
}

void crepdoc::settitle(const char* text) {
    if (!text || !*text) return;
    cutselection(title, ktitle, text);
    updated();
}

int crepdoc::gettitle(char* buf, int size) const { return copyout(buf, size, title); }

void crepdoc::clearselection() {
    if (!title[0]) return;
    title[0] = 0;
    updated();
}

void crepdoc::setreport(const char* c, const char* s) {
    if (!c || !*c || !s || !*s) return;
    strncpyz(code, c);
    strncpyz(shade, s);
    updated();
}

int crepdoc::getreport(char* c, int codesize, char* s, int shadesize) const {
    if (copyout(c, codesize, code) != 0) return -1;
    // Only the code buffer decides the result; an unusable shade buffer is passed over.
    copyout(s, shadesize, shade);
    return 0;
}

void crepdoc::setchartsel(const char* text) {
    if (!text || !*text) return;
    cutselection(chartsel, ktitle, text);
    updated();
}

int crepdoc::getchartsel(char* buf, int size) const { return copyout(buf, size, chartsel); }

void crepdoc::setnotify(int c, int update) {
    notify = c;
    if (update) updated();
}

void crepdoc::setlayoutname(const char* name) {
    if (name && *name) strncpyz(layoutname, name);
}

int crepdoc::getlayoutname(char* buf, int size) const { return copyout(buf, size, layoutname); }

void crepdoc::updsinglelayout() {
    int count = 0;
    eachview(this, [&](crepview* v) {
        if (v->container() && cbaserepchart::hasentitylist(v->getlayout())) ++count;
    });
    singlelayout = count == 1 ? 1 : 0;
}

void crepdoc::clearactive(int recaption) {
    eachview(this, [&](crepview* v) {
        v->setactive(0);
        if (!recaption) return;
        char text[crepview::kcaption];
        // The stored caption never holds the prefix, so setting it again restores the plain window
        // title.
        v->getcaption(text, sizeof text);
        v->setcaption(text);
    });
}

void crepdoc::closeothers(CFrameWnd* frame) {
    if (!frame) return;
    auto* child = dynamic_cast<CMDIChildWnd*>(frame);
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    const bool maximised = child && child->GetWindowPlacement(&wp) && wp.showCmd == SW_SHOWMAXIMIZED;
    // The positions come from the frames of all views, so they must be saved before the others
    // close. A failed placement query counts as not maximised.
    if (!maximised) savewinpos();
    // The frames first: closing one changes the view list.
    std::vector<CFrameWnd*> others;
    POSITION pos = GetFirstViewPosition();
    while (pos) {
        CView* v = GetNextView(pos);
        CFrameWnd* f = v ? v->GetParentFrame() : nullptr;
        if (f && f != frame) others.push_back(f);
    }
    for (CFrameWnd* f : others)
        if (f->m_hWnd) f->SendMessage(WM_CLOSE);
}
