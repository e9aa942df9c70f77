// The ".aws" worksheet file: the record writer and reader (casltdrec), the
// temporary file a save replaces its target with, and the grid's save,
// open and load around them.
#include "worksheet/awsfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/cglob.h"
#include "frame/clpd.h"
#include "mfc/base/file.h"
#include "mfc/wnd/commdlg.h"
#include "streams/cfh.h"
#include "streams/oflags.h"
#include "textutil/ascii.h"
#include "textutil/strings.h"
#include "win32/files.h"
#include "win32/path.h"
#include "worksheet/asgrid.h"

namespace {

// Record types.
enum : int {
    kstart = 30,    // "0"
    ktag = 1,       // "mervint"
    kversion = 2,   // "4.14"
    krows = 3,      // the block's rows
    kcols = 4,      // the block's columns; the block is placed
    kheight = 5,    // the next row's height
    kwidth = 6,     // the next column's width
    kstyle = 10,    // the next cell's own style ("0": none)
    kvalue = 11,    // the value of the cell of the last style record
    kcovered = 15,  // a covered range "top left bottom right"
    kend = 40,      // "0"; selects the block
};

constexpr const char* klayout = "t1l4";
constexpr const char* kfilter = "WorkSheet files (*.aws)|*.aws|";

// A decimal number at p (blanks and tabs skipped, one sign allowed),
// saturated to +-2^62; p moves past it. False when no digit follows.
bool number(const char*& p, long long* out) noexcept {
    while (*p == ' ' || *p == '\t') ++p;
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    if (!tu::isdigit(static_cast<unsigned char>(*p))) return false;
    constexpr long long kcap = 1LL << 62;
    long long v = 0;
    for (; tu::isdigit(static_cast<unsigned char>(*p)); ++p) v = v < kcap / 10 ? v * 10 + (*p - '0') : kcap;
    *out = negative ? -v : v;
    return true;
}

long long number(const char* text) noexcept {
    long long v = -1;
    return number(text, &v) ? v : -1;
}

// The value as the file holds it: typed back it makes the same cell. A
// text that would be read as a number, or that begins with an apostrophe,
// gets an apostrophe in front (the typed form of a text).
void typedvalue(const CGXStyle& s, std::string& out) {
    out.clear();
    if (!s.GetIncludeValue()) return;
    const CString& v = s.GetValue();
    if (v.IsEmpty()) return;
    const bool text = !s.GetIncludeValueType() || s.GetValueType() == GX_VT_STRING;
    double d = 0;
    if (text && v.GetString()[0] != '=' && (v.GetString()[0] == '\'' || GXParseNumber(v.GetString(), &d)))
        out += '\'';
    out += v.GetString();
    // What the reader cannot take is cut: the file stays readable whole.
    if (out.size() > static_cast<std::size_t>(casltdrec::kmaxrecord)) out.resize(casltdrec::kmaxrecord);
}

int ask(const std::string& text, UINT type) { return AfxMessageBox(text.c_str(), type); }

// The save's progress window, shown with one step per cell and its Stop
// (Abort hidden); null when it cannot be made.
std::unique_ptr<clpd> startprogress(long long cells) {
    auto pd = std::make_unique<clpd>();
    if (!pd->create()) return nullptr;
    pd->ShowWindow(SW_SHOW);
    pd->setmsg("Saving Worksheet File", clpd::kcaptiontype);
    pd->startanim(7);
    pd->setrange(0, cells > INT_MAX ? INT_MAX : static_cast<int>(cells), 8, 0);
    pd->setstep(1, 8);
    pd->setmsg("Saving worksheet...", 5);
    if (CWnd* abort = pd->GetDlgItem(IDABORT)) abort->ShowWindow(SW_HIDE);
    return pd;
}

}  // namespace

// ---- the records ------------------------------------------------------------------------------

casltdrec::casltdrec(casgrid* g, cab::cbase* s) noexcept : grid(g), stream(s) { reserve(200); }

casltdrec::~casltdrec() { std::free(work); }

