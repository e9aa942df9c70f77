#pragma once
// package: reading the members of an office package (a zip file) with the
// limits a file from outside needs, and the XML reader settings the readers
// share. A package is refused whole when it is not a zip, holds more than
// kMaxMembers members, or any member claims more than kMaxMemberBytes or a
// ratio over kMaxRatio; bytes are counted again while reading.
#include <cstdint>
#include <memory>
#include <string>

namespace office {

constexpr std::int64_t kMaxMembers = 10000;
constexpr std::uint64_t kMaxMemberBytes = 256ull << 20;
constexpr std::uint64_t kMaxRatio = 1000;
constexpr int kMaxXmlDepth = 64;

class Package {
public:
    // Null (logged) when the file cannot be opened or breaks a limit.
    static std::unique_ptr<Package> open(const std::string& host_path);
    ~Package();
    bool has(const char* name) const;
    // The member's bytes; false when missing or over the limits.
    bool read(const char* name, std::string* out) const;
    std::int64_t count() const;
    std::string name_at(std::int64_t i) const;

private:
    explicit Package(void* zip) : zip_(zip) {}
    void* zip_;
};

}  // namespace office
