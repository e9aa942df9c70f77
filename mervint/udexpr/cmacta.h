#pragma once
// cmacta (macro table: the expression selection dialog, template 5059
// "Select Expression"): shows a code list, a hierarchy of expressions
// labelled "text{code}", as a tree or as a flat list, lets the user search
// it, and hands the code of each entry the user uses (double click) to the
// opener's callback while the dialog stays open. There is no OK button:
// Escape and the close box end the modal run with IDCANCEL.
//
// The code-list file is read once, when the dialog opens: levels lines
// ("#LEVELS=3,2", keyword in any case anywhere in the line) set the widths
// of the code's segments, entry lines ("code|text") become tree items
// placed by the depth of their codes and, with exactly two fields, lines of
// the list. A missing or unreadable file leaves both views empty without a
// message. A levels line with more than 10 widths, or a width below 1 or
// above 19, is ignored whole (an empty segment would never end the walk).
//
// The dialog lives on the opener's stack for one modal run; the callback
// and its user data are the opener's and must outlive the run.
#include <cstddef>

#include "frame/ctreectrl.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/dialog.h"
#include "mfc/wnd/tooltipctrl.h"

class cmacta : public CDialog {
public:
    enum { IDD = 5059 };
    static constexpr int kviewuse = 1042;
    static constexpr int knew = 1044;
    static constexpr int kedit = 1048;
    static constexpr int ktree = 1046;
    static constexpr int ktypeahead = 1194;
    static constexpr int klist = 1201;
    static constexpr int kswitch = 1231;
    static constexpr int kmacro = 1014;
    static constexpr int kimport = 1359;
    static constexpr int kexport = 1631;
    static constexpr int ksearch = 1016;
    static constexpr int ksearchtext = 1185;
    static constexpr int kpreview = 1117;
    static constexpr int kcopy = 1110;
    static constexpr int khidden = 1205;
    static constexpr int kcopyicon = 339;

    static constexpr int klevels = 10;  // level widths
    static constexpr int kslots = 20;   // last item per depth
    static constexpr int kpath = 260;   // the file path: 259 characters
    static constexpr int kline = 2000;  // lines of the file: 1999 characters
    static constexpr int kcode = 200;   // codes walked: 199 characters
    static constexpr int kdefwidth = 2;
    static constexpr int kmaxwidth = 19;  // a wider segment is no level
    static constexpr char kswitchtip[] = "Toggle switch for Expression Tree / List View";
    static constexpr char kcopytip[] = "Copies the whole 'Expression' into Clipboard";
    static constexpr char kcannotfind[] = "Cannot find ";
    static constexpr char kcannotdelete[] = "Cannot delete macro";
    static constexpr char knoselection[] = "No selection found to delete";
    static constexpr char klisttext[] = "List &View";
    static constexpr char ktreetext[] = "Tree &View";

    // The opener's callback: its user data and the chosen text.
    using callback = void (*)(void* user, const char* text);

    // path: the code-list file (cut to 259 characters); null or "" loads
    // nothing.
    cmacta(callback fn, void* user, CWnd* parent, const char* path);
    ~cmacta() override;

    // ---- the code list, without a window ----
    // A levels line's widths into widths (first width first): 1 when the
    // line is one (it holds "#LEVELS" in any case) and was taken, 0 when it
    // is none, -1 when it is one but ignored (more than 10 widths, a width
    // below 1 or above 19; widths unchanged).
    static int readlevels(const char* line, int (&widths)[klevels]) noexcept;
    // The depth of a code: the number of its leading segments (of the
    // widths, first width first, at most 10, the code taken up to 199
    // characters) whose decimal value is not zero, less one.
    static int codedepth(const char* code, const int (&widths)[klevels]) noexcept;
    // The code of a label: the text between its first "{" and the next
    // "}" (cut to size-1). -1 and "" when the label has none.
    static int labelcode(char* dst, int size, const char* label) noexcept;
    template <std::size_t N>
    static int labelcode(char (&dst)[N], const char* label) noexcept {
        return labelcode(dst, static_cast<int>(N), label);
    }
    // What using a list line hands over: the text after its first "{" or
    // "}" up to the next one, else the whole line (cut to size-1).
    static void chosentext(char* dst, int size, const char* line) noexcept;

    // ---- the steps behind the controls, for the tests ----
    // Empties both views and reads the file into them: 0, or -1 when it
    // cannot be read (views left empty).
    int load(const char* path);
    // "Change &View".
    void switchview();
    // 1 while the tree is the shown view.
    int treeshown() const;
    // Find next in the shown view: 1 found, 0 not found (after the
    // message).
    int search();
    // Uses the list line / tree item: 0 handed to the callback, -1 not.
    int uselist(int line);
    int usetree(HTREEITEM item);
    // The Delete key in either view.
    void deletekey();
    const char* lastchosen() const noexcept { return chosen_; }
    const int* widths() const noexcept { return widths_; }

    ctreectrl tree;
    CListBox list;
    CEdit typeahead;
    CEdit searchedit;
    CRichEditCtrl preview;
    CToolTipCtrl tips;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    afx_msg void onswitch();
    afx_msg void onsearch();
    afx_msg void oncopy();
    afx_msg void ontypeahead();
    afx_msg void onsearchchange();
    afx_msg void onlistchange();
    afx_msg void onlistdblclk();
    afx_msg void ontreechange(NMHDR* nm, LRESULT* result);
    afx_msg void ontreefocus(NMHDR* nm, LRESULT* result);
    afx_msg void OnLButtonDown(UINT flags, CPoint pt);
    afx_msg void OnMouseMove(UINT flags, CPoint pt);
    afx_msg void OnLButtonUp(UINT flags, CPoint pt);
    DECLARE_MESSAGE_MAP()

private:
    // The tree's callbacks: a left double click uses the item.
    class cmycb : public ctreectrl::cqualifier {
    public:
        explicit cmycb(cmacta* dlg) noexcept : dlg_(dlg) {}
        int lbuttondblclk(void* user, HTREEITEM item, data_t data, const char* text, int onicon, int modifier,
                          int x, int y) override;

    private:
        cmacta* dlg_;
    };

    // One entry line into the views (the table of last items per depth).
    void addentry(char* line, HTREEITEM (&slots)[kslots]);
    // The list line after from (wrapping once) that passes the list test
    // for text; -1 for none.
    int findinlist(int from, const char* text) const;
    HTREEITEM findintree(HTREEITEM from, const char* text) const;
    void showcode(const char* label);
    void previewlist();
    void previewtree();
    // The list line's text (cut to kline-1).
    void linetext(int line, char (&buf)[kline]) const;
    void placewindow(int x, int y, int w, int h);

    callback fn_;
    void* user_;
    cmycb treecb_;
    int widths_[klevels];
    char path_[kpath] = {};
    char chosen_[kline] = {};
    char typed_[kline] = {};      // the type-ahead's text before the change
    char searchfor_[kline] = {};  // the search text, left-trimmed
    int quiet_ = 0;               // set while the dialog changes the type-ahead itself
    int dragging_ = 0;
    CPoint dragfrom_;
};
