#pragma once
// ctreectrl (client tree control): the tree of the picking dialogs. It adds
// to the platform's tree
//  - insertion from key texts naming a whole path ("|/|%ld|%s"), creating
//    the missing levels;
//  - lookups by text, by path and by item data, depth-first (pre-order;
//    walks limited to a subtree never climb above its root);
//  - images as selection marks (image and selected image set together),
//    every change passing the qualifier's veto;
//  - a drag-and-drop move of an item with its subtree, and the mouse
//    events, reported to the owner's qualifier (ctreectrl::cqualifier).
// The walk with counting callbacks is tudlrbase::visit on getudlr().
//
// Texts are at most 1999 characters for every lookup and comparison, a
// path at most 19999. Item handles are ids never reused, so they survive
// "%ld" texts and list item data. The qualifier is not owned and must
// outlive the window. Nothing is reported to the user: null items answer
// -1 or null, vetoes -1, an invalid drop beeps.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "mfc/wnd/afxcmn.h"
#include "mfc/wnd/afxwin.h"
#include "mfc/wnd/treeread.h"
#include "textutil/udlr.h"

class ctreectrl : public CTreeCtrl {
public:
    using data_t = std::int32_t;             // item data: 32 bits, as the key texts write it
    static constexpr int ktextsize = 2000;   // item texts in lookups and copies
    static constexpr int kpathsize = 20000;  // paths of several levels
    static constexpr int klistcap = 400000;  // the most listbyimage collects
    static constexpr int klevels = 20;       // levels of a path key
    // The command ids of the trees' context menus (expand, collapse and
    // select by level): a dialog maps the whole range to one handler.
    static constexpr UINT kmenufirst = 32800, kmenulast = 33100;
    static constexpr UINT_PTR kscrolltimer = 1;
    static constexpr UINT kscrollms = 100;

    // The callback interface. Each slot gets the control's user data, the
    // item, its item data and its text (valid for the call) first; 0
    // allows or means nothing done. The base answers 0 everywhere.
    // onicon: 1 when the point lies on the item's image; modifier: 1 Ctrl,
    // else 2 Shift, else 0; points in client coordinates.
    class cqualifier {
    public:
        using data_t = ctreectrl::data_t;
        cqualifier() noexcept = default;
        virtual int reserved0(void* user, HTREEITEM item, data_t data, const char* text, int a, int b);
        // An item is about to be dragged (flag 1); non-zero refuses.
        virtual int begindrag(void* user, HTREEITEM item, data_t data, const char* text, int flag, int x,
                              int y);
        // The dragged item is about to move under target; non-zero refuses.
        virtual int drop(void* user, HTREEITEM target, data_t data, const char* text, int flag, int x, int y);
        virtual int lbuttondown(void* user, HTREEITEM item, data_t data, const char* text, int onicon,
                                int modifier, int x, int y);
        virtual int reserved4(void* user, HTREEITEM item, data_t data, const char* text, int a, int b);
        virtual int reserved5(void* user, HTREEITEM item, data_t data, const char* text, int a, int b);
        virtual int reserved6(void* user, HTREEITEM item, data_t data, const char* text, int a, int b);
        virtual int rbuttondown(void* user, HTREEITEM item, data_t data, const char* text, int onicon,
                                int modifier, int x, int y);
        virtual int lbuttondblclk(void* user, HTREEITEM item, data_t data, const char* text, int onicon,
                                  int modifier, int x, int y);
        virtual int rbuttondblclk(void* user, HTREEITEM item, data_t data, const char* text, int onicon,
                                  int modifier, int x, int y);
        // The item's image may become image; non-zero vetoes.
        virtual int maychangeimage(void* user, HTREEITEM item, data_t data, const char* text, int image);
        virtual ~cqualifier();

