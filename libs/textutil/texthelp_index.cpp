// Index of a character in a named alphabet.
#include "textutil/texthelp.h"

// Maps a character to its position in an alphabet by searching a literal with strposin. The order
// of each literal fixes the results: '0' is 52 in idxalnum but 53 in idxalnumu, where '_' stands
// before the digits.
int idxalnum(int c) noexcept {
    return strposin("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", c);
}
int idxalnumu(int c) noexcept {
    return strposin("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789", c);
}
int idxalpha(int c) noexcept { return strposin("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ", c); }
int idxalphau(int c) noexcept { return strposin("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_", c); }
int idxlower(int c) noexcept { return strposin("abcdefghijklmnopqrstuvwxyz", c); }
int idxloweru(int c) noexcept { return strposin("abcdefghijklmnopqrstuvwxyz_", c); }
int idxupper(int c) noexcept { return strposin("ABCDEFGHIJKLMNOPQRSTUVWXYZ", c); }
int idxupperu(int c) noexcept { return strposin("ABCDEFGHIJKLMNOPQRSTUVWXYZ_", c); }
int idxdigit(int c) noexcept { return strposin("0123456789", c); }
