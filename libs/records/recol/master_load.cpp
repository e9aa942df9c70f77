// The data-master loader's reading of a ".dt" file.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "recol/master.h"
#include "recol/schemaload.h"
#include "recol/textrow.h"
#include "streams/fdio.h"
#include "textutil/clocale.h"
#include "textutil/dates.h"
#include "win32/bigpages.h"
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
    while (*p == ' ' || *p == '\t') ++p;
    bool neg = false;
    if (*p == '+' || *p == '-') neg = *p++ == '-';
    long long v = 0;
    while (*p >= '0' && *p <= '9') {
        if (v <= 0x80000000LL) v = v * 10 + (*p - '0');
        ++p;
    }
    if (end) *end = p;
    if (neg) v = -v;
    if (v > 0x7FFFFFFF) v = 0x7FFFFFFF;
    if (v < -0x7FFFFFFFLL - 1) v = -0x7FFFFFFFLL - 1;
    return static_cast<int>(v);
}

}  // namespace

int cmaster::load() noexcept {
    if (!path_[0]) return -1;
    logstamp("OPEN", path_);
    std::FILE* f = nullptr;
    const std::string host = win32::hostpath(path_);
    if (!fdopenok(&f, host.c_str(), "rb")) return -1;
    int rc = std::fseek(f, 0, SEEK_SET) == 0 ? readlines(f) : -1;
    fdclose(&f);
    logstamp("CLOSE", path_);
    if (rc == 0) state_ = 0;
    return rc;
}

// The reading of one file: the markers seen so far, the open record and
// the columns of the last spec line. Each step answers 0, or -1 to refuse
// the file.
struct cmaster::linereader {
    explicit linereader(cmaster& owner) noexcept : m(owner) {}
    cmaster& m;
    bool seensize = false, seenschema = false, seendata = false, seenspec = false;
    int openedrec = -1;
    colel_t spec[kMaxSpec + 1] = {};
    int nspec = 0;
    std::int64_t filebytes = -1;  // the file's size, -1 when unknown
    // The record of a row in the columns of the last spec line, worked out
    // at the first row after any other marker line (which may change the
    // schema or the columns).
    ctextrow row;
    bool planned = false, plannedok = false;

    // "!!dataline": a row in the columns of the last spec line.
    int dataline(char* line, char* payload) noexcept;
    // "!!specline": the columns of the rows that follow.
    int specline(char* line, char* payload) noexcept;
    // "!!schemasize": the sizes of the schema tables, laid out in the area.
    int schemasize(char* line, char* payload) noexcept;
    // "!!schema": the schema's records, columns and indexes.
    int schema(char* line, char* payload) noexcept;
    // "!!datasize": the row count; allocates the rows' area.
    int datasize(char* line, char* payload) noexcept;
    // After the last line: closes the open record and indexes the rows.
    int finish() noexcept;

    // One line: the step of the first marker it contains, in the order of
    // kMarkers; 0 for a line without one.
    int readline(char* line) noexcept;
    struct marker_t {
        const char* text;
        std::size_t len;
        int (linereader::*step)(char* line, char* payload) noexcept;
    };
    static constexpr marker_t kMarkers[] = {
        {"!!dataline", 10, &linereader::dataline},     {"!!specline", 10, &linereader::specline},
        {"!!schemasize", 12, &linereader::schemasize}, {"!!schema", 8, &linereader::schema},
        {"!!datasize", 10, &linereader::datasize},
    };
    // The shortest line a row can come from: its marker alone.
    static constexpr std::int64_t kDataLineMin = 10;
};

