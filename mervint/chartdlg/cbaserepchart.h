#pragma once
// cbaserepchart (report and chart window base): the modeless dialog that a
// report view hosts, the common base of the report viewer, the technical
// chart dialog and the chart viewer. It gives them
//  - a named-command entry (vcmd, reached through cmd and cmdr) that the
//    report view and other callers send text commands through; the base
//    answers -1 to every name;
//  - a layout kind (1-17) read from the "-type" options of the text that
//    starts the window, and the window caption composed from it;
//  - a help code, the entity list, the report-code redirector and the
//    places the report viewer keeps here;
//  - the lock overlay (clockdlg), shown over the dialog while reports are
//    frozen;
//  - the function keys, handled before the dialog's controls see them.
//
// The dialog owns the overlay, the redirector and the entity list (by
// value, destroyed in reverse order); the hosting view is the derived
// dialog's to set and is not owned. Failures answer -1 and change nothing;
// without a hosting view nothing is handed to it. UI thread only.
#include <cstdint>

#include "chartdlg/clockdlg.h"
#include "core/clistctrl.h"
#include "core/vu/cvu.h"
#include "mfc/frame/view.h"
#include "mfc/wnd/dialog.h"
#include "rcod/rcodredir.h"

class cbaserepchart : public CDialog {
public:
    static constexpr int khelpcode = 200;  // the help code: at most 199 characters
    static constexpr int kcaption = 200;   // a composed caption: at most 199 characters
    static constexpr int kfield = 200;     // one "-type" field: at most 199 characters
    static constexpr int kwords = 20;      // words of one field split at "-"
    static constexpr int kwordspace = 2000;

    // The derived dialog names its template and parent; the overlay is an
    // object without a window, the layout kind 0 and the help code empty.
    cbaserepchart(UINT template_id, CWnd* parent);
    ~cbaserepchart() override;

    // ---- the named-command entry ----
    // The command name (compared exactly, with case, by the receiver) with
    // its arguments in the order the receiver reads them; result, when
    // given, receives what the command answers. The base answers -1.
    virtual int vcmd(void* result, const char* name, cvu::argcur& args);
    // Packs the arguments (32-bit integers, texts, pointers) for vcmd.
    template <class... A>
    int cmdr(void* result, const char* name, A... args) {
        const cvu::argcur::arg packed[sizeof...(A) + 1] = {cvu::argcur::pack(args)..., cvu::argcur::arg{}};
        cvu::argcur cur(name, packed, static_cast<int>(sizeof...(A)));
        return vcmd(result, name, cur);
    }
    template <class... A>
    int cmd(const char* name, A... args) {
        return cmdr(nullptr, name, args...);
    }

    // ---- what the derived dialogs answer (with the base's answer) ----
    // Makes the overlay window and reads the "-type" options of text into
    // the layout kind (below); the dialog gets the focus in every case. 0;
    // -1 without an overlay window or for a null or empty text (nothing
    // read).
    virtual int init(const char* text);
    // The dialog's window under parent: the base makes none and answers 0.
    virtual int create(CWnd* parent);
    // Adds companies or sets to the entity list: -1.
    virtual int addentities(const char* text, int flag, const char* message);
    // Runs the window again from its document's state: -1.
    virtual int refresh();
    // Opens the find window over the shown report: nothing.
    virtual void find();
    // Uploads and downloads the user's report or chart files: 0.
    virtual int upload();
    virtual int download();
    // Clears the selected state of every row of the entity list (other
    // states stay): 0, also for an empty list.
    virtual int clearlist();

    // ---- layout, caption, help code ----
    // The layout kind of the report mode (1 one report, 2 a list), the
    // entity mode (1 one entity, 2 a list) and the graph flag (1 a graph
    // part); a combination outside the 17 kinds leaves the kind. 0.
    int setlayout(int report, int entity, int graph);
    int getlayout() const noexcept { return qvlayout; }
    // 1 for the kinds with an entity list (4, 5, 10, 11, 15, 16).
    static int hasentitylist(int kind) noexcept;
    // Composes the caption of the current kind (cut to 199 characters) and
    // hands it to the hosting view as its title: 0; -1 for kinds 0, 1, 2
    // and 13 or without a hosting view (the title stays).
    int setcaption(const char* prefix, const char* listlabel, const char* graphlabel, const char* reporttext,
                   const char* entitytext);
    // The caption of kind into buf (cut to size-1); -1 (buf emptied) for a
    // kind without caption.
    static int composecaption(char* buf, int size, int kind, const char* prefix, const char* listlabel,
                              const char* graphlabel, const char* reporttext,
                              const char* entitytext) noexcept;
    // Keeps at most 199 characters: 0; -1 for null (nothing kept).
    int sethelpcode(const char* text);
    // At most size-1 characters, always terminated: 0; -1 for a null buffer
    // or a size below 1.
    int gethelpcode(char* buf, int size) const;

    // ---- windows ----
    // Sends "enablewindow" with the flag as 0 or 1 through cmd, then hides
    // the overlay for a set flag and shows it for a clear one (when it has
    // a window). 0.
    int enablewindow(unsigned char enable);
    // The hosting view activates the next window of its document; nothing
    // without a hosting view.
    void nextwindow();

    // Key-down messages to the dialog or any of its controls: F5 runs
    // nextwindow and Ctrl+F find, both going on to the framework; F3, F4,
    // F6, F7, F8, F9 and F12 go to the application's window switch and are
    // consumed. Everything else goes to the framework.
    BOOL PreTranslateMessage(MSG* msg) override;

    // The window switch of the function keys (the key code); null: the
    // application's activatewnd. Tests record through it.
    static inline void (*switchwindow)(int key) = nullptr;

    // ---- fields, in the order the derived dialogs know them ----
    std::uint8_t changed = 1;   // the report viewer's change flag
    clockdlg lock;              // the lock overlay
    int qvlayout = 0;           // the layout kind, 0 none
    CView* hostview = nullptr;  // the hosting report view (not owned)
    char helpcode[khelpcode] = {};
    CWnd* findwnd = nullptr;         // the report viewer's find window
    crcod::crcodredir redir;         // the report viewer's report-code targets
    RECT nextrect = {0, 0, 0, 0};    // the report viewer's "&Next" (1016)
    RECT searchrect = {0, 0, 0, 0};  // and its search box (1713)
    clistctrl entities;              // the entity list

protected:
    // Reads one "-type" field into the modes; 1 when it was read without a
    // rejected word, 0 when a word was rejected, -1 when it is ignored (no
    // text, or not one to three words).
    static int readtype(const char* field, int* report, int* entity, int* graph) noexcept;
    friend struct cbaserepchart_access;
};
