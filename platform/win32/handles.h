#pragma once
// The table behind kernel-object handles (processes, mutexes, find searches,
// registry keys, global memory blocks). A handle holds a 31-bit id made of a
// slot and a generation, so a closed handle never names a later object and
// a handle survives a trip through a 32-bit long.
#include <cstdint>
#include <memory>

#include "win32/types.h"

namespace win32 {

struct kobject {
    virtual ~kobject() = default;
};

// Enters an object and answers its new handle (never null, never
// INVALID_HANDLE_VALUE); null when the table is full.
HANDLE handle_new(std::shared_ptr<kobject> obj);
// The object a handle names, or null for a closed or foreign handle.
std::shared_ptr<kobject> handle_get(HANDLE h);
template <class T>
std::shared_ptr<T> handle_as(HANDLE h) {
    return std::dynamic_pointer_cast<T>(handle_get(h));
}
// Removes the handle from the table; false when it named nothing.
bool handle_drop(HANDLE h);

}  // namespace win32

BOOL CloseHandle(HANDLE h);
