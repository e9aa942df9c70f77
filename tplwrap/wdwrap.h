#pragma once
// cwdwrap: the word-processor wrapper ("Word wrapper"), through which the
// client makes form letters and mailing labels; cwdstyles: its text style
// record. A wrapper is a local object of one piece of work: constructed
// (it attaches to the running word processor or starts one, and shows an
// information message once when there is none), used, destroyed (a word
// processor it started is quit unless the document is kept for the user).
// The application and its documents belong to the office engine
// (office/wd.h); the wrapper points at them and checks before each use that
// its document is still there, so a document closed elsewhere makes the
// operations answer -1. AutoText entries and custom labels live in the
// engine's template store in the configuration folder and outlast the
// program.
//
// Every operation answers 0 or -1 unless it says otherwise. Texts are the
// client's bytes.
#include <cstdint>

#include "win32/types.h"

namespace office::wd {
class Application;
class Document;
class Template;
}  // namespace office::wd

// The style of a text writetext types: only the fields whose flag is set are
// applied.
class cwdstyles {
public:
    cwdstyles() { reset(); }
    virtual ~cwdstyles() { reset(); }
    // Name "", size 0, underline 0, bold 0 and all five flags cleared; the
    // colour index itself is kept.
    void reset();
    // Each stores its value, sets its flag and answers 0. A name is kept to
    // 199 bytes; a null name is "".
    int setfontname(const char* name);
    int setfontsize(float points);
    int setunderline(std::int32_t underline);  // written as 0 or 1
    int setbold(std::int32_t bold);
    // The colour index of an exact palette colour (COLORREF 0x00BBGGRR), 0
    // (automatic) for any other.
    int setcolor(COLORREF rgb);
    // The index setcolor gives for a colour.
    static std::int32_t colorindex(COLORREF rgb);

    char fontname[200];
    float fontsize;
    std::int32_t underline;
    std::int32_t bold;
    std::int32_t colour = 0;
    int isfontname, isfontsize, isunderline, isbold, iscolour;
};

class cwdwrap {
public:
    // The application's field types and main-document types.
    static constexpr int kFieldMerge = 59, kFieldDate = 31;
    static constexpr int kFormLetters = 0, kMailingLabels = 1;

    cwdwrap();
    virtual ~cwdwrap();
    cwdwrap(const cwdwrap&) = delete;
    cwdwrap& operator=(const cwdwrap&) = delete;

    int isattached() const { return attached; }
    // Shows (1) or hides (0) the application when its main window exists,
    // repainted and on top when shown. Always 0.
    int showapp(int visible);

    // --- Documents (-1 when not attached) ---
    // A new blank document becomes the document; keep 1 leaves it open for
    // the user when the wrapper ends; show 1 shows the application.
    int newdocument(int keep, int show);
    // The document at path (".doc" means ".docx"); -1 for a null or empty
    // path or a file the engine cannot read.
    int opendocument(const char* path, int keep, int show);
    // Saves (save 1) and then, in every case, closes the document unsaved
    // and lets it go. Saving: an opened document in place; else a non-empty
    // path; else a save dialog ("Word Files (*.doc)|*.doc||"; cancelled:
    // -1). A failed save keeps any old file at the path and answers -1. -1
    // when not attached or without a document.
    int saveas(int save, const char* path = nullptr);

    // --- Text at the selection (-1 without a document) ---
    // The text, with the set fields of the style (bold, name, size,
    // underline, colour), the selection then at the end of its line, then
    // paragraph marks when above 0.
    int writetext(const char* text, int paragraphs = 0, const cwdstyles* style = nullptr);
    int typeparagraphs(int count);
    // A field at the selection (59 a merge field named by text, 31 a date),
    // then the end of its line; -1 unless a merge is open.
    int insertfield(int type, const char* text = nullptr);
    int paste();
    // The first count borders (all for -1) of the whole text: line style,
    // width in eighths of a point, colour index.
    int setborders(int count, int linestyle, int linewidth, int colorindex);

    // --- Mail merge ---
    // The document becomes a main document of the type (0 form letters, 1
    // mailing labels) over the data file at path, which is only recorded;
    // -1 when not attached, without a document or with a merge open.
    int openmailmerge(int type, const char* path);
    int closemailmerge();  // -1 unless open; the data file stays recorded

    // --- AutoText and labels ---
    // 1 when the normal template holds an AutoText entry of exactly that
    // name, else 0.
    int hasautotext(const char* name);
    // The whole text of the document becomes the entry (and leaves the
    // document); the template is saved. -1 without a normal template.
    int addautotext(const char* name);
    int attachmailinglabel();  // -1 when not attached or already attached to it
    int detachmailinglabel();  // -1 unless attached to it
    // 1 when a custom label of exactly that name exists, else 0 (0 too
    // without the mailing label).
    int hascustomlabel(const char* name);
    // A custom label of two across and eight down, 99 x 260 points, margins
    // of 36 points, on A4, kept in the template store. -1 without the
    // mailing label.
    int addcustomlabel(const char* name);
    // A new label document of the label whose labels carry the AutoText
    // entry (no address, no bar code); it becomes the application's active
    // document. -1 without the mailing label.
    int createlabels(const char* label, const char* autotext, int tray);

    // The attached application (null when not attached) and the document
    // (null without a live one).
    office::wd::Application* application() const { return app; }
    office::wd::Document* document() const;

private:
    office::wd::Template* normal() const;
    int adopt(office::wd::Document* d, int keep, int show);

    office::wd::Application* app = nullptr;
    office::wd::Document* doc = nullptr;
    // The document's number and kind, so that a successor at the same
    // address is not taken for it.
    int docnumber = 0;
    bool doclabels = false;
    int attached = 0;
    int started = 0;
    int opened = 0;
    int keep = 0;
    int mergeopen = 0;
    int labelsattached = 0;
};
