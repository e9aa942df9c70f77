/*
 * Answers kind-of questions by following the base pointers between static class records and
 * comparing addresses, never names. Constructing an AFX_CLASSINIT appends a record to one shared
 * list, and FromName scans that list in order, so a class can be found by name only after its
 * registrar has run.
 */
#include "mfc/base/object.h"

#include <cstring>
#include <vector>

namespace {

// Built on first call, so registrars running during static initialisation of other source files
// never meet an unconstructed vector.
std::vector<const CRuntimeClass*>& registry() {
    static std::vector<const CRuntimeClass*> r;
    return r;
}

}  // namespace

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const noexcept {
    // Starts at this class itself, so a class counts as derived from itself.
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base) return TRUE;
    return FALSE;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* name) noexcept {
    if (!name) return nullptr;
    for (const CRuntimeClass* c : registry())
        if (std::strcmp(c->m_lpszClassName, name) == 0) return c;
    return nullptr;
}

AFX_CLASSINIT::AFX_CLASSINIT(const CRuntimeClass* cls) noexcept { registry().push_back(cls); }

const CRuntimeClass* CObject::GetThisClass() noexcept {
    static const CRuntimeClass info = {"CObject", static_cast<int>(sizeof(CObject)), nullptr, nullptr};
    return &info;
}

const CRuntimeClass* CObject::GetRuntimeClass() const { return GetThisClass(); }

BOOL CObject::IsKindOf(const CRuntimeClass* cls) const noexcept {
    return GetRuntimeClass()->IsDerivedFrom(cls);
}
