#pragma once
// A fresh folder under the system's temporary folder for one test; removed
// with everything in it when the object goes.
#include <string>

namespace mxtest {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // path() + "/" + name
    std::string file(const std::string& name) const;
    // Writes bytes into path()/name and returns the full path.
    std::string write(const std::string& name, const std::string& bytes) const;
    // Reads a whole file; "" when it cannot be read.
    static std::string read(const std::string& fullpath);

private:
    std::string path_;
};

}  // namespace mxtest
