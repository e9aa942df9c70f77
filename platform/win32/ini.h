#pragma once
// Private-profile (ini) files with Windows' rules.
//
// Reading: section and key names compare ignoring case; values lose the
// blanks around them and one pair of enclosing quotes; a missing file,
// section or key gives the default (its trailing blanks removed). A file is
// parsed once and kept while it is unchanged on disk; a run of reads of an
// unchanged file looks at the disk only now and then (see ini_cache.h).
// Writing keeps the file's layout, comments and line ends; each write is
// read, change, write a temporary file beside it and rename it over the
// old one, under a flock on a lock file beside the file (".<name>.lock"),
// so a crash never leaves half a file and two programs never lose each
// other's writes. The old file's permission bits are kept.
#include <string>

#include "win32/types.h"

// section null: every section name, each ended by a zero, the list ended by
// one more zero; key null: every key of the section, the same way. A cut
// list answers size - 2, a cut value size - 1.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defval, LPSTR buf, DWORD size, LPCSTR file);
// The value as a decimal integer: a missing key or file gives the default,
// a value not starting with a number 0, a negative number its UINT bits.
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defval, LPCSTR file);
// value null deletes the key, key null deletes the section; the file and
// the section are created when missing.
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

inline DWORD GetPrivateProfileString(LPCSTR s, LPCSTR k, LPCSTR d, LPSTR b, DWORD n, LPCSTR f) {
    return GetPrivateProfileStringA(s, k, d, b, n, f);
}
inline UINT GetPrivateProfileInt(LPCSTR s, LPCSTR k, INT d, LPCSTR f) {
    return GetPrivateProfileIntA(s, k, d, f);
}
inline BOOL WritePrivateProfileString(LPCSTR s, LPCSTR k, LPCSTR v, LPCSTR f) {
    return WritePrivateProfileStringA(s, k, v, f);
}

namespace win32 {

// While a batch for a path lives, WritePrivateProfileStringA on that path is
// collected (reads see the collected changes); commit() or the end of the
// batch writes them all with one read, one lock and one rename.
class IniBatch {
public:
    explicit IniBatch(const char* file);
    ~IniBatch();
    IniBatch(const IniBatch&) = delete;
    IniBatch& operator=(const IniBatch&) = delete;
    // Writes what was collected; false when the file could not be written.
    bool commit();

private:
    std::string path_;
    bool owner_ = false;
};

}  // namespace win32
