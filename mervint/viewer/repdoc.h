#pragma once
// crepdoc (report document): the one document of every report window. It
// carries what the containers of a layout share (the entity selection, the
// chosen report and shade, the chart selection, a notification code) and
// the name of the user layout file that opened them; a change refreshes
// every view. Nothing is saved or loaded by the framework: the only file it
// writes is the position line of its user layout (savewinpos).
//
// Texts are cut to their fields; getters answer -1 for a null buffer and
// leave nothing unterminated. UI thread only.
#include <string>

#include "mfc/frame/doc.h"

class CFrameWnd;

class crepdoc : public CDocument {
    DECLARE_DYNCREATE(crepdoc)

public:
    static constexpr int ktitle = 200;  // selection text: at most 199 characters
    static constexpr int kcode = 400;   // report code: at most 399
    static constexpr int kshade = 20;   // report shade: at most 19
    static constexpr int kname = 200;   // layout file name: at most 199

    crepdoc() = default;
    ~crepdoc() override = default;

    // The entity selection: ignored for a null or empty text. A longer
    // text is cut back to its last whole "@" item within 199 characters
    // (one longer item is cut at 199). Then every view updates and the
    // application re-marks the active window.
    void settitle(const char* text);
    int gettitle(char* buf, int size) const;
    // No entity selected any more (an entity list cleared): the selection
    // emptied and, when it held one, every view updates as for settitle so
    // that the windows that read it let its entities go.
    void clearselection();
    // Only when both are non-empty: keeps them, updates, re-marks.
    void setreport(const char* code, const char* shade);
    int getreport(char* code, int codesize, char* shade, int shadesize) const;
    // The chart selection, as settitle and gettitle.
    void setchartsel(const char* text);
    int getchartsel(char* buf, int size) const;
    // The notification code; with update set every view updates.
    void setnotify(int code, int update);
    int getnotify() const noexcept { return notify; }
    void sethint(int code, int update) { setnotify(code, update); }
    int gethint() const noexcept { return notify; }
    // A non-empty name is kept (no update).
    void setlayoutname(const char* name);
    int getlayoutname(char* buf, int size) const;
    // The single entity-list flag: 1 when exactly one view's container has
    // a layout kind with an entity list.
    void updsinglelayout();
    int issinglelayout() const noexcept { return singlelayout; }
    // Clears every view's active mark; with recaption each view sets its
    // own caption again (its frame loses the "Active " prefix).
    void clearactive(int recaption);
    // Saves the positions unless frame is maximised, then closes the frame
    // of every other view (WM_CLOSE, synchronously). Nothing without frame.
    void closeothers(CFrameWnd* frame);
    // Rewrites the position line of the user layout file (repdoc_winpos):
    // 0 written, -1 nothing written (no name, no file, an unusable main
    // window size, a failed write: the file stays as it was).
    int savewinpos();
    // The lines savewinpos keeps of the file at path: every line without
    // its leading blanks and with its own line end, the lines holding
    // "WINPOS=" dropped, the last kept line ending in a line end. 0, or -1
    // (out empty) when the file cannot be read.
    static int keptlines(const char* path, std::string& out) noexcept;
    // Appends one window's group of the position line: left, top, right
    // and bottom in percent, written "%lf|%lf|%lf|%lf"; an empty line
    // starts with "WINPOS=", a later group follows an "@". The one writer
    // of the groups (savewinpos, the layout wizard).
    static void addwinpos(std::string& line, const double pct[4]);

    // The cut of a selection text to at most size-1 characters: at the last
    // "@" inside the limit when the text is longer and has one there.
    static void cutselection(char* dst, int size, const char* text) noexcept;

private:
    void updated();

    char title[ktitle] = {};
    char code[kcode] = {};
    char shade[kshade] = {};
    char chartsel[ktitle] = {};
    int singlelayout = 0;
    int notify = 0;
    char layoutname[kname] = {};
};
