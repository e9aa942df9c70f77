// The compiler object: characters, messages, passes and the compile.
#include "expr/ccg.h"

#include <unistd.h>

#include <cstdarg>
#include <cstring>

#include "expr/asm.h"
#include "expr/cabsemi.h"
#include "expr/ealloc.h"
#include "expr/textbuf.h"
#include "textutil/clocale.h"
#include "textutil/logsink.h"

namespace cev {

ccg::ccg(cprog* p, scopes_t* s, cdbi* d, vocabcheckfn c) noexcept : prog(p), scopes(s), dbi(d), check(c) {}

ccg::~ccg() { scanend(); }

int ccg::prechar(int* cell, readfn, void*) noexcept { return *cell; }

// A reader takes precedence and gets the context untouched. Without one the context is cast to a
// cab::cbase, so it must point to exactly that base. With neither, the cell gets -1, the end of
// the input.
int ccg::readchar(int* cell, readfn reader, void* context) noexcept {
    if (reader)
        *cell = reader(context, this);
    else if (context)
        *cell = static_cast<cab::cbase*>(context)->getc();
    else
        *cell = -1;
    return *cell;
}

int ccg::postchar(int* cell, readfn, void*) noexcept {
    const int c = *cell;
    if (c == '\n') {
        ++line;
        column = 0;
    } else if (c == '\r') {
        column = 0;
    } else if (c != 0 && c != -1) {
        ++column;
    }
    return c;
}

// The three steps share one cell and their return values are dropped, so a step changes the
// character by writing to the cell.
int ccg::getchar(readfn reader, void* context) noexcept {
    int cell = 0;
    prechar(&cell, reader, context);
    readchar(&cell, reader, context);
    postchar(&cell, reader, context);
    return cell;
}

int ccg::error(const char* text) noexcept {
    return cgprintf(this, "Error: (line %d, pos %d) %s", line, column, text ? text : "");
}

// Clears what the previous compile left. Labels start again from 0, and an old nerr would make
// checkpass() refuse a correct text.
int ccg::initpass(std::string*, readfn, void*, int result) noexcept {
    nerr = 0;
    slevel = 0;
    maxlabel = 0;
    line = 0;
    column = 0;
    scanfault = 0;
    return result;
}

int ccg::parsepass(std::string* out, readfn reader, void* context, int) noexcept {
    scanbegin();
    const int r = parse(out, reader, context);
    scanend();
    return r;
}

// A parse that returned 0 is still refused when messages were counted. A call with a wrong number
// of arguments, for example, is reported and parsed on as "$zero", and it is nerr that fails the
// compile.
int ccg::checkpass(std::string*, readfn, void*, int result) noexcept {
    return result != 0 || nerr != 0 ? -1 : 0;
}

int ccg::translate(std::string* out, readfn reader, void* context) noexcept {
    int r = initpass(out, reader, context, 0);
    r = parsepass(out, reader, context, r);
    return checkpass(out, reader, context, r);
}

// With no check callback the answer is 1, the same as for any non-zero answer of a callback.
int ccg::tokencheck(tok_t* value, const char* text, int token) noexcept {
    if (!check) return 1;
    return check(value, text, token) != 0 ? 1 : 0;
}

namespace {
int streamnext(void* context, ccg*) noexcept {
    return context ? static_cast<cab::cbase*>(context)->getc() : -1;
}
}  // namespace

int ccg::compilestream(cab::cbase* stream) noexcept { return compile(streamnext, stream); }

int ccg::compiletext(const char* text) noexcept {
    cabsemi in(text);
    return compile(cabsnext, &in);
}

int ccg::compile(readfn reader, void* context) noexcept {
    std::string code;
    // Translation comes before the test for a program, so a text is still parsed and its errors
    // reported when prog is null. A failed translation returns before assemble() can touch the
    // program.
    if (translate(&code, reader, context) != 0) return -1;
    if (!prog) return -1;
    // The assembler checks the room and writes nothing when it refuses.
    if (assemble(prog, code.data(), static_cast<int>(code.size()), maxlabel, listing) != 0) {
        cgprintf(this, "Error: (line %d, pos %d) %s", line, column,
                 "the assembler refused the code (program full or code damaged)");
        return -1;
    }
    return 0;
}

int ccg::write(const char* text, int length) noexcept {
    if (!text || length <= 0) return 0;
    int done = 0;
    // The system call may take fewer bytes than offered, so the rest is offered again. An answer
    // of 0 or less ends the loop with -1 even if part of the text is already out.
    while (done < length) {
        const auto n = ::write(1, text + done, static_cast<std::size_t>(length - done));
        if (n <= 0) return -1;
        done += static_cast<int>(n);
    }
    return done;
}

int ccg::writeline(const char* text, int length) noexcept {
    if (!text) text = "";
    if (sink) return sink->wline(text, length);
    if (length < 0) length = static_cast<int>(std::strlen(text));
    write(text, length);
    return write("\n", 1);
}

cmrf::cbase* ccg::memmgr() noexcept { return eallocator(); }
void* ccg::alloc(int count, int size) noexcept { return ecalloc(count, size); }
void* ccg::realloc(void* block, int count, int size) noexcept { return erealloc(block, count, size); }
int ccg::free(void* block) noexcept { return block ? efree(block) : 0; }

char* ccg::vis(char* buf, int size) noexcept {
    textbuf t(buf, size);
    char pv[40];
    t.printf("ev.cg{ inch %d:%d, maxlabel %d, slevel %d, nerr %d, prog %s, mrf %s }", line, column, maxlabel,
             slevel, nerr, prog ? prog->vis(pv) : "null", memmgr() ? "@" : "null");
    return buf;
}

namespace {
// Shared body of cgprintf and cgprintfq. A non-zero count raises nerr before anything is
// formatted, so the compile fails even if the message cannot be written.
__attribute__((format(printf, 3, 0))) int cgvprintf(ccg* cg, int count, const char* fmt,
                                                    va_list ap) noexcept {
    if (!cg) return -1;
    if (count) ++cg->nerr;
    char buf[2000];
    const int n = tu::vsnprintf_c(buf, sizeof buf, fmt, ap);
    // The formatter returns the length it wanted, not what fitted. A message of 2500 characters is
    // written as its first 1999, and a failed format as an empty line.
    const int len = n < 0 ? 0 : n < static_cast<int>(sizeof buf) ? n : static_cast<int>(sizeof buf) - 1;
    return cg->writeline(buf, len);
}
}  // namespace

int cgprintf(ccg* cg, const char* fmt, ...) noexcept {
    va_list ap;
    va_start(ap, fmt);
    const int r = cgvprintf(cg, 1, fmt, ap);
    va_end(ap);
    return r;
}

// Prints like cgprintf but leaves nerr alone, so the message does not make the compile fail.
int cgprintfq(ccg* cg, const char* fmt, ...) noexcept {
    va_list ap;
    va_start(ap, fmt);
    const int r = cgvprintf(cg, 0, fmt, ap);
    va_end(ap);
    return r;
}

}  // namespace cev
