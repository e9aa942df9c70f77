// Running a proxy auto-config script in duktape, within its budget: the
// engine's execution check ends a run past its time, the heap's allocator
// refuses memory past its share. The engine unwinds errors with longjmp, so
// the functions it calls keep no C++ object alive while they call it.
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "duktape.h"
#include "win32/clock.h"
#include "win32/log.h"
#include "winhttp/pac.h"

namespace {

struct budget {
    std::int64_t deadline_usec = 0;
    std::size_t used = 0;
    std::size_t most = 0;
    std::int64_t now_ms = 0;
    int alerts = 0;
    bool timed_out = false;
    bool exhausted = false;
};

bool past(budget* b) {
    if (!b->timed_out && win32::monotonic_usec() > b->deadline_usec) b->timed_out = true;
    return b->timed_out;
}

// Each block carries its size in front, so the heap's use is counted.
constexpr std::size_t kHead = 16;

void* heap_alloc(void* udata, duk_size_t size) {
    auto* b = static_cast<budget*>(udata);
    if (size > b->most - b->used) {
        b->exhausted = true;
        return nullptr;
    }
    auto* p = static_cast<unsigned char*>(std::malloc(size + kHead));
    if (!p) return nullptr;
    std::memcpy(p, &size, sizeof size);
    b->used += size;
    return p + kHead;
}

void heap_free(void* udata, void* ptr) {
    if (!ptr) return;
    auto* b = static_cast<budget*>(udata);
    unsigned char* p = static_cast<unsigned char*>(ptr) - kHead;
    duk_size_t size;
    std::memcpy(&size, p, sizeof size);
    b->used -= size;
    std::free(p);
}

void* heap_realloc(void* udata, void* ptr, duk_size_t size) {
    if (!ptr) return heap_alloc(udata, size);
    auto* b = static_cast<budget*>(udata);
    unsigned char* p = static_cast<unsigned char*>(ptr) - kHead;
    duk_size_t old;
    std::memcpy(&old, p, sizeof old);
    if (size > old && size - old > b->most - b->used) {
        b->exhausted = true;
        return nullptr;
    }
    auto* q = static_cast<unsigned char*>(std::realloc(p, size + kHead));
    if (!q) return nullptr;
    std::memcpy(q, &size, sizeof size);
    b->used = b->used - old + size;
    return q + kHead;
}

// Only for an error outside every protected call, which pac_run never
// makes: the engine's state is lost, and it may not go on.
void heap_fatal(void*, const char* msg) {
    win32::logf("proxy auto-config: the JavaScript engine failed: %s", msg ? msg : "");
    std::abort();
}

budget* budget_of(duk_context* ctx) {
    duk_memory_functions f;
    duk_get_memory_functions(ctx, &f);
    return static_cast<budget*>(f.udata);
}

// The first argument as text, into a fixed buffer.
template <std::size_t N>
void arg_text(duk_context* ctx, char (&out)[N]) {
    const char* text = duk_safe_to_string(ctx, 0);
    std::strncpy(out, text ? text : "", N - 1);
    out[N - 1] = 0;
}

duk_ret_t js_dns_resolve(duk_context* ctx) {
    if (past(budget_of(ctx))) return DUK_RET_RANGE_ERROR;
    char host[256];
    arg_text(ctx, host);
    char ip[64] = "";
    try {
        const std::string found = win32::pac_detail::resolve4(host);
        std::strncpy(ip, found.c_str(), sizeof ip - 1);
    } catch (...) {
        ip[0] = 0;
    }
    if (ip[0])
        duk_push_string(ctx, ip);
    else
        duk_push_null(ctx);
    return 1;
}

duk_ret_t js_my_ip_address(duk_context* ctx) {
    char ip[64] = "127.0.0.1";
    try {
        const std::string found = win32::pac_detail::my_address();
        std::strncpy(ip, found.c_str(), sizeof ip - 1);
    } catch (...) {
        std::strcpy(ip, "127.0.0.1");
    }
    duk_push_string(ctx, ip);
    return 1;
}

duk_ret_t js_now(duk_context* ctx) {
    duk_push_number(ctx, static_cast<duk_double_t>(budget_of(ctx)->now_ms));
    return 1;
}

// A script's debugging output goes to the log, the first 20 lines of a run.
duk_ret_t js_alert(duk_context* ctx) {
    budget* b = budget_of(ctx);
    if (b->alerts < 20) {
        ++b->alerts;
        char text[512];
        arg_text(ctx, text);
        win32::logf("proxy auto-config script says: %s", text);
    }
    return 0;
}

std::int64_t system_now_ms() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// What a run is given, and how far it came (the stage names a failure).
struct run_args {
    const char* text;
    duk_size_t text_n;
    const char* url;
    duk_size_t url_n;
    const char* host;
    duk_size_t host_n;
    int stage = 0;
};

constexpr const char* kStages[] = {
    "the helper functions do not start: ",  // 0: the natives and the helpers
    "the script does not run: ",            // 1: the script's top level
    "",                                     // 2: FindProxyForURL looked up
    "FindProxyForURL failed: ",             // 3: the call
    "",                                     // 4: the answer's type
};

// The run proper, inside the engine's protected call: an error unwinds to
// it. Answers the script's text on the stack.
duk_ret_t run_protected(duk_context* ctx, void* udata) {
    auto* a = static_cast<run_args*>(udata);
    const struct {
        const char* name;
        duk_c_function fn;
        duk_idx_t nargs;
    } natives[] = {
        {"dnsResolve", js_dns_resolve, 1},
        {"myIpAddress", js_my_ip_address, 0},
        {"__mx_now", js_now, 0},
        {"alert", js_alert, 1},
    };
    for (const auto& n : natives) {
        duk_push_c_function(ctx, n.fn, n.nargs);
        duk_put_global_string(ctx, n.name);
    }
    duk_eval_string_noresult(ctx, win32::pac_detail::kHelpers);
    a->stage = 1;
    duk_eval_lstring_noresult(ctx, a->text, a->text_n);
    a->stage = 2;
    duk_get_global_string(ctx, "FindProxyForURL");
    if (!duk_is_function(ctx, -1)) return duk_type_error(ctx, "the script defines no FindProxyForURL");
    a->stage = 3;
    duk_push_lstring(ctx, a->url, a->url_n);
    duk_push_lstring(ctx, a->host, a->host_n);
    duk_call(ctx, 2);
    a->stage = 4;
    if (!duk_is_string(ctx, -1))
        return duk_type_error(ctx, "FindProxyForURL answered %s, not a text", duk_safe_to_string(ctx, -1));
    return 1;
}

}  // namespace

