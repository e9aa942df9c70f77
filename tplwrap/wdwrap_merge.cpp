// The word-processor wrapper: mail merge, AutoText and mailing labels.
#include <cstring>

#include "office/wd.h"
#include "tplwrap/wdwrap.h"

using office::wd::CustomLabel;
using office::wd::Document;
using office::wd::Template;

namespace {

// The normal template's names, in the order they are looked for.
constexpr const char* kNormalNames[] = {"Normal.dotm", "Normal.dot"};

// The custom label the labels are printed on: two across, eight down.
constexpr int kLabelAcross = 2, kLabelDown = 8;
constexpr double kLabelHeight = 99.0, kLabelWidth = 260.0;  // points
constexpr double kLabelTopMargin = 36.0, kLabelSideMargin = 36.0;
constexpr double kLabelVerticalPitch = 99.0, kLabelHorizontalPitch = 260.0;
constexpr int kPageA4 = 2;

int answer(bool ok) { return ok ? 0 : -1; }

}  // namespace

// --- Mail merge --------------------------------------------------------

int cwdwrap::openmailmerge(int type, const char* path) {
    if (!attached || mergeopen) return -1;
    Document* d = document();
    if (!d) return -1;
    auto merge = d->MailMerge();
    if (!merge.SetMainDocumentType(type) || !merge.OpenDataSource(path)) return -1;
    mergeopen = 1;
    return 0;
}

int cwdwrap::closemailmerge() {
    if (!mergeopen) return -1;
    mergeopen = 0;
    return 0;
}

// --- AutoText ----------------------------------------------------------

Template* cwdwrap::normal() const {
    if (!attached || app->quitting()) return nullptr;
    for (const char* name : kNormalNames)
        for (int i = 1; i <= app->TemplatesCount(); ++i)
            if (Template* t = app->Templates(i); t && std::strcmp(t->Name(), name) == 0) return t;
    return nullptr;
}

int cwdwrap::hasautotext(const char* name) {
    Template* t = normal();
    if (!t || !name) return 0;
    auto entries = t->AutoTextEntries();
    for (int i = 1; i <= entries.Count(); ++i)
        if (entries.Item(i)->name == name) return 1;
    return 0;
}

int cwdwrap::addautotext(const char* name) {
    Template* t = normal();
    if (!t) return -1;
    auto sel = app->Selection();
    if (!sel.WholeStory() || !t->AutoTextEntries().Add(name, sel.Range())) return -1;
    return answer(t->Save());
}

// --- Mailing labels ----------------------------------------------------

int cwdwrap::attachmailinglabel() {
    if (!attached || labelsattached) return -1;
    labelsattached = 1;
    return 0;
}

int cwdwrap::detachmailinglabel() {
    if (!labelsattached) return -1;
    labelsattached = 0;
    return 0;
}

int cwdwrap::hascustomlabel(const char* name) {
    if (!labelsattached || !name || app->quitting()) return 0;
    auto labels = app->MailingLabel().CustomLabels();
    for (int i = 1; i <= labels.Count(); ++i)
        if (labels.Item(i)->name == name) return 1;
    return 0;
}

// The label is kept with the template's AutoText, so a later run finds it.
int cwdwrap::addcustomlabel(const char* name) {
    if (!labelsattached || app->quitting()) return -1;
    CustomLabel* l = app->MailingLabel().CustomLabels().Add(name);
    if (!l) return -1;
    l->NumberAcross = kLabelAcross;
    l->NumberDown = kLabelDown;
    l->Height = kLabelHeight;
    l->Width = kLabelWidth;
    l->TopMargin = kLabelTopMargin;
    l->SideMargin = kLabelSideMargin;
    l->VerticalPitch = kLabelVerticalPitch;
    l->HorizontalPitch = kLabelHorizontalPitch;
    l->PageSize = kPageA4;
    Template* t = normal();
    return answer(t && t->Save());
}

int cwdwrap::createlabels(const char* label, const char* autotext, int tray) {
    if (!labelsattached || app->quitting()) return -1;
    auto mailing = app->MailingLabel();
    mailing.SetDefaultPrintBarCode(false);
    return answer(mailing.CreateNewDocument(label, "", autotext, false, tray) != nullptr);
}
