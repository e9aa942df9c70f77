// The connection-profile type: profile texts without their passwords.
#include <cstring>

#include "settings/cwinitypes.h"
#include "textutil/ascii.h"
#include "textutil/cursor.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"

namespace {

winipassfn keeper = nullptr;

constexpr char kopt[] = "-upass";

}  // namespace

void winisetpasskeeper(winipassfn fn) noexcept { keeper = fn; }

int winicutpass(char* text, char* pass, int psize) noexcept {
    if (pass && psize > 0) pass[0] = 0;
    if (!text) return 0;
    for (char* at = std::strstr(text, kopt); at; at = std::strstr(at + 1, kopt)) {
        // The option word begins the text or follows a blank, and ends there.
        if (at != text && at[-1] != ' ' && at[-1] != '\t') continue;
        char* after = at + sizeof kopt - 1;
        if (!*after || tu::isalnum(*after) || *after == '_') continue;
        // The value as the option readers take it: a delimited field.
        const char* value = nullptr;
        int len = 0;
        char* end = after;
        scanfieldpos(&value, &len, &end);
        if (pass && psize > 0) {
            const int k = len < psize - 1 ? len : psize - 1;
            std::memcpy(pass, value, static_cast<std::size_t>(k > 0 ? k : 0));
            pass[k > 0 ? k : 0] = 0;
        }
        char* from = at;
        if (*end == ' ' || *end == '\t')
            ++end;
        else if (from > text && (from[-1] == ' ' || from[-1] == '\t'))
            --from;
        std::memmove(from, end, std::strlen(end) + 1);
        return 1;
    }
    return 0;
}

int cwinics::fromtext(const char* text, const char** end) noexcept {
    if (end) *end = text ? text + std::strlen(text) : nullptr;
    char* value = gettext();
    if (!value || size() <= 0) return 0;
    strncpyz(value, text, size());
    char pass[cwini::ktext];
    bool found = false;
    // Every such option goes, so no copy of a password survives in the text.
    while (winicutpass(value, pass, static_cast<int>(sizeof pass))) {
        found = true;
        if (keeper) {
            char name[cwini::kdeftext];
            strncpyz(name, "upass/");
            const int n = static_cast<int>(std::strlen(name));
            strncpyz(name + n, key() ? key() : "", static_cast<int>(sizeof name) - n);
            for (char* c = name + n; *c; ++c) *c = static_cast<char>(tu::toupper(*c));
            if (keeper(name, pass) != 0) ::dlog("cwinics: the password of [%s] could not be kept", key());
        }
    }
    if (found && !keeper) ::dlog("cwinics: no password keeper, the password of [%s] was dropped", key());
    std::memset(pass, 0, sizeof pass);
    return 0;
}
