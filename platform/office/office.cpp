// The shared pieces of the office engine: the availability switch, text
// clean-up and escaping, and the write-then-rename save.
#include "office/office.h"

#include <atomic>
#include <cstdio>
#include <unistd.h>

#include "mfc/base/textcodec.h"
#include "win32/log.h"
#include "win32/path.h"

namespace office {

namespace {
std::atomic<bool> g_unavailable{false};
// Joined with the process id in replace_file, so two saves of the same target, from other threads
// or other processes, get different temporary names.
std::atomic<unsigned> g_tmp_serial{0};

// Length of the UTF-8 sequence starting with lead byte b (input is valid).
std::size_t seq_len(unsigned char b) noexcept { return b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4; }
}  // namespace

void set_unavailable_for_tests(bool on) noexcept { g_unavailable = on; }
bool unavailable() noexcept { return g_unavailable; }

// Walks the text one code point at a time, so the cut never splits a sequence. Dropped characters
// are skipped before the limit is tested and do not count towards it.
std::string clean_text(std::string_view bytes) {
    const std::string utf8 = mx::bytes_to_utf8(bytes);
    std::string out;
    out.reserve(utf8.size());
    std::size_t chars = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        // The clamp keeps a sequence at the very end inside the string. It also means that n == 3
        // below guarantees two more bytes to look at.
        const std::size_t n = std::min(seq_len(b), utf8.size() - i);
        if (n == 1 && b < 0x20 && b != '\t' && b != '\n' && b != '\r') {
            ++i;
            continue;
        }
        // U+FFFE and U+FFFF are not XML characters either.
        if (n == 3 && b == 0xEF && static_cast<unsigned char>(utf8[i + 1]) == 0xBF &&
            static_cast<unsigned char>(utf8[i + 2]) >= 0xBE) {
            i += 3;
            continue;
        }
        // Tested only when one more character is about to be kept, so a text of exactly kMaxText
        // characters passes whole and logs nothing.
        if (chars == kMaxText) {
            win32::logf("office: text of %zu bytes cut to %zu characters", bytes.size(), kMaxText);
            break;
        }
        out.append(utf8, i, n);
        ++chars;
        i += n;
    }
    return out;
}

// Works in one pass over the input, so the ampersands it writes are not escaped again: a<b becomes
// a&lt;b. Calling it twice on the same text would escape twice.
std::string xml_escape(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 16);
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string host_path(const char* path) { return win32::hostpath(path); }

// The temporary file sits in the target's own folder because rename cannot cross file systems.
// With process id 12 and serial 0, /a/b.docx is written as /a/.~b.docx.12.0.tmp. For a target
// directly under the root, dir is empty and the added slash still gives a path in the root.
bool replace_file(const std::string& target, bool (*write)(const std::string& tmp, const void* ctx),
                  const void* ctx) {
    if (target.empty()) return false;
    const std::size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string(".") : target.substr(0, slash);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%ld.%u.tmp", static_cast<long>(getpid()), g_tmp_serial++);
    const std::string tmp = dir + "/.~" + base + suffix;
    if (!write(tmp, ctx)) {
        ::unlink(tmp.c_str());
        win32::logf("office: cannot write %s", target.c_str());
        return false;
    }
    // rename swaps the name in one step, so a reader opening target finds either the old file or
    // the new one.
    if (std::rename(tmp.c_str(), target.c_str()) != 0) {
        ::unlink(tmp.c_str());
        win32::logf("office: cannot replace %s", target.c_str());
        return false;
    }
    return true;
}

}  // namespace office

#include <sys/stat.h>

#include "win32/folders.h"
#include "win32/shellexec.h"

namespace office {

std::string unsaved_target(const std::string& stem, const char* ext) {
    const std::string docs = win32::documents_dir();
    if (docs.empty()) return {};
    ::mkdir(docs.c_str(), 0700);
    const std::string dir = docs + "/Merovanix";
    // A folder left by an earlier call is fine. The result of creating the documents folder is not
    // tested above, because if that folder is still absent this call fails too.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        win32::logf("office: cannot create %s", dir.c_str());
        return {};
    }
    // The first try has no number, then come "stem (2)" to "stem (9999)"; when all are taken the
    // answer is empty.
    for (int n = 1; n < 10000; ++n) {
        std::string p = dir + "/" + stem;
        if (n > 1) p += " (" + std::to_string(n) + ")";
        p += ext;
        struct ::stat st;
        // lstat does not follow links, so a link whose target is gone still counts as a taken
        // name.
        if (::lstat(p.c_str(), &st) != 0) return p;
    }
    return {};
}

void open_in_desktop(const std::string& host_path) {
    ShellExecuteA(nullptr, "open", host_path.c_str(), nullptr, nullptr, 1 /* SW_SHOWNORMAL */);
}

}  // namespace office
