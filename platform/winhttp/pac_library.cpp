// The standard helper functions of proxy auto-config scripts: those that
// only look at their arguments and the clock in JavaScript, run before each
// script; the two that ask the machine (dnsResolve, myIpAddress) in C++,
// given to the script by pac_run.
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "winhttp/pac.h"

namespace win32 {
namespace pac_detail {

// __mx_now() is the clock (ms since 1970) that pac_run gives the script.
const char kHelpers[] = R"js(
function isPlainHostName(host) {
    host = String(host);
    return host.indexOf('.') < 0 && host.indexOf(':') < 0;
}
function dnsDomainIs(host, domain) {
    host = String(host).toLowerCase();
    domain = String(domain).toLowerCase();
    return host.length >= domain.length && host.substring(host.length - domain.length) === domain;
}
function localHostOrDomainIs(host, hostdom) {
    host = String(host).toLowerCase();
    hostdom = String(hostdom).toLowerCase();
    return host === hostdom || hostdom.lastIndexOf(host + '.', 0) === 0;
}
function dnsDomainLevels(host) {
    return String(host).split('.').length - 1;
}
function isResolvable(host) {
    return dnsResolve(host) !== null;
}
function __mx_ip(text) {
    var m = /^(\d{1,3})\.(\d{1,3})\.(\d{1,3})\.(\d{1,3})$/.exec(String(text));
    if (!m) return -1;
    var n = 0;
    for (var i = 1; i <= 4; i++) {
        var part = Number(m[i]);
        if (part > 255) return -1;
        n = n * 256 + part;
    }
    return n;
}
function isInNet(host, pattern, mask) {
    var ip = __mx_ip(host);
    if (ip < 0) {
        var resolved = dnsResolve(host);
        if (resolved === null) return false;
        ip = __mx_ip(resolved);
    }
    var p = __mx_ip(pattern), m = __mx_ip(mask);
    if (ip < 0 || p < 0 || m < 0) return false;
    return ((ip & m) >>> 0) === ((p & m) >>> 0);
}
function shExpMatch(str, shexp) {
    var re = String(shexp).replace(/[.+^${}()|[\]\\\/]/g, '\\$&').replace(/\*/g, '.*').replace(/\?/g, '.');
    return new RegExp('^' + re + '$').test(String(str));
}
function __mx_args(args) {
    var list = Array.prototype.slice.call(args);
    var gmt = list.length > 0 && String(list[list.length - 1]).toUpperCase() === 'GMT';
    if (gmt) list.pop();
    return { list: list, now: new Date(__mx_now()), gmt: gmt };
}
// Whether cur lies in [from, to]; a range whose start is after its end
// goes round (FRI to MON, DEC to JAN, 22 to 6).
function __mx_within(cur, from, to, round) {
    if (from <= to) return from <= cur && cur <= to;
    return round && (cur >= from || cur <= to);
}
function __mx_int(v) {
    var n = Number(v);
    return String(v).length > 0 && isFinite(n) && Math.floor(n) === n ? n : NaN;
}
var __mx_days = ['SUN', 'MON', 'TUE', 'WED', 'THU', 'FRI', 'SAT'];
var __mx_months = ['JAN', 'FEB', 'MAR', 'APR', 'MAY', 'JUN', 'JUL', 'AUG', 'SEP', 'OCT', 'NOV', 'DEC'];
function weekdayRange() {
    var a = __mx_args(arguments);
    if (a.list.length < 1 || a.list.length > 2) return false;
    var from = __mx_days.indexOf(String(a.list[0]).toUpperCase());
    var to = a.list.length === 2 ? __mx_days.indexOf(String(a.list[1]).toUpperCase()) : from;
    if (from < 0 || to < 0) return false;
    return __mx_within(a.gmt ? a.now.getUTCDay() : a.now.getDay(), from, to, true);
}
// One date argument as a field: 'd' a day (1 to 31), 'm' a month name,
// 'y' a four-digit year.
function __mx_field(v) {
    var month = __mx_months.indexOf(String(v).toUpperCase());
    if (month >= 0) return { kind: 'm', value: month };
    var n = __mx_int(v);
    if (n >= 1 && n <= 31) return { kind: 'd', value: n };
    if (n >= 1000 && n <= 9999) return { kind: 'y', value: n };
    return null;
}
function dateRange() {
    var a = __mx_args(arguments);
    var n = a.list.length;
    if (n !== 1 && n !== 2 && n !== 4 && n !== 6) return false;
    var fields = [];
    for (var i = 0; i < n; i++) {
        var f = __mx_field(a.list[i]);
        if (f === null) return false;
        fields.push(f);
    }
    var half = n === 1 ? 1 : n / 2;
    var kinds = '', key1 = 0, key2 = 0;
    var now = { d: a.gmt ? a.now.getUTCDate() : a.now.getDate(),
                m: a.gmt ? a.now.getUTCMonth() : a.now.getMonth(),
                y: a.gmt ? a.now.getUTCFullYear() : a.now.getFullYear() };
    var weight = { y: 10000, m: 100, d: 1 };
    for (var j = 0; j < half; j++) {
        var start = fields[j], end = fields[n === 1 ? j : j + half];
        if (start.kind !== end.kind || kinds.indexOf(start.kind) >= 0) return false;
        kinds += start.kind;
        key1 += start.value * weight[start.kind];
        key2 += end.value * weight[end.kind];
    }
    if (['d', 'm', 'y', 'dm', 'my', 'dmy'].indexOf(kinds) < 0) return false;
    var cur = 0;
    for (var k = 0; k < kinds.length; k++) cur += now[kinds[k]] * weight[kinds[k]];
    return __mx_within(cur, key1, key2, kinds.indexOf('y') < 0);
}
function timeRange() {
    var a = __mx_args(arguments);
    var n = a.list.length;
    var v = [];
    for (var i = 0; i < n; i++) {
        v.push(__mx_int(a.list[i]));
        if (isNaN(v[i])) return false;
    }
    var h = a.gmt ? a.now.getUTCHours() : a.now.getHours();
    var m = a.gmt ? a.now.getUTCMinutes() : a.now.getMinutes();
    var s = a.gmt ? a.now.getUTCSeconds() : a.now.getSeconds();
    var cur = h * 3600 + m * 60 + s;
    if (n === 1) return h === v[0];
    if (n === 2) return __mx_within(h, v[0], v[1], true);
    if (n === 4) return __mx_within(cur, v[0] * 3600 + v[1] * 60, v[2] * 3600 + v[3] * 60 + 59, true);
    if (n === 6) return __mx_within(cur, v[0] * 3600 + v[1] * 60 + v[2], v[3] * 3600 + v[4] * 60 + v[5], true);
    return false;
}
)js";

std::string resolve4(const std::string& host) {
    if (host.empty()) return std::string();
    const std::string tail = ".invalid";
    std::string lower;
    for (char c : host) lower += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower == "invalid" ||
        (lower.size() > tail.size() && lower.compare(lower.size() - tail.size(), tail.size(), tail) == 0))
        return std::string();
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return std::string();
    char text[INET_ADDRSTRLEN] = "";
    const auto* in = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    const bool ok = inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) != nullptr;
    freeaddrinfo(found);
    return ok ? std::string(text) : std::string();
}

std::string my_address() {
    // The address a datagram socket takes when it is pointed at a public
    // address (nothing is sent), else the first interface that is up and
    // not the loopback.
    char text[INET_ADDRSTRLEN] = "";
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd >= 0) {
        sockaddr_in out{};
        out.sin_family = AF_INET;
        out.sin_port = htons(53);
        inet_pton(AF_INET, "198.51.100.1", &out.sin_addr);
        sockaddr_in self{};
        socklen_t len = sizeof self;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&out), sizeof out) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&self), &len) == 0 && self.sin_addr.s_addr != 0)
            inet_ntop(AF_INET, &self.sin_addr, text, sizeof text);
        ::close(fd);
    }
    if (text[0]) return text;
    ifaddrs* all = nullptr;
    if (getifaddrs(&all) == 0) {
        for (ifaddrs* i = all; i && !text[0]; i = i->ifa_next) {
            if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
            const auto* in = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
            if ((ntohl(in->sin_addr.s_addr) >> 24) == 127) continue;
            inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
        }
        freeifaddrs(all);
    }
    return text[0] ? std::string(text) : std::string("127.0.0.1");
}

}  // namespace pac_detail
}  // namespace win32