namespace {

// The sizes of "!!schemasize", in the order the schema's layout takes them.
enum sizekey_t { NTYP, NREC, NCOL, NDX, NSEG, NSSP, NBSP, NSIZES };
struct sizename_t {
    const char* text;
    sizekey_t key;
};
constexpr sizename_t kSizeNames[] = {{"nrec", NREC}, {"ndx", NDX},   {"ncol", NCOL}, {"nseg", NSEG},
                                     {"nssp", NSSP}, {"nbsp", NBSP}, {"ntyp", NTYP}};

// The sizes named anywhere in the line, each name followed by its number;
// 0 for a size not named.
void readsizes(const char* p, int (&v)[NSIZES]) noexcept {
    while (*p) {
        while (*p == ' ' || *p == '\t') ++p;
        const sizename_t* hit = nullptr;
        for (const sizename_t& n : kSizeNames)
            if (std::strncmp(p, n.text, std::strlen(n.text)) == 0) {
                hit = &n;
                break;
            }
        if (hit)
            v[hit->key] = decimal(p + std::strlen(hit->text), &p);
        else if (*p)
            ++p;
    }
}

// Drops the line end and a CR before it; false when the line is longer
// than the reader's 20,000-byte buffer (refused rather than cut: its rest
// would be read as a line of its own).
bool trimline(char* line) noexcept {
    std::size_t len = std::strlen(line);
    if (len && line[len - 1] == '\n') line[--len] = '\0';
    if (len && line[len - 1] == '\r') line[--len] = '\0';
    return len <= static_cast<std::size_t>(cmaster::kLine - 1);
}

// The first want fields of a row, cut in place: the payload's first
// character delimits the rest (the splitter's "ld1"). Answers how many
// there are, at most want.
int rowfields(char* payload, const char** texts, int want) noexcept {
    if (!*payload) return 0;
    const char del = *payload;
    char* p = payload + 1;
    int n = 0;
    while (n < want) {
        texts[n++] = p;
        char* e = std::strchr(p, del);
        if (!e) break;
        *e = '\0';
        p = e + 1;
    }
    return n;
}

}  // namespace

int cmaster::linereader::dataline(char*, char* payload) noexcept {
    if (!seenspec || !seensize || !seenschema || !seendata) return -1;
    if (!planned) {
        plannedok = nspec > 0 && row.prepare(&m.schema_, spec, nspec, cdata::kRecWork) == 0 &&
                    row.recno() >= 0 && m.schema_.recsize(row.recno()) >= 0 &&
                    m.schema_.recsize(row.recno()) <= cdata::kRecWork;
        planned = true;
    }
    // A short line or a full record type adds nothing; neither is an error.
    // Columns the plan cannot take (or no memory for it) go the general way,
    // which refuses what the plan refuses.
    if (!plannedok) {
        m.dict_->addrec(spec, nspec, payload, "ld1");
        return 0;
    }
    const char* texts[kMaxSpec];
    if (rowfields(payload, texts, nspec) < nspec) return 0;
    alignas(16) char work[cdata::kRecWork];
    row.fill(work, texts);  // as for a record from texts, its status is not looked at
    m.dict_->addrec(row.recno(), work, row.length());
    return 0;
}

int cmaster::linereader::specline(char*, char* payload) noexcept {
    if (!seensize || !seenschema || !seendata) return -1;
    std::size_t n = std::strlen(payload);
    while (n && (payload[n - 1] == ' ' || payload[n - 1] == '\n')) payload[--n] = '\0';
    // The spec line's columns, at most 200 of them: a longer spec line does
    // not resolve.
    colel_t pairs[kMaxSpec + 1];
    int count = 0;
    if (!m.schema_.colelstext(pairs, &count, kMaxSpec + 1, payload, "ld1") || count > kMaxSpec) return -1;
    if (openedrec >= 0) m.dict_->closerec(openedrec);
    openedrec = count > 0 ? m.dict_->openrec(m.schema_.colrec(pairs[0].col), "rw") : -1;
    std::memcpy(spec, pairs, sizeof(colel_t) * static_cast<std::size_t>(count));
    nspec = count;
    seenspec = true;
    return 0;
}

int cmaster::linereader::schemasize(char* line, char*) noexcept {
    // Laying the schema out again would pull it from under the rows.
    if (m.dict_) return -1;
    int v[NSIZES] = {};
    readsizes(line, v);
    const std::int64_t need = cschema::areasize(v[NTYP], v[NREC], v[NCOL], v[NDX], v[NSEG], v[NSSP], v[NBSP]);
    // The tables must fit the object's schema area.
    if (need > kSchemaArea) return -1;
    const int used = m.schema_.layout(m.area_, kSchemaArea, 0, v[NTYP], v[NREC], v[NCOL], v[NDX], v[NSEG],
                                      v[NSSP], v[NBSP]);
    m.schemabytes_ = used > 0 ? used : 0;
    seensize = m.schemabytes_ != 0;
    return 0;
}

