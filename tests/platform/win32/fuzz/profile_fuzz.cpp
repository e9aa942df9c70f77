// Fuzz entry of the private-profile functions: the bytes are an ini file in
// the scratch folder (written anew under a new name each time, as another
// program would replace it). Every section and key is listed and read
// with buffers of several sizes, as integers too, and one key is written
// back and the file read again.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzzinput.h"
#include "win32/ini.h"

namespace {

// The parts of a zero-separated list.
template <class F>
void eachname(const char* list, DWORD n, F f) {
    for (DWORD at = 0; at < n && list[at];) {
        const std::string name(list + at);
        f(name);
        at += static_cast<DWORD>(name.size()) + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 32768) return 0;
    const std::string tmp = mxfuzz::scratch() + "/new.ini";
    const std::string path = mxfuzz::scratch() + "/p.ini";
    if (!mxfuzz::putfile(tmp, data, size) || std::rename(tmp.c_str(), path.c_str()) != 0) return 0;
    static char big[40000];
    char small[8];
    const DWORD ns = GetPrivateProfileStringA(nullptr, nullptr, "", big, sizeof big, path.c_str());
    GetPrivateProfileStringA(nullptr, nullptr, "", small, sizeof small, path.c_str());
    std::string firstsect, firstkey;
    int reads = 0;
    eachname(big, ns, [&](const std::string& sect) {
        if (firstsect.empty()) firstsect = sect;
        static char keys[20000];
        const DWORD nk = GetPrivateProfileStringA(sect.c_str(), nullptr, "", keys, sizeof keys, path.c_str());
        eachname(keys, nk, [&](const std::string& key) {
            if (firstkey.empty()) firstkey = key;
            if (++reads > 200) return;
            char value[300], tiny[3];
            GetPrivateProfileStringA(sect.c_str(), key.c_str(), "def ", value, sizeof value, path.c_str());
            GetPrivateProfileStringA(sect.c_str(), key.c_str(), "", tiny, sizeof tiny, path.c_str());
            GetPrivateProfileIntA(sect.c_str(), key.c_str(), -1, path.c_str());
        });
    });
    if (!firstsect.empty()) {
        WritePrivateProfileStringA(firstsect.c_str(), firstkey.empty() ? "k" : firstkey.c_str(),
                                   " new value ", path.c_str());
        WritePrivateProfileStringA(firstsect.c_str(), "added", "1", path.c_str());
        GetPrivateProfileStringA(nullptr, nullptr, "", big, sizeof big, path.c_str());
    }
    return 0;
}
