// Directory and file-name parts of a path.
#include "textutil/paths.h"

#include <cstring>

namespace {

inline bool issep(char c) noexcept { return c == '/' || c == '\\'; }

// Copies n characters of src, cut to size-1, and terminates.
void put(char* dst, int size, const char* src, int n) noexcept {
    if (!dst || size <= 0) return;
    if (n > size - 1) n = size - 1;
    std::memmove(dst, src, static_cast<std::size_t>(n));
    dst[n] = '\0';
}

}  // namespace

tu::PathParts tu::pathparts(const char* path) noexcept {
    if (!path) path = "";
    int len = static_cast<int>(std::strlen(path));
    int filepos = len;
    int dirlen = -1;
    bool found = false;
    for (int i = len - 1; i >= 0; --i) {
        if (!issep(path[i])) continue;
        if (filepos == len && i + 1 < len && !issep(path[i + 1])) filepos = i + 1;
        if (i > 0 && !issep(path[i - 1])) {
            dirlen = i;
            found = true;
            break;
        }
    }
    // The file part is everything behind the last separator followed by a
    // non-separator; without any separator it is the whole path.
    if (filepos == len) {
        bool anysep = false;
        for (int i = 0; i < len; ++i) anysep = anysep || issep(path[i]);
        if (!anysep) filepos = 0;
    }
    if (!found) dirlen = filepos < len ? -1 : -2;
    return {dirlen, filepos};
}

int pathsplit(char* dir, int dirsize, char* file, int filesize, const char* path) noexcept {
    if (!path) path = "";
    tu::PathParts pp = tu::pathparts(path);
    char dirbuf[2];
    const char* dsrc = path;
    int dlen = pp.dirlen;
    if (pp.dirlen == -1) {
        dirbuf[0] = '.';
        dirbuf[1] = '\0';
        dsrc = dirbuf;
        dlen = 1;
    } else if (pp.dirlen == -2) {
        dlen = 0;
    }
    int flen = static_cast<int>(std::strlen(path + pp.filepos));
    // Either output may be the path's own buffer: write first the part
    // whose writing cannot clobber the other's source.
    if (file == path) {
        put(dir, dirsize, dsrc, dlen);
        put(file, filesize, path + pp.filepos, flen);
    } else {
        put(file, filesize, path + pp.filepos, flen);
        put(dir, dirsize, dsrc, dlen);
    }
    return 0;
}

char* pathdir(char* dst, int size, const char* path) noexcept {
    pathsplit(dst, size, nullptr, 0, path);
    return dst;
}

char* pathfile(char* dst, int size, const char* path) noexcept {
    pathsplit(nullptr, 0, dst, size, path);
    return dst;
}
