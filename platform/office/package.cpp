// Package members read through libzip under the limits of package.h.
#include "office/package.h"

#include <zip.h>

#include "win32/log.h"

namespace office {

namespace {

// Judges the sizes the archive claims, before anything is unpacked. A member that does not state
// both sizes is refused.
bool within_limits(const zip_stat_t& st) {
    if (!(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE)) return false;
    if (st.size > kMaxMemberBytes) return false;
    // A packed size of 0 counts as 1, so an empty member passes while one claiming 1001 bytes from
    // nothing fails. With 10 packed bytes the most allowed is 10000.
    const std::uint64_t packed = st.comp_size > 0 ? st.comp_size : 1;
    return st.size <= kMaxRatio * packed;
}

}  // namespace

std::unique_ptr<Package> Package::open(const std::string& path) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &err);
    if (!z) {
        win32::logf("office: %s is not a package (zip error %d)", path.c_str(), err);
        return nullptr;
    }
    const zip_int64_t n = zip_get_num_entries(z, 0);
    // An excessive count clears ok first, so the loop does not run over the entries.
    bool ok = n >= 0 && n <= kMaxMembers;
    for (zip_int64_t i = 0; ok && i < n; ++i) {
        zip_stat_t st;
        ok = zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) == 0 && within_limits(st);
    }
    if (!ok) {
        win32::logf("office: %s breaks the package limits", path.c_str());
        zip_discard(z);
        return nullptr;
    }
    // From here the Package owns the handle; on the failed paths above it is discarded or was
    // never opened.
    return std::unique_ptr<Package>(new Package(z));
}

// Discarding closes the archive without writing anything back.
Package::~Package() { zip_discard(static_cast<zip_t*>(zip_)); }

bool Package::has(const char* name) const { return zip_name_locate(static_cast<zip_t*>(zip_), name, 0) >= 0; }

std::int64_t Package::count() const { return zip_get_num_entries(static_cast<zip_t*>(zip_), 0); }

std::string Package::name_at(std::int64_t i) const {
    const char* n = zip_get_name(static_cast<zip_t*>(zip_), static_cast<zip_uint64_t>(i), 0);
    return n ? n : "";
}

// On failure after the member was opened, out may hold part of the data, so use it only when the
// answer is true.
bool Package::read(const char* name, std::string* out) const {
    zip_t* z = static_cast<zip_t*>(zip_);
    zip_stat_t st;
    if (zip_stat(z, name, 0, &st) != 0 || !within_limits(st)) return false;
    zip_file_t* f = zip_fopen(z, name, 0);
    if (!f) return false;
    out->clear();
    out->reserve(static_cast<std::size_t>(st.size));
    char buf[65536];
    bool ok = true;
    for (;;) {
        const zip_int64_t got = zip_fread(f, buf, sizeof buf);
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0) break;
        // Checked before appending, so out never grows past the claimed size, whatever the data
        // unpacks to.
        if (out->size() + static_cast<std::uint64_t>(got) > st.size) {
            ok = false;
            break;
        }
        out->append(buf, static_cast<std::size_t>(got));
    }
    zip_fclose(f);
    // A member that ends short of its claimed size fails as well.
    return ok && out->size() == st.size;
}

}  // namespace office
