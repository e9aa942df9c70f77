// The charting control: found in the registry or registered from the
// start-up folder's copy; the lines go to the debug log at once and to the
// registration log, which the start-up writes after the login.
#include <cstdarg>
#include <cstring>

#include "app/cwinappex.h"
#include "core/cglob.h"
#include "mfc/base/afx.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "win32/files.h"
#include "win32/module.h"
#include "win32/registry.h"

namespace {

// Makes sure the charting control is registered before the client goes on. regchart reads the
// class id and then the server path from the registry, and accepts the path if the file can be
// reached. Otherwise it loads the library and calls its registration entry. iswow64 picks the
// registry branch to look in. The steps are reported through reglogline, which writes to the debug
// log and appends to the member buffer that clearreglog empties.
constexpr int kvalue = 1024;

// The default value of an HKCR key, "" when missing.
void classesroot(char* out, const char* key) {
    // Passes the buffer size in and receives the value's length back, so out must hold kvalue
    // bytes.
    LONG cb = kvalue;
    out[0] = 0;
    if (RegQueryValueA(HKEY_CLASSES_ROOT, key, out, &cb) != ERROR_SUCCESS) out[0] = 0;
    // Registry text may come back without a terminator, so the last byte is forced to zero.
    out[kvalue - 1] = 0;
}

// The system's product name (HKLM ...\CurrentVersion ProductName), "" when absent.
void productname(char* out, int size) {
    out[0] = 0;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", 0, KEY_READ,
                      &key) != ERROR_SUCCESS)
        return;
    DWORD cb = static_cast<DWORD>(size);
    DWORD type = 0;
    if (RegQueryValueExA(key, "ProductName", nullptr, &type, reinterpret_cast<LPBYTE>(out), &cb) !=
        ERROR_SUCCESS)
        out[0] = 0;
    out[size - 1] = 0;
    RegCloseKey(key);
}

constexpr char kloadfailed[] =
    "Unable to load chart functionalities from following file: \n%s\nPlease contact your administrator.\n"
    "Merovanix will now exit.";
constexpr char kregfailed[] =
    "Unable to register chart from the following file: \n%s\nPlease contact your administrator.\n"
    "Merovanix will now exit.";

}  // namespace

int cwinappex::iswow64() noexcept {
    // The function is looked up by name at run time, so a system without it gives 0 instead of
    // failing to start.
    HMODULE k = GetModuleHandleA("kernel32");
    if (!k) k = LoadLibraryA("kernel32");
    FARPROC fn = k ? GetProcAddress(k, "IsWow64Process") : nullptr;
    if (!fn) return 0;
    auto call = reinterpret_cast<BOOL (*)(HANDLE, PBOOL)>(reinterpret_cast<void (*)()>(fn));
    BOOL wow = FALSE;
    // Both the call and its result must be non-zero: a failed query counts as 0.
    return call(GetCurrentProcess(), &wow) && wow ? 1 : 0;
}

void cwinappex::clearreglog() noexcept { reglog_[0] = 0; }

void cwinappex::reglogline(const char* fmt, ...) {
    // Longer lines are cut to 3071 characters in both logs.
    char line[3 * kvalue];
    std::va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(line, sizeof line, fmt, ap);
    va_end(ap);
    ::dlog("%s", line);
    const std::size_t used = std::strlen(reglog_);
    // Appends behind the existing text, and each entry leaves a colon to open the next line. With
    // 20000 characters stored, one byte remains, so further lines add nothing and the buffer stays
    // terminated.
    std::snprintf(reglog_ + used, sizeof reglog_ - used, "%s\n:", line);
}

int cwinappex::regchart() {
    char clsid[kvalue];
    if (chartclsid)
        strncpyz(clsid, chartclsid, kvalue);
    else
        classesroot(clsid, "TeeChart.ChartGrid\\clsid");
    bool found = false;
    if (clsid[0]) {
        char product[kname];
        productname(product, kname);
        char key[2 * kvalue];
        char os[kname + 64];
        if (iswow64()) {
            std::snprintf(os, sizeof os, "Operating System: %s(64 bit platform)", product);
            // 32-bit class entries live under this node on 64-bit Windows.
            std::snprintf(key, sizeof key, "Wow6432Node\\CLSID\\%s\\InprocServer32", clsid);
        } else {
            std::snprintf(os, sizeof os, "Operating System: %s(32 bit platform)", product);
            std::snprintf(key, sizeof key, "CLSID\\%s\\InprocServer32", clsid);
        }
        // The system text is set only when a class id was found; otherwise ostext keeps its
        // earlier content.
        strncpyz(ostext, os);
        reglogline("%s", ostext);
        char path[kvalue];
        if (chartpath)
            strncpyz(path, chartpath, kvalue);
        else
            classesroot(path, key);
        // A registered path whose file cannot be reached does not count as found, and control
        // falls through to registering the library.
        if (path[0] && win32::access(path, 0) == 0) {
            found = true;
            reglogline("FOUND VALID ZANTSYS2 PATH FROM REGISTRY [%s]!", path);
        } else {
            reglogline("ZANTSYS2.BIN PATH IN REGISTRY INACCESSIBLE[%s]!", path);
        }
    }
    if (found) return 0;

    char own[kpath + 32];
    std::snprintf(own, sizeof own, "%s\\zantsys2.bin", glob.startupdir);
    reglogline("REGISTERING CHART USING PATH[%s]", own);
    // Sized from the longer of the two message texts, so either one fits with the full path.
    char message[sizeof kloadfailed + sizeof own];
    HMODULE lib = LoadLibraryA(chartlibrary ? chartlibrary : "zantsys2.bin");
    if (!lib) {
        std::snprintf(message, sizeof message, kloadfailed, own);
    } else {
        FARPROC entry = GetProcAddress(lib, "DllRegisterServer");
        if (!entry) {
            std::snprintf(message, sizeof message, kregfailed, own);
        } else {
            auto call = reinterpret_cast<HRESULT (*)()>(reinterpret_cast<void (*)()>(entry));
            // Only the result 0 counts as success; another code, even a positive one, is reported
            // as a failure.
            found = call() == 0;
            if (!found) std::snprintf(message, sizeof message, kregfailed, own);
            reglogline("CHART REGISTRATION STATUS: [%s]", found ? "SUCCESS" : "FAILED");
        }
        // The library stays loaded.
    }
    if (found) return 0;
    // Each failing branch above has filled message, so the log and the box show the same text.
    reglogline("%s", message);
    AfxMessageBox(message, MB_OK | MB_ICONSTOP);
    return -1;
}
