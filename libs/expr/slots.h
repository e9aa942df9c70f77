#pragma once
// The common value area: a value vector over 200 values held in the same
// object, constructed NA and released with them.
#include "values/kv.h"

class cevslots : public ckv::cv_t {
public:
    static constexpr int kCount = 200;
    cevslots() noexcept { init(kCount, values_); }
    cevslots(const cevslots&) = delete;
    cevslots& operator=(const cevslots&) = delete;
    ~cevslots() { fini(); }

private:
    ckv::kv_t values_[kCount];
};
