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
    // An owner that forgets to close would leak both descriptors: close
    // them, without writing the header and without deleting anything.
    closefh(&fhf_);
    closefh(&fhv_);
}

int cffvfbase::setpaths(const char* fpath, const char* vpath) noexcept {
    keeppath(fpath_, fpath);
    keeppath(vpath_, vpath);
    // Handles still open would be lost (leaked): close them, nothing else.
    closefh(&fhf_);
    closefh(&fhv_);
    dropwindows();
    return 0;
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
    // Reopening a store whose parts are still open would leak them.
    closefh(&fhf_);
    closefh(&fhv_);
    dropwindows();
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
    dropwindows();
    if (fhf_ >= 0) {
        if (closefh(&fhf_) == 0 && deletefiles) unlinkpath(fpath_);
    }
    if (fhv_ < 0) return -1;
    const int rc = closefh(&fhv_);
    if (rc == 0 && deletefiles) unlinkpath(vpath_);
    return rc;
}

int cffvfbase::remove() noexcept {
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
        if (writehdr() != 0) return -1;
    }
    const int rc = shut(owner ? owner->delfiles : 0);
    if (rc == 0) {
        open_ = 0;
        hdr_ = header_t{};
    }
    return rc;
}

// ---- positioned I/O -------------------------------------------------------------

namespace {
int pwriteall(int fh, const void* src, int n, std::int64_t off, int* done) noexcept {
    int put = 0;
    if (fh < 0 || off < 0) {
        if (done) *done = 0;
        return -1;
    }
    while (put < n) {
        ssize_t w = ::pwrite(fh, static_cast<const char*>(src) + put, static_cast<size_t>(n - put),
                             static_cast<off_t>(off + put));
        if (w < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (w == 0) break;
        put += static_cast<int>(w);
    }
    if (done) *done = put;
    return put == n ? 0 : -1;
}
}  // namespace

int cffvfbase::readf(void* dst, int n, std::int64_t off) noexcept {
    return winf_.read(fhf_, dst, n, off);
}

int cffvfbase::readv(void* dst, int n, std::int64_t off) noexcept {
    return winv_.read(fhv_, dst, n, off);
}

int cffvfbase::writef(const void* src, int n, std::int64_t off) noexcept {
    int done = 0;
    const int rc = pwriteall(fhf_, src, n, off, &done);
    if (rc == 0)
        winf_.wrote(src, n, off);
    else if (done > 0)
        winf_.drop();
    return rc;
}

int cffvfbase::writev(const void* src, int n, std::int64_t off, int* done) noexcept {
    int put = 0;
    const int rc = pwriteall(fhv_, src, n, off, &put);
    if (done) *done = put;
    if (rc == 0)
        winv_.wrote(src, n, off);
    else if (put > 0)
        winv_.drop();
    return rc;
}

int cffvfbase::readrec(rec_t* rec, int index) noexcept {
    std::memset(rec, 0, sizeof *rec);
    if (index < 0) return -1;
    return readf(rec, 24, recoff(index)) < 0 ? -1 : 0;
}

int cffvfbase::writerec(const rec_t* rec, int index) noexcept {
    if (index < 0) return -1;
    return writef(rec, 24, recoff(index));
}

int cffvfbase::writehdr() noexcept { return writef(&hdr_, 16, 0); }

}  // namespace cfv
