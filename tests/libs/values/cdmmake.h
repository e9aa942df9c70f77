#pragma once
// A store of one value kind, made by its kind number (any other number: the
// pointer store), for the tests and the fuzz program of value scanning.
#include <memory>

#include "values/cdm.h"

namespace cdmtest {

inline std::unique_ptr<ckv::cdm::cbase> make(int kind) {
    using namespace ckv::cdm;
    switch (kind) {
    case KV_KNA: return std::make_unique<cna>();
    case KV_KNU: return std::make_unique<cnu>();
    case KV_KER: return std::make_unique<cer>();
    case KV_KSN: return std::make_unique<csn>();
    case KV_KSR: return std::make_unique<csr>();
    case KV_KPD: return std::make_unique<cpd>();
    case KV_KPC: return std::make_unique<cpc>();
    case KV_KDA: return std::make_unique<cda>();
    case KV_KST: return std::make_unique<cst>();
    case KV_KMB: return std::make_unique<cmb>();
    case KV_KNN: return std::make_unique<cnn>();
    default: return std::make_unique<cnp>();
    }
}

}  // namespace cdmtest
