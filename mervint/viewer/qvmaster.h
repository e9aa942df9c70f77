#pragma once
// qvmaster (report viewer master): the viewer's short-lived use of a data
// master's index: opened by the constructor when the master is loaded and has
// the index, closed by the destructor. ok() tells whether lookups may run;
// col() finds a column (-1 when missing) and text() reads a text column of
// the current row ("" when there is none).
#include "recol/master.h"

namespace qv {

// The company master ("masters~cobkgrd.dt" in the masters folder), fetched
// when its checksum differs and loaded once a run into commaster: 0, or -1
// when it cannot be loaded (commaster stays null).
int loadcompanies();

class index {
public:
    index(crecol::cmaster* m, const char* name) noexcept : m_(m) {
        if (m_ && m_->isloaded()) ndx_ = m_->findndx(name);
        if (ndx_ >= 0 && m_->openndx(ndx_) < 0) ndx_ = -1;
    }
    ~index() {
        if (ndx_ >= 0) m_->closendx(ndx_);
    }
    index(const index&) = delete;
    index& operator=(const index&) = delete;

    bool ok() const noexcept { return ndx_ >= 0; }
    int ndx() const noexcept { return ndx_; }
    int col(const char* name) const noexcept { return m_ && m_->isloaded() ? m_->findcol(name) : -1; }
    const char* text(int col) const noexcept {
        const char* v = col >= 0 ? m_->getstr(col) : nullptr;
        return v ? v : "";
    }
    crecol::cmaster* master() const noexcept { return m_; }

private:
    crecol::cmaster* m_;
    int ndx_ = -1;
};

}  // namespace qv