int casltdrec::reserve(int size) noexcept {
    if (size <= worksize) return 0;
    char* p = static_cast<char*>(std::realloc(work, static_cast<std::size_t>(size)));
    if (!p) return -1;
    work = p;
    worksize = size;
    return 0;
}

int casltdrec::put(cltdrec::cltdyn& rec, int type, const char* text, std::size_t length) {
    return rec.wrec(type, text, static_cast<int>(length)) == 0 ? 0 : -1;
}

int casltdrec::putnum(cltdrec::cltdyn& rec, int type, long long value) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return put(rec, type, buf, static_cast<std::size_t>(r.ptr - buf));
}

int casltdrec::putcell(cltdrec::cltdyn& rec, ROWCOL r, ROWCOL c, cellbuf& buf) {
    buf.style.Free();
    grid->GetStyleRowCol(r, c, buf.style);
    int rc = casgrid::formatstyle(buf.text.get(), cellbuf::ktext, buf.style)
                 ? put(rec, kstyle, "0", 1)
                 : put(rec, kstyle, buf.text.get(), std::strlen(buf.text.get()));
    typedvalue(buf.style, buf.value);
    if (rc == 0 && !buf.value.empty()) rc = put(rec, kvalue, buf.value.data(), buf.value.size());
    return rc;
}

int casltdrec::putcovered(cltdrec::cltdyn& rec) {
    CGXRangeList covered;
    grid->GetCoveredCellsList(covered);
    int rc = 0;
    for (POSITION pos = covered.GetHeadPosition(); rc == 0 && pos;) {
        const CGXRange* b = covered.GetNext(pos);
        char buf[64];
        const int n = std::snprintf(buf, sizeof buf, "%u %u %u %u", static_cast<unsigned>(b->top),
                                    static_cast<unsigned>(b->left), static_cast<unsigned>(b->bottom),
                                    static_cast<unsigned>(b->right));
        rc = put(rec, kcovered, buf, static_cast<std::size_t>(n));
    }
    return rc;
}

int casltdrec::save() {
    if (!grid || !stream) return -1;
    CWaitCursor wait;
    const ROWCOL rows = grid->GetRowCount(), cols = grid->GetColCount();
    std::unique_ptr<clpd> pd = showprogress ? startprogress(static_cast<long long>(rows) * cols) : nullptr;
    cltdrec::cltdyn rec(stream, klayout);
    int rc = put(rec, kstart, "0", 1);
    if (rc == 0) rc = put(rec, ktag, "mervint", 7);
    if (rc == 0) rc = put(rec, kversion, "4.14", 4);
    if (rc == 0) rc = putnum(rec, krows, rows);
    if (rc == 0) rc = putnum(rec, kcols, cols);
    cellbuf buf;
    bool stopped = false;
    for (ROWCOL r = 1; rc == 0 && !stopped && r <= rows; ++r) {
        rc = putnum(rec, kheight, grid->GetRowHeight(r));
        for (ROWCOL c = 1; rc == 0 && c <= cols; ++c) {
            if (r == 1) rc = putnum(rec, kwidth, grid->GetColWidth(c));
            if (rc == 0) rc = putcell(rec, r, c, buf);
            if (pd) {
                pd->stepit(8, 0);
                if (pd->stop) {
                    stopped = true;
                    break;
                }
            }
        }
    }
    if (rc == 0 && !stopped) rc = putcovered(rec);
    if (rc == 0) rc = put(rec, kend, "0", 1);
    if (pd) pd->DestroyWindow();
    // A failed record ends the save as a failure, whatever follows it.
    if (rc != 0) return -1;
    return stopped ? 2 : 0;
}

int casltdrec::openread(const char* path) noexcept {
    if (!stream || !path || !*path) return -1;
    return stream->open(path, cab::of::RDONLY | cab::of::BINARY) == 0 ? 0 : -1;
}

