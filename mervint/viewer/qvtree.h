#pragma once
// cqvtree (report tree control): the viewer's report tree, the client tree
// control with dragging of the maker's reports into the favourites folder
// and the level codes that give a copied report its item data.
//
// Item data of the tree: a maker report carries the value of its own level
// field, the roots 98 (favourites) and 99 (user reports) mark the two
// folders, a favourite carries its whole cut level code as a number. That
// number may have more digits than 32 bits hold, so the tree keeps item
// data at the platform's full width (read with getdata64).
//
// The viewer owns the tree and outlives it. A drop outside the favourites
// folder, or of a report already in it, does nothing. UI thread only.
#include <cstdint>

#include "frame/ctreectrl.h"

class cqvdlg;

class cqvtree : public ctreectrl {
public:
    static constexpr int kcodesize = 20;  // level codes: at most 20 characters
    static constexpr int kcopytext = 49;  // characters of a copied title
    static constexpr UINT_PTR kpainttimer = 1;
    static constexpr UINT kpaintms = 100;

    explicit cqvtree(cqvdlg* viewer) noexcept : owner(viewer) {}
    ~cqvtree() override = default;

    // The item data at full width (0 for a null item).
    long long getdata64(HTREEITEM item) const;
    void setdata64(HTREEITEM item, long long data);
    // The root ancestor of item (item itself for a root); null for null.
    HTREEITEM rootof(HTREEITEM item) const;

    // 1 when the dragged item may be dragged: a report of the maker's
    // hierarchy (not a heading, not a special folder or anything in one).
    virtual int candrag();
    // 1 when target is the favourites folder (a root with data 98) without
    // a child of exactly the dragged item's text.
    virtual int candrop(HTREEITEM dragged, HTREEITEM target);
    // Inserts a copy of item last under parent: the title cut to 49
    // characters, both images, data = the level code cut at its first zero
    // field. A code of more than 18 digits is not copied (logged). 1, or 0
    // when nothing was copied.
    virtual int copyitem(HTREEITEM item, HTREEITEM parent);
    // The item data of the root ancestor down to item, each zero-padded to
    // its level's width, concatenated (cut to size-1); with pad, "0"s up to
    // length, cut at length. Answers buf.
    char* levelcode(char* buf, int size, HTREEITEM item, int length, int pad) const;

    // The drag state (tests set it to drive a drop).
    int dragging = 0;
    HTREEITEM dragitem = nullptr;
    HTREEITEM droptarget = nullptr;
    cqvdlg* owner;

    afx_msg void OnBeginDrag(NMHDR* nm, LRESULT* result);
    afx_msg void OnLButtonUp(UINT flags, CPoint pt);
    afx_msg void OnMouseMove(UINT flags, CPoint pt);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnRButtonDown(UINT flags, CPoint pt);

protected:
    DECLARE_MESSAGE_MAP()
};
