#pragma once
// The file side of the ini functions: loading a file into a doc (with the
// changes of a live batch), and the locked atomic rewrite.
#include <string>
#include <vector>

#include "win32/ini_doc.h"

namespace win32::ini {

// Loads the file at the host path (false: missing or unreadable); the
// changes of a live batch on that path are applied on top.
bool load(const std::string& hpath, doc* d);
// Applies changes under the file's lock with one read and one rename;
// false (last error set) when the file cannot be written.
bool rewrite(const std::string& hpath, const std::vector<change>& changes);
// When a batch collects writes for the path, queues the change and
// answers true.
bool batch_collect(const std::string& hpath, const change& c);

}  // namespace win32::ini
