// ctmplrdwt: reading and writing template record files.
#include "templates/ctmplrdwt.h"

#include <cstring>
#include <memory>
#include <new>

#include "textutil/strings.h"
#include "win32/files.h"

namespace {

// Keeps small text files of one type line and many records. read opens its own handle on path_,
// apart from file_, passes each "!" line to the virtual onrecord and lets ":" lines replace type_.
// writerec needs a successful open first; before its first record it writes the type from gettype,
// which reads the file at path_ when type_ is empty.
constexpr int ktypeskip = 7;  // the length of ":Type= "

// One line of at most size-1 characters without its line end; the rest of
// a longer line is read and dropped. false at the end of the file.
bool readline(std::FILE* f, char* buf, int size) {
    if (!std::fgets(buf, size, f)) return false;
    std::size_t n = std::strlen(buf);
    bool ended = n > 0 && buf[n - 1] == '\n';
    // Without this drain the tail of an overlong line would come back as a line of its own and
    // could pass for a record.
    if (!ended) {
        int c;
        while ((c = std::fgetc(f)) != EOF && c != '\n') {}
    }
    buf[std::strcspn(buf, "\r\n")] = 0;
    return true;
}

}  // namespace

ctmplrdwt::~ctmplrdwt() { close(); }

int ctmplrdwt::onrecord(void*, int, const char*, int) { return 0; }

void ctmplrdwt::setpath(const char* path) noexcept {
    if (path && *path) strncpyz(path_, path);
}

void ctmplrdwt::settype(const char* type) noexcept {
    if (type && *type) strncpyz(type_, type);
}

const char* ctmplrdwt::gettype() noexcept {
    if (!type_[0]) read(nullptr, 0, 1);
    return type_;
}

int ctmplrdwt::open(const char* mode) noexcept {
    if (!mode || !*mode) return -1;
    close();
    file_ = win32::fopen(path_, mode);
    return file_ ? 0 : -1;
}

void ctmplrdwt::close() noexcept {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

int ctmplrdwt::read(void* data, int arg, int typeonly) noexcept {
    std::FILE* f = win32::fopen(path_, "r");
    if (!f) return -1;
    std::unique_ptr<char[]> line(new (std::nothrow) char[ktext]);
    if (!line) {
        std::fclose(f);
        return -1;
    }
    int number = 1;
    while (readline(f, line.get(), ktext)) {
        if (line[0] == ':') {
            // ":Type= ZANT" has 11 characters, so the type is "ZANT"; with 7 or fewer the result
            // is "" and type_ stays as it was.
            const char* type = std::strlen(line.get()) > ktypeskip ? line.get() + ktypeskip : "";
            if (*type) strncpyz(type_, type);
            if (typeonly) break;
        } else if (line[0] == '!') {
            onrecord(data, arg, line.get() + 1, number);
            ++number;
        }
    }
    std::fclose(f);
    return 0;
}

int ctmplrdwt::writerec(const char* text) noexcept {
    if (!file_ || !text || !*text) return -1;
    if (!typewritten_) {
        if (std::fprintf(file_, ":Type= %s\n", gettype()) < 0) return -1;
        typewritten_ = 1;
    }
    return std::fprintf(file_, "!%s\n", text) < 0 ? -1 : 0;
}