        // Other names the dialogs use for the same slots.
        int onlbuttondown(void* u, HTREEITEM i, data_t d, const char* t, int on, int m, int x, int y) {
            return lbuttondown(u, i, d, t, on, m, x, y);
        }
        int onitemdown(void* u, HTREEITEM i, data_t d, const char* t, int on, int m, int x, int y) {
            return lbuttondown(u, i, d, t, on, m, x, y);
        }
        int onitemdblclk(void* u, HTREEITEM i, data_t d, const char* t, int on, int m, int x, int y) {
            return lbuttondblclk(u, i, d, t, on, m, x, y);
        }
        int canchangeimage(void* u, HTREEITEM i, data_t d, const char* t, int image) {
            return maychangeimage(u, i, d, t, image);
        }
        int onsetimage(void* u, HTREEITEM i, data_t d, const char* t, int image) {
            return maychangeimage(u, i, d, t, image);
        }
    };

    ctreectrl() noexcept;
    // A null qualifier selects the default one.
    ctreectrl(cqualifier* qualifier, void* user) noexcept;
    ~ctreectrl() override;
    ctreectrl(const ctreectrl&) = delete;
    ctreectrl& operator=(const ctreectrl&) = delete;

    // Binds the item store to the window (once it exists); 0.
    int bindudlr() noexcept;
    cudlrwtv& getudlr() noexcept { return udlr_; }
    // Null arguments leave that member unchanged; 0.
    int setqualifier(cqualifier* qualifier, void* user) noexcept;
    void* getuserdata() const noexcept { return user_; }

    // Inserts under parent (null: top level): position 0 first, negative
    // last, n > 0 after the child n next-sibling steps from the first.
    // The text is trimmed of CR, LF, tab and blank; images apply only with
    // a normal image list (else -1). The first item sets the tree's style.
    HTREEITEM insertitem(int position, HTREEITEM parent, data_t data, const char* text, int image,
                         int selimage);
    // Appends under parent (null: top level) a text already trimmed and at
    // most 1999 characters, with image as image and selected image, and
    // nothing else: no style change, no image list check. For fills of a
    // whole tree; the index of children is dropped. Null on failure.
    HTREEITEM appenditem(HTREEITEM parent, data_t data, const char* trimmed, int image);
    // The same with item data at the platform's full width and the selected
    // image of its own: for trees whose items carry more than 32 bits. The
    // text goes in as given, as InsertItem puts it.
    HTREEITEM appenditem(HTREEITEM parent, LPARAM data, const char* text, int image, int selimage);
    // A run of appenditem calls for a fill of thousands of items: the index
    // of children is dropped when the run begins and when it ends, the tree
    // is looked up once and repainted once. Nothing else may change the
    // tree while the run lasts.
    class appendrun {
    public:
        explicit appendrun(ctreectrl& tree) noexcept;
        ~appendrun();
        appendrun(const appendrun&) = delete;
        appendrun& operator=(const appendrun&) = delete;
        // As appenditem, the text given by its len bytes (at most 1999).
        HTREEITEM append(HTREEITEM parent, data_t data, const char* trimmed, std::size_t len, int image) {
            return run_.Append(parent ? parent : TVI_ROOT, trimmed, len, image, image, data);
        }
        // As appenditem with full-width data and a selected image of its own.
        HTREEITEM append(HTREEITEM parent, LPARAM data, const char* text, std::size_t len, int image,
                         int selimage) {
            return run_.Append(parent ? parent : TVI_ROOT, text, len, image, selimage, data);
        }

