#pragma once
// udxowner (user-defined expression owner): what the dialogs of user-defined
// expressions need of the page that owns them (the Advanced Query page
// implements both interfaces). The dialogs never include the page's headers;
// a null owner is allowed where a dialog says so.
#include "frame/ctreectrl.h"

// The save dialog's owner: the page's edit-mode flag.
class csavemacowner {
public:
    virtual ~csavemacowner() = default;
    // Non-zero while the page edits an existing user expression.
    virtual int geteditmode() = 0;
    // Sets the flag to 0 (the page will store the expression as new).
    virtual void clearedited() = 0;
};

// The import dialog's owner.
class cimpexpowner {
public:
    virtual ~cimpexpowner() = default;
    // 1: records carry " -maskcheck{BSE~NSE}" and the commands the mask.
    virtual int getmaskflag() = 0;
    // The page's expression type ("fin", "itm", ...).
    virtual const char* getexprtype() = 0;
    // The path of the page's scrambled maker-expression file ("" when none).
    virtual const char* getmakerfile() = 0;
    // 1 when a "-Name" of the maker file equals the name; the base reads
    // getmakerfile through the scrambler.
    virtual int ismakername(const char* name);
    // The page's expression tree and its user root ("User-defined
    // Expressions"); null when the page has none.
    virtual ctreectrl* getexprtree() = 0;
    virtual HTREEITEM getuserroot() = 0;
    // Removes a page tree item without question, file write or command.
    virtual void removequietly(HTREEITEM item) = 0;
    // Reloads the page's tree and lists from the user file at path.
    virtual void reloaduserfile(const char* path) = 0;
};
