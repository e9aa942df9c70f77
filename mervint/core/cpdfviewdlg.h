#pragma once
// cpdfviewdlg (article viewer): the modal "Article Viewer" (dialog 30065),
// a browser over the whole window and one button to close it. Callers
// either give it a document path or address (setdocpath) or let it take
// the document out of a keyed data file the server sent (extractdoc); a
// failed extraction leaves its reason in message(), which the caller shows
// (the viewer shows no message itself).
//
// The document's name and type come from outside: the name must be a
// plain file name and the type one of a fixed list of document types, so
// that a server-named type never makes the desktop start a program.
//
// UI thread only.
#include "core/cardialoglist.h"
#include "mfc/wnd/dialog.h"
#include "web/webbrowser.h"

class cpdfviewdlg : public CDialogEx {
public:
    enum { IDD = 30065 };
    static constexpr int kbrowser = 1002;
    static constexpr int kentries = 20;

    explicit cpdfviewdlg(CWnd* parent = nullptr);
    ~cpdfviewdlg() override;

    // Each ignores a null or empty text; the caption (cut to 199), the
    // text of button 1 (19) and the document to browse to (1023).
    void settitle(const char* text);
    void setoktext(const char* text);
    void setdocpath(const char* text);
    // Other names of the same setters.
    void setcaption(const char* text) { settitle(text); }
    void setbuttontext(const char* text) { setoktext(text); }
    void seturl(const char* text) { setdocpath(text); }

    // Writes the document of the keyed data file container into folder
    // (null or empty: the downloads folder) as "<name>.<filetype>" (or
    // "<name>" without a type) and makes it the document: 0. -1 with
    // message() set for a failed download ("dlmsg", else "Invalid Key
    // Information") or a container without a document, a name that is not
    // a plain file name or a type outside the list ("Data File Information
    // not available!"); -1 with nothing changed for an empty name or
    // container.
    int extractdoc(const char* name, const char* container, const char* folder);

    const char* title() const noexcept { return title_; }
    const char* message() const noexcept { return message_; }
    const char* oktext() const noexcept { return oktext_; }
    const char* docpath() const noexcept { return docpath_; }

    virtual ardlgentry* getentries() { return entries_; }
    virtual int* getcountptr() { return &count_; }
    virtual int getcapacity() { return kentries; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    char title_[200] = {};
    char message_[2000] = {};
    char oktext_[20] = {};
    char docpath_[1024] = {};
    ardlgentry entries_[kentries];
    int count_ = 0;
    CWebBrowser2 browser_;
};
