#pragma once
// Byte helpers of the stand-in: bzip2 and zip packing, MD5, base64 and the
// escapes of inline texts.
#include <string>
#include <utility>
#include <vector>

namespace standin {

// bzip2-packs bytes; "" when libbz2 refuses.
std::string bz2_pack(const std::string& bytes);

// A zip of stored (uncompressed) members, in the order given. Member names are
// written exactly as given, so hostile names ("../x", "/etc/x") can be served.
using ZipMember = std::pair<std::string, std::string>;  // name, bytes
std::string zip_pack(const std::vector<ZipMember>& members);

std::string md5_hex(const std::string& bytes);  // 32 lower-case digits
std::string base64_encode(const std::string& bytes);
std::string base64_decode(const std::string& text);  // skips invalid chars

// Undoes the escapes of inline texts: \n, \r, \t, \\ and \xHH.
std::string unescape(const std::string& text);

// Reads and writes whole files; read gives false when the file cannot be read.
bool read_file(const std::string& path, std::string& out);
bool write_file(const std::string& path, const std::string& bytes);

}  // namespace standin
