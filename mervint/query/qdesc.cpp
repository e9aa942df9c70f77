// qdesc: the description mode's text and its bounded append.
#include "query/qdesc.h"

namespace qdesc {

int on = 0;
char text[ktextsize] = {};
int pos = 0;

void start() noexcept {
    on = 1;
    text[0] = 0;
    pos = 0;
}

void stop() noexcept { on = 0; }

int append(const char* s) noexcept {
    if (!s) return 0;
    if (pos < 0 || pos >= ktextsize) pos = ktextsize - 1;
    int n = 0;
    while (s[n] && pos < ktextsize - 1) text[pos++] = s[n++];
    text[pos] = 0;
    return n;
}

}  // namespace qdesc
