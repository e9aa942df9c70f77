// The word-processor wrapper: attachment, showing, documents, saving and
// text at the selection.
#include "tplwrap/wdwrap.h"

#include "mfc/base/afx.h"
#include "mfc/wnd/commdlg.h"
#include "mfc/wnd/winmsg.h"
#include "office/wd.h"

using office::wd::Application;
using office::wd::Document;

namespace {

// Wraps the word processor for callers that want plain 0 or -1 answers. The constructor attaches
// to a running application or starts one, and the other methods depend on that. A document comes
// in through newdocument or opendocument, both by way of adopt, and leaves through saveas, which
// closes it whatever the outcome. Text, paragraphs, pasting and borders act on the application's
// selection, while saving and fields first ask document() whether the wrapper's document still
// exists.
constexpr const char* kNotInstalled =
    "The Microsoft Word version necessary for using this feature could not be found installed on this "
    "computer. "
    "Please install Microsoft Word to use this feature.";
constexpr const char* kMainWindowClass = "OpusApp";
constexpr const char* kSaveFilter = "Word Files (*.doc)|*.doc||";

int answer(bool ok) { return ok ? 0 : -1; }

}  // namespace

// --- Attachment --------------------------------------------------------

cwdwrap::cwdwrap() {
    // A running application is preferred. Only one created here sets started, and the destructor
    // quits only on that flag, so somebody else's session is left running.
    app = Application::GetActive();
    if (app) {
        attached = 1;
    } else if ((app = Application::Create())) {
        attached = 1;
        started = 1;
    }
    if (!attached) AfxMessageBox(kNotInstalled, MB_OK | MB_ICONINFORMATION);
}

// A kept document stays open in the application; the engine writes a shown,
// never-saved one out for the user when the application ends.
cwdwrap::~cwdwrap() {
    mergeopen = 0;
    labelsattached = 0;
    doc = nullptr;
    if (!attached) return;
    // Quit comes before Release, because the pointer must not be used once the reference is given
    // back.
    if (started && !keep) app->Quit();
    app->Release();
    app = nullptr;
    attached = 0;
}

int cwdwrap::showapp(int visible) {
    if (!attached) return 0;
    HWND main = FindWindowA(kMainWindowClass, nullptr);
    // No main window is not an error. The method answers 0 without having changed the visibility.
    if (!main) return 0;
    if (visible) app->SetVisible(true);
    ShowWindow(main, visible ? SW_SHOW : SW_HIDE);
    if (visible) {
        UpdateWindow(main);
        BringWindowToTop(main);
    }
    return 0;
}

Document* cwdwrap::document() const {
    // The stored pointer may be stale, so it is only compared with the live documents and never
    // followed. Number and label flag must match too, since a new document could sit at the old
    // address.
    if (!app || !doc || app->quitting()) return nullptr;
    for (const auto& d : app->docs)
        if (d.get() == doc && d->number == docnumber && d->labels == doclabels) return doc;
    return nullptr;
}

// --- Documents ---------------------------------------------------------

// The document becomes the wrapper's and the active one; a merge open on
// the earlier document ends with it.
int cwdwrap::adopt(Document* d, int keepit, int show) {
    doc = d;
    docnumber = d ? d->number : 0;
    doclabels = d && d->labels;
    mergeopen = 0;
    // On failure the wrapper holds no document, and keep retains its earlier value.
    if (!d || !d->Activate()) {
        doc = nullptr;
        return -1;
    }
    keep = keepit ? 1 : 0;
    if (show) showapp(show);
    return 0;
}

int cwdwrap::newdocument(int keepit, int show) {
    if (!attached) return -1;
    opened = 0;
    return adopt(app->Documents().Add(), keepit, show);
}

int cwdwrap::opendocument(const char* path, int keepit, int show) {
    if (!attached || !path || !*path) return -1;
    if (adopt(app->Documents().Open(path), keepit, show) != 0) return -1;
    // Set only after success; it makes saveas write back to the document's own file and ignore the
    // path.
    opened = 1;
    return 0;
}

// As the workbook wrapper: saving writes through a temporary file renamed
// over the target, so a failed save never costs the old file.
int cwdwrap::saveas(int save, const char* path) {
    if (!attached) return -1;
    Document* d = document();
    mergeopen = 0;
    if (!d) {
        doc = nullptr;
        return -1;
    }
    int rc = 0;
    if (save) {
        if (opened && !d->FullName().empty()) {
            rc = answer(d->Save());
        } else if (path && *path) {
            rc = answer(d->SaveAs(path));
        } else {
            CFileDialog dlg(FALSE, "doc", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kSaveFilter);
            // The && keeps SaveAs from running after a cancel, which counts as a failed save.
            rc = answer(dlg.DoModal() == IDOK && d->SaveAs(dlg.GetPathName()));
        }
    }
    // Runs after a failed save as well, discarding the changes, so a caller cannot try again with
    // the same document.
    d->Close(false);
    doc = nullptr;
    return rc;
}

// --- Text at the selection ---------------------------------------------

int cwdwrap::writetext(const char* text, int paragraphs, const cwdstyles* style) {
    if (!attached) return -1;
    auto sel = app->Selection();
    if (!sel.SetText(text)) return -1;
    bool ok = true;
    // Styling comes before EndKey, while the new text is still selected. The &= does not
    // short-circuit, so one refused field spoils the answer but not the fields after it.
    if (style) {
        auto font = sel.Font();
        if (style->isbold) ok &= font.SetBold(style->bold != 0);
        if (style->isfontname) ok &= font.SetName(style->fontname);
        if (style->isfontsize) ok &= font.SetSize(style->fontsize);
        if (style->isunderline) ok &= font.SetUnderline(style->underline ? 1 : 0);
        if (style->iscolour) ok &= font.SetColorIndex(style->colour);
    }
    ok &= sel.EndKey(office::wd::wdLine, office::wd::wdMove);
    if (paragraphs > 0) ok &= typeparagraphs(paragraphs) == 0;
    return answer(ok);
}

int cwdwrap::typeparagraphs(int count) {
    if (!attached) return -1;
    auto sel = app->Selection();
    for (int i = 0; i < count; ++i)
        if (!sel.TypeParagraph()) return -1;
    return 0;
}

int cwdwrap::insertfield(int type, const char* text) {
    // Fields need an open merge; adopting or saving a document ends it.
    Document* d = mergeopen ? document() : nullptr;
    if (!d) return -1;
    auto sel = app->Selection();
    return answer(d->Fields().Add(sel.Range(), type, text) &&
                  sel.EndKey(office::wd::wdLine, office::wd::wdMove));
}

int cwdwrap::paste() {
    if (!attached) return -1;
    return answer(app->Selection().Paste());
}

int cwdwrap::setborders(int count, int linestyle, int linewidth, int colorindex) {
    if (!attached) return -1;
    auto sel = app->Selection();
    if (!sel.WholeStory()) return -1;
    auto borders = sel.Borders();
    // Both -1 and a count that is too large mean all borders: with 4 available, 9 becomes 4. A
    // count of 0 draws none.
    const int n = count == -1 || count > borders.Count() ? borders.Count() : count;
    bool ok = true;
    for (int i = 1; i <= n; ++i) {
        auto b = borders.Item(i);
        ok &= b.SetLineStyle(linestyle);
        ok &= b.SetLineWidth(linewidth);
        ok &= b.SetColorIndex(colorindex);
    }
    // Moves the selection last, since the borders apply to the whole story only while it is
    // selected.
    ok &= sel.MoveUp();
    return answer(ok);
}
