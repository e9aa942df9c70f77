#pragma once
// The file side of the ini functions: reading a file as the calls see it
// (from the cache, with the changes of a live batch), and the locked atomic
// rewrite.
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "win32/ini_cache.h"
#include "win32/ini_doc.h"

namespace win32::ini {

// The file that Windows path `file` names, with the changes of a live batch
// on that path on top; *found false when neither a readable file nor a
// change exists. Never null.
std::shared_ptr<const parsed> read(const char* file, bool* found);
// Reads the whole regular file at the host path; *st gets its state as
// read. False when it is missing, not a regular file or unreadable.
bool read_file(const std::string& hpath, std::string* bytes, struct stat* st);
// Applies changes under the file's lock with one read and one rename;
// false (last error set) when the file cannot be written.
bool rewrite(const std::string& hpath, const std::vector<change>& changes);
// When a batch collects writes for the path, queues the change and
// answers true.
bool batch_collect(const std::string& hpath, const change& c);

}  // namespace win32::ini