void casltdrec::readall() {
    if (!stream) return;
    cltdrec::cltdyn rec(stream, klayout);
    auto buf = std::make_unique<char[]>(kmaxrecord + 1);
    int length = 0, type = 0;
    while (rec.rhead(&length, &type) == 0) {
        // A length beyond the reader's buffer (or below 0) is damage: the
        // reading ends there.
        if (length < 0 || length > kmaxrecord) break;
        if (length > 0 && rec.rdata(buf.get(), length) != 0) break;
        buf[length] = 0;
        onrecord(type, buf.get(), length);
    }
}

int casltdrec::load(const char* path) {
    if (!path || !*path) return 0;
    const int rc = openread(path);
    if (rc != 0) return rc;
    readall();
    stream->close();
    return 0;
}

bool casltdrec::inblock(long long row, long long col) const noexcept {
    return top >= 0 && row >= top && col >= left && row - top < placedrows_ && col - left < placedcols_ &&
           row <= static_cast<long long>(grid->GetRowCount()) &&
           col <= static_cast<long long>(grid->GetColCount());
}

const CGXStyle& casltdrec::styleof(const char* text, int length) {
    const auto n = static_cast<std::size_t>(length);
    // An entry never filled holds "" and the empty style, which is what ""
    // reads as.
    for (int i = 0; i < kcached; ++i)
        if (cachedtext_[i].size() == n && std::memcmp(cachedtext_[i].data(), text, n) == 0)
            return cachedstyle_[i];
    const int i = cachednext_;
    cachednext_ = (i + 1) % kcached;
    cachedstyle_[i].Free();
    casgrid::parsestyle(text, cachedstyle_[i]);
    cachedtext_[i].assign(text, n);
    return cachedstyle_[i];
}

int casltdrec::onrecord(int type, const char* text, int length) {
    if (!grid || !text) return -1;
    switch (type) {
    case krows: blockrows = number(text); return 0;
    case kcols: {
        blockcols = number(text);
        top = left = nextheight = nextwidth = currow = curcol = -1;
        placedrows_ = placedcols_ = 0;
        // A block no sheet can hold is refused whole.
        if (blockrows < 0 || blockcols < 0 || blockrows > kmaxrows || blockcols > kmaxcols) {
            refused_ = true;
            return 0;
        }
        ROWCOL t = 0, l = 0;
        if (grid->makeroom(static_cast<int>(blockrows), static_cast<int>(blockcols), &t, &l) != 0) return -1;
        top = t, left = l;
        placedrows_ = blockrows, placedcols_ = blockcols;
        nextheight = currow = top;
        nextwidth = curcol = left - 1;
        return 0;
    }
    case kheight: {
        if (top < 0) return 0;
        const long long h = number(text);
        if (h >= 0 && h <= INT_MAX && inblock(nextheight, left))
            grid->SetRowHeight(static_cast<ROWCOL>(nextheight), static_cast<ROWCOL>(nextheight),
                               static_cast<int>(h));
        ++nextheight;
        return 0;
    }
    case kwidth: {
        if (top < 0) return 0;
        ++nextwidth;
        const long long w = number(text);
        if (w >= 0 && w <= INT_MAX && inblock(top, nextwidth))
            grid->SetColWidth(static_cast<ROWCOL>(nextwidth), static_cast<ROWCOL>(nextwidth),
                              static_cast<int>(w));
        return 0;
    }
    case kstyle: {
        if (top < 0) return 0;
        ++curcol;
        if (curcol - left >= placedcols_) curcol = left, ++currow;
        if (!inblock(currow, curcol) || std::strcmp(text, "0") == 0) return 0;
        // Laid over the new, empty cell as the grid stores a cell: the load
        // brackets it (one transaction, updates locked, a redraw at the end)
        // and no cell of the block is read-only.
        grid->StoreStyleRowCol(static_cast<ROWCOL>(currow), static_cast<ROWCOL>(curcol),
                               &styleof(text, length), gxOverride);
        return 0;
    }
    case kvalue:
        if (length > 0 && inblock(currow, curcol))
            grid->SetExpressionRowCol(static_cast<ROWCOL>(currow), static_cast<ROWCOL>(curcol), text, 0);
        return 0;
    case kcovered: {
        if (top < 0) return 0;
        long long n[4] = {};
        const char* p = text;
        for (long long& v : n)
            if (!number(p, &v)) return 0;
        const long long t = n[0] + top - 1, l = n[1] + left - 1, b = n[2] + top - 1, r = n[3] + left - 1;
        if (t > b || l > r || !inblock(t, l) || !inblock(b, r)) return 0;
        grid->SetCoveredCellsRowCol(static_cast<ROWCOL>(t), static_cast<ROWCOL>(l), static_cast<ROWCOL>(b),
                                    static_cast<ROWCOL>(r));
        return 0;
    }
    case kend:
        ended_ = true;
        if (top < 0) return 0;
        grid->SetSelection(nullptr);
        {
            // The cursor's cell, kept inside the block.
            long long b = currow, r = curcol;
            if (b - top >= placedrows_) b = top + placedrows_ - 1;
            if (r - left >= placedcols_) r = left + placedcols_ - 1;
            if (b >= top && r >= left)
                grid->SelectRange(CGXRange(static_cast<ROWCOL>(top), static_cast<ROWCOL>(left),
                                           static_cast<ROWCOL>(b), static_cast<ROWCOL>(r)));
        }
        return 0;
    default:
        // The start record, the tag, the version and unknown types.
        return 0;
    }
}

