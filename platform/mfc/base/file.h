#pragma once
// CFile: a file opened by a Windows-style path (through win32::hostpath),
// read and written in bytes; CFileException: why an open failed, and the
// framework's message naming the file. The file object owns its
// descriptor and closes it when it goes.
#include "mfc/base/cstring.h"

class CFileException {
public:
    // Causes (the values of the framework's table).
    enum {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };
    int m_cause = none;
    LONG m_lOsError = 0;
    CString m_strFileName;

    // The cause from a C library error number.
    static int OsErrorToException(LONG err) noexcept;
    // Shows the framework's file-error message naming the file (string
    // AFX_IDP_FILE_ERROR of the framework texts, "%1" being the name) in a
    // message box; answers the box's result.
    int ReportError(UINT type = MB_OK, UINT message_id = 0) const;
    // The message text ReportError shows.
    CString GetErrorMessage() const;
};

class CFile {
public:
    // Open flags (combine one access mode with modeCreate and modeNoTruncate).
    enum {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareDenyNone = 0x0040,
        modeNoTruncate = 0x10000,
        modeCreate = 0x1000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };

    CFile() = default;
    ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens path; on failure answers FALSE and, when error is given,
    // fills its cause and file name.
    BOOL Open(LPCSTR path, UINT flags, CFileException* error = nullptr);
    // Writes all count bytes; FALSE when the file is not open or a write
    // fails (the framework throws there; here the caller checks).
    BOOL Write(const void* data, UINT count);
    // Reads up to count bytes; the number read, 0 at the end or on failure.
    UINT Read(void* data, UINT count);
    void Close();
    BOOL IsOpen() const noexcept { return fd_ >= 0; }
    const CString& GetFilePath() const noexcept { return path_; }

private:
    int fd_ = -1;
    bool writes_ = false;  // opened for writing: its close counts as a change of files
    CString path_;
};
