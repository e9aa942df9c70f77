// The process-wide credential copy and its byte shift.
#include "link/net/credcopy.h"

#include <cstring>

#include "textutil/strings.h"

namespace mx::link {

namespace {

constexpr int kShift = 7;

char g_copy[kCredCopy];

// Moves byte b (1..255) by d within 1..255.
char shift(char c, int d) noexcept {
    int b = static_cast<unsigned char>(c);
    // Taking 1 off first maps the byte to 0..254, so the modulo wraps without ever giving 0: with
    // d = 7, byte 250 becomes (249 + 7 + 255) % 255 + 1 = 2.
    return static_cast<char>((b - 1 + d + 255) % 255 + 1);
}

char* shiftall(char* dst, int size, const char* text, int d) noexcept {
    if (!dst || size <= 0) return dst;
    int i = 0;
    for (; text && text[i] && i < size - 1; ++i) dst[i] = shift(text[i], d);
    dst[i] = '\0';
    return dst;
}

}  // namespace

// The pointer is to the shared buffer itself, so a later setcredcopy or clearcredcopy changes the
// text a caller still holds.
const char* credcopy() noexcept { return g_copy; }

void setcredcopy(const char* user, const char* password) noexcept {
    char plain[kCredCopy];
    strncpyz(plain, user);
    std::size_t n = std::strlen(plain);
    // A user name that fills the buffer leaves no room for the colon; the password is then left
    // out.
    if (n < sizeof plain - 1) {
        plain[n] = ':';
        strncpyz(plain + n + 1, password, static_cast<int>(sizeof plain - n - 1));
    }
    credscramble(g_copy, sizeof g_copy, plain);
    std::memset(plain, 0, sizeof plain);
}

void clearcredcopy() noexcept { g_copy[0] = '\0'; }

char* credscramble(char* dst, int size, const char* text) noexcept {
    return shiftall(dst, size, text, kShift);
}

char* credunscramble(char* dst, int size, const char* text) noexcept {
    // Moving on by 248 in a cycle of 255 equals moving back by 7: 2 returns to 250.
    return shiftall(dst, size, text, 255 - kShift);
}

void credsplit(const char* scrambled, char* user, int usize, char* password, int psize) noexcept {
    char plain[kCredCopy];
    credunscramble(plain, sizeof plain, scrambled);
    char* colon = std::strchr(plain, ':');
    if (colon) *colon = '\0';
    strncpyz(user, plain, usize);
    // Later colons stay in the password: "ann:x:y" gives "ann" and "x:y".
    strncpyz(password, colon ? colon + 1 : "", psize);
    std::memset(plain, 0, sizeof plain);
}

}  // namespace mx::link
