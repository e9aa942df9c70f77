/*
 * Holds the longer CRect methods and the free Windows-style rectangle functions. The free ones
 * test for null, work on a CRect copy and write the result back, so the arithmetic stays in the
 * class.
 */
#include "mfc/base/geometry.h"

#include <algorithm>

void CRect::NormalizeRect() noexcept {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
}

// The larger of the near edges and the smaller of the far ones: (0,0,10,10) and (5,5,20,20) give
// (5,5,10,10). Rectangles that only touch give zero width and count as not meeting. The result is
// built in r, so a or b may be this rectangle.
BOOL CRect::IntersectRect(LPCRECT a, LPCRECT b) noexcept {
    if (!a || !b) {
        SetRectEmpty();
        return FALSE;
    }
    CRect r(std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
            std::min(a->bottom, b->bottom));
    if (r.IsRectEmpty()) {
        SetRectEmpty();
        return FALSE;
    }
    *this = r;
    return TRUE;
}

// An empty or null operand is left out, so it does not stretch the result towards its corner. Both
// are copied first, since either may be this rectangle.
BOOL CRect::UnionRect(LPCRECT a, LPCRECT b) noexcept {
    CRect ra(a), rb(b);
    if (ra.IsRectEmpty()) {
        *this = rb;
    } else if (rb.IsRectEmpty()) {
        *this = ra;
    } else {
        SetRect(std::min(ra.left, rb.left), std::min(ra.top, rb.top), std::max(ra.right, rb.right),
                std::max(ra.bottom, rb.bottom));
    }
    return !IsRectEmpty();
}

BOOL PtInRect(const RECT* r, POINT p) noexcept { return r && CRect(*r).PtInRect(p); }
BOOL SetRect(LPRECT r, int l, int t, int rr, int b) noexcept {
    if (!r) return FALSE;
    *r = RECT{l, t, rr, b};
    return TRUE;
}
// Without an overlap, or with a null input, out is still written, as all zeros. It may be the same
// rectangle as a or b.
BOOL IntersectRect(LPRECT out, const RECT* a, const RECT* b) noexcept {
    if (!out) return FALSE;
    CRect r;
    BOOL ok = r.IntersectRect(a, b);
    *out = r;
    return ok;
}
BOOL OffsetRect(LPRECT r, int dx, int dy) noexcept {
    if (!r) return FALSE;
    CRect c(*r);
    c.OffsetRect(dx, dy);
    *r = c;
    return TRUE;
}
BOOL InflateRect(LPRECT r, int dx, int dy) noexcept {
    if (!r) return FALSE;
    CRect c(*r);
    c.InflateRect(dx, dy);
    *r = c;
    return TRUE;
}
