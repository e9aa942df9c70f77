// File region exchange and the line index.
#include "recol/fileregion.h"

#include <unistd.h>

#include <cstring>
#include <vector>

#include "win32/files.h"

namespace {

// Region I/O through a handle or a stream; false on any failure.
struct fdio {
    int fh;
    // One ::read may deliver fewer bytes than asked, so the loop continues until n have arrived.
    // End of file (r == 0) counts as failure, so a region must lie wholly inside the file.
    bool read(std::int64_t at, unsigned char* p, std::size_t n) const noexcept {
        if (::lseek(fh, static_cast<off_t>(at), SEEK_SET) < 0) return false;
        std::size_t got = 0;
        while (got < n) {
            const ssize_t r = ::read(fh, p + got, n - got);
            if (r <= 0) return false;
            got += static_cast<std::size_t>(r);
        }
        return true;
    }
    bool write(std::int64_t at, const unsigned char* p, std::size_t n) const noexcept {
        if (::lseek(fh, static_cast<off_t>(at), SEEK_SET) < 0) return false;
        std::size_t put = 0;
        while (put < n) {
            const ssize_t r = ::write(fh, p + put, n - put);
            if (r <= 0) return false;
            put += static_cast<std::size_t>(r);
        }
        return true;
    }
};

struct fpio {
    std::FILE* fp;
    // The seek before each transfer also meets the C rule that an update stream is repositioned
    // between reading and writing.
    bool read(std::int64_t at, unsigned char* p, std::size_t n) const noexcept {
        return fseeko(fp, static_cast<off_t>(at), SEEK_SET) == 0 && std::fread(p, 1, n, fp) == n;
    }
    bool write(std::int64_t at, const unsigned char* p, std::size_t n) const noexcept {
        // Flushing makes a failed write of buffered bytes show up in this call's result.
        return fseeko(fp, static_cast<off_t>(at), SEEK_SET) == 0 && std::fwrite(p, 1, n, fp) == n &&
               std::fflush(fp) == 0;
    }
};

// The regions at[0..k-1] take the bytes of at[1], .., at[k-1], at[0].
// Failed I/O is reported (the file may be partly exchanged).
template <class IO>
int exchange(const IO& io, const std::int64_t* at, int k, std::int64_t n) noexcept {
    if (n <= 0) return 0;
    // Calls with the same IO type share these buffers, so two of them must not run at once.
    static unsigned char buf[3][kRegionChunk];
    for (std::int64_t done = 0; done < n;) {
        const std::size_t m = static_cast<std::size_t>(n - done < kRegionChunk ? n - done : kRegionChunk);
        // All k chunks are read before the first write, because each write destroys bytes that
        // another region still needs.
        for (int i = 0; i < k; ++i)
            if (!io.read(at[i] + done, buf[i], m)) return -1;
        // For k = 3, at[0] takes buf[1], at[1] takes buf[2] and at[2] takes buf[0]; for k = 2 this
        // is a plain swap.
        for (int i = 0; i < k; ++i)
            if (!io.write(at[i] + done, buf[(i + 1) % k], m)) return -1;
        done += static_cast<std::int64_t>(m);
    }
    return 0;
}

}  // namespace

int fdswap(const int* fh, std::int64_t a, std::int64_t b, std::int64_t n) noexcept {
    // The handle is checked before the length, so a closed one gives -1 even when n is 0.
    if (!fh || *fh == -1) return -1;
    const std::int64_t at[2] = {a, b};
    return exchange(fdio{*fh}, at, 2, n);
}

int fdrot3(const int* fh, std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t n) noexcept {
    if (!fh || *fh == -1) return -1;
    const std::int64_t at[3] = {a, b, c};
    return exchange(fdio{*fh}, at, 3, n);
}

int fpswap(std::FILE* fp, std::int64_t a, std::int64_t b, std::int64_t n) noexcept {
    if (!fp) return -1;
    const std::int64_t at[2] = {a, b};
    return exchange(fpio{fp}, at, 2, n);
}

int fprot3(std::FILE* fp, std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t n) noexcept {
    if (!fp) return -1;
    const std::int64_t at[3] = {a, b, c};
    return exchange(fpio{fp}, at, 3, n);
}

namespace {
// Stores the low byte first whatever the host's order: 258 becomes 2, 1, 0, 0.
void putle(unsigned char* p, std::int32_t v) noexcept {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(u >> (8 * i));
}
}  // namespace

int lineindex(const char* indexpath, const char* textpath, char* buf, int size) noexcept {
    // A buffer without room for one byte could never move on.
    if (!indexpath || !textpath || !buf || size < 2) return 0;
    std::FILE* in = win32::fopen(textpath, "rb");
    if (!in) return 0;
    // Opened after the text, so an unreadable text leaves an existing index untouched.
    std::FILE* out = win32::fopen(indexpath, "wb");
    if (!out) {
        std::fclose(in);
        return 0;
    }
    std::int32_t line = 0;
    std::uint32_t offset = 0;
    for (;;) {
        int n = 0, ch = 0;
        // The room test comes first, so a full buffer consumes no character. With size 4,
        // "abcde\n" becomes "abc" and "de\n", each with its own entry and number.
        while (n < size - 1 && (ch = std::fgetc(in)) != EOF) {
            buf[n++] = static_cast<char>(ch);
            if (ch == '\n') break;
        }
        buf[n] = 0;
        // Nothing was read: the text is empty or ended exactly at the previous piece.
        if (n == 0) break;
        // The text "ab\ncd" yields the entries 0, 0, 3, 0 and 1, 3, 2, 0; the length includes the
        // newline.
        unsigned char e[16];
        putle(e, line);
        putle(e + 4, static_cast<std::int32_t>(offset));
        putle(e + 8, n);
        putle(e + 12, 0);
        std::fwrite(e, 1, sizeof e, out);
        std::printf("%12d %12d %12d\n", line, static_cast<std::int32_t>(offset), n);
        offset += static_cast<std::uint32_t>(n);
        ++line;
        // A last line without a newline has its entry by now.
        if (ch == EOF) break;
    }
    std::fclose(out);
    std::fclose(in);
    return 0;
}
