#pragma once
// credcopy (credential copy): the process-wide copy of the proxy credentials.
//
// The downloader keeps "user:password" of the last transfer that used proxy
// credentials here, scrambled by a fixed shift of every byte, so that the
// notifier launcher can hand it to the notifier, which undoes the shift. The
// launcher passes the text on a pipe (win32::spawn with a descriptor),
// never on a command line. Both parts are kept whole (up to 255 characters
// each). One thread at a time, like the downloader that writes it.
namespace mx::link {

// Size of the copy (terminator included): two 255-character parts and ":".
inline constexpr int kCredCopy = 512;

// The scrambled "user:password" of the last transfer with credentials, ""
// when there was none.
const char* credcopy() noexcept;
// Stores "user:password", scrambled (null parts count as "").
void setcredcopy(const char* user, const char* password) noexcept;
// Empties the copy.
void clearcredcopy() noexcept;

// The shift and its inverse: every byte moves within 1..255, so a scrambled
// text never holds a terminator. Copies at most size-1 bytes and always
// terminates; a null text gives "". Return dst.
char* credscramble(char* dst, int size, const char* text) noexcept;
char* credunscramble(char* dst, int size, const char* text) noexcept;
// Unscrambles a copy and splits it at its first ":" into the user name and
// the password (each cut to its size); a text without ":" is all user name.
void credsplit(const char* scrambled, char* user, int usize, char* password, int psize) noexcept;

}  // namespace mx::link
