// The data-master loader's reading of a ".dt" file.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "recol/master.h"
#include "recol/schemaload.h"
#include "streams/fdio.h"
#include "textutil/clocale.h"
#include "textutil/dates.h"
#include "textutil/logsink.h"
#include "textutil/strings.h"
#include "textutil/words.h"
#include "win32/path.h"

namespace crecol {

namespace {

void logstamp(const char* what, const char* path) noexcept {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, x1 = 0, x2 = 0;
    nowparts(&y, &mo, &d, &h, &mi, &s, &x1, &x2);  // UTC
    lxldlog.printf("%s [%s]= %d%d%d : %d:%d:%d", what, path, y, mo, d, h, mi, s);
}

// The payload: one character after the marker (nothing when the line ends
// at the marker).
char* payload(char* at, std::size_t markerlen) noexcept {
    char* p = at + markerlen;
    return *p ? p + 1 : p;
}

// A decimal integer with an optional sign, blanks and tabs first; saturated
// at the 32-bit limits; 0 when there is none.
int decimal(const char* p, const char** end) noexcept {
    while (*p == ' ' || *p == '\t')
        ++p;
    bool neg = false;
    if (*p == '+' || *p == '-')
        neg = *p++ == '-';
    long long v = 0;
    while (*p >= '0' && *p <= '9') {
        if (v <= 0x80000000LL)
            v = v * 10 + (*p - '0');
        ++p;
    }
    if (end)
        *end = p;
    if (neg)
        v = -v;
    if (v > 0x7FFFFFFF)
        v = 0x7FFFFFFF;
    if (v < -0x7FFFFFFFLL - 1)
        v = -0x7FFFFFFFLL - 1;
    return static_cast<int>(v);
}

}  // namespace

int cmaster::load() noexcept {
    if (!path_[0])
        return -1;
    logstamp("OPEN", path_);
    std::FILE* f = nullptr;
    const std::string host = win32::hostpath(path_);
    if (!fdopenok(&f, host.c_str(), "rb"))
        return -1;
    int rc = std::fseek(f, 0, SEEK_SET) == 0 ? readlines(f) : -1;
    fdclose(&f);
    logstamp("CLOSE", path_);
    if (rc == 0)
        state_ = 0;
    return rc;
}

int cmaster::readlines(void* file) noexcept {
    std::FILE* f = static_cast<std::FILE*>(file);
    recname_[0] = '\0';
    rows_ = 0;
    bool seensize = false, seenschema = false, seendata = false, seenspec = false;
    int openedrec = -1;
    colel_t spec[kMaxSpec + 1];
    int nspec = 0;
    // One more byte than a line may hold, so that a longer line shows.
    static thread_local char line[kLine + 2];
    int rc = 0;
    while (rc == 0 && std::fgets(line, sizeof line, f)) {
        std::size_t len = std::strlen(line);
        if (len && line[len - 1] == '\n')
            line[--len] = '\0';
        if (len && line[len - 1] == '\r')
            line[--len] = '\0';
        // A line longer than the reader's 20,000-byte buffer is refused
        // rather than cut: its rest would be read as a line of its own.
        if (len > static_cast<std::size_t>(kLine - 1)) {
            rc = -1;
            break;
        }
        char* at;
        if ((at = std::strstr(line, "!!dataline")) != nullptr) {
            if (!seenspec || !seensize || !seenschema || !seendata) {
                rc = -1;
                break;
            }
            // A short line or a full record type adds nothing; neither is
            // an error.
            dict_->addrec(spec, nspec, payload(at, 10), "ld1");
        } else if ((at = std::strstr(line, "!!specline")) != nullptr) {
            if (!seensize || !seenschema || !seendata) {
                rc = -1;
                break;
            }
            char* p = payload(at, 10);
            std::size_t n = std::strlen(p);
            while (n && (p[n - 1] == ' ' || p[n - 1] == '\n'))
                p[--n] = '\0';
            // The spec line's columns, at most 200 of them: a longer spec
            // line does not resolve.
            colel_t pairs[kMaxSpec + 1];
            int count = 0;
            if (!schema_.colelstext(pairs, &count, kMaxSpec + 1, p, "ld1") || count > kMaxSpec) {
                rc = -1;
                break;
            }
            if (openedrec >= 0)
                dict_->closerec(openedrec);
            openedrec = count > 0 ? dict_->openrec(schema_.colrec(pairs[0].col), "rw") : -1;
            std::memcpy(spec, pairs, sizeof(colel_t) * static_cast<std::size_t>(count));
            nspec = count;
            seenspec = true;
        } else if ((at = std::strstr(line, "!!schemasize")) != nullptr) {
            // Laying the schema out again would pull it from under the rows.
            if (dict_) {
                rc = -1;
                break;
            }
            static const char* const keys[7] = {"nrec", "ndx", "ncol", "nseg", "nssp", "nbsp", "ntyp"};
            int v[7] = {0, 0, 0, 0, 0, 0, 0};
            const char* p = line;
            while (*p) {
                while (*p == ' ' || *p == '\t')
                    ++p;
                int k = 0;
                while (k < 7 && std::strncmp(p, keys[k], std::strlen(keys[k])) != 0)
                    ++k;
                if (k < 7)
                    v[k] = decimal(p + std::strlen(keys[k]), &p);
                else if (*p)
                    ++p;
            }
            const std::int64_t need = cschema::areasize(v[6], v[0], v[2], v[1], v[3], v[4], v[5]);
            // The tables must fit the object's schema area.
            if (need > kSchemaArea) {
                rc = -1;
                break;
            }
            const int used = schema_.layout(area_, kSchemaArea, 0, v[6], v[0], v[2], v[1], v[3], v[4], v[5]);
            schemabytes_ = used > 0 ? used : 0;
            seensize = schemabytes_ != 0;
        } else if ((at = std::strstr(line, "!!schema")) != nullptr) {
            if (schemabytes_ <= 0) {
                rc = -1;
                break;
            }
            const char* p = payload(at, 8);
            parseline(schema_, p, "ld1");
            alignas(8) char wbuf[2000];
            cwords w(wbuf, sizeof wbuf, "ld 1 word 20 wosp 200");
            w.split(p);
            w.getword(recname_, kRecName, 0, "");
            // Keys and records must fit the fixed buffers they pass through.
            for (int r = 0; r < schema_.nrec(); ++r)
                if (schema_.recsize(r) > kMaxRecord)
                    rc = -1;
            for (int x = 0; x < schema_.nndx(); ++x)
                if (schema_.ndxsize(x) > kKey)
                    rc = -1;
            if (rc)
                break;
            seenschema = true;
        } else if ((at = std::strstr(line, "!!datasize")) != nullptr) {
            // One data area a master: a second "!!datasize" is an error.
            if (dict_) {
                rc = -1;
                break;
            }
            rows_ = decimal(payload(at, 10), nullptr);
            const int rec = schema_.findrec(recname_);
            if (rec < 0) {
                rc = -1;
                break;
            }
            const std::int64_t n = std::int64_t{rows_} * schema_.recsize(rec);
            const std::int64_t total = n + std::int64_t{schema_.rec.dim} * cdataict::kRecSlot +
                                       std::int64_t{schema_.ndx.dim} * cdataict::kNdxSlot;
            if (n < 1 || n > 0x7FFFFFFF || total > 0x7FFFFFFF) {
                rc = -1;
                break;
            }
            data_ = static_cast<char*>(std::calloc(static_cast<std::size_t>(total), 1));
            owner_ = data_ ? new (std::nothrow) cdataict(&schema_, data_, static_cast<int>(total)) : nullptr;
            if (!owner_) {
                std::free(data_);
                data_ = nullptr;
                rc = -1;
                break;
            }
            dict_ = owner_;
            seendata = true;
            char spectext[kRecName + 32];
            tu::snprintf_c(spectext, sizeof spectext, "%s %d", recname_, rows_);
            if (dict_->sizerec(spectext) != 0) {
                rc = -1;
                break;
            }
        }
    }
    if (rc == 0 && openedrec >= 0)
        dict_->closerec(openedrec);
    if (rc == 0) {
        masterrec_ = dict_ && recname_[0] ? schema_.findrec(recname_) : -1;
        if (masterrec_ < 0)
            rc = -1;
        else {
            dict_->mkndx(masterrec_);
            // The sort moved the rows under the last appended one: no row
            // is current until the caller positions one.
            dict_->noloc(masterrec_);
        }
    }
    return rc;
}

}  // namespace crecol
