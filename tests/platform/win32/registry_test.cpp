/*
 * Runs the registry calls against a store kept per test environment, and the module lookup calls
 * beside them. The first test writes a string, a number and raw bytes, closes the key and reads
 * them back through a fresh handle. The second reads keys that exist without being created, going
 * from a class name to its id and on to the module that serves it. The last one checks which
 * module names and functions can be found.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "win32/lasterror.h"
#include "win32/module.h"
#include "win32/registry.h"
#include "xdg_env.h"

namespace {

TEST(Registry, ValuesRoundTripThroughTheIniFile) {
    mxtest::XdgEnv env;
    HKEY k = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\ZANT\\Products", 0, KEY_READ, &k),
              ERROR_FILE_NOT_FOUND);
    DWORD disp = 0;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\ZANT\\Products\\Merovanix\\Settings", 0, nullptr,
                              0, KEY_ALL_ACCESS, nullptr, &k, &disp),
              ERROR_SUCCESS);
    EXPECT_EQ(disp, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    // The blanks at both ends would be lost if the stored text were trimmed. sizeof counts 14
    // characters and the terminator, so 15 bytes are written.
    const char text[] = "  padded text ";
    ASSERT_EQ(RegSetValueExA(k, "Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text),
              ERROR_SUCCESS);
    // The top bit is set, so the value would not survive being read back as a signed 32-bit
    // number.
    DWORD n = 0xDEADBEEF;
    ASSERT_EQ(RegSetValueExA(k, "Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n), 4), ERROR_SUCCESS);
    // The leading zero byte would cut the data short if it were handled as a C string.
    const BYTE bin[] = {0x00, 0xFF, 0x10};
    ASSERT_EQ(RegSetValueExA(k, "Blob", 0, REG_BINARY, bin, 3), ERROR_SUCCESS);
    RegCloseKey(k);

    // Opens a parent that was made only as a step towards the deeper key, and in another case, so
    // lookups must ignore case.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "software\\zant\\products", 0, KEY_READ, &k), ERROR_SUCCESS);
    RegCloseKey(k);
    ASSERT_EQ(
        RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\ZANT\\Products\\Merovanix\\Settings", 0, KEY_READ, &k),
        ERROR_SUCCESS);
    DWORD type = 0, cb = 0;
    // A null buffer asks for the type and size alone; cb comes back as 15, terminator included.
    ASSERT_EQ(RegQueryValueExA(k, "Name", nullptr, &type, nullptr, &cb), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(cb, sizeof text);
    char small[4];
    // cb is both input and output: 4 goes in as the room available, 15 comes out as the room
    // needed. It therefore has to be set again before the next read.
    cb = sizeof small;
    EXPECT_EQ(RegQueryValueExA(k, "Name", nullptr, &type, reinterpret_cast<BYTE*>(small), &cb),
              ERROR_MORE_DATA);
    EXPECT_EQ(cb, sizeof text);
    char buf[64];
    cb = sizeof buf;
    ASSERT_EQ(RegQueryValueExA(k, "Name", nullptr, &type, reinterpret_cast<BYTE*>(buf), &cb), ERROR_SUCCESS);
    EXPECT_STREQ(buf, text);
    DWORD got = 0;
    cb = 4;
    ASSERT_EQ(RegQueryValueExA(k, "Count", nullptr, &type, reinterpret_cast<BYTE*>(&got), &cb),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(got, 0xDEADBEEFu);
    BYTE b[8];
    cb = sizeof b;
    ASSERT_EQ(RegQueryValueExA(k, "Blob", nullptr, &type, b, &cb), ERROR_SUCCESS);
    EXPECT_EQ(cb, 3u);
    EXPECT_EQ(std::memcmp(b, bin, 3), 0);
    EXPECT_EQ(RegQueryValueExA(k, "Missing", nullptr, &type, b, &cb), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValueA(k, "Blob"), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExA(k, "Blob", nullptr, &type, b, &cb), ERROR_FILE_NOT_FOUND);
    RegCloseKey(k);
    // k still holds the old value, as the call takes it by value, so a second close must be
    // recognised as stale.
    EXPECT_EQ(RegCloseKey(k), ERROR_INVALID_HANDLE);
}

TEST(Registry, SystemKeys) {
    mxtest::XdgEnv env;
    char id[128];
    LONG cb = sizeof id;
    ASSERT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, "TeeChart.ChartGrid\\clsid", id, &cb), ERROR_SUCCESS);
    EXPECT_STRNE(id, "");
    std::string me = win32::module_path();
    // Both the plain and the 32-bit view of the class list have to lead to the same module.
    for (const char* head : {"CLSID\\", "Wow6432Node\\CLSID\\"}) {
        std::string sub = std::string(head) + id + "\\InprocServer32";
        HKEY k = nullptr;
        ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, sub.c_str(), 0, KEY_READ, &k), ERROR_SUCCESS) << sub;
        char path[4096];
        DWORD n = sizeof path, type = 0;
        // A null value name reads the key's default value.
        ASSERT_EQ(RegQueryValueExA(k, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(path), &n),
                  ERROR_SUCCESS);
        EXPECT_EQ(std::string(path), me);
        RegCloseKey(k);
    }
    HKEY k = nullptr;
    ASSERT_EQ(
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", 0, KEY_READ, &k),
        ERROR_SUCCESS);
    DWORD type = 0, n = 0;
    EXPECT_EQ(RegQueryValueExA(k, "ProductName", nullptr, &type, nullptr, &n), ERROR_SUCCESS);
    // The text itself is left open; only its presence and a size that is not zero are required.
    EXPECT_GE(n, 1u);
    RegCloseKey(k);
}

TEST(Modules, KnownNamesOnly) {
    HMODULE nt = GetModuleHandleA("ntdll.dll");
    ASSERT_NE(nt, nullptr);
    EXPECT_EQ(GetProcAddress(nt, "wine_get_version"), nullptr);  // not WINE
    HMODULE k32 = GetModuleHandleA("kernel32");
    // The step through void (*)() keeps compilers from warning about a cast between unlike
    // function types.
    auto fn = reinterpret_cast<BOOL (*)(HANDLE, PBOOL)>(
        reinterpret_cast<void (*)()>(GetProcAddress(k32, "IsWow64Process")));
    ASSERT_NE(fn, nullptr);
    BOOL wow = FALSE;
    EXPECT_TRUE(fn(GetCurrentProcess(), &wow));
    // TRUE means a 32-bit process on a 64-bit system, and that is the answer expected from a build
    // with 8-byte pointers.
    EXPECT_EQ(wow, sizeof(void*) == 8 ? TRUE : FALSE);
    HMODULE z = LoadLibraryA("zantsys2.bin");
    ASSERT_NE(z, nullptr);
    auto reg =
        reinterpret_cast<HRESULT (*)()>(reinterpret_cast<void (*)()>(GetProcAddress(z, "DllRegisterServer")));
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg(), S_OK);
    EXPECT_EQ(LoadLibraryA("other.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    char buf[8];
    // A result equal to the buffer size is how a caller learns of the cut: 7 characters and the
    // terminator fill the 8 bytes.
    EXPECT_EQ(GetModuleFileNameA(nullptr, buf, sizeof buf), 8u);  // cut: answers the size
    EXPECT_EQ(buf[7], '\0');
}

}  // namespace
