// The application's profile values: the registry stand-in once a registry
// key is set, else a private ini file in the configuration folder.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "mfc/wnd/winapp.h"
#include "win32/folders.h"
#include "win32/ini.h"
#include "win32/registry.h"

namespace {

// Reads and writes settings addressed by section and entry, choosing the store anew on each call:
// the registry when m_pszRegistryKey is not empty, else an ini file. The helpers build the key
// path or file name from the application's names, taking the first that is not empty of profile,
// application and executable name. Changing the registry key or a name therefore points later
// calls at another place, and values already written stay behind. CWinAppEx works on top of these
// calls with m_reg_base as the section, and keeps the main window's placement as three entries in
// a section below it.
const char* profile_name(const CWinApp& app) {
    if (app.m_pszProfileName && app.m_pszProfileName[0]) return app.m_pszProfileName;
    if (app.m_pszAppName && app.m_pszAppName[0]) return app.m_pszAppName;
    if (app.m_pszExeName && app.m_pszExeName[0]) return app.m_pszExeName;
    return "";
}

bool uses_registry(const CWinApp& app) { return app.m_pszRegistryKey && app.m_pszRegistryKey[0]; }

// "Software\<key>\<profile name>" below HKEY_CURRENT_USER.
std::string app_key_path(const CWinApp& app) {
    std::string path = "Software\\";
    path += app.m_pszRegistryKey;
    const char* name = profile_name(app);
    if (name[0]) {
        path += '\\';
        path += name;
    }
    return path;
}

// A section may itself hold backslashes and so name nested keys; a null or empty one gives the
// application's own key.
std::string section_path(const CWinApp& app, LPCSTR section) {
    std::string path = app_key_path(app);
    if (section && section[0]) {
        path += '\\';
        path += section;
    }
    return path;
}

// The ini file used before a registry key is set: a bare name lives in the
// configuration folder, a name with a folder is taken as it is.
std::string ini_file(const CWinApp& app) {
    std::string name = profile_name(app);
    if (name.empty()) name = "application";
    // Only a name that did not come from m_pszProfileName gets the extension: application name
    // "Editor" gives "Editor.ini", while a profile name "editor.cfg" stays as it is.
    if (!app.m_pszProfileName || !app.m_pszProfileName[0]) name += ".ini";
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return name;
    return win32::config_dir() + "/" + name;
}

// Opens an existing key for reading; null when it is missing.
HKEY open_existing(const std::string& path) {
    HKEY k = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return nullptr;
    return k;
}

// Opens the key or makes it when missing; the caller closes the handle, and null means failure.
HKEY create_key(const std::string& path) {
    HKEY k = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &k, nullptr) != ERROR_SUCCESS)
        return nullptr;
    return k;
}

// Matches whole path parts with ASCII case folded: the prefix "A\Tool" matches "a\tool" and
// "A\Tool\Bars" but not "A\Toolbox".
bool ieq_prefix(const std::string& prefix, const std::string& s) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char a = prefix[i], b = s[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
        if (a != b) return false;
    }
    return s.size() == prefix.size() || s[prefix.size()] == '\\';
}

// Every section of an ini file (names as written).
std::vector<std::string> ini_sections(const std::string& file) {
    std::vector<char> buf(4096);
    for (;;) {
        DWORD n = GetPrivateProfileStringA(nullptr, nullptr, "", buf.data(), static_cast<DWORD>(buf.size()),
                                           file.c_str());
        // A list of names that was cut short returns the size less 2: 4094 for 4096 bytes, so 4094
        // + 2 < 4096 fails and the buffer doubles.
        if (n + 2 < buf.size()) break;
        buf.resize(buf.size() * 2);
    }
    std::vector<std::string> out;
    // The names lie one after another, each with its terminator, and an empty name ends the list.
    for (const char* p = buf.data(); *p; p += std::strlen(p) + 1) out.emplace_back(p);
    return out;
}

