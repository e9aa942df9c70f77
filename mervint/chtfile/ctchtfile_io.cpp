// ctchtfile: the file's plain text, load and save.
#include <sys/stat.h>

#include <cstdarg>
#include <cstring>
#include <string>

#include "expr/cfenc.h"
#include "shared/frameutil.h"
#include "streams/cfd.h"
#include "chtfile/ctchtfile.h"
#include "textutil/clocale.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"
#include "win32/files.h"
#include "win32/folders.h"
#include "win32/path.h"

namespace {

// Appends the formatted text to out (cut to the room left); the new length.
int addf(char* out, int size, int used, const char* fmt, ...) noexcept __attribute__((format(printf, 4, 5)));
int addf(char* out, int size, int used, const char* fmt, ...) noexcept {
    if (used >= size - 1) return used;
    va_list ap;
    va_start(ap, fmt);
    const int n = tu::vsnprintf_c(out + used, static_cast<std::size_t>(size - used), fmt, ap);
    va_end(ap);
    if (n < 0) return used;
    return n >= size - used ? size - 1 : used + n;
}

// One parameter as the file writes it: "I~%d", "F~%f", "S~%s", or "" for
// any other kind.
void paramtext(char* out, int size, const ckv::kv_t& v) noexcept {
    out[0] = 0;
    if (v.issn())
        tu::snprintf_c(out, static_cast<std::size_t>(size), "I~%d", static_cast<int>(v.payload.sn));
    else if (v.issr())
        tu::snprintf_c(out, static_cast<std::size_t>(size), "F~%f", v.payload.sr);
    else if (v.isst()) {
        strncpyz(out, "S~", size);
        v.getst(out + 2, size - 2);
    }
}

// The folder part of path ("." when it has none), for the temporary file.
std::string folderof(const char* path) {
    const char* slash = std::strrchr(path, '/');
    const char* back = std::strrchr(path, '\\');
    if (back && (!slash || back > slash)) slash = back;
    if (!slash) return ".";
    if (slash == path) return "/";
    return std::string(path, static_cast<std::size_t>(slash - path));
}

}  // namespace

int ctchtfile::text(char* buf, int size) const noexcept {
    if (!buf || size <= 0) return -1;
    int n = 0;
    n = addf(buf, size, n, "-tmplid{%d} -prodid{%s} -prodname{%s}\n", static_cast<int>(tmplid), prodid,
             prodname);
    n = addf(buf, size, n, "-ncos{%s} -daterange{%s} -freq{%s} -title{%s}\n", ncos ? "Multi" : "Single",
             daterange, freq, title);
    n = addf(buf, size, n, "-maxidata{%d}\n", static_cast<int>(maxidata));
    for (int i = 0; i < maxidata; ++i) {
        const series_t& s = data[i];
        n = addf(buf, size, n, "-dataindicator{%s} -datapltype{%s} -dataplpos{%s} -datapltitle{%s}\n",
                 s.indicator, s.pltype, s.plpos, s.pltitle);
    }
    n = addf(buf, size, n, "-maxifunc{%d}\n", static_cast<int>(maxifunc));
    for (int j = 0; j < maxifunc; ++j) {
        const study_t& f = funcs[j];
        // The study line is put together whole, then cut to a file line.
        char line[4 * kline];
        int m = addf(line, sizeof line, 0,
                     "-funcindi{%s} -funcsrcdata{%d} -funcpltype{%s} -funcplpos{%s} -funcpltitle{%s}",
                     f.indicator, static_cast<int>(f.srcdata), f.pltype, f.plpos, f.pltitle);
        for (int k = 0; k < kparams; ++k) {
            char p[kline];
            paramtext(p, sizeof p, f.params[k]);
            m = addf(line, sizeof line, m, " -fparam%d{%s}", k + 1, p);
        }
        addf(line, sizeof line, m, " -funcmaxp{%d}", static_cast<int>(f.maxp));
        line[kline - 1] = 0;
        n = addf(buf, size, n, "%s\n", line);
    }
    return n;
}

int ctchtfile::save(const char* path) noexcept {
    if (!path || !*path) return -1;
    // The whole text: at most 2 header lines, 5 series and 5 studies.
    constexpr int kall = 14 * kline;
    std::string text(kall, '\0');
    const int n = this->text(text.data(), kall);
    if (n < 0) return -1;

    // Written into a fresh file beside the target, which replaces the
    // target only when every byte arrived: a failed or short write leaves
    // the old template as it was.
    char temp[MAX_PATH] = "";
    if (GetTempFileNameA(folderof(path).c_str(), "cht", 0, temp) == 0) return -1;
    bool ok = false;
    {
        cab::cfd file;
        if (file.fopen(temp, "wb") == 0) {
            cfenc enc(&file);
            ok = enc.write(text.data(), n) == n;
            ok = file.flush() == 0 && ok;
            ok = std::ferror(file.file()) == 0 && ok;
            ok = file.close() == 0 && ok;
        }
    }
    // A template written over keeps its permissions.
    struct ::stat st {};
    if (ok && win32::stat(path, &st) == 0)
        ok = ::chmod(win32::hostpath(temp).c_str(), st.st_mode & 07777) == 0;
    if (ok) ok = MoveFileExA(temp, path, MOVEFILE_REPLACE_EXISTING) != FALSE;
    if (!ok) {
        DeleteFileA(temp);
        return -1;
    }
    return 0;
}

int ctchtfile::load(const char* path, int /*maker*/) noexcept {
    if (!path) return -1;
    cab::cfd file;
    if (file.fopen(path, "rb") != 0) return -1;
    clear();
    setindfile(kindfile);
    indmaker = 1;
    curseries = 0;
    curstudy = 0;
    cfenc enc(&file);
    char line[kline];
    int rc = 0;
    // Pieces of at most 1999 bytes: a longer line goes on as the next piece.
    while (enc.readline(nullptr, line, kline, 's') >= 0) {
        rc = parseline(line);
        if (rc == -2) break;
    }
    file.close();
    return rc;
}