int cmaster::linereader::schema(char*, char* payload) noexcept {
    if (m.schemabytes_ <= 0) return -1;
    parseline(m.schema_, payload, "ld1");
    alignas(8) char wbuf[2000];
    cwords w(wbuf, sizeof wbuf, "ld 1 word 20 wosp 200");
    w.split(payload);
    w.getword(m.recname_, kRecName, 0, "");
    // Keys and records must fit the fixed buffers they pass through.
    int rc = 0;
    for (int r = 0; r < m.schema_.nrec(); ++r)
        if (m.schema_.recsize(r) > kMaxRecord) rc = -1;
    for (int x = 0; x < m.schema_.nndx(); ++x)
        if (m.schema_.ndxsize(x) > kKey) rc = -1;
    if (rc) return rc;
    seenschema = true;
    return 0;
}

int cmaster::linereader::datasize(char*, char* payload) noexcept {
    // One data area a master: a second "!!datasize" is an error.
    if (m.dict_) return -1;
    m.rows_ = decimal(payload, nullptr);
    const int rec = m.schema_.findrec(m.recname_);
    if (rec < 0) return -1;
    const std::int64_t n = std::int64_t{m.rows_} * m.schema_.recsize(rec);
    const std::int64_t total = n + std::int64_t{m.schema_.rec.dim} * cdataict::kRecSlot +
                               std::int64_t{m.schema_.ndx.dim} * cdataict::kNdxSlot;
    if (n < 1 || n > 0x7FFFFFFF || total > 0x7FFFFFFF) return -1;
    // Room for no more rows than the file has lines for: each row is a
    // "!!dataline" line of its own, so an announced count beyond that can
    // never be filled and must not size the area (it is outside input).
    int room = m.rows_;
    if (filebytes >= 0 && filebytes / kDataLineMin + 1 < room)
        room = static_cast<int>(filebytes / kDataLineMin + 1);
    const std::int64_t area = total - n + std::int64_t{room} * m.schema_.recsize(rec);
    m.data_ = static_cast<char*>(std::calloc(static_cast<std::size_t>(area), 1));
    // Key searches read rows all over the area.
    if (m.data_) win32::offerhugepages(m.data_, static_cast<std::size_t>(area));
    m.owner_ = m.data_ ? new (std::nothrow) cdataict(&m.schema_, m.data_, static_cast<int>(area)) : nullptr;
    if (!m.owner_) {
        std::free(m.data_);
        m.data_ = nullptr;
        return -1;
    }
    m.dict_ = m.owner_;
    seendata = true;
    char spectext[kRecName + 32];
    tu::snprintf_c(spectext, sizeof spectext, "%s %d", m.recname_, room);
    return m.dict_->sizerec(spectext) != 0 ? -1 : 0;
}

int cmaster::linereader::readline(char* line) noexcept {
    for (const marker_t& k : kMarkers)
        if (char* at = std::strstr(line, k.text)) {
            if (k.step != &linereader::dataline) planned = false;
            return (this->*k.step)(line, payload(at, k.len));
        }
    return 0;
}

int cmaster::linereader::finish() noexcept {
    if (openedrec >= 0) m.dict_->closerec(openedrec);
    m.masterrec_ = m.dict_ && m.recname_[0] ? m.schema_.findrec(m.recname_) : -1;
    if (m.masterrec_ < 0) return -1;
    m.dict_->mkndx(m.masterrec_);
    // The sort moved the rows under the last appended one: no row is
    // current until the caller positions one.
    m.dict_->noloc(m.masterrec_);
    // The rows and the schema are the master's own from here on: changed by
    // nobody, and handed on only by getstr (which reports the row) or with
    // the dictionary itself (which unseals). A failed seal only keeps every
    // check.
    m.dict_->seal();
    return 0;
}

int cmaster::readlines(void* file) noexcept {
    std::FILE* f = static_cast<std::FILE*>(file);
    recname_[0] = '\0';
    rows_ = 0;
    linereader r(*this);
    struct stat st {};
    if (::fstat(::fileno(f), &st) == 0 && S_ISREG(st.st_mode)) r.filebytes = st.st_size;
    // One more byte than a line may hold, so that a longer line shows.
    static thread_local char line[kLine + 2];
    while (std::fgets(line, sizeof line, f)) {
        if (!trimline(line)) return -1;
        if (r.readline(line) != 0) return -1;
    }
    return r.finish();
}

}  // namespace crecol
