// cidialog: the forwarders to the pages, the year combos.
#include <cstring>

#include "idialog/cidialog.h"
#include "idialog/cqtedialog.h"
#include "idialog/cqtidialog.h"
#include "query/qdesc.h"
#include "textutil/strings.h"

// ---- the five paths ----
// A getter without a Query page answers "" rather than reading through a
// null page.

// clang-format off
#define MX_CIDIALOG_PATHS(X) X(aindfile) X(indfile) X(expfile) X(fldfile) X(umafile)
// The getter asks the Query page alone, while the setter hands the path to both pages, so the two
// keep the same paths. The setter answers 0 whatever a page answers.
#define MX_CIDIALOG_PATH(name)                                                            \
    const char* cidialog::get##name() { return querypage ? querypage->get##name() : ""; } \
    int cidialog::set##name(const char* path) {                                           \
        if (querypage) querypage->set##name(path);                                        \
        if (advpage) advpage->set##name(path);                                            \
        return 0;                                                                         \
    }
// Each name gives a getter and a setter: aindfile becomes getaindfile and setaindfile.
MX_CIDIALOG_PATHS(MX_CIDIALOG_PATH)
#undef MX_CIDIALOG_PATH
#undef MX_CIDIALOG_PATHS
// clang-format on

// ---- the year combos ----

namespace {

// Answers -1 without a usable buffer. The buffer is emptied before the window test, so a caller
// holds a valid string even while the combo has no window.
int getyear(cycombo& box, char* buf, int size) {
    if (!buf || size <= 0) return -1;
    buf[0] = 0;
    return box.GetSafeHwnd() ? box.gettext(buf, size) : 0;
}

int setyear(cycombo& box, const char* text) {
    // A null text is passed on as "", unlike in setyears, where null leaves the combo alone.
    return box.GetSafeHwnd() ? box.settext(text ? text : "", 0) : 0;
}

// Reads the same combo as getyear, but joins its texts with sep between them.
int getyears(cycombo& box, char* buf, int size, const char* sep) {
    if (!buf || size <= 0) return -1;
    buf[0] = 0;
    return box.GetSafeHwnd() ? box.jointext(buf, size, sep) : 0;
}

int setyears(cycombo& box, const char* text, const char* sep) {
    // Without a window or a text the combo stays as it is and the answer is 0.
    return box.GetSafeHwnd() && text ? box.splittext(text, sep) : 0;
}

}  // namespace

int cidialog::getrefyear(char* buf, int size) { return getyear(refyear, buf, size); }
int cidialog::setrefyear(const char* text) { return setyear(refyear, text); }
int cidialog::getoutyear(char* buf, int size) { return getyear(outyear, buf, size); }
int cidialog::setoutyear(const char* text) { return setyear(outyear, text); }
int cidialog::getrefyears(char* buf, int size, const char* sep) { return getyears(refyear, buf, size, sep); }
int cidialog::setrefyears(const char* text, const char* sep) { return setyears(refyear, text, sep); }
int cidialog::getoutyears(char* buf, int size, const char* sep) { return getyears(outyear, buf, size, sep); }
int cidialog::setoutyears(const char* text, const char* sep) { return setyears(outyear, text, sep); }

// ---- the pages' texts ----

int cidialog::getindlist(char* buf, int size, const char* rowsep, const char* colsep) {
    // Without a Query page the answer is 0 and buf is not written, so a caller must set it
    // beforehand.
    return querypage ? querypage->getindlist(buf, size, rowsep, colsep) : 0;
}

int cidialog::setindlist(const char* text, const char* rowsep, const char* colsep) {
    return querypage ? querypage->setindlist(text, rowsep, colsep) : 0;
}

// A missing page gives 0 here, not the -1 that the page itself gives for a missing buffer, and buf
// stays as it was.
int cidialog::getexpr(char* buf, int size) { return advpage ? advpage->getexpr(buf, size) : 0; }

int cidialog::setexpr(const char* text) { return advpage ? advpage->setexpr(text) : 0; }

int cidialog::getexprhead(char* buf, int size, char* list, int listsize, const char* rowsep,
                          const char* colsep) {
    return advpage ? advpage->getexprhead(buf, size, list, listsize, rowsep, colsep) : 0;
}

int cidialog::setexprhead(const char* text, const char* x1, const char* x2, const char* rowsep,
                          const char* colsep) {
    if (!advpage) return 0;
    const int rc = advpage->setexprhead(text, x1, x2, rowsep, colsep);
    // The description is extended whatever rc is, but not when there is no page.
    if (qdesc::on) qdesc::append(" for the selected headers");
    return rc;
}

int cidialog::reserved1(int, int, int) { return 0; }
int cidialog::reserved2(int, int, int) { return 0; }