std::string read_ini_string(const std::string& file, LPCSTR section, LPCSTR entry, LPCSTR def) {
    std::vector<char> buf(256);
    for (;;) {
        DWORD n = GetPrivateProfileStringA(section, entry, def ? def : "", buf.data(),
                                           static_cast<DWORD>(buf.size()), file.c_str());
        // A single value that was cut short returns the size less 1. A text of exactly 255 bytes
        // looks the same in 256 bytes, and is just read again with 512.
        if (n + 1 < buf.size()) return std::string(buf.data(), n);
        buf.resize(buf.size() * 2);
    }
}

}  // namespace

// Makes the key when it is missing. The caller must close the handle; null also means that no
// registry key is set.
HKEY CWinApp::GetAppRegistryKey() {
    if (!uses_registry(*this)) return nullptr;
    return create_key(app_key_path(*this));
}

HKEY CWinApp::GetSectionKey(LPCSTR section) {
    if (!uses_registry(*this)) return nullptr;
    return create_key(section_path(*this, section));
}

// A negative default or value passes through the unsigned result unchanged in its bits, so a cast
// to int gives it back.
UINT CWinApp::GetProfileInt(LPCSTR section, LPCSTR entry, int def) {
    if (!section || !entry) return static_cast<UINT>(def);
    if (!uses_registry(*this)) return GetPrivateProfileIntA(section, entry, def, ini_file(*this).c_str());
    // Reading uses open_existing, so asking for a missing value leaves no empty key behind.
    HKEY k = open_existing(section_path(*this, section));
    if (!k) return static_cast<UINT>(def);
    DWORD type = REG_NONE, value = 0, cb = sizeof value;
    LSTATUS rc = RegQueryValueExA(k, entry, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &cb);
    RegCloseKey(k);
    // A value of another type or size counts as missing: a stored text "5" gives the default, not
    // its bytes as a number.
    if (rc != ERROR_SUCCESS || type != REG_DWORD || cb != sizeof value) return static_cast<UINT>(def);
    return value;
}

BOOL CWinApp::WriteProfileInt(LPCSTR section, LPCSTR entry, int value) {
    if (!section || !entry) return FALSE;
    if (!uses_registry(*this)) {
        // The longest int, "-2147483648", needs 12 bytes with its terminator.
        char text[16];
        std::snprintf(text, sizeof text, "%d", value);
        return WriteProfileString(section, entry, text);
    }
    HKEY k = GetSectionKey(section);
    if (!k) return FALSE;
    DWORD bits = static_cast<DWORD>(value);
    LSTATUS rc = RegSetValueExA(k, entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&bits), sizeof bits);
    RegCloseKey(k);
    return rc == ERROR_SUCCESS;
}

CString CWinApp::GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR def) {
    // A null section or entry would make the ini reader list names instead.
    if (!section || !entry) return CString(def);
    if (!uses_registry(*this)) return CString(read_ini_string(ini_file(*this), section, entry, def).c_str());
    HKEY k = open_existing(section_path(*this, section));
    if (!k) return CString(def);
    DWORD type = REG_NONE, cb = 0;
    // Each failure below falls through to this default.
    CString out(def);
    // The first query passes no buffer and learns only the type and size.
    if (RegQueryValueExA(k, entry, nullptr, &type, nullptr, &cb) == ERROR_SUCCESS && type == REG_SZ) {
        // The size counts the terminator; a stored text never runs past it.
        std::vector<char> buf(static_cast<std::size_t>(cb) + 1, '\0');
        // Offering cb and not the whole buffer keeps the last zero byte out of the query's reach.
        DWORD got = cb;
        if (RegQueryValueExA(k, entry, nullptr, &type, reinterpret_cast<LPBYTE>(buf.data()), &got) ==
            ERROR_SUCCESS)
            out = CString(buf.data(), static_cast<int>(strnlen(buf.data(), got)));
    }
    RegCloseKey(k);
    return out;
}

