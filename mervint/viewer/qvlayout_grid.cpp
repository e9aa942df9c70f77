// cqvonlyg: the report-grid delegates' state, the entity texts and the
// command texts they write and read.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "textutil/words.h"
#include "viewer/qvcmdtext.h"
#include "viewer/qvlayouts.h"
#include "viewer/repdoc.h"
#include "viewer/repview.h"

namespace {

// Copies src into buf when both are given and src is not empty: 0, else -1.
int give(char* buf, int size, const char* src) {
    if (!buf || size <= 0 || !src || !*src) return -1;
    strncpyz(buf, src, size);
    return 0;
}

// A decimal long as the C library reads it, saturated at 32 bits.
std::int32_t tolong(const char* s) {
    // Read in 64 bits first so that the limits can be tested: 3000000000 becomes 2147483647. Null
    // or text without a number gives 0.
    const long long v = std::strtoll(s ? s : "", nullptr, 10);
    return static_cast<std::int32_t>(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
}

}  // namespace

cqvonlyg::cqvonlyg() noexcept = default;

int cqvonlyg::isuserreport(crepview*) { return userflag; }

int cqvonlyg::setreportkey(crepview*, const char* key) {
    // An empty key is refused and the stored one stays.
    if (!key || !*key) return -1;
    strncpyz(reportkey, key);
    return 0;
}

int cqvonlyg::getreportkey(crepview*, char* buf, int size) {
    // A user report is known by its username, other reports by the stored key; an empty one gives
    // -1 and leaves buf untouched.
    return give(buf, size, userflag ? username : reportkey);
}

int cqvonlyg::setreport(crepview*, const char* c, const char* s) {
    // Code and shade are stored as a pair or not at all, so a call with an empty code, as when no
    // report is selected, keeps the previous report.
    if (!c || !*c || !s || !*s) return -1;
    strncpyz(code, c);
    strncpyz(shade, s);
    return 0;
}

int cqvonlyg::getreport(crepview*, char* c, int codesize, char* s, int shadesize) {
    if (c && s) {
        strncpyz(c, code, codesize);
        strncpyz(s, shade, shadesize);
    }
    return 0;
}

int cqvonlyg::getdocreport(crepview* v, char* c, int codesize, char* s, int shadesize) {
    // Asks the document which report it shows, not the code stored here by setreport. The shade
    // goes through a local buffer because the caller may pass none.
    crepdoc* doc = v ? v->GetDocument() : nullptr;
    if (!c || !doc) return -1;
    char sh[crepdoc::kshade] = "";
    doc->getreport(c, codesize, sh, sizeof sh);
    if (s) strncpyz(s, sh, shadesize);
    return c[0] ? 0 : -1;
}

int cqvonlyg::getentities(crepview* v, char* buf, int size) {
    crepdoc* doc = v ? v->GetDocument() : nullptr;
    if (!buf || size <= 0 || !doc) return -1;
    // The document's title holds the selected entities in short form, and expandentities writes
    // the full list.
    char sel[2000] = "";
    doc->gettitle(sel, sizeof sel);
    expandentities(buf, size, sel);
    return buf[0] ? 0 : -1;
}

int cqvonlyg::getreporttitle(crepview*, char* buf, int size) { return give(buf, size, title); }

int cqvonlyg::getentityname(crepview*, char* buf, int size) { return give(buf, size, entityname); }

int cqvonlyg::getentity(crepview*, char* buf, int size) {
    if (!buf || size <= 0 || !entityname[0]) return -1;
    // An entity code of -1 means that the entity is a set, named by setcode and marked by a
    // nonzero aggflag. The text is flag, name and code: 0|Alpha|12 for a single entity, 2|Alpha|S7
    // for a set. setentity reads the same form back.
    if (entitycode == -1) {
        if (aggflag == 0) return -1;
        std::snprintf(buf, static_cast<std::size_t>(size), "%d|%s|%s", aggflag, entityname, setcode);
    } else {
        std::snprintf(buf, static_cast<std::size_t>(size), "%d|%s|%d", aggflag, entityname, entitycode);
    }
    return 0;
}

int cqvonlyg::setentity(crepview* v, const char* text) {
    // Reset comes first, so null or malformed text also leaves the delegate without an entity,
    // report key and title.
    reset(v);
    if (!text) return -1;
    unsigned char space[8192];
    cwords words(space, sizeof space, "pd | word 200 wosp 2000");
    const int n = words.split(text);
    // Two parts are a flag and a code without a name; three have the name between them. The code
    // is the last part in both cases.
    if (n != 2 && n != 3) return -1;
    char flag[40], last[kset];
    words.getword(flag, sizeof flag, 0, "");
    words.getword(last, sizeof last, n - 1, "");
    aggflag = tolong(flag);
    if (n == 3) words.getword(entityname, sizeof entityname, 1, "");
    // The flag decides how the last part is read: nonzero keeps it as text for a set, zero turns
    // it into a number.
    if (aggflag) {
        strncpyz(setcode, last);
        entitycode = -1;
    } else {
        entitycode = tolong(last);
    }
    if (openmasters(v, 1) == 0) openmasters(v, 0);
    return 0;
}

int cqvonlyg::reset(crepview*) {
    // The report code, the shade and the remembered entity and report texts survive a reset, so a
    // later comparison still sees what was shown before.
    entitycode = -1;
    cotype = -1;
    indexflag = aggflag = groupflag = 0;
    entityname[0] = reportkey[0] = setcode[0] = title[0] = 0;
    return 0;
}

int cqvonlyg::clearentity(crepview*) {
    // Narrower than reset: the report key and title stay. With the name empty, getentity returns
    // -1.
    entitycode = -1;
    aggflag = 0;
    entityname[0] = setcode[0] = 0;
    return 0;
}

int cqvonlyg::entitychanged(crepview*, const char* text) {
    // The text must have the form getentity writes, since that is what rememberentity stored. Null
    // counts as empty.
    return strieq(text ? text : "", lastentity) ? 0 : 1;
}

int cqvonlyg::reportchanged(crepview*, const char* text) {
    const char* t = text ? text : "";
    // The text error counts as a change even when it equals the remembered one.
    return strieq(t, "error") || !strieq(t, lastreport) ? 1 : 0;
}

int cqvonlyg::rememberreport(crepview* v, const char*) {
    // What is remembered is this delegate's own key, not the text passed in; without a key, the
    // empty text is remembered.
    char key[klast] = "";
    getreportkey(v, key, sizeof key);
    strncpyz(lastreport, key);
    return 0;
}

int cqvonlyg::rememberentity(crepview* v) {
    char ent[klast] = "";
    getentity(v, ent, sizeof ent);
    strncpyz(lastentity, ent);
    return 0;
}

// ---- commands ----------------------------------------------------------------------------------------

int cqvonlyg::printcmd(crepview*, char* buf, int size, int direct) {
    const int rc =
        qvcmd::printcmd(buf, size, direct, code, shade, {aggflag, entitycode, entityname, setcode});
    if (rc != 0) dlog("qv.printcmd: entity %s|%s cannot be quoted", entityname, setcode);
    return rc;
}

int cqvonlyg::exportcmd(crepview*, char* buf, int size, const char* path, const char* list) {
    return qvcmd::exportcmd(buf, size, {aggflag, entitycode, entityname, setcode}, list, code, shade, path);
}

int cqvonlyg::exportmanycmd(crepview*, char* buf, int size, int mode, const char* cocodes,
                            const char* repcodes, const char* path) {
    // No entity of this delegate goes into the command: the caller's code lists take its place,
    // while the report and shade are still the stored ones.
    return qvcmd::exportmanycmd(buf, size, mode, cocodes, repcodes, code, shade, path);
}

int cqvonlyg::setprintcmd(crepview* v, const char* cmd) {
    char ent[kname], c[kcode], s[kshade];
    // A command that yields too few parts changes nothing, and the result is 0 all the same. The
    // entity is taken over even when the report or shade part is empty.
    if (qvcmd::readprintcmd(cmd, ent, sizeof ent, c, sizeof c, s, sizeof s) > 2) {
        setentity(v, ent);
        if (c[0] && s[0]) setreport(v, c, s);
    }
    return 0;
}

int cqvonlyg::parseexportcmd(crepview* v, char* path, int pathsize, char* options, int optsize,
                             const char* cmd) {
    char ent[kname];
    // The entity is replaced only when more than three parts were read, so a shorter command keeps
    // the current one.
    if (qvcmd::readexportcmd(cmd, ent, sizeof ent, options, optsize, path, pathsize) > 3) setentity(v, ent);
    return 0;
}

int cqvonlyg::parseexportmanycmd(crepview*, const char* cmd, int* mode, char* cocodes, int cosize, char* path,
                                 int pathsize) {
    // The report codes are not asked for, hence the null buffer of size 0.
    qvcmd::readexportmanycmd(cmd, mode, cocodes, cosize, nullptr, 0, path, pathsize);
    return 0;
}

// ---- the other layouts -----------------------------------------------------------------------------

int cqvonlyr::showreport(crepview* v, const char* c, const char* s) {
    crepdoc* doc = v ? v->GetDocument() : nullptr;
    // An empty code leaves the document's report as it is, while a missing shade is passed on as
    // empty text.
    if (doc && c && *c) doc->setreport(c, s ? s : "");
    return 0;
}

int cqvrg::showreport(crepview* v, const char* c, const char* s) {
    crepdoc* doc = v ? v->GetDocument() : nullptr;
    if (doc && c && *c) doc->setreport(c, s ? s : "");
    return 0;
}

int cqvrg::getdocreport(crepview* v, char* c, int codesize, char* s, int shadesize) {
    // Answers from the report stored by setreport instead of asking the document.
    return getreport(v, c, codesize, s, shadesize);
}

// Here the entity list is the delegate's single entity text, not the document's title expanded;
// cqvrcg does the same.
int cqvcg::getentities(crepview* v, char* buf, int size) { return buf ? getentity(v, buf, size) : -1; }

int cqvrcg::getentities(crepview* v, char* buf, int size) { return buf ? getentity(v, buf, size) : -1; }

// Several layout numbers share a class, as 6 and 12 both give cqvrg. The object is newly allocated
// and the caller must delete it. A number without a case, such as 13, gives null, so the result
// must be checked.
cqvdlg::ccbqvdata* makelayout(int kind) {
    switch (kind) {
    case 7: return new cqvonlyr;
    case 4:
    case 8:
    case 10: return new cqvrc;
    case 15: return new cqvonlyc;
    case 17: return new cqvonlyg;
    case 6:
    case 12: return new cqvrg;
    case 14:
    case 16: return new cqvcg;
    case 3:
    case 5:
    case 9:
    case 11: return new cqvrcg;
    default: return nullptr;
    }
}
