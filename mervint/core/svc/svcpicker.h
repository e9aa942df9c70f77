#pragma once
// svcpicker (picker dialogs): the dialogs that a dialog item of the
// settings opens, found by the dialog's name ("qvstyledlg" the template
// chooser, "entitydlg" the company-set chooser, "qnamedlg" the query-name
// chooser). Their subsystems register them with a static svcpickerentry;
// the settings look a picker up when the user first asks for it, never
// while static objects are made, so no dialog exists before the toolkit
// does. A name without an entry has no picker.
class CWnd;

// What a picker chose: the name or set text, and whether it is one of the
// user's own (the template chooser's user flag).
struct svcchoice {
    char text[200];
    int user;
};

class svcpicker {
public:
    virtual ~svcpicker() = default;
    // Shows the chooser modally over owner, with current (may be "")
    // preselected where the chooser has a selection. IDOK with the choice,
    // or IDCANCEL with choice untouched.
    virtual int pick(CWnd* owner, const char* current, svcchoice* choice) = 0;
};

// One registration: links itself in when made (the list head is constant-
// initialised), unlinks itself when destroyed. The newest entry of a name
// wins.
class svcpickerentry {
public:
    svcpickerentry(const char* name, svcpicker* picker) noexcept;
    ~svcpickerentry();
    svcpickerentry(const svcpickerentry&) = delete;
    svcpickerentry& operator=(const svcpickerentry&) = delete;

private:
    friend svcpicker* svcfindpicker(const char* name) noexcept;
    const char* name_;
    svcpicker* picker_;
    svcpickerentry* next_;
};

// The picker registered under the name (exact), or null.
svcpicker* svcfindpicker(const char* name) noexcept;
