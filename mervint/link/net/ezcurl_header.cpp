// processheader: one response header line into the header record.
#include <cstdio>
#include <cstring>

#include "link/net/ezcurl.h"
#include "textutil/dlog.h"
#include "textutil/numscan.h"
#include "textutil/strings.h"

namespace {

constexpr int kLine = 2000;

// The status code after the line's first blank, and the rest of the line
// after the code (beginning with its blank) as the status text.
void statusline(hinfo_t* h, const char* line) noexcept {
    const char* blank = std::strchr(line, ' ');
    if (!blank) return;
    char* end = nullptr;
    h->status = strint(blank + 1, &end, 10);
    strncpyz(h->statustext, end ? end : "");
}

// Appends a Proxy-Authenticate value, "|" before it when the record is not
// empty. A value that does not fit whole is dropped, so the values kept are
// whole and stay in the order received.
void addauth(hinfo_t* h, const char* value) noexcept {
    char v[kLine];
    strtrimlr(v, value, " \t");
    std::size_t have = std::strlen(h->authtype);
    std::size_t add = std::strlen(v) + (have ? 1 : 0);
    if (have + add > sizeof h->authtype - 1) return;
    if (have) h->authtype[have++] = '|';
    std::strcpy(h->authtype + have, v);
    dlog("that->hinfo.authtype %s", h->authtype);
}

bool startswith(const char* s, const char* word, const char** rest) noexcept {
    std::size_t n = std::strlen(word);
    if (std::strncmp(s, word, n) != 0) return false;
    *rest = s + n;
    return true;
}

}  // namespace

int processheader(hinfo_t* h, const char* text) noexcept {
    if (!h || !text) return 0;
    char line[kLine];
    strncpyz(line, text);
    line[std::strcspn(line, "\r\n")] = '\0';
    char mark[24];
    std::snprintf(mark, sizeof mark, "%p", static_cast<void*>(h));
    dlog("processheader(%s %s)", mark, line);

    int rc = 0;
    const char* rest = nullptr;
    if (h->status == -99) {
        // The first line of a transfer is its status line, whatever it says.
        h->status = -10;
        statusline(h, line);
    } else {
        const char* p = line + std::strspn(line, " \t");
        if (startswith(p, "HTTP/1.0", &rest) || startswith(p, "HTTP/1.1", &rest)) {
            // A later status line: after a redirect, an interim reply or an
            // authentication step. A 407 after the client has answered a
            // challenge means the credentials were refused: end the transfer.
            statusline(h, p);
            if (h->status == 407) rc = -1;
        } else if (startswith(p, "Content-Type:", &rest)) {
            strncpyz(h->contentype, rest);
        } else if (startswith(p, "Proxy-Authenticate:", &rest)) {
            addauth(h, rest);
        }
    }
    dlog("H ERRNO %ld", static_cast<long>(h->status));
    return rc;
}
