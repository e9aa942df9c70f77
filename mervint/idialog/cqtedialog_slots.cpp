// cidialog::cqtedialog: the hooks and the accessors.
#include <cstring>

#include "idialog/cqtedialog.h"
#include "textutil/strings.h"

// ---- hooks ----

int cidialog::cqtedialog::ontplload() { return 0; }
// A result other than 0 makes onload and onadd skip their reset; toggletemplates ignores it.
int cidialog::cqtedialog::gridchanged() { return -1; }
int cidialog::cqtedialog::clearedited() {
    // Only forgets the item; the tree keeps it.
    editeditem = nullptr;
    return 0;
}
int cidialog::cqtedialog::setvocabcheck(cev::vocabcheckfn check) {
    vocabcheck = check;
    return 0;
}
int cidialog::cqtedialog::openaltexp() { return -1; }
int cidialog::cqtedialog::expandalt(char*, int, const char*) { return -1; }
int cidialog::cqtedialog::closealtexp() { return -1; }
int cidialog::cqtedialog::reserved(int, int, int) { return 0; }

// ---- the template dialog's texts and numbers ----

// Kept here until the template dialog exists, then forwarded to it (and
// still kept, so the texts survive the dialog).
#define MX_CQTEDIALOG_TEXT(name, field, dget, dset)                        \
    const char* cidialog::cqtedialog::get##name() {                        \
        if (tptdlg) return static_cast<cexptptdlg*>(tptdlg.get())->dget(); \
        return field;                                                      \
    }                                                                      \
    int cidialog::cqtedialog::set##name(const char* text) {                \
        strncpyz(field, text ? text : "");                                 \
        if (tptdlg) static_cast<cexptptdlg*>(tptdlg.get())->dset(field);   \
        return 0;                                                          \
    }
// The setter copies into the field first, with null stored as empty text, and gives the dialog
// that copy rather than the caller's pointer. Once the dialog exists the getter asks it, so a text
// changed in the dialog is what callers see.
MX_CQTEDIALOG_TEXT(exprtype, exprtype, gettype, settype)
MX_CQTEDIALOG_TEXT(tptlisting, tptlisting, getlistword, setlistword)
MX_CQTEDIALOG_TEXT(tptsysdir, tptsysdir, getmakerfolder, setmakerfolder)
MX_CQTEDIALOG_TEXT(tptuserdir, tptuserdir, getuserfolder, setuserfolder)
MX_CQTEDIALOG_TEXT(tptsysext, tptsysext, getmakerext, setmakerext)
MX_CQTEDIALOG_TEXT(tptuserext, tptuserext, getuserext, setuserext)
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
    if (!path) path = "";
    // A path of kpathsize - 1 characters is the longest that fits with its final zero. A longer
    // one is refused and the old path stays, since a shortened path would name another file. Null
    // clears the path.
    if (std::strlen(path) >= kpathsize) return -1;
    strncpyz(dst, path);
    return 0;
}

// setpath takes a reference to an array, so each of these fields must be exactly char[kpathsize].
// The getter returns the field itself: a later set changes the text behind a pointer handed out
// earlier.
#define MX_CQTEDIALOG_PATH(name)                                   \
    const char* cidialog::cqtedialog::get##name() { return name; } \
    int cidialog::cqtedialog::set##name(const char* path) { return setpath(name, path); }
MX_CQTEDIALOG_PATH(aindfile)
MX_CQTEDIALOG_PATH(indfile)
MX_CQTEDIALOG_PATH(expfile)
MX_CQTEDIALOG_PATH(fldfile)
MX_CQTEDIALOG_PATH(umafile)
#undef MX_CQTEDIALOG_PATH