// The engine's execution check (its configuration names this function):
// about every 256 instructions; true ends the run with a RangeError.
extern "C" int mx_duk_exec_timeout(void* udata) { return past(static_cast<budget*>(udata)) ? 1 : 0; }

namespace win32 {

bool pac_run(const std::string& text, const std::string& url, const std::string& host, const pac_limits& lim,
             std::string* answer, std::string* why) noexcept {
    try {
        answer->clear();
        why->clear();
        if (text.size() > lim.script_bytes) {
            *why = "the script is longer than " + std::to_string(lim.script_bytes) + " bytes";
            return false;
        }
        budget b;
        b.deadline_usec = monotonic_usec() + static_cast<std::int64_t>(lim.run_ms) * 1000;
        b.most = lim.heap_bytes;
        b.now_ms = lim.now_ms >= 0 ? lim.now_ms : system_now_ms();
        duk_context* ctx = duk_create_heap(heap_alloc, heap_realloc, heap_free, &b, heap_fatal);
        if (!ctx) {
            *why = "the JavaScript engine cannot start";
            return false;
        }
        run_args args{text.data(), text.size(), url.data(), url.size(), host.data(), host.size()};
        const bool ok = duk_safe_call(ctx, run_protected, &args, 0, 1) == DUK_EXEC_SUCCESS;
        const char* out = duk_safe_to_string(ctx, -1);
        if (ok)
            answer->assign(out ? out : "");
        else
            *why = std::string(kStages[args.stage]) + (out ? out : "");
        // The checks of the lookup and of the answer word their own errors.
        if (!ok && (args.stage == 2 || args.stage == 4) && why->rfind("TypeError: ", 0) == 0)
            why->erase(0, 11);
        duk_destroy_heap(ctx);
        if (b.timed_out) {
            *why = "the script ran past its " + std::to_string(lim.run_ms) + " ms";
            answer->clear();
            return false;
        }
        if (!ok && b.exhausted)
            *why =
                "the script needed more than " + std::to_string(lim.heap_bytes >> 20) + " MiB (" + *why + ")";
        return ok;
    } catch (...) {
        *why = "out of memory";
        return false;
    }
}

}  // namespace win32
