#pragma once
// kitarray (array kit): the kit "evk-array" of the expression language:
// multi-dimensional arrays of tagged values handed around as data pointers,
// an iterator over nested index ranges (ariter), an in-place sort of array
// slices driven by a comparison block (arsort) and a forward search driven
// by a test block (frto).
//
// A handle is used only while it names a live array made by arcreate: any
// other data pointer (another kit's handle, a deleted array, "nullpd") is a
// bad handle. At most 20 dimensions and 16,777,216 elements; arcreate
// answers a null handle beyond them. ariter takes at most 20 groups.
// The contexts of the running ariter, comparison and frto are globals of
// the thread that runs the expressions; every call puts back the one it
// replaced, so the calls nest.
#include <cstdint>

#include "expr/kit.h"

namespace mxkits {

inline constexpr int kArDims = 20;
inline constexpr std::int32_t kArMaxCount = 16777216;

struct evkarray_t {
    std::int32_t ndim;
    std::int32_t used[kArDims];
    std::int32_t dim[kArDims];
    std::int32_t mul[kArDims];
    std::int32_t count;
    ckv::kv_t* data;  // count elements, in the same block right after the fields
};

// The array a handle names, or null when it is no live array.
evkarray_t* arlive(const void* handle) noexcept;

namespace ark {
int arcreate(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t* s, cev::cex* m);
int ardelete(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t* s, cev::cex* m);
int arset(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t* s, cev::cex* m);
int arget(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t* s, cev::cex* m);
int arnel(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t* s, cev::cex* m);
int armax(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t* s, cev::cex* m);
int ariter(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t* s, cev::cex* m);
int ariterindex(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t* s, cev::cex* m);
int arsort(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t* s, cev::cex* m);
int arsortvalindex(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t* s, cev::cex* m);
int arsortrefindex(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t* s, cev::cex* m);
int frto(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t* s, cev::cex* m);
int frto_ref(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t* s, cev::cex* m);
int frto_val(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t* s, cev::cex* m);
}  // namespace ark

}  // namespace mxkits
