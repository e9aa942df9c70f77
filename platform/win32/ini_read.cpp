/*
 * Answers the private-profile reads. Each call gets a parsed snapshot from win32::ini::read, finds
 * a line index in it, and turns that line's value into text or a number. The text answers pass
 * through copy_list or copy_value, which cut to the caller's buffer and set ERROR_MORE_DATA when
 * they do.
 */
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "win32/ini.h"
#include "win32/ini_store.h"
#include "win32/lasterror.h"

namespace {

// A zero-ended list of zero-ended names; a list that does not fit is cut,
// ended by two zeros, and answers size - 2.
DWORD copy_list(const std::vector<std::string>& names, LPSTR buf, DWORD size) {
    if (!buf || size == 0) return 0;
    if (size == 1) {
        buf[0] = '\0';
        return 0;
    }
    DWORD used = 0;
    for (const std::string& n : names) {
        DWORD need = static_cast<DWORD>(n.size()) + 1;
        // One byte stays back for the list's own zero. With size 10, "abc" uses 4 bytes and
        // "defgh" needs 6, one too many: 4 characters "defg" still fit, zeros go to 8 and 9, and
        // the answer is 8.
        if (used + need > size - 1) {
            // Characters that still fit: none when the names so far fill
            // the list up to its last byte.
            DWORD room = used < size - 2 ? size - 2 - used : 0;
            std::memcpy(buf + used, n.data(), room);
            buf[size - 2] = '\0';
            buf[size - 1] = '\0';
            SetLastError(ERROR_MORE_DATA);
            return size - 2;
        }
        std::memcpy(buf + used, n.c_str(), need);
        used += need;
    }
    buf[used] = '\0';
    return used;
}

DWORD copy_value(std::string_view v, LPSTR buf, DWORD size) {
    if (!buf || size == 0) return 0;
    // Equal length is cut too, since the terminator needs a byte: "abcd" with size 4 gives "abc"
    // and 3.
    if (v.size() >= size) {
        std::memcpy(buf, v.data(), size - 1);
        buf[size - 1] = '\0';
        SetLastError(ERROR_MORE_DATA);
        return size - 1;
    }
    std::memcpy(buf, v.data(), v.size());
    buf[v.size()] = '\0';
    return static_cast<DWORD>(v.size());
}

}  // namespace

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defval, LPSTR buf, DWORD size,
                               LPCSTR file) {
    SetLastError(ERROR_SUCCESS);
    bool found = false;
    std::shared_ptr<const win32::ini::parsed> f = win32::ini::read(file, &found);
    if (!found) SetLastError(ERROR_FILE_NOT_FOUND);
    if (!section) return copy_list(f->lines().section_names(), buf, size);
    if (!key) return copy_list(f->lines().key_names(f->find_section(section)), buf, size);
    int k = f->find_key(section, key);
    if (k >= 0) return copy_value(f->value_at(k), buf, size);
    // The default loses its trailing blanks, as Windows strips them.
    std::string_view def = defval ? defval : "";
    while (!def.empty() && (def.back() == ' ' || def.back() == '\t')) def.remove_suffix(1);
    // Set before the copy, so that a cut default still ends with ERROR_MORE_DATA.
    if (found) SetLastError(ERROR_FILE_NOT_FOUND);
    return copy_value(def, buf, size);
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defval, LPCSTR file) {
    if (!section || !key) return static_cast<UINT>(defval);
    bool found = false;
    std::shared_ptr<const win32::ini::parsed> f = win32::ini::read(file, &found);
    int k = found ? f->find_key(section, key) : -1;
    if (k < 0) return static_cast<UINT>(defval);
    std::string_view v = f->value_at(k);
    std::size_t i = 0;
    bool neg = false;
    if (i < v.size() && (v[i] == '-' || v[i] == '+')) neg = v[i++] == '-';
    long long n = 0;
    // Reading stops at the first other character: "12abc" gives 12, and a value without digits
    // gives 0, not the default.
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
        n = n * 10 + (v[i] - '0');
        if (n > 0xFFFFFFFFLL) n = 0xFFFFFFFFLL;  // keeps the result within 32 bits
    }
    if (neg) n = -n;
    // A negative number wraps to its 32-bit pattern: "-1" gives 4294967295.
    return static_cast<UINT>(static_cast<std::uint32_t>(static_cast<std::int64_t>(n)));
}
