// The sheet file pair: paths, handles, opening, closing and positioned I/O.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "fields/ffvf.h"
#include "win32/path.h"
#include "streams/fdio.h"
#include "streams/oflags.h"

namespace cfv {

namespace {

// Records a path when it is given, not empty and fits the field.
void keeppath(char* field, const char* path) noexcept {
    field[0] = '\0';
    if (!path || !*path) return;
    const std::size_t n = std::strlen(path);
    if (n >= static_cast<std::size_t>(cffvfbase::kPathSize)) return;
    std::memcpy(field, path, n + 1);
}

int unlinkpath(const char* path) noexcept {
    if (!path || !*path) return -1;
    try {
        const std::string p = win32::hostpath(path);
        return p.empty() ? -1 : (::unlink(p.c_str()) == 0 ? 0 : -1);
    } catch (...) {
        return -1;
    }
}

}  // namespace

cffvfbase::cffvfbase() noexcept : cffvfbase(nullptr, nullptr) {}

cffvfbase::cffvfbase(const char* fpath, const char* vpath) noexcept {
    keeppath(fpath_, fpath);
    keeppath(vpath_, vpath);
}

cffvfbase::~cffvfbase() {
    // An owner that forgets to close would leak both descriptors and lose
    // what is held: write it (the header too when a set changed it, as the
    // files stood after that set), then close without deleting anything.
    flush();
    closefh(&fhf_);
    closefh(&fhv_);
}

int cffvfbase::setpaths(const char* fpath, const char* vpath) noexcept {
    keeppath(fpath_, fpath);
    keeppath(vpath_, vpath);
    // Handles still open would be lost (leaked): write what is held and
    // close them, nothing else.
    const int held = flush();
    discard();
    closefh(&fhf_);
    closefh(&fhv_);
    dropwindows();
    return held;
}

int cffvfbase::closefh(int* fh) noexcept {
    if (*fh < 0) return 0;
    // On Linux the descriptor is gone after close even when it reports an
    // error, so the handle is forgotten either way.
    const int rc = ::close(*fh);
    *fh = -1;
    return rc == 0 ? 0 : -1;
}

void cffvfbase::dropwindows() noexcept {
    winf_.release();
    winv_.release();
}

int cffvfbase::openboth(bool creating) noexcept {
    if (!fpath_[0] || !vpath_[0]) return -1;
    // Reopening a store whose parts are still open would leak them (and
    // what they hold, which is written first: a failure fails the open).
    const int held = flush();
    discard();
    closefh(&fhf_);
    closefh(&fhv_);
    dropwindows();
    ondiskknown_ = false;
    if (held != 0) return -1;
    const int flags = cab::of::RDWR | cab::of::BINARY | (creating ? cab::of::CREAT : 0);
    fhf_ = hostopen(fpath_, flags, 0666);
    if (fhf_ < 0) {
        fhf_ = -1;
        return -1;
    }
    fhv_ = hostopen(vpath_, flags, 0666);
    if (fhv_ < 0) {
        // A failed open leaves nothing open.
        fhv_ = -1;
        closefh(&fhf_);
        return -1;
    }
    return 0;
}

int cffvfbase::create() noexcept { return openboth(true); }
int cffvfbase::openx() noexcept { return openboth(false); }

int cffvfbase::shut(int deletefiles) noexcept {
    // Files that stay get what is held; a failed write is reported, the
    // parts are closed all the same.
    const int held = deletefiles ? 0 : flush();
    discard();
    dropwindows();
    ondiskknown_ = false;
    if (fhf_ >= 0) {
        if (closefh(&fhf_) == 0 && deletefiles) unlinkpath(fpath_);
    }
    if (fhv_ < 0) return -1;
    const int rc = closefh(&fhv_);
    if (rc == 0 && deletefiles) unlinkpath(vpath_);
    return held != 0 ? -1 : rc;
}

int cffvfbase::remove() noexcept {
    discard();
    dropwindows();
    open_ = 0;
    if (closefh(&fhf_) == 0) unlinkpath(fpath_);
    if (closefh(&fhv_) != 0) return -1;
    return unlinkpath(vpath_);
}

int cffvfbase::open(chfv::cowner* owner) noexcept {
    int rc;
    if (!fexist(fpath_) && !fexist(vpath_)) {
        rc = create();
    } else {
        rc = openx();
        if (rc == 0) {
            header_t h = hdr_;
            const int got = readf(&h, 16, 0);
            if (got < 0) {
                rc = -1;
                shut(0);  // a failed open leaves nothing open
            } else {
                // A file shorter than 16 bytes fills only the bytes read.
                std::memcpy(&hdr_, &h, static_cast<std::size_t>(got));
                ondisk_ = h;
                ondiskknown_ = got == 16;
                if (owner) {
                    owner->rows = hdr_.ns;
                    owner->cols = hdr_.ne;
                }
            }
        }
    }
    if (rc == 0) open_ = 1;
    return rc;
}

int cffvfbase::close(chfv::cowner* owner) noexcept {
    if (open_) {
        if (owner) {
            hdr_.ns = owner->rows;
            hdr_.ne = owner->cols;
        }
        if (fhf_ < 0) return -1;
        // A header the file already holds is not written again: a sheet
        // only read is left as it was, its time of change too.
        if (!ondiskknown_ || std::memcmp(&hdr_, &ondisk_, sizeof hdr_) != 0) marknewhdr();
        if (!(owner && owner->delfiles) && flush() != 0) return -1;
    }
    const int rc = shut(owner ? owner->delfiles : 0);
    if (rc == 0) {
        open_ = 0;
        hdr_ = header_t{};
    }
    return rc;
}

// ---- positioned I/O -------------------------------------------------------------

void cffvfbase::discard() noexcept {
    buff_.release();
    bufv_.release();
    hdrdirty_ = 0;
}

int cffvfbase::flushpart(int fh, cwritebuf* buf, cwindow* win) noexcept {
    if (!buf->pending()) return 0;
    const std::int64_t start = buf->start();
    const int n = buf->length();
    if (buf->flush(fh) != 0) {
        // Part of it may have reached the file: the window cannot tell.
        win->drop();
        return -1;
    }
    win->wrote(buf->bytes(), n, start);
    return 0;
}

int cffvfbase::writepart(int fh, cwritebuf* buf, cwindow* win, const void* src, int n, std::int64_t off,
                         int* done) noexcept {
    if (done) *done = 0;
    if (fh < 0 || off < 0) return -1;
    if (buf->put(src, n, off) == 0) return 0;
    if (flushpart(fh, buf, win) != 0) return -1;
    if (buf->put(src, n, off) == 0) return 0;
    int put = 0;
    const int rc = pwriteall(fh, src, n, off, &put);
    if (done) *done = put;
    if (rc == 0)
        win->wrote(src, n, off);
    else if (put > 0)
        win->drop();
    return rc;
}

int cffvfbase::flush() noexcept {
    int rc = flushpart(fhv_, &bufv_, &winv_);
    if (flushpart(fhf_, &buff_, &winf_) != 0) rc = -1;
    // The header goes last, once the records and texts it counts are there.
    if (rc != 0 || !hdrdirty_) return rc;
    int put = 0;
    if (pwriteall(fhf_, &hdr_, 16, 0, &put) != 0) {
        if (put > 0) {
            winf_.drop();
            ondiskknown_ = false;
        }
        return -1;
    }
    winf_.wrote(&hdr_, 16, 0);
    ondisk_ = hdr_;
    ondiskknown_ = true;
    hdrdirty_ = 0;
    return 0;
}

int cffvfbase::holdfixed() noexcept {
    if (fhf_ < 0 || hdrdirty_ || buff_.pending() || hdr_.nf < 0) return -1;
    return winf_.hold(fhf_, recoff(hdr_.nf));
}

int cffvfbase::readf(void* dst, int n, std::int64_t off) noexcept {
    if ((hdrdirty_ && off < 16) || buff_.holds(off, n)) {
        if (flush() != 0) return -1;
    }
    return winf_.read(fhf_, dst, n, off);
}

int cffvfbase::readv(void* dst, int n, std::int64_t off) noexcept {
    if (bufv_.holds(off, n) && flushpart(fhv_, &bufv_, &winv_) != 0) return -1;
    return winv_.read(fhv_, dst, n, off);
}

int cffvfbase::writef(const void* src, int n, std::int64_t off) noexcept {
    if (off < 16) ondiskknown_ = false;
    return writepart(fhf_, &buff_, &winf_, src, n, off, nullptr);
}

int cffvfbase::writev(const void* src, int n, std::int64_t off, int* done) noexcept {
    int put = 0;
    const int rc = writepart(fhv_, &bufv_, &winv_, src, n, off, &put);
    // Bytes taken by the buffer count as written.
    if (done) *done = rc == 0 ? n : put;
    return rc;
}

int cffvfbase::readrec(rec_t* rec, int index) noexcept {
    if (index >= 0 && fhf_ >= 0) {
        // A record the read window holds and the write buffer does not (the
        // common case of reading a sheet cell by cell): copied straight, as
        // readf would.
        if (const unsigned char* p = heldrec(recoff(index))) {
            std::memcpy(rec, p, 24);
            return 0;
        }
    }
    std::memset(rec, 0, sizeof *rec);
    if (index < 0) return -1;
    return readf(rec, 24, recoff(index)) < 0 ? -1 : 0;
}

int cffvfbase::writerec(const rec_t* rec, int index) noexcept {
    if (index < 0) return -1;
    return writef(rec, 24, recoff(index));
}

}  // namespace cfv
