/*
 * Answers registry calls from two sources: a few fixed keys computed from the running system, and
 * an ini file in the configuration folder. A key handle stands for nothing but a full path such as
 * HKEY_CURRENT_USER\Software\Foo; that path is the section name in the file, and each value is one
 * entry whose text starts with its type. Queries go through read_value, which asks system_value
 * first and stored_value second. Writes and deletions go to the file through
 * WritePrivateProfileStringA, and nothing is cached here between calls.
 */
#include "win32/registry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "win32/folders.h"
#include "win32/handles.h"
#include "win32/ini.h"
#include "win32/ini_doc.h"
#include "win32/ini_store.h"
#include "win32/module.h"
#include "win32/path.h"

namespace win32 {

const char kChartClassId[] = "{4D45524F-5641-4E49-5843-484152540001}";

namespace {

// Holds only the path, so an open handle does not show that the key has any values or is present
// in the file.
struct key_object : kobject {
    std::string path;
};

struct value {
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;
};

// The predefined roots are constants, not entries of the handle table, so they have to be
// recognised before handle_as is tried. Null means the key is not one of them.
const char* root_name(HKEY k) {
    if (k == HKEY_CLASSES_ROOT) return "HKEY_CLASSES_ROOT";
    if (k == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
    if (k == HKEY_LOCAL_MACHINE) return "HKEY_LOCAL_MACHINE";
    if (k == HKEY_USERS) return "HKEY_USERS";
    return nullptr;
}

// The path a key handle names, false for an invalid handle.
bool key_path(HKEY k, std::string* out) {
    if (const char* r = root_name(k)) {
        *out = r;
        return true;
    }
    auto o = handle_as<key_object>(reinterpret_cast<HANDLE>(k));
    if (!o) return false;
    *out = o->path;
    return true;
}

// Appends a subkey with single backslashes between the parts and takes "/" as a separator too.
// HKEY_CURRENT_USER with "Software/Foo\" gives HKEY_CURRENT_USER\Software\Foo: the first letter
// brings in the joining backslash, and the last separator is dropped. A null or empty subkey gives
// the base itself.
std::string join(const std::string& base, const char* sub) {
    std::string out = base;
    if (!sub) return out;
    for (const char* p = sub; *p; ++p) {
        char c = *p == '/' ? '\\' : *p;
        if (c == '\\' && (out.empty() || out.back() == '\\')) continue;
        if (c == '\\' && !p[1]) break;
        if (out.size() == base.size() && c != '\\') out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

// The closing zero is part of the data and of the reported size, so "ab" takes 3 bytes.
value sz(const std::string& s) {
    value v;
    v.type = REG_SZ;
    v.bytes.assign(s.begin(), s.end());
    v.bytes.push_back(0);
    return v;
}

// The first file that opens decides, even when it has no PRETTY_NAME line; the name is then empty.
// Matching quotes around the name are removed.
std::string os_pretty_name() {
    for (const char* f : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::FILE* fp = std::fopen(f, "re");
        if (!fp) continue;
        char line[512];
        std::string name;
        while (std::fgets(line, sizeof line, fp)) {
            if (std::strncmp(line, "PRETTY_NAME=", 12) != 0) continue;
            name = line + 12;
            while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
            if (name.size() >= 2 && (name[0] == '"' || name[0] == '\'') && name.back() == name[0])
                name = name.substr(1, name.size() - 2);
            break;
        }
        std::fclose(fp);
        return name;
    }
    return std::string();
}

// Keys that answer from the system; their parents exist too.
std::vector<std::string> system_keys() {
    std::string id = kChartClassId;
    // system_value picks these by index, so their order must not change without changing it there:
    // 0 carries ProductName, 1 the class id, 2 and 3 the path of this module.
    return {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
            "HKEY_CLASSES_ROOT\\TeeChart.ChartGrid\\clsid",
            "HKEY_CLASSES_ROOT\\CLSID\\" + id + "\\InprocServer32",
            "HKEY_CLASSES_ROOT\\Wow6432Node\\CLSID\\" + id + "\\InprocServer32"};
}

bool system_value(const std::string& path, const std::string& name, value* out) {
    auto keys = system_keys();
    if (name_ieq(path.c_str(), keys[0].c_str()) && name_ieq(name.c_str(), "ProductName")) {
        *out = sz(os_pretty_name());
        return true;
    }
    // Apart from ProductName, only the unnamed default value of a key is answered here.
    if (!name.empty()) return false;
    if (name_ieq(path.c_str(), keys[1].c_str())) {
        *out = sz(kChartClassId);
        return true;
    }
    if (name_ieq(path.c_str(), keys[2].c_str()) || name_ieq(path.c_str(), keys[3].c_str())) {
        *out = sz(module_path());
        return true;
    }
    return false;
}

// True when s is prefix itself or a key below it. The match must end at a backslash:
// HKEY_USERS\App covers HKEY_USERS\App\Sub but not HKEY_USERS\Apple.
bool is_prefix_ci(const std::string& prefix, const std::string& s) {
    if (s.size() < prefix.size()) return false;
    if (!name_ieq(s.substr(0, prefix.size()).c_str(), prefix.c_str())) return false;
    return s.size() == prefix.size() || s[prefix.size()] == '\\';
}

// The file lists only keys that have values, so a parent exists through its children: a section
// HKEY_CURRENT_USER\Software\Foo makes HKEY_CURRENT_USER\Software exist as well. A key just made
// by RegCreateKeyExA is not found here until a value is set in it.
bool key_exists(const std::string& path) {
    if (path.find('\\') == std::string::npos) return true;  // a root
    for (const std::string& k : system_keys())
        if (is_prefix_ci(path, k)) return true;
    bool found = false;
    auto f = ini::read(registry_file().c_str(), &found);
    for (const std::string& s : f->lines().section_names())
        if (is_prefix_ci(path, s)) return true;
    return false;
}

int hexval(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads the text forms that RegSetValueExA writes. The unnamed value is kept under "@", since an
// ini entry needs a name. Text without a known type prefix counts as no value.
bool stored_value(const std::string& path, const std::string& name, value* out) {
    bool found = false;
    auto f = ini::read(registry_file().c_str(), &found);
    if (!found) return false;
    int k = f->find_key(path.c_str(), name.empty() ? "@" : name.c_str());
    if (k < 0) return false;
    std::string t(f->value_at(k));
    if (t.compare(0, 3, "sz:") == 0) {
        *out = sz(t.substr(3));
        return true;
    }
    if (t.compare(0, 6, "dword:") == 0) {
        // The digits are hexadecimal: "dword:0000000a" gives 10, handed out as the four bytes of a
        // DWORD in the machine's own order.
        DWORD n = static_cast<DWORD>(std::strtoul(t.c_str() + 6, nullptr, 16));
        out->type = REG_DWORD;
        out->bytes.assign(reinterpret_cast<BYTE*>(&n), reinterpret_cast<BYTE*>(&n) + 4);
        return true;
    }
    if (t.compare(0, 7, "binary:") == 0) {
        out->type = REG_BINARY;
        out->bytes.clear();
        // Two digits make a byte: "binary:0aff" gives 10 and 255. A single digit at the end is
        // ignored, and the first character that is not a hex digit ends the data.
        for (std::size_t i = 7; i + 1 < t.size(); i += 2) {
            int hi = hexval(t[i]), lo = hexval(t[i + 1]);
            if (hi < 0 || lo < 0) break;
            out->bytes.push_back(static_cast<BYTE>(hi * 16 + lo));
        }
        return true;
    }
    return false;
}

// The system's answer comes first, so an entry in the file cannot replace it.
LSTATUS read_value(const std::string& path, const char* name, value* out) {
    std::string n = name ? name : "";
    if (system_value(path, n, out) || stored_value(path, n, out)) return ERROR_SUCCESS;
    return ERROR_FILE_NOT_FOUND;
}

HKEY open_handle(const std::string& path) {
    auto o = std::make_shared<key_object>();
    o->path = path;
    return reinterpret_cast<HKEY>(handle_new(o));
}

}  // namespace

std::string registry_file() { return config_dir() + "/registry.ini"; }

}  // namespace win32

LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subkey, DWORD, REGSAM, PHKEY out) {
    std::string base;
    if (!out) return ERROR_INVALID_PARAMETER;
    *out = nullptr;
    if (!win32::key_path(key, &base)) return ERROR_INVALID_HANDLE;
    std::string path = win32::join(base, subkey);
    // Opening never creates: a missing key leaves *out null, whereas RegCreateKeyExA gives a
    // handle either way.
    if (!win32::key_exists(path)) return ERROR_FILE_NOT_FOUND;
    *out = win32::open_handle(path);
    return *out ? ERROR_SUCCESS : ERROR_NOT_ENOUGH_MEMORY;
}

LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subkey, DWORD, LPSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES,
                        PHKEY out, LPDWORD disposition) {
    std::string base;
    if (!out) return ERROR_INVALID_PARAMETER;
    *out = nullptr;
    if (!win32::key_path(key, &base)) return ERROR_INVALID_HANDLE;
    std::string path = win32::join(base, subkey);
    // A key without values is not written down; it appears in the file
    // with its first value.
    if (disposition) *disposition = win32::key_exists(path) ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    *out = win32::open_handle(path);
    return *out ? ERROR_SUCCESS : ERROR_NOT_ENOUGH_MEMORY;
}

LSTATUS RegCloseKey(HKEY key) {
    // Roots are never opened, so closing one succeeds and does nothing.
    if (win32::root_name(key)) return ERROR_SUCCESS;
    // The type is checked before the drop, so that a handle of another kind passed by mistake is
    // not released here.
    if (!win32::handle_as<win32::key_object>(reinterpret_cast<HANDLE>(key))) return ERROR_INVALID_HANDLE;
    win32::handle_drop(reinterpret_cast<HANDLE>(key));
    return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD cb) {
    std::string path;
    if (!win32::key_path(key, &path)) return ERROR_INVALID_HANDLE;
    if (data && !cb) return ERROR_INVALID_PARAMETER;
    win32::value v;
    LSTATUS rc = win32::read_value(path, name, &v);
    if (rc != ERROR_SUCCESS) return rc;
    if (type) *type = v.type;
    DWORD size = static_cast<DWORD>(v.bytes.size());
    // Without cb the caller learns only the type and that the value exists.
    if (!cb) return ERROR_SUCCESS;
    // A short buffer gets nothing copied, only the size it needs: "abc" with room for 3 gives
    // ERROR_MORE_DATA and *cb = 4. With null data the call succeeds and reports the size alone, so
    // callers can ask first and allocate afterwards.
    if (data && *cb < size) {
        *cb = size;
        return ERROR_MORE_DATA;
    }
    if (data && size) std::memcpy(data, v.bytes.data(), size);
    *cb = size;
    return ERROR_SUCCESS;
}

LSTATUS RegQueryValueA(HKEY key, LPCSTR subkey, LPSTR out, PLONG cb) {
    std::string base;
    if (!win32::key_path(key, &base)) return ERROR_INVALID_HANDLE;
    std::string path = win32::join(base, subkey);
    if (!win32::key_exists(path)) return ERROR_FILE_NOT_FOUND;
    win32::value v;
    // An existing key without a default string reads as "", which is 1 byte with its zero; only a
    // missing key is an error.
    if (win32::read_value(path, nullptr, &v) != ERROR_SUCCESS || v.type != REG_SZ) v = win32::sz("");
    LONG size = static_cast<LONG>(v.bytes.size());
    if (!cb) return out ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    if (out && *cb < size) {
        *cb = size;
        return ERROR_MORE_DATA;
    }
    if (out) std::memcpy(out, v.bytes.data(), static_cast<std::size_t>(size));
    *cb = size;
    return ERROR_SUCCESS;
}

// The value is turned into one line of text that stored_value can read back. REG_EXPAND_SZ shares
// the "sz:" form and so comes back as REG_SZ. A string ends at its first zero or after cb bytes,
// whichever comes first.
LSTATUS RegSetValueExA(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD cb) {
    std::string path;
    if (!win32::key_path(key, &path)) return ERROR_INVALID_HANDLE;
    if (!data && cb) return ERROR_INVALID_PARAMETER;
    std::string text;
    switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
        // Quoted, so blanks at either end survive the ini file's trimming.
        text = "\"sz:" +
               std::string(reinterpret_cast<const char*>(data),
                           strnlen(reinterpret_cast<const char*>(data), cb)) +
               "\"";
        break;
    case REG_DWORD: {
        // This also catches null data, which gets this far only with cb == 0.
        if (cb < 4) return ERROR_INVALID_PARAMETER;
        DWORD n;
        std::memcpy(&n, data, 4);
        char buf[20];
        std::snprintf(buf, sizeof buf, "dword:%08x", n);
        text = buf;
        break;
    }
    case REG_BINARY: {
        static const char hex[] = "0123456789abcdef";
        text = "binary:";
        for (DWORD i = 0; i < cb; ++i) {
            // High half first, so the byte 0x3f is written as "3f", the order in which
            // stored_value reads it.
            text.push_back(hex[data[i] >> 4]);
            text.push_back(hex[data[i] & 15]);
        }
        break;
    }
    default: return ERROR_INVALID_PARAMETER;
    }
    if (!win32::ensure_private_dir(win32::config_dir())) return ERROR_ACCESS_DENIED;
    std::string file = win32::registry_file();
    std::string vname = (name && name[0]) ? name : "@";
    return WritePrivateProfileStringA(path.c_str(), vname.c_str(), text.c_str(), file.c_str())
               ? ERROR_SUCCESS
               : ERROR_ACCESS_DENIED;
}

LSTATUS RegDeleteValueA(HKEY key, LPCSTR name) {
    std::string path;
    if (!win32::key_path(key, &path)) return ERROR_INVALID_HANDLE;
    win32::value v;
    // Only the file is asked, not the system keys: a value that exists solely as a system answer
    // cannot be deleted and gives ERROR_FILE_NOT_FOUND.
    if (!win32::stored_value(path, name ? name : "", &v)) return ERROR_FILE_NOT_FOUND;
    std::string file = win32::registry_file();
    std::string vname = (name && name[0]) ? name : "@";
    // A null text asks for the entry to be removed, whereas an empty one would store an empty
    // value.
    return WritePrivateProfileStringA(path.c_str(), vname.c_str(), nullptr, file.c_str())
               ? ERROR_SUCCESS
               : ERROR_ACCESS_DENIED;
}
