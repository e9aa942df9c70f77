/*
 * Adds constructors, arithmetic and comparison to the plain Windows size, point and rectangle
 * structures. The classes derive from those structures and add no data, so a CRect can be handed
 * to a function taking a RECT pointer and be changed by it. Points and sizes combine as positions
 * and distances: point minus point gives a size, and point plus size gives a point. Rectangle
 * methods do not put swapped edges in order by themselves; NormalizeRect does that.
 */
#pragma once
// CPoint, CSize and CRect over the Windows structures.
#include "win32/types.h"

class CSize : public SIZE {
public:
    CSize() noexcept { cx = cy = 0; }
    CSize(int x, int y) noexcept {
        cx = x;
        cy = y;
    }
    CSize(SIZE s) noexcept {
        cx = s.cx;
        cy = s.cy;
    }
    bool operator==(const SIZE& o) const noexcept { return cx == o.cx && cy == o.cy; }
    bool operator!=(const SIZE& o) const noexcept { return !(*this == o); }
    // Two CSizes compare by these (the base's forms alone are ambiguous in C++20).
    bool operator==(const CSize& o) const noexcept { return *this == static_cast<const SIZE&>(o); }
    // The cast to SIZE in the equality above selects the base form; without it that operator would
    // call itself without end. CPoint and CRect follow the same pattern.
    bool operator!=(const CSize& o) const noexcept { return !(*this == o); }
};

class CPoint : public POINT {
public:
    CPoint() noexcept { x = y = 0; }
    CPoint(int ix, int iy) noexcept {
        x = ix;
        y = iy;
    }
    CPoint(POINT p) noexcept {
        x = p.x;
        y = p.y;
    }
    // A packed (x, y) as in mouse message parameters (signed 16-bit halves).
    explicit CPoint(LPARAM packed) noexcept {
        // The cast to SHORT keeps the sign: a half of 0xFFFE becomes -2 and not 65534, as needed
        // for points left of or above the origin.
        x = static_cast<SHORT>(LOWORD(packed));
        y = static_cast<SHORT>(HIWORD(packed));
    }
    void Offset(int dx, int dy) noexcept {
        x += dx;
        y += dy;
    }
    bool operator==(const POINT& o) const noexcept { return x == o.x && y == o.y; }
    bool operator!=(const POINT& o) const noexcept { return !(*this == o); }
    // Two CPoints compare by these (the base's forms alone are ambiguous in C++20).
    bool operator==(const CPoint& o) const noexcept { return *this == static_cast<const POINT&>(o); }
    bool operator!=(const CPoint& o) const noexcept { return !(*this == o); }
    CPoint operator+(SIZE s) const noexcept { return CPoint(x + s.cx, y + s.cy); }
    CPoint operator-(SIZE s) const noexcept { return CPoint(x - s.cx, y - s.cy); }
    // The distance from p to this point, which may be negative: (10,7) - (4,9) gives (6,-2).
    CSize operator-(POINT p) const noexcept { return CSize(x - p.x, y - p.y); }
    CPoint& operator+=(SIZE s) noexcept {
        x += s.cx;
        y += s.cy;
        return *this;
    }
};

