/*
 * Unpacks bzip2 and zip bytes held in memory, so that tests can look inside response bodies
 * without writing them to disk. Both functions give an empty result, not an error, when the bytes
 * cannot be opened.
 */
#include "helpers.h"

#include <bzlib.h>
#include <zip.h>

namespace sttest {

std::string bz2_unpack(const std::string& bytes) {
    bz_stream s{};
    if (BZ2_bzDecompressInit(&s, 0, 0) != BZ_OK) return {};
    std::string out;
    s.next_in = const_cast<char*>(bytes.data());
    s.avail_in = static_cast<unsigned>(bytes.size());
    char buf[4096];
    int rc;
    do {
        s.next_out = buf;
        s.avail_out = sizeof buf;
        rc = BZ2_bzDecompress(&s);
        // Appended before the status is looked at, as the last call can return both output and
        // BZ_STREAM_END.
        out.append(buf, sizeof buf - s.avail_out);
    } while (rc == BZ_OK && (s.avail_in > 0 || s.avail_out == 0));
    BZ2_bzDecompressEnd(&s);
    // Input that is cut short ends the loop with BZ_OK, so its partial output is dropped.
    return rc == BZ_STREAM_END ? out : std::string();
}

std::vector<std::pair<std::string, std::string>> zip_members(const std::string& bytes) {
    std::vector<std::pair<std::string, std::string>> out;
    zip_error_t err;
    zip_error_init(&err);
    // The 0 leaves the buffer with the caller: bytes must outlive z.
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
    zip_t* z = src ? zip_open_from_source(src, ZIP_RDONLY, &err) : nullptr;
    if (!z) {
        // libzip takes over the source only when the open succeeds; after that zip_close frees it.
        if (src) zip_source_free(src);
        zip_error_fini(&err);
        return out;
    }
    zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* name = zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        std::string data;
        if (zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0)) {
            char buf[4096];
            zip_int64_t r;
            while ((r = zip_fread(f, buf, sizeof buf)) > 0) data.append(buf, static_cast<std::size_t>(r));
            zip_fclose(f);
        }
        out.emplace_back(name ? name : "", data);
    }
    zip_close(z);
    zip_error_fini(&err);
    return out;
}

}  // namespace sttest
