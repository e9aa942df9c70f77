// The worksheet service: the formula switch, installed from a static object.
#include "core/svc/svcworksheet.h"
#include "worksheet/asgrid.h"

namespace {

int noformula_ = 0;

class worksheetsvc : public svcworksheet {
public:
    worksheetsvc() { svc::install(this); }
    void setnoformula() override { wsformula::set(1); }
    void clearnoformula() override { wsformula::set(0); }
    int noformula() override { return wsformula::get(); }
};

worksheetsvc service;

}  // namespace

namespace wsformula {
void set(int on) noexcept { noformula_ = on ? 1 : 0; }
int get() noexcept { return noformula_; }
}  // namespace wsformula
