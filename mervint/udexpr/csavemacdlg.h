#pragma once
// csavemacdlg (save dialog of user-defined expressions, template 408): the
// user names, describes and gives a unit to an expression before the page
// stores it, or edits those fields of an existing one. The page owns one
// instance, fills it with setfields, runs it and reads the fields back; the
// dialog only checks that the three fields are filled (query message 10
// names the first missing one) and keeps forbidden characters out of them
// while the user types. Storing is the page's work.
//
// Edit mode (the name is not empty, the owner is set and its edit-mode flag
// is non-zero) shows the whole name read-only over the prefix field;
// Modify clears the owner's flag and returns to the save layout. F1 is
// swallowed. The owner may be null.
#include <cstddef>

#include "mfc/wnd/controls.h"
#include "mfc/wnd/dialog.h"
#include "udexpr/udxowner.h"

class csavemacdlg : public CDialog {
public:
    enum { IDD = 408 };
    static constexpr int kprefix = 1086;
    static constexpr int kname = 1019;
    static constexpr int kdesc = 1026;
    static constexpr int kunit = 1020;
    static constexpr int kexpr = 1000;
    static constexpr int knote = 1090;
    static constexpr int kmodify = 1006;
    static constexpr int knamesize = 200;
    static constexpr int kdescsize = 200;
    static constexpr int kunitsize = 20;
    static constexpr int kexprsize = 8000;
    static constexpr char kuserprefix[] = "user_";
    static constexpr char ksavecaption[] = "Save User-defined Expression";
    static constexpr char keditcaption[] = "Edit User-defined Expression";
    static constexpr char kcondnote[] = "NOTE: The Expression Value has conditions.";

    explicit csavemacdlg(csavemacowner* owner, CWnd* parent = nullptr);
    ~csavemacdlg() override;

    // Copies each non-null argument into its field (bounded); null leaves it.
    void setfields(const char* name, const char* desc, const char* unit, const char* expr) noexcept;
    // Bounded copies (size-1); a null buffer or size <= 0 does nothing.
    void getname(char* buf, int size) const noexcept;
    void getdesc(char* buf, int size) const noexcept;
    void getexpr(char* buf, int size) const noexcept;
    // Trims blanks and tabs, then CR and LF, from both ends of the unit in
    // place, then copies it.
    void getunit(char* buf, int size) noexcept;

    // The typing filter of the three fields: the forbidden sets.
    enum class field { name, desc, unit };
    // Applies the filter to text with the caret at caret: while a forbidden
    // character is left, every occurrence of the first one goes and the
    // caret moves to where it was (the name is lower-cased first). The
    // answer tells whether the text changed; caret is left alone otherwise.
    static bool filter(field which, char* text, int* caret) noexcept;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void onnamechange();
    afx_msg void ondescchange();
    afx_msg void onunitchange();
    afx_msg void onprefixchange();
    afx_msg void onprefixfocus();
    afx_msg void onmodify();
    afx_msg BOOL OnHelpInfo(HELPINFO* info);
    DECLARE_MESSAGE_MAP()

private:
    void filteredit(int id, field which);
    void fillunits();
    bool editmode() const;

    csavemacowner* owner_;
    char name_[knamesize] = {};
    char desc_[kdescsize] = {};
    char unit_[kunitsize] = {};
    char expr_[kexprsize] = {};
    CString nametext_;
    CString desctext_;
    int filtering_ = 0;
};
