#pragma once
// The compiler's input stream: a source text followed by ";" (or by a
// second text) read as one stream, so that an expression without a
// closing semicolon still ends as a statement.
#include "streams/cbase.h"
#include "streams/cmb.h"

namespace cev {

class ccg;

class cabsemi : public cab::cbase {
public:
    CAB_FRONTENDS

    // The text, then ";".
    explicit cabsemi(const char* text) noexcept;
    // The first text, then the second.
    cabsemi(const char* text, const char* second) noexcept;
    // The stream, then ";".
    explicit cabsemi(cab::cbase* stream) noexcept;
    // Nothing to read.
    cabsemi() noexcept;
    ~cabsemi() override;

    // Up to n bytes; fewer only at the end of the last stream.
    int read(void* buf, int n) noexcept override;
    // The next byte, or -1 when every stream is exhausted.
    int getc() noexcept;
    // Reads the stream, then the tail rewound to its start.
    void restart(cab::cbase* stream) noexcept;
    // "ab-semi{ ab [ %s, %s, %s ], here %d }"; buf holds 1000 bytes.
    char* print(char* buf, const char* opt) noexcept override;
    char* vis(char* buf) noexcept { return print(buf, ""); }

    cab::cst text;
    cab::cst tail;
    cab::cbase* ab[3] = {nullptr, nullptr, nullptr};
    int here = 0;
};

// "null" for an absent stream.
char* cabsemivis(char* buf, cabsemi* s) noexcept;

// The reader callback for ccg::compile with a cabsemi as context: the next
// byte, -1 at the end or without a context.
int cabsnext(void* context, ccg* cg) noexcept;

}  // namespace cev