// A null entry deletes the section and a null value deletes the entry, in either store.
BOOL CWinApp::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) {
    // An empty section is refused because section_path would then name the application's own key,
    // and a null entry would delete all its settings.
    if (!section || !section[0]) return FALSE;
    if (!uses_registry(*this)) {
        std::string file = ini_file(*this);
        // rfind at position 0 is a starts-with test: only a file in the configuration folder needs
        // that folder made ready first.
        if (file.rfind(win32::config_dir(), 0) == 0 && !win32::ensure_private_dir(win32::config_dir()))
            return FALSE;
        return WritePrivateProfileStringA(section, entry, value, file.c_str());
    }
    if (!entry) {
        // The section and every key below it.
        std::string full = "HKEY_CURRENT_USER\\" + section_path(*this, section);
        std::string file = win32::registry_file();
        // One failed deletion is remembered but does not stop the others; no matching section at
        // all still counts as success.
        BOOL ok = TRUE;
        for (const std::string& s : ini_sections(file))
            if (ieq_prefix(full, s) && !WritePrivateProfileStringA(s.c_str(), nullptr, nullptr, file.c_str()))
                ok = FALSE;
        return ok;
    }
    if (!value) {
        // Opened without creating, so deleting from a missing section fails and does not make the
        // key.
        HKEY k = open_existing(section_path(*this, section));
        if (!k) return FALSE;
        LSTATUS rc = RegDeleteValueA(k, entry);
        RegCloseKey(k);
        return rc == ERROR_SUCCESS;
    }
    HKEY k = GetSectionKey(section);
    if (!k) return FALSE;
    // The stored size counts the terminator: "abc" is written as 4 bytes.
    LSTATUS rc = RegSetValueExA(k, entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                                static_cast<DWORD>(std::strlen(value) + 1));
    RegCloseKey(k);
    return rc == ERROR_SUCCESS;
}

void CWinAppEx::SetRegistryBase(LPCSTR section) {
    m_reg_base = (section && section[0]) ? section : "Workspace";
}

int CWinAppEx::GetInt(LPCSTR entry, int def) {
    return static_cast<int>(GetProfileInt(m_reg_base.GetString(), entry, def));
}

BOOL CWinAppEx::WriteInt(LPCSTR entry, int value) {
    return WriteProfileInt(m_reg_base.GetString(), entry, value);
}

CString CWinAppEx::GetString(LPCSTR entry, LPCSTR def) {
    return GetProfileString(m_reg_base.GetString(), entry, def);
}

BOOL CWinAppEx::WriteString(LPCSTR entry, LPCSTR value) {
    return WriteProfileString(m_reg_base.GetString(), entry, value);
}

namespace {
CString placement_section(const CWinAppEx& app) {
    return CString(app.GetRegistryBase()) + "\\WindowPlacement";
}
}  // namespace

// The three results are written only after every check has passed, so on FALSE the caller keeps
// its own values.
BOOL CWinAppEx::LoadWindowPlacement(CRect& normal, int& flags, int& show) {
    const CString section = placement_section(*this);
    const CString rect = GetProfileString(section, "MainWindowRect", "");
    int l = 0, t = 0, r = 0, b = 0;
    char extra = 0;
    // The trailing %c catches leftovers: "10,20,300,400" converts 4 fields, "10,20,300,400x"
    // converts 5 and "10,20,300" only 3.
    if (std::sscanf(rect.GetString(), "%d,%d,%d,%d%c", &l, &t, &r, &b, &extra) != 4) return FALSE;
    // A rectangle no window could have counts as none.
    if (r <= l || b <= t || r - l > 100000 || b - t > 100000) return FALSE;
    // The default of -1 makes a missing entry fail the next test; missing flags are accepted as 0.
    const int s = static_cast<int>(GetProfileInt(section, "ShowCmd", -1));
    if (s < 0) return FALSE;
    normal = CRect(l, t, r, b);
    flags = static_cast<int>(GetProfileInt(section, "Flags", 0));
    show = s;
    return TRUE;
}

BOOL CWinAppEx::StoreWindowPlacement(const CRect& normal, int flags, int show) {
    const CString section = placement_section(*this);
    char rect[80];
    std::snprintf(rect, sizeof rect, "%d,%d,%d,%d", normal.left, normal.top, normal.right, normal.bottom);
    // Stops at the first failure, but entries already written stay. ShowCmd comes last, so a first
    // store that breaks off leaves nothing LoadWindowPlacement accepts.
    return WriteProfileString(section, "MainWindowRect", rect) && WriteProfileInt(section, "Flags", flags) &&
           WriteProfileInt(section, "ShowCmd", show);
}