class CRect : public RECT {
public:
    CRect() noexcept { left = top = right = bottom = 0; }
    CRect(int l, int t, int r, int b) noexcept {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    CRect(const RECT& r) noexcept {
        left = r.left;
        top = r.top;
        right = r.right;
        bottom = r.bottom;
    }
    // A null pointer gives the all-zero rectangle, which lets UnionRect take null operands without
    // a test of its own.
    CRect(LPCRECT r) noexcept { *this = r ? CRect(*r) : CRect(); }
    // Corner and extent: (2,3) with size (10,5) gives the edges 2, 3, 12, 8.
    CRect(POINT p, SIZE s) noexcept {
        left = p.x;
        top = p.y;
        right = p.x + s.cx;
        bottom = p.y + s.cy;
    }
    CRect(POINT tl, POINT br) noexcept {
        left = tl.x;
        top = tl.y;
        right = br.x;
        bottom = br.y;
    }

    // Negative while left and right are swapped; call NormalizeRect first where the edges may come
    // in either order.
    int Width() const noexcept { return right - left; }
    int Height() const noexcept { return bottom - top; }
    CSize Size() const noexcept { return CSize(Width(), Height()); }
    CPoint TopLeft() const noexcept { return CPoint(left, top); }
    CPoint BottomRight() const noexcept { return CPoint(right, bottom); }
    // Integer division drops the half: the centre of (0,0,5,5) is (2,2).
    CPoint CenterPoint() const noexcept { return CPoint((left + right) / 2, (top + bottom) / 2); }
    // Empty means no area, wherever the rectangle lies, and includes swapped edges. (5,5,5,9) is
    // empty but not null, since null means all four edges are zero.
    bool IsRectEmpty() const noexcept { return right <= left || bottom <= top; }
    bool IsRectNull() const noexcept { return !left && !top && !right && !bottom; }
    // Right and bottom edges are outside, as on Windows.
    bool PtInRect(POINT p) const noexcept { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    void SetRect(int l, int t, int r, int b) noexcept {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void SetRectEmpty() noexcept { SetRect(0, 0, 0, 0); }
    void OffsetRect(int dx, int dy) noexcept {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    void OffsetRect(POINT p) noexcept { OffsetRect(p.x, p.y); }
    // Moves by the difference to the wanted corner, so the size stays: (10,10,30,20) moved to
    // (0,0) becomes (0,0,20,10).
    void MoveToXY(int x, int y) noexcept { OffsetRect(x - left, y - top); }
    void MoveToX(int x) noexcept { OffsetRect(x - left, 0); }
    void MoveToY(int y) noexcept { OffsetRect(0, y - top); }
    // Each side moves outwards, so the width grows by twice dx and the height by twice dy:
    // (10,10,20,20) inflated by 2 and 3 becomes (8,7,22,23).
    void InflateRect(int dx, int dy) noexcept {
        left -= dx;
        right += dx;
        top -= dy;
        bottom += dy;
    }
    // Here each side has its own amount, and positive values again move outwards.
    void InflateRect(int l, int t, int r, int b) noexcept {
        left -= l;
        top -= t;
        right += r;
        bottom += b;
    }
    // Taking away more than half the size swaps the edges: (0,0,4,4) deflated by 3 is (3,3,1,1),
    // which counts as empty.
    void DeflateRect(int dx, int dy) noexcept { InflateRect(-dx, -dy); }
    void DeflateRect(int l, int t, int r, int b) noexcept { InflateRect(-l, -t, -r, -b); }
    void NormalizeRect() noexcept;
    // Empty (all zero) when the rectangles do not meet.
    BOOL IntersectRect(LPCRECT a, LPCRECT b) noexcept;
    // The smallest rectangle around both; FALSE when the result is empty.
    BOOL UnionRect(LPCRECT a, LPCRECT b) noexcept;
    // A null r equals nothing, not even an all-zero rectangle.
    bool EqualRect(LPCRECT r) const noexcept { return r && *this == *r; }

    // The pointer refers to this object itself, so a function that writes through it changes this
    // rectangle.
    operator LPRECT() noexcept { return this; }
    operator LPCRECT() const noexcept { return this; }
    bool operator==(const RECT& o) const noexcept {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const RECT& o) const noexcept { return !(*this == o); }
    // Two CRects compare by these (the base's forms alone are ambiguous in C++20).
    bool operator==(const CRect& o) const noexcept { return *this == static_cast<const RECT&>(o); }
    bool operator!=(const CRect& o) const noexcept { return !(*this == o); }
    // Takes a plain RECT, so results of the Windows structures can be assigned directly.
    CRect& operator=(const RECT& r) noexcept {
        SetRect(r.left, r.top, r.right, r.bottom);
        return *this;
    }
};

BOOL PtInRect(const RECT* r, POINT p) noexcept;
BOOL SetRect(LPRECT r, int l, int t, int rr, int b) noexcept;
BOOL IntersectRect(LPRECT out, const RECT* a, const RECT* b) noexcept;
BOOL OffsetRect(LPRECT r, int dx, int dy) noexcept;
BOOL InflateRect(LPRECT r, int dx, int dy) noexcept;