    private:
        ctreectrl& tree_;
        CTreeAppendRun run_;
    };
    // From "d s d data d path": exactly three fields; the levels of path
    // (separator s, at most 20) are found or created. The last level's
    // item; null for an empty or malformed key or a failed insertion.
    HTREEITEM additem(const char* key, int image, int selimage);
    // The same from the separator followed by the path.
    HTREEITEM addpath(data_t data, const char* path, int image, int selimage);
    // Among parent's children (mode 1) or the top level (mode 0): the first
    // whose trimmed text equals the trimmed text ignoring case.
    HTREEITEM findchild(HTREEITEM parent, int mode, const char* text) const;
    // Depth-first: the first item whose text (bypath 0) or path joined by
    // separator (bypath 1) equals text ignoring case.
    HTREEITEM finditem(const char* text, int bypath, const char* separator = "/") const;
    HTREEITEM findbydata(data_t data) const;
    // The texts from the top-level ancestor down, joined by separator, cut
    // to size-1. -1 for a null item or buffer.
    int getpath(char* buf, int size, HTREEITEM item, const char* separator) const;
    template <std::size_t N>
    int getpath(char (&buf)[N], HTREEITEM item, const char* separator) const {
        return getpath(buf, static_cast<int>(N), item, separator);
    }
    // The item's text cut to size-1; -1 for a null item or buffer.
    int getitemtext(char* buf, int size, HTREEITEM item) const;
    int getitemtext(HTREEITEM item, char* buf, int size) const { return getitemtext(buf, size, item); }
    template <std::size_t N>
    int getitemtext(char (&buf)[N], HTREEITEM item) const {
        return getitemtext(buf, static_cast<int>(N), item);
    }
    int setitemtext(HTREEITEM item, const char* text);
    int setitemdata(HTREEITEM item, data_t data);
    // Outputs written only on success; -1 for a null or unreadable item.
    int getitemdata(data_t* data, HTREEITEM item) const;
    int getimage(int* image, HTREEITEM item) const;
    int getimagebydata(int* image, data_t data) const;
    // Data, text and image; parts that cannot be read stay. -1 for null.
    int getiteminfo(data_t* data, char* buf, int size, int* image, HTREEITEM item) const;
    // Asks maychangeimage, then sets image and selected image. -1 for a
    // null item, a veto or a refusal.
    int setimage(HTREEITEM item, int image);
    int setimagebydata(data_t data, int image);
    // setimage on every item, depth-first, going on past vetoes; 0.
    int setallimages(int image);
    // Every item with the image, as texts (astext 1) or "%ld" handles,
    // joined by separator, at most klistcap characters (items beyond are
    // left out); copied into buf (cut to size-1) only when one matched. 0.
    int listbyimage(char* buf, int size, int image, int astext, const char* separator = "|") const;
    int deleteitem(HTREEITEM item);
    int deleteall();
    // Expands item and descendants at depth < levels (item at depth 0;
    // negative: all).
    int expand(HTREEITEM item, int levels);
    int expandtolevel(int levels);
    // 1 when other is item or one of item's ancestors.
    int isancestor(HTREEITEM item, HTREEITEM other) const;
    // Appends a copy of item (whole text, images, data) as the last child
    // of newparent (null: top level) and moves item's children under it;
    // item stays, childless. 1.
    virtual int copysubtree(HTREEITEM item, HTREEITEM newparent);

