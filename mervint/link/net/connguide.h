#pragma once
// connguide (connection guide): the connection profile texts: reading their
// options, writing the stored form and the full guide, and the renderings of
// profile and form texts for the debug log, which never show a password.
//
// A profile text is a run of options, each a dash keyword followed by a
// field: "-type{Direct} -ip{10.0.0.1} -port{8080}". Keywords count case and
// are found anywhere; a field is enclosed in braces, brackets, parentheses,
// quotes or any other character that then also closes it (the text cursor's
// field rule); every other character is passed over. Fields are copied cut
// to their widths. Nothing here allocates or fails.
#include <cstdint>

namespace mx::link {

struct connprofile {
    char profile[200]{};        // "-profile": "Profile1" or "Profile2"
    char type[200]{};           // "-type": "Direct", "Authenticated", ...
    char ip[256]{};             // "-ip": proxy host (a DNS name has at most 253)
    std::int32_t port = 0;      // "-port": decimal, 0 when empty or absent
    char script[1024]{};        // "-script": auto-configuration script address
    std::int32_t auth = 0;      // "-auth": 1 when a scripted proxy needs credentials
    char proxyauthtype[200]{};  // "-proxyauthtype": the method last known to work
    char uname[256]{};          // "-uname": proxy user name
    char upass[256]{};          // "-upass": proxy password
};

// Reads every option of the text (null: none) into p, which starts empty.
void readprofile(connprofile* p, const char* text) noexcept;

// "-type{%s} -ip{%s} -port{%d} -script{%s} -auth{%d} -proxyauthtype{%s}"
// with the given method; returns dst.
char* storedform(char* dst, int size, const connprofile& p, const char* method) noexcept;
// The connection guide: "-profile{%s} -type{%s} -ip{%s} -port{%d}"
// directly followed by "-script{%s} -auth{%d} -proxyauthtype{%s} -uname{%s}
// -upass{%s}", with the given method; returns dst.
char* guideform(char* dst, int size, const connprofile& p, const char* method) noexcept;

// The mask that stands for a password in the debug log.
inline constexpr const char* kMask = "*****";

// A profile text for the log: the field of every "-upass" reads "*****".
char* maskprofile(char* dst, int size, const char* text) noexcept;
// A form text for the log: the value of every "-formvar" part named
// "password" (case ignored) reads "*****", however many "|" it holds.
char* maskform(char* dst, int size, const char* text) noexcept;

}  // namespace mx::link
