/*
 * Imitates library loading with a fixed list of names. A module's place in kModules is its index,
 * its handle is kModuleBase plus that index, and procs holds its entries by name. LoadLibraryA and
 * GetModuleHandleA turn a name into a handle, and GetProcAddress turns the handle back into the
 * index and looks up the entry. register_proc adds entries to the same tables.
 */
#include "win32/module.h"

#include <unistd.h>

#include <cstring>
#include <map>
#include <mutex>

#include "win32/lasterror.h"
#include "win32/path.h"

namespace win32 {
namespace {

HRESULT register_server() { return S_OK; }

// The order matters: builtins uses indexes 1 and 3, and GetModuleHandleA accepts only 0 and 1.
const char* const kModules[] = {"ntdll", "kernel32", "UNZIP32", "zantsys2.bin"};
constexpr int kModuleCount = 4;
// Handles are only numbers in a small range, not addresses to read from.
constexpr std::uintptr_t kModuleBase = 0x7E000010;

std::mutex g_lock;
// The callers hold g_lock, except builtins, whose single run finishes before they take it.
std::map<std::string, FARPROC>& procs(int module) {
    static std::map<std::string, FARPROC> tables[kModuleCount];
    return tables[module];
}

int module_index(const char* name) {
    if (!name) return -1;
    std::string n = name;
    // "UNZIP32.DLL" becomes "UNZIP32"; a name that is just ".dll" stays whole.
    if (n.size() > 4 && name_ieq(n.c_str() + n.size() - 4, ".dll")) n.resize(n.size() - 4);
    for (int i = 0; i < kModuleCount; ++i)
        if (name_ieq(n.c_str(), kModules[i])) return i;
    return -1;
}

HMODULE module_handle(int i) {
    return reinterpret_cast<HMODULE>(kModuleBase + static_cast<std::uintptr_t>(i));
}

int index_of(HMODULE h) {
    auto v = reinterpret_cast<std::uintptr_t>(h);
    // A null handle and INVALID_HANDLE_VALUE both lie outside the range and give -1.
    if (v < kModuleBase || v >= kModuleBase + kModuleCount) return -1;
    return static_cast<int>(v - kModuleBase);
}

void builtins() {
    static std::once_flag once;
    std::call_once(once, [] {
        procs(1)["IsWow64Process"] = reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&IsWow64Process));
        procs(3)["DllRegisterServer"] =
            reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&register_server));
    });
}

}  // namespace

std::string module_path() {
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return std::string();
    // readlink writes no terminating zero, so the length comes from its answer.
    return std::string(buf, static_cast<std::size_t>(n));
}

bool register_proc(const char* module, const char* name, FARPROC fn) {
    int i = module_index(module);
    if (i < 0 || !name) return false;
    // The built-in entries go in first; otherwise a later first lookup would overwrite an entry
    // registered under the same name.
    builtins();
    std::lock_guard<std::mutex> g(g_lock);
    procs(i)[name] = fn;
    return true;
}

}  // namespace win32

DWORD GetModuleFileNameA(HMODULE hmod, LPSTR buf, DWORD size) {
    if (hmod || !buf || size == 0) {
        SetLastError(hmod ? ERROR_MOD_NOT_FOUND : ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::string p = win32::module_path();
    if (p.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    // A path exactly as long as the buffer is cut too: "/a/bc" with size 5 gives "/a/b" and the
    // answer 5.
    if (p.size() >= size) {
        std::memcpy(buf, p.data(), size - 1);
        buf[size - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(buf, p.c_str(), p.size() + 1);
    return static_cast<DWORD>(p.size());
}

HMODULE GetModuleHandleA(LPCSTR name) {
    int i = win32::module_index(name);
    // Only the system modules count as loaded without LoadLibrary.
    if (i < 0 || i > 1) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return win32::module_handle(i);
}

HMODULE LoadLibraryA(LPCSTR name) {
    int i = win32::module_index(name);
    if (i < 0) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return win32::module_handle(i);
}

// Loads are not counted: this only checks the handle, which stays usable afterwards.
BOOL FreeLibrary(HMODULE hmod) { return win32::index_of(hmod) >= 0 ? TRUE : FALSE; }

FARPROC GetProcAddress(HMODULE hmod, LPCSTR name) {
    int i = win32::index_of(hmod);
    if (i < 0 || !name) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    win32::builtins();
    std::lock_guard<std::mutex> g(win32::g_lock);
    auto& t = win32::procs(i);
    // The lookup is exact, so entry names are case-sensitive, unlike module names.
    auto it = t.find(name);
    if (it == t.end()) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return it->second;
}

HANDLE GetCurrentProcess() { return INVALID_HANDLE_VALUE; }  // the pseudo-handle (HANDLE)-1

BOOL IsWow64Process(HANDLE, PBOOL wow64) {
    if (!wow64) return FALSE;
    // Answers TRUE on a 64-bit build, so the client reports a 64-bit platform.
    *wow64 = sizeof(void*) == 8 ? TRUE : FALSE;
    return TRUE;
}