    // Depth-first successor of item within root's subtree (null root: the
    // whole tree); null after the last.
    HTREEITEM nextitem(HTREEITEM item, HTREEITEM root = nullptr) const;
    int isdragging() const noexcept { return dragging_; }

protected:
    // Changes of items that do not come through insertitem drop the index
    // of children (see findchild).
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    // WindowProc for the messages that change items or the image list.
    LRESULT noteitems(UINT msg, WPARAM wp, LPARAM lp);
    BOOL OnChildNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
    afx_msg void OnLButtonDown(UINT flags, CPoint pt);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
    afx_msg void OnRButtonDown(UINT flags, CPoint pt);
    afx_msg void OnRButtonDblClk(UINT flags, CPoint pt);
    afx_msg void OnMouseMove(UINT flags, CPoint pt);
    afx_msg void OnLButtonUp(UINT flags, CPoint pt);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnBeginDrag(NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    enum class click { ldown, ldbl, rdown, rdbl };
    void onclick(click which, UINT flags, CPoint pt);
    void enddragimage();

    // The children of a parent by folded, trimmed text (the first child
    // of each text), built on first lookup and kept up to date by
    // insertitem; any other change of items drops it. Path keys look their
    // levels up here instead of reading every sibling's text.
    // Open addressing over slots of (hash, key span, item); the keys sit
    // back to back in one text. No allocation per child, and clear()
    // keeps the room for the next fill.
    class childmap {
    public:
        // The item of key, or null.
        HTREEITEM find(std::string_view key) const noexcept { return find(key, hashof(key)); }
        HTREEITEM find(std::string_view key, std::uint64_t hash) const noexcept;
        // Adds key unless it is there (the first item of a text stays).
        void add(std::string_view key, HTREEITEM item) { add(key, hashof(key), item); }
        void add(std::string_view key, std::uint64_t hash, HTREEITEM item);
        // FNV-1a over the key: hashstep from kseed, one character at a time.
        static constexpr std::uint64_t kseed = 14695981039346656037ull;
        static std::uint64_t hashstep(std::uint64_t h, unsigned char c) noexcept {
            return (h ^ c) * 1099511628211ull;
        }
        static std::uint64_t hashof(std::string_view key) noexcept;
        void reserve(std::size_t n);
        void clear() noexcept;
        bool empty() const noexcept { return used_ == 0; }

    private:
        // 16 bytes, four to a cache line; the key sits in text_ at off
        // behind its length in two bytes (keys are at most 1999).
        struct slot {
            std::uint32_t tag = 0;  // the mixed hash's low 32 bits
            std::uint32_t off = 0;
            HTREEITEM item = nullptr;  // null: free
        };
        static std::uint32_t tagof(std::uint64_t hash) noexcept {
            return static_cast<std::uint32_t>(hash ^ (hash >> 29));
        }
        std::size_t home(std::uint32_t tag) const noexcept { return tag & (slots_.size() - 1); }
        bool same(const slot& s, std::uint32_t tag, std::string_view key) const noexcept;
        void grow();
        std::vector<slot> slots_;  // a power of two in size, or empty
        std::string text_;
        std::size_t used_ = 0;
    };
    childmap& children(HTREEITEM parent) const;
    // Moves b past leading CR, LF, tab and blank; the length of the rest
    // cut to 1999 characters and trimmed at its end.
    static std::size_t trimspan(const char*& b);
    static std::string foldkey(const char* trimmed);
    static void foldinto(std::string& key, const char* text);
    // The levels of a split path (an internal field list), found or made.
    HTREEITEM addlevels(data_t data, const void* fields, int image, int selimage);
    // The first item of an empty tree sets its style; images count only
    // with a normal image list (else both become -1).
    void beforeinsert(int& image, int& selimage);
    // TVM_INSERTITEM handed straight to the tree's own procedure: the
    // message map and WindowProc have nothing to add for our own inserts,
    // which keep the index themselves.
    HTREEITEM rawinsert(HTREEITEM under, HTREEITEM after, LPARAM data, const char* trimmed, int image,
                        int selimage);
    // Drops the index; its maps are kept (emptied) for reuse, or freed
    // with the kept ones when keep is false.
    void dropindex(bool keep = true) const;
    // Drops one parent's map.
    void dropentry(std::unordered_map<HTREEITEM, childmap>::iterator at);
    static constexpr std::size_t kspares = 1024;  // the most maps kept
    mutable std::string probe_;                   // the folded text findchild looks up
    mutable std::unordered_map<HTREEITEM, childmap> index_;
    // The maps children() answered last, for the top level and for one
    // parent; null after a drop.
    void remember(HTREEITEM parent, childmap* map) const;
    mutable childmap* topmap_ = nullptr;
    mutable HTREEITEM lastparent_ = nullptr;
    mutable childmap* lastmap_ = nullptr;
    mutable std::vector<childmap> spare_;
    mutable int hasimages_ = -1;  // a normal image list: 1, 0, or -1 not known

    cudlrwtv udlr_;
    CImageList* dragimage_ = nullptr;
    UINT_PTR scrolltimer_ = 0;
    int lastx_ = 0;
    int lasty_ = 0;
    int dragging_ = 0;
    HTREEITEM dragitem_ = nullptr;
    HTREEITEM droptarget_ = nullptr;
    cqualifier* qualifier_;
    cqualifier defq_;
    void* user_ = nullptr;
};