// ---- the temporary file -------------------------------------------------------------------------

int wsmaketemp(const char* target, char* out, std::size_t size) noexcept {
    if (!out || size == 0) return -1;
    out[0] = 0;
    if (!target || !*target) return -1;
    static std::atomic<unsigned> serial{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[64];
        std::snprintf(name, sizeof name, ".~%ld-%u.tmp", static_cast<long>(::getpid()), ++serial);
        const std::size_t need = std::strlen(target) + std::strlen(name) + 1;
        if (need > size) return -1;
        std::snprintf(out, size, "%s%s", target, name);
        const int fd = win32::open(out, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return 0;
        }
        if (errno != EEXIST) break;
    }
    out[0] = 0;
    return -1;
}

void wsfileerror(const char* path, int err) {
    CFileException e;
    e.m_cause = CFileException::OsErrorToException(err);
    if (e.m_cause == CFileException::none) e.m_cause = CFileException::genericException;
    e.m_lOsError = err;
    e.m_strFileName = path;
    e.ReportError();
}

int wsreadonly(const char* path) noexcept {
    struct ::stat st {};
    if (!path || win32::stat(path, &st) != 0) return 0;
    return S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR) ? 1 : 0;
}

int wsreplacefile(const char* temp, const char* target) noexcept {
    bool ok = temp && target && *temp && *target;
    if (ok) {
        const int fd = win32::open(temp, O_RDONLY | O_CLOEXEC);
        ok = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
    }
    struct ::stat st {};
    if (ok && win32::stat(target, &st) == 0)
        ok = ::chmod(win32::hostpath(temp).c_str(), st.st_mode & 07777) == 0;
    if (ok) ok = MoveFileExA(temp, target, MOVEFILE_REPLACE_EXISTING) != FALSE;
    if (!ok) {
        if (temp && *temp) win32::unlink(temp);
        return -1;
    }
    // The rename itself reaches the disk with its folder.
    std::string folder = win32::hostpath(target);
    const std::size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return 0;
}

// ---- the grid's file operations ----------------------------------------------------------------

