// cidialog::cqtedialog: the hooks, the accessors, and the operations of the
// expression views, the templates and the user-defined expressions, which
// answer neutrally until those parts are built.
#include <cstring>

#include "idialog/cqtedialog.h"
#include "textutil/strings.h"

// ---- hooks ----

int cidialog::cqtedialog::ontplload() { return 0; }
// Hook that clear, delrows and setexpr run after touching the grid or the condition. It does
// nothing at this level, and being virtual it lets a derived page react.
int cidialog::cqtedialog::gridchanged() { return -1; }
// Only the stored handle is dropped; the tree item itself is neither changed nor deleted.
int cidialog::cqtedialog::clearedited() {
    editeditem = nullptr;
    return 0;
}
// Stores the pointer and nothing more: a condition or grid row already present is not judged again
// by the new check.
int cidialog::cqtedialog::setvocabcheck(cev::vocabcheckfn check) {
    vocabcheck = check;
    return 0;
}
int cidialog::cqtedialog::openaltexp() { return -1; }
int cidialog::cqtedialog::expandalt(char*, int, const char*) { return -1; }
int cidialog::cqtedialog::closealtexp() { return -1; }
int cidialog::cqtedialog::reserved(int, int, int) { return 0; }

// ---- the templates: no template window yet ----

int cidialog::cqtedialog::showtemplates() { return -1; }
int cidialog::cqtedialog::hidetemplates() { return -1; }
// OnTemplates calls this with mode 0 and drops the answer, so the -1 leaves the button without
// visible effect.
int cidialog::cqtedialog::toggletemplates(int) { return -1; }
int cidialog::cqtedialog::savetemplate() { return -1; }

// ---- the expression views and the user-defined expressions ----

int cidialog::cqtedialog::clearviews() { return 0; }
int cidialog::cqtedialog::unselectall() { return 0; }
int cidialog::cqtedialog::searchexplist() { return 0; }
int cidialog::cqtedialog::findexpr() { return 0; }
int cidialog::cqtedialog::findexptree(const char*) { return 0; }
// *result is left unwritten here and in the three other notification operations, so the value set
// by MFC's dispatch, 0, stands and default processing goes on. An override that wants to suppress
// it must write *result itself.
int cidialog::cqtedialog::selchangeexptree(NMHDR*, LRESULT*) { return 0; }
int cidialog::cqtedialog::selchangeexplist(NMHDR*, LRESULT*) { return 0; }
int cidialog::cqtedialog::updateexpbuttons(HTREEITEM) { return 0; }
int cidialog::cqtedialog::showexpinfo(HTREEITEM) { return 0; }
int cidialog::cqtedialog::editexpr() { return 0; }
int cidialog::cqtedialog::refreshuserexprs() { return 0; }
// A 0 from this operation does not mean that an expression was stored; its arguments are not
// looked at.
int cidialog::cqtedialog::saveexpr(int, const char*, const char*, const char*, const char*) { return 0; }
int cidialog::cqtedialog::writeumarec(int, const char*, const char*, const char*, const char*) { return 0; }
int cidialog::cqtedialog::deleteselexpr() { return 0; }
int cidialog::cqtedialog::importexprs() { return 0; }
int cidialog::cqtedialog::rclickexplist(NMHDR*, LRESULT*) { return 0; }
int cidialog::cqtedialog::rclickexptree(NMHDR*, LRESULT*) { return 0; }
int cidialog::cqtedialog::initviews() { return 0; }
int cidialog::cqtedialog::skipfldline(char* const*, int) { return 0; }
int cidialog::cqtedialog::plainitemtext(char* const*, int) { return 0; }
int cidialog::cqtedialog::itemimage(char* const*, int) { return 0; }
// Flips between two images: 1 gives 0, while 0 and any other number, such as 2 or -1, give 1.
int cidialog::cqtedialog::nextimage(int image) { return image == 1 ? 0 : 1; }
int cidialog::cqtedialog::loadexptree(const char*) { return 0; }
void cidialog::cqtedialog::loaduserexprs(const char*) {}
void cidialog::cqtedialog::toggleitem(ctreectrl*, clistctrl*, HTREEITEM, int, int) {}
void cidialog::cqtedialog::updateselcount() {}
void cidialog::cqtedialog::exportexprs() {}
void cidialog::cqtedialog::viewexpr() {}
void cidialog::cqtedialog::onchangeview() {}

// ---- the template dialog's texts and numbers ----

#define MX_CQTEDIALOG_TEXT(name, field)                             \
    const char* cidialog::cqtedialog::get##name() { return field; } \
    int cidialog::cqtedialog::set##name(const char* text) {         \
        strncpyz(field, text ? text : "");                          \
        return 0;                                                   \
    }
// Each use defines a getter and a setter. The getter hands out the member array itself, so a later
// set shows through a pointer taken earlier. The setter turns null into an empty text and answers
// 0 even when it cuts: a 25-character extension goes into the 20-byte tptsysext as its first 19
// characters.
MX_CQTEDIALOG_TEXT(exprtype, exprtype)
MX_CQTEDIALOG_TEXT(tptlisting, tptlisting)
MX_CQTEDIALOG_TEXT(tptsysdir, tptsysdir)
MX_CQTEDIALOG_TEXT(tptuserdir, tptuserdir)
MX_CQTEDIALOG_TEXT(tptsysext, tptsysext)
MX_CQTEDIALOG_TEXT(tptuserext, tptuserext)
#undef MX_CQTEDIALOG_TEXT

#define MX_CQTEDIALOG_NUMBER(name)                         \
    int cidialog::cqtedialog::get##name() { return name; } \
    int cidialog::cqtedialog::set##name(int n) {           \
        name = n;                                          \
        return 0;                                          \
    }
MX_CQTEDIALOG_NUMBER(tptndx)
MX_CQTEDIALOG_NUMBER(tptcodecol)
MX_CQTEDIALOG_NUMBER(tptdesccol)
MX_CQTEDIALOG_NUMBER(tptnamecol)
MX_CQTEDIALOG_NUMBER(tptfilecol)
#undef MX_CQTEDIALOG_NUMBER

// ---- the five paths ----

int cidialog::cqtedialog::setpath(char (&dst)[kpathsize], const char* path) {
    // Null clears the path, just as an empty text does.
    if (!path) path = "";
    // Refused instead of cut, because a shortened path could name another file. The test is >=
    // since strlen leaves out the terminator, which needs the last byte, and it comes before the
    // copy so that a refusal leaves dst untouched.
    if (std::strlen(path) >= kpathsize) return -1;
    strncpyz(dst, path);
    return 0;
}

// One name serves as both the method suffix and the field. setpath takes the array by reference,
// so a field of another size would not compile. Setting a path opens no file.
#define MX_CQTEDIALOG_PATH(name)                                   \
    const char* cidialog::cqtedialog::get##name() { return name; } \
    int cidialog::cqtedialog::set##name(const char* path) { return setpath(name, path); }
MX_CQTEDIALOG_PATH(aindfile)
MX_CQTEDIALOG_PATH(indfile)
MX_CQTEDIALOG_PATH(expfile)
MX_CQTEDIALOG_PATH(fldfile)
MX_CQTEDIALOG_PATH(umafile)
#undef MX_CQTEDIALOG_PATH
