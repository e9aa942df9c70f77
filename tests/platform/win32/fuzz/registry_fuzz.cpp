// Fuzz entry of the registry file: the bytes are "registry.ini" in a
// configuration folder inside the scratch folder. The program's keys are
// opened and their values queried with and without room, then a value is
// set and read back.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "fuzzinput.h"
#include "win32/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 32768) return 0;
    // Set up once per process. The environment variable is set before registry_file() is asked for
    // the path, and both folders are made so that the first input can be written there.
    static const std::string file = [] {
        const std::string home = mxfuzz::scratch() + "/config";
        ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
        ::mkdir(home.c_str(), 0700);
        ::mkdir((home + "/merovanix").c_str(), 0700);
        return win32::registry_file();
    }();
    // Written beside the target and renamed over it, so the registry file is replaced as a whole
    // and never seen half written.
    const std::string tmp = file + ".new";
    if (!mxfuzz::putfile(tmp, data, size) || std::rename(tmp.c_str(), file.c_str()) != 0) return 0;
    static const char* const kKeys[] = {"Software\\ZANT\\Products\\Merovanix\\Settings",
                                        "Software\\ZANT\\Products", "Software", "a\\b"};
    static const char* const kNames[] = {"Name", "Count", "Blob", "", "@", nullptr};
    for (const char* sub : kKeys) {
        HKEY k = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, sub, 0, KEY_READ, &k) != ERROR_SUCCESS) continue;
        for (const char* name : kNames) {
            DWORD type = 0, cb = 0;
            RegQueryValueExA(k, name, nullptr, &type, nullptr, &cb);
            BYTE small[4];
            // The size goes in as the room available and comes back as the size of the data, so it
            // is set again before each call; a value left from the query above could claim more
            // than these 4 bytes.
            cb = sizeof small;
            RegQueryValueExA(k, name, nullptr, &type, small, &cb);
            static BYTE big[40000];
            cb = sizeof big;
            RegQueryValueExA(k, name, nullptr, &type, big, &cb);
        }
        char value[64];
        LONG cb = sizeof value;
        RegQueryValueA(k, "Merovanix", value, &cb);
        RegCloseKey(k);
    }
    HKEY k = nullptr;
    DWORD disp = 0;
    // Runs even when no key could be opened above, so writing is also tried on input that holds
    // none of the keys.
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kKeys[0], 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, &disp) ==
        ERROR_SUCCESS) {
        const DWORD n = 7;
        RegSetValueExA(k, "Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n), 4);
        RegDeleteValueA(k, "Blob");
        RegCloseKey(k);
    }
    return 0;
}
