#pragma once
// kitrcs (row/column-file kit): the kit "evk-01" of the expression language.
// A program opens one sheet (a ".f"/".v" file pair, a cwrcs over a cffvf) at
// a time into the kit's one store slot; the handle is the slot's address
// as a data pointer, and every other function takes it first. Cells are
// addressed from the sheet's top-left corner, head included.
//
// Column information: the grid data spec's COLINFO names a row whose cells
// are texts "<s><k>key<k>value<s>key<k>value..." (s the item separator, k
// the key separator; keys and values compared without case). The lookup by
// field name, getfname and get read row COLINFO + FR; getkeycols and
// coltype read row COLINFO. Texts are read cut at 199 characters; a cell
// that is not a text holds no items; an item without its key separator has
// the empty value.
//
// Paths go through the path guard (expr/pathguard.h): openrcs of a pair the
// guard refuses answers ER, closercs saves only a pair it allows writing.
#include "expr/kit.h"

class cwrcs;

namespace mxkits {

// The open sheet, or null.
cwrcs* rcsopen() noexcept;

namespace rck {
int openrcs(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t* s, cev::cex* m);
int closercs(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t* s, cev::cex* m);
int rcsns(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t* s, cev::cex* m);
int rcsne(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t* s, cev::cex* m);
int getkeycols(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t* s, cev::cex* m);
int coltype(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t* s, cev::cex* m);
int getfname(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t* s, cev::cex* m);
int getunit(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t* s, cev::cex* m);
int getexg(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t* s, cev::cex* m);
int getfheader(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t* s, cev::cex* m);
int getcolof(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t* s, cev::cex* m);
int sortrcs(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t* s, cev::cex* m);
int getvalue(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t* s, cev::cex* m);
int isnextof(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t* s, cev::cex* m);
int getrcsvalue(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t* s, cev::cex* m);
int get(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t* s, cev::cex* m);
int test(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t* s, cev::cex* m);
}  // namespace rck

}  // namespace mxkits
