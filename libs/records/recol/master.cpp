// The data-master loader: lifetime, lookups, walks, key searches and column
// values of the current row.
#include <cstdlib>
#include <cstring>

#include "recol/master.h"
#include "textutil/dlog.h"
#include "textutil/logsink.h"
#include "textutil/strings.h"

namespace crecol {

cmaster::cmaster(const char* path) noexcept { strncpyz(path_, path ? path : "", kPath); }

cmaster::~cmaster() { release(); }

void cmaster::release() noexcept {
    delete owner_;
    owner_ = nullptr;
    dict_ = nullptr;
    std::free(data_);
    data_ = nullptr;
}

int cmaster::reset(const char* path) noexcept {
    release();
    recname_[0] = '\0';
    path_[0] = '\0';
    state_ = -1;
    schemabytes_ = 0;
    masterrec_ = -1;
    rows_ = 0;
    strncpyz(path_, path ? path : "", kPath);
    return 0;
}

int cmaster::colsize(int col) const noexcept { return colok(col) ? schema_.colelsize(col) : -1; }
int cmaster::ndxsize(int ndx) const noexcept { return ndxok(ndx) ? schema_.ndxsize(ndx) : -1; }
const char* cmaster::recname(int rec) const noexcept { return isloaded() ? schema_.recname(rec) : nullptr; }
const char* cmaster::colname(int col) const noexcept { return isloaded() ? schema_.colname(col) : nullptr; }
const char* cmaster::ndxname(int ndx) const noexcept { return isloaded() ? schema_.ndxname(ndx) : nullptr; }

int cmaster::findrec(const char* name) const noexcept {
    return isloaded() && name && *name ? schema_.findrec(name) : -1;
}
int cmaster::findcol(const char* name) const noexcept {
    return isloaded() && name && *name ? schema_.findcol(name) : -1;
}
int cmaster::findndx(const char* name) const noexcept {
    return isloaded() && name && *name ? schema_.findndx(name) : -1;
}

int cmaster::openrec(int rec) noexcept { return recok(rec) ? dict_->openrec(rec, "r") : -1; }
int cmaster::closerec(int rec) noexcept { return recok(rec) ? dict_->closerec(rec) : -1; }
int cmaster::openndx(int ndx) noexcept { return isloaded() ? dict_->openndx(ndx, "r") : -1; }
int cmaster::closendx(int ndx) noexcept { return isloaded() ? dict_->closendx(ndx) : -1; }

int cmaster::firstrec(int rec) noexcept { return recok(rec) ? dict_->seekrec(rec, 0, 0) : -1; }
int cmaster::nextrec(int rec) noexcept { return recok(rec) ? dict_->seekrec(rec, 1, 1) : -1; }
int cmaster::prevrec(int rec) noexcept { return recok(rec) ? dict_->seekrec(rec, -1, 1) : -1; }
int cmaster::endrec(int rec) noexcept { return recok(rec) ? dict_->seekrec(rec, 0, 2) : -1; }

int cmaster::seek(int ndx, int offset, int whence) noexcept {
    if (!ndxok(ndx)) return -1;
    // A failed move keeps the current row: the cursor moves, the record
    // type's current record does not.
    // The dictionary is the master's own cdataict: called directly.
    return dict_->cdataict::seekndx(ndx, nullptr, nullptr, nullptr, -1, offset, whence);
}

int cmaster::findkeya(int ndx, int mode, const keyarg* args, int nargs) noexcept {
    if (!ndxok(ndx) || schema_.ndxsize(ndx) > kKey) return -1;
    // The arguments are packed into a zeroed 300-byte key (integer keys of
    // integer indexes are compared without one).
    static_assert(kKey == cdataict::kMaxKey);
    return dict_->findkeyargs(ndx, nullptr, nullptr, nullptr, -1, args, nargs, mode);
}

char* cmaster::getstr(int col) noexcept {
    if (!colok(col)) return nullptr;
    // The caller may write through the address: its row is no longer the
    // master's alone.
    char* s = dict_->fldgetstr(col);
    dict_->exposeaddr(s);
    return s;
}

char cmaster::getsc(int col) noexcept {
    if (!colok(col) || !dict_->elemaddr(col)) return '?';
    return static_cast<char>(dict_->fldgetsc(col));
}

short cmaster::getss(int col) noexcept {
    if (!colok(col) || !dict_->elemaddr(col)) return -1;
    return dict_->fldgetss(col);
}

int cmaster::getsi(int col) noexcept {
    if (!colok(col) || !dict_->elemaddr(col)) return -1;
    return dict_->fldgetsi(col);
}

long cmaster::getsl(int col) noexcept {
    if (!colok(col) || !dict_->elemaddr(col)) return -1;
    return dict_->fldgetsl(col);
}

long long cmaster::getsL(int col) noexcept {
    if (!colok(col) || !dict_->elemaddr(col)) return -1;
    return dict_->fldgetsL(col);
}

int cmaster::locvis(clxl::cbase* sink) noexcept {
    dlogentr("cmaster::locvis()");
    if (!isloaded()) {
        dlogquit("cmaster::locvis()");
        return -1;
    }
    // The buffer's size bounds the text: a wide row is cut, not overrun.
    char buf[kVis];
    buf[0] = '\0';
    const void* rec = dict_->recaddr(masterrec_);
    if (rec) schema_.fmtrec(buf, sizeof buf, masterrec_, rec, "?", 0, -1, "[", "|", "]", "??");
    if (sink) sink->printf("%s", buf);
    dlogquit("cmaster::locvis()");
    return 0;
}

}  // namespace crecol
