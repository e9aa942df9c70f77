// CFile over POSIX descriptors and the file-error message.
#include "mfc/base/file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "mfc/base/afx.h"
#include "win32/changes.h"
#include "win32/files.h"

namespace {
// The framework text's id (resources/common/framework.rcl).
constexpr UINT kFileErrorText = 61720;
}  // namespace

// Several error numbers share one cause, so the original number is kept in m_lOsError by Open.
// Numbers not listed become genericException.
int CFileException::OsErrorToException(LONG err) noexcept {
    switch (err) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EISDIR: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS: return accessDenied;
    case EBADF: return invalidFile;
    case ENOSPC: return diskFull;
    case EIO: return hardIO;
    default: return genericException;
    }
}

// Falls back to a built-in English text when the string resource is not loaded, so a message
// always comes out. For the name a.txt that text reads "An error occurred while accessing a.txt."
CString CFileException::GetErrorMessage() const {
    CString text;
    if (!text.LoadString(kFileErrorText)) text = "An error occurred while accessing %1.";
    const CString name = m_strFileName.IsEmpty() ? CString("an unnamed file") : m_strFileName;
    text.Replace("%1", name);
    return text;
}

int CFileException::ReportError(UINT type, UINT) const {
    return AfxMessageBox(GetErrorMessage().GetString(), type | MB_ICONEXCLAMATION);
}

CFile::~CFile() { Close(); }

// A file already open is closed first, so a failed Open leaves the object closed, not on its
// former file. The error object is reset before anything can fail, so old causes do not linger.
BOOL CFile::Open(LPCSTR path, UINT flags, CFileException* error) {
    Close();
    if (error) {
        error->m_cause = CFileException::none;
        error->m_lOsError = 0;
        error->m_strFileName = path ? path : "";
    }
    if (!path || !*path) {
        if (error) error->m_cause = CFileException::badPath;
        return FALSE;
    }
    int o = O_CLOEXEC;
    // modeRead is 0 and cannot be tested as a bit, so it is what remains when neither write flag
    // is set. modeReadWrite wins if both are.
    if (flags & modeReadWrite)
        o |= O_RDWR;
    else if (flags & modeWrite)
        o |= O_WRONLY;
    else
        o |= O_RDONLY;
    // modeCreate empties an existing file unless modeNoTruncate is given too; modeNoTruncate alone
    // has no effect.
    if (flags & modeCreate) o |= O_CREAT | ((flags & modeNoTruncate) ? 0 : O_TRUNC);
    const int fd = win32::open(path, o, 0666);
    if (fd < 0) {
        if (error) {
            error->m_lOsError = errno;
            error->m_cause = CFileException::OsErrorToException(errno);
        }
        return FALSE;
    }
    fd_ = fd;
    writes_ = (o & (O_WRONLY | O_RDWR)) != 0;
    path_ = path;
    return TRUE;
}

// write may take only part of the data, so the loop goes on with the rest: if 6 of 10 bytes are
// taken, p moves by 6 and 4 remain. After FALSE, some of the data may already be in the file.
BOOL CFile::Write(const void* data, UINT count) {
    if (fd_ < 0) return FALSE;
    const char* p = static_cast<const char*>(data);
    while (count > 0) {
        const ssize_t n = ::write(fd_, p, count);
        if (n < 0) {
            // A signal interrupted the call before anything was written, so the same bytes are
            // tried again.
            if (errno == EINTR) continue;
            return FALSE;
        }
        p += n;
        count -= static_cast<UINT>(n);
    }
    return TRUE;
}

// Only an interrupted call is repeated. One successful read ends the loop, so fewer than count
// bytes does not by itself mean the end of the file.
UINT CFile::Read(void* data, UINT count) {
    if (fd_ < 0) return 0;
    for (;;) {
        const ssize_t n = ::read(fd_, data, count);
        if (n >= 0) return static_cast<UINT>(n);
        if (errno != EINTR) return 0;
    }
}

// Can be called repeatedly: once fd_ is -1, nothing is closed or reported. The change is reported
// after the descriptor is closed, and fd_ must keep its value until both tests are done.
void CFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    if (fd_ >= 0 && writes_) win32::changed();
    fd_ = -1;
    writes_ = false;
    path_ = "";
}
