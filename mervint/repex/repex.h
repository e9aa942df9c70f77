#pragma once
// repex (report executor): the report language's kits and executor put in
// place. installrepex hangs "evk-00" (kitgrid.h), "evk-02" and "evk-04"
// (kitfile.h; "evk-04" also holds "D-mervksn" with "AP" 123123123 and "ALL"
// 313131313 and "D-mervlh" with the range "L", 912312312 to 912315963) and
// "evk-06" (kitsplit.h) into the name tree, and sets the viewer service's
// hooks of the executor (svcviewer.h): the executor getcsectex answers, the
// text road and the worksheet road. A static object of this library calls it
// while static objects are made, before any compile; tests may call it
// again (0, or -1 once the tree is sealed; the hooks are set either way).
//
// The text road's mode: the output actions pass 0 to append and 1 to
// replace, the executor's runtext takes 1 for "a+" (append); the hook
// hands 1 for 0 and 0 for anything else, so an output asked to append is
// never truncated.
namespace crepex {

int installrepex() noexcept;

}  // namespace crepex