int casgrid::save(const char* path) {
    CFileDialog dlg(FALSE, ".aws", "Untitled",
                    OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOREADONLYRETURN | OFN_NOTESTFILECREATE,
                    kfilter, this);
    dlg.m_ofn.lpstrInitialDir = glob.userdir;
    if (GetRowCount() == 0 || GetColCount() == 0) {
        AfxMessageBox("There are no cells to save", MB_OK);
        return 1;
    }
    std::string target = path ? path : "";
    if (target.empty()) {
        if (filepath[0]) {
            target = filepath;
        } else {
            if (dlg.DoModal() != IDOK) return 2;
            target = dlg.GetPathName().GetString();
            if (target.empty()) return 2;
        }
    }
    // The records go to a new file beside the target, which replaces the
    // target only when all of it is on disk: a failure or a Stop leaves
    // the old file as it was.
    int result = -1;
    int err = 0;  // the cause of a failure, for the message
    char temp[kpath + 64];
    const int readonly = wsreadonly(target.c_str());
    if (readonly) {
        err = EACCES;
    } else if (wsmaketemp(target.c_str(), temp, sizeof temp) != 0) {
        err = errno;
    } else {
        {
            cab::cfh fh;
            errno = 0;
            if (fh.open(temp, cab::of::RDWR | cab::of::CREAT | cab::of::TRUNC | cab::of::BINARY) == 0) {
                casltdrec rec(this, &fh);
                result = rec.save();
                if (result == 0 && fh.flush() != 0) result = -1;
                if (result < 0) err = errno;
                if (fh.close() != 0 && result == 0) result = -1, err = errno;
            } else {
                err = errno;
            }
        }
        if (result == 0) {
            result = wsreplacefile(temp, target.c_str());
            if (result != 0) err = errno;
        } else {
            win32::unlink(temp);
        }
    }
    if (result == 0) SetModifiedFlag(FALSE);
    // A save that failed says so (a Stop is the user's own choice); the
    // file on disk is as it was.
    if (result < 0) wsfileerror(target.c_str(), err);
    SetFocus();
    return result;
}

int casgrid::open(const char* path, int flag) {
    CFileDialog dlg(TRUE, nullptr, "*.aws", OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, kfilter,
                    this);
    dlg.m_ofn.lpstrInitialDir = glob.userdir;
    if (!flag && modified) {
        const int answer = ask("Save changes made to this file", MB_YESNOCANCEL | MB_ICONEXCLAMATION);
        if (answer == IDCANCEL) return -1;
        // A save that was cancelled or failed keeps the changes: the sheet
        // is not replaced.
        if (answer == IDYES) {
            const int saved = save("");
            if (saved == 2 || saved < 0) return -1;
        }
    }
    std::string file = path ? path : "";
    if (file.empty() && dlg.DoModal() == IDOK) file = dlg.GetPathName().GetString();
    if (!file.empty()) openfile(file.c_str());
    SetFocus();
    return 0;
}

int casgrid::openfile(const char* name) {
    // A copy: the caller may pass this sheet's own file path.
    const std::string file = name ? name : "";
    const char* path = file.c_str();
    cab::cfh fh;
    casltdrec rec(this, &fh);
    // The file is opened (for reading only) before anything is cleared: a
    // file that cannot be read leaves the sheet as it was.
    if (rec.openread(path) != 0) {
        ask("Cannot open the worksheet file " + file + ".", MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    strncpyz(filepath, path);
    GetParam()->EnableUndo(FALSE);
    {
        CWaitCursor wait;
        const BOOL locked = LockUpdate(TRUE);
        BeginTrans("Open");
        SetColCount(0);
        SetRowCount(0);
        SetCurrentCell(0, 0);
        rec.readall();
        fh.close();
        lockheaders(1);
        CommitTrans();
        SetSelection(nullptr);
        LockUpdate(locked);
        Redraw();
    }
    SetModifiedFlag(FALSE);
    GetParam()->EnableUndo(TRUE);
    // Old steps would apply to the new content.
    GetParam()->EmptyUndoList();
    GetParam()->EmptyRedoList();
    if (!rec.complete()) {
        // Only part of the file came in: no later save without a dialog may
        // write over it, and the sheet counts as changed.
        ask("The worksheet file " + file + " is damaged; only part of it could be read.",
            MB_OK | MB_ICONEXCLAMATION);
        filepath[0] = 0;
        SetModifiedFlag(TRUE);
    }
    return 0;
}
