#pragma once
// kittree (kit tree): the client's slots of the expression language's name
// tree. installtree hangs "evk-array" (the array kit, kitarray.h), "evk-01"
// (the row/column-file kit, kitrcs.h), "evk-03" (the value-kind kit: typeof;
// the ten kind constants "kvkna" 1 ... "kvkmemory" 10; the data-pointer
// constants "nullpd" and "nullpc", both null) and the empty slots "evk-05",
// "evk-07", "evk-08", "evk-09", and makes sure "evk-main" holds the
// general kit (genkit.h). A static object of this library calls it while
// static objects are made, before any compile; the application's start-up
// and the tests may call it again (0, or -1 once the tree is sealed).
//
// Layout: "evk-array" and "evk-01" hold one unnamed directory (one record
// and an end marker) holding one unnamed directory with the function list;
// "evk-03" holds one unnamed directory with three unnamed directories, one
// per list. Every list ends with its end marker.
#include "expr/kit.h"

namespace mxkits {

int installtree() noexcept;

}  // namespace mxkits
