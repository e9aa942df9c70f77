#pragma once
// CObject and run-time class information: IsKindOf, creation by class
// (DYNCREATE) and lookup by name.
#include "win32/types.h"

class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;

    // A new object, or null for a class without DYNCREATE.
    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* base) const noexcept;
    // The registered class of that name (exact), or null.
    static const CRuntimeClass* FromName(const char* name) noexcept;
};

// Registers a class for FromName; used by the IMPLEMENT_ macros.
struct AFX_CLASSINIT {
    explicit AFX_CLASSINIT(const CRuntimeClass* cls) noexcept;
};

#define RUNTIME_CLASS(cls) (cls::GetThisClass())

// DECLARE_DYNAMIC makes the members GetThisClass and GetRuntimeClass, DECLARE_DYNCREATE also
// CreateObject; IMPLEMENT_DYNAMIC and IMPLEMENT_DYNCREATE define them.
#define DECLARE_DYNAMIC(cls)                             \
public:                                                  \
    static const CRuntimeClass* GetThisClass() noexcept; \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(cls) \
    DECLARE_DYNAMIC(cls)       \
    static CObject* CreateObject();

#define MX_IMPLEMENT_RUNTIME(cls, base, creator)                                         \
    const CRuntimeClass* cls::GetThisClass() noexcept {                                  \
        static const CRuntimeClass info = {#cls, static_cast<int>(sizeof(cls)), creator, \
                                           RUNTIME_CLASS(base)};                         \
        return &info;                                                                    \
    }                                                                                    \
    const CRuntimeClass* cls::GetRuntimeClass() const { return cls::GetThisClass(); }    \
    static const AFX_CLASSINIT mx_classinit_##cls(cls::GetThisClass());

#define IMPLEMENT_DYNAMIC(cls, base) MX_IMPLEMENT_RUNTIME(cls, base, nullptr)
#define IMPLEMENT_DYNCREATE(cls, base)               \
    CObject* cls::CreateObject() { return new cls; } \
    MX_IMPLEMENT_RUNTIME(cls, base, &cls::CreateObject)

class CObject {
public:
    virtual ~CObject() = default;
    static const CRuntimeClass* GetThisClass() noexcept;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* cls) const noexcept;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

// Casts to cls when obj is one, else null.
#define DYNAMIC_DOWNCAST(cls, obj) \
    ((obj) && (obj)->IsKindOf(RUNTIME_CLASS(cls)) ? static_cast<cls*>(obj) : nullptr)
#define STATIC_DOWNCAST(cls, obj) (static_cast<cls*>(obj))
