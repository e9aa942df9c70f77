// The worksheet style sheet's format choices.
#include "worksheet/asstylesheet.h"

#include <cstring>

#include "mfc/base/cstring.h"

namespace asstyle {

int formatnames(std::vector<std::string>& out) {
    out.clear();
    CString all;
    if (!all.LoadString(kformatnames)) return 0;
    const char* p = all.GetString();
    while (*p) {
        const char* end = std::strchr(p, '\n');
        std::string name(p, end ? static_cast<std::size_t>(end - p) : std::strlen(p));
        if (name.find("User") == std::string::npos && !name.empty()) out.push_back(name);
        if (!end) break;
        p = end + 1;
    }
    return static_cast<int>(out.size());
}

int takesprecision(const char* name) noexcept {
    for (const char* n : {"Scientific", "Fixed", "Comma", "Percent"})
        if (name && std::strcmp(name, n) == 0) return 1;
    return 0;
}

}  // namespace asstyle
