#pragma once
// plainname (plain file name check): the check that a name the server (or a
// caller passing the server's words) gives may be used as a local file name.
namespace mx::link {

// 1 when name is one plain file name: not null or empty, not "." or "..",
// no "/" or "\\", no control character (below 0x20, or 0x7f); else 0.
int plainname(const char* name) noexcept;
// 1 when text is a worker host: a host with an optional ":port" (letters,
// digits, ".", "-", ":" and the "[]" of an IPv6 address), nothing that
// could carry a path, a user or a query into an address; else 0.
int workerhost(const char* text) noexcept;

}  // namespace mx::link
