#pragma once
// CFindReplaceDialog: the modeless find dialog. Our own layout, built in
// code: "Find what:" edit, "Match whole word only" and "Match case" check
// boxes, an Up/Down direction group, "Find Next" (the default button) and
// "Cancel". Only the find form exists: Create answers FALSE for the
// replace form.
//
// The dialog opens centred over its owner's window (the main window's
// without an owner), kept inside the screen's work area.
//
// The dialog reports to its owner (the parent given to Create, else the
// main window) by sending the registered message FINDMSGSTRING with lParam
// pointing at m_fr: "Find Next" (or Enter) sends FR_FINDNEXT with the
// current choices; "Cancel", Escape or the close box send FR_DIALOGTERM,
// then the window goes. GetNotifier turns that lParam back into the dialog.
//
// Make it with new: it deletes itself when its window is destroyed (the
// owner forgets it on the FR_DIALOGTERM notice, or destroys it itself).
#include "mfc/wnd/dialog.h"

#ifndef FR_DOWN
#define FR_DOWN 0x00000001           // search downwards (the Down button)
#define FR_WHOLEWORD 0x00000002      // match whole words only
#define FR_MATCHCASE 0x00000004      // case counts
#define FR_FINDNEXT 0x00000008       // notice: find the next match
#define FR_REPLACE 0x00000010        // notice: replace (never sent here)
#define FR_REPLACEALL 0x00000020     // notice: replace all (never sent here)
#define FR_DIALOGTERM 0x00000040     // notice: the dialog is closing
#define FR_NOUPDOWN 0x00000400       // direction buttons disabled
#define FR_NOMATCHCASE 0x00000800    // "Match case" disabled
#define FR_NOWHOLEWORD 0x00001000    // "Match whole word only" disabled
#define FR_HIDEUPDOWN 0x00004000     // direction group hidden
#define FR_HIDEMATCHCASE 0x00008000  // "Match case" hidden
#define FR_HIDEWHOLEWORD 0x00010000  // "Match whole word only" hidden
#endif
#define FINDMSGSTRINGA "commdlg_FindReplace"
#define FINDMSGSTRING FINDMSGSTRINGA

struct FINDREPLACEA {
    DWORD lStructSize;
    HWND hwndOwner;          // receives the notices
    HINSTANCE hInstance;     // unused
    DWORD Flags;             // FR_* choices and the notice's kind
    LPSTR lpstrFindWhat;     // the text, wFindWhatLen bytes
    LPSTR lpstrReplaceWith;  // unused (find only)
    WORD wFindWhatLen;
    WORD wReplaceWithLen;
    LPARAM lCustData;  // the caller's
};
typedef FINDREPLACEA FINDREPLACE;

class CFindReplaceDialog : public CDialog {
    DECLARE_DYNAMIC(CFindReplaceDialog)
public:
    // Control ids of the layout.
    enum : int {
        kwhat = 1152,       // "Find what:" edit
        kwholeword = 1040,  // "Match whole word only"
        kmatchcase = 1041,  // "Match case"
        kup = 1056,         // direction: Up
        kdown = 1057,       // direction: Down
        kdirection = 1072,  // the direction group box
    };
    static constexpr int kfindsize = 128;  // the text, at most 127 bytes

    CFindReplaceDialog();
    ~CFindReplaceDialog() override;

    // Builds and shows the dialog. find_only FALSE (replace) is not
    // offered: FALSE. flags: the FR_* choices and FR_HIDE*/FR_NO* parts.
    // findwhat fills the edit (cut to kfindsize-1 bytes). FALSE when the
    // window could not be made or it exists already.
    BOOL Create(BOOL find_only, LPCSTR findwhat, LPCSTR replacewith = nullptr, DWORD flags = FR_DOWN,
                CWnd* parent = nullptr);

    // The choices of the last notice.
    BOOL FindNext() const { return (m_fr.Flags & FR_FINDNEXT) ? TRUE : FALSE; }
    BOOL IsTerminating() const { return (m_fr.Flags & FR_DIALOGTERM) ? TRUE : FALSE; }
    BOOL MatchCase() const { return (m_fr.Flags & FR_MATCHCASE) ? TRUE : FALSE; }
    BOOL MatchWholeWord() const { return (m_fr.Flags & FR_WHOLEWORD) ? TRUE : FALSE; }
    BOOL SearchDown() const { return (m_fr.Flags & FR_DOWN) ? TRUE : FALSE; }
    CString GetFindString() const { return CString(m_fr.lpstrFindWhat); }
    CString GetReplaceString() const { return CString(); }
    BOOL ReplaceCurrent() const { return FALSE; }
    BOOL ReplaceAll() const { return FALSE; }

    // The live dialog whose m_fr lParam points at; null for anything else.
    static CFindReplaceDialog* GetNotifier(LPARAM lp);

    FINDREPLACEA m_fr{};

    void OnOK() override;      // "Find Next": the FR_FINDNEXT notice
    void OnCancel() override;  // the FR_DIALOGTERM notice, then the window goes

protected:
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    void PostNcDestroy() override;

private:
    bool build(CWnd* owner);
    void readchoices();
    void notify(DWORD kind);
    char m_szFindWhat[kfindsize] = {};
};
