// Data transfer: registered clipboard formats, data sources on the
// clipboard, and drags to drop targets registered on our windows, driven
// by user simulation and by Qt drop events as another program's drag
// brings them.
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "mfc/wnd/afxcmn.h"
#include "mfc/wnd/afxole.h"
#include "mfc/wnd/qtbridge.h"
#include "support/testkit.h"

namespace {

// Moves blocks of global memory through the clipboard and through drags, and compares what arrives
// byte for byte. For drags, product_dialog supplies the window, the tree and a recorder; its drag
// method blocks in DoDragDrop while a responder runs the given function, which plays the user's
// mouse and keys. The recorder answers from the data's format and the pointer's position and logs
// its calls, so tests compare whole event sequences. The dialog does not register its target: a
// test must do that before dragging, or the target hears nothing.
constexpr const char* kProducts = "Products Clipboard Format";
// The MIME name is a fixed prefix followed by the format's name, percent-encoded, so its spaces
// become "%20".
constexpr const char* kProductsMime = "application/x-clipboard-Products%20Clipboard%20Format";

// A movable zero-filled block of 21 bytes holding text, as a drag source
// makes its payload.
HGLOBAL payload(const char* text) {
    HGLOBAL h = GlobalAlloc(GHND, 21);
    char* p = static_cast<char*>(GlobalLock(h));
    // Longer text is cut to 20 characters and a terminator; "1234|0" uses 6 bytes and leaves 15
    // zeros.
    std::snprintf(p, 21, "%s", text);
    GlobalUnlock(h);
    return h;
}

// The bytes of a block the caller receives, which is then freed.
std::string take(HGLOBAL h) {
    std::string bytes;
    // A missing block reads as an empty string, so callers need no null check of their own.
    if (!h) return bytes;
    const char* p = static_cast<const char*>(GlobalLock(h));
    // The length comes from the block, not from a terminator, so trailing zeros are kept and can
    // be compared.
    bytes.assign(p, GlobalSize(h));
    GlobalUnlock(h);
    GlobalFree(h);
    return bytes;
}

// A drop target that accepts copies of its format inside one rectangle of
// the registered window, and records what it is told.
class recorder : public COleDropTarget {
public:
    CLIPFORMAT format = 0;
    // In client coordinates of the registered window, as are the points handed to the overrides.
    CRect area;
    // What OnDrop returns; FALSE turns a delivered drop into a drag that ends with
    // DROPEFFECT_NONE.
    BOOL accept_drop = TRUE;
    bool move_drag_image = false;

    std::vector<std::string> events;
    // Filled by enter and over only, so its indexes do not line up with events.
    std::vector<DWORD> keys;
    CPoint drop_point;
    DROPEFFECT drop_effect = 0;
    BOOL available = FALSE;
    std::string payload;

    DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD key_state, CPoint pt) override {
        note("enter", key_state);
        // The image is moved before the answer is worked out, so it follows the pointer even where
        // a drop is refused.
        if (move_drag_image) CImageList::DragEnter(wnd, pt);
        return answer(data, pt);
    }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject* data, DWORD key_state, CPoint pt) override {
        note("over", key_state);
        if (move_drag_image) CImageList::DragMove(pt);
        return answer(data, pt);
    }
    BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, CPoint pt) override {
        events.push_back("drop");
        drop_point = pt;
        drop_effect = effect;
        available = data->IsDataAvailable(format);
        // The block returned belongs to the caller, and take frees it after copying.
        payload = take(data->GetGlobalData(format));
        return accept_drop;
    }
    void OnDragLeave(CWnd* wnd) override {
        events.push_back("leave");
        if (move_drag_image) CImageList::DragLeave(wnd);
    }

private:
    void note(const char* what, DWORD key_state) {
        events.push_back(what);
        keys.push_back(key_state);
    }
    DROPEFFECT answer(COleDataObject* data, CPoint pt) {
        // Both conditions must hold. PtInRect leaves out the right and bottom edges: with the area
        // (200, 20, 380, 280), the point (220, 50) gives copy, while (50, 50) and (380, 50) give
        // none.
        return data->IsDataAvailable(format) && area.PtInRect(pt) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    }
};

// A dialog-like window at (100, 100) with a group tree at (200, 20) inside
// it; the target is registered on the window and accepts over the tree.
struct product_dialog {
    CWnd dlg;
    CTreeCtrl groups;
    // Declared after the windows, so it is destroyed before them.
    recorder target;
    CLIPFORMAT format = static_cast<CLIPFORMAT>(RegisterClipboardFormatA(kProducts));

    product_dialog() {
        dlg.CreateEx(0, nullptr, "groups", WS_POPUP | WS_VISIBLE, CRect(100, 100, 500, 400), nullptr, 0);
        groups.Create(WS_CHILD | WS_VISIBLE, CRect(200, 20, 380, 280), &dlg, 1323);
        groups.InsertItem("Group 1");
        target.format = format;
        // Must stay equal to the tree's rectangle above, or "over the tree" and "accepted" no
        // longer mean the same in the tests.
        target.area = CRect(200, 20, 380, 280);
    }
    // Drags a source holding the product payload; drive runs the drag.
    DROPEFFECT drag(std::function<void()> drive, const char* text = "1234|0") {
        COleDataSource source;
        source.CacheGlobalData(format, payload(text));
        // Set up before DoDragDrop, which returns only when the drag is over. Capturing drive by
        // reference is sound because it runs inside that call.
        mxtest::responder r{{mx::modal_kind::drag, "", kProducts, mxtest::run([&](HWND) { drive(); })}};
        return source.DoDragDrop(DROPEFFECT_COPY);
    }
};

using events = std::vector<std::string>;

TEST(RegisteredFormats, SameNameSameIdIgnoringCase) {
    UINT id = RegisterClipboardFormatA(kProducts);
    // Registered formats have ids from 0xC000 upwards, clear of predefined ones such as CF_TEXT.
    EXPECT_GE(id, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormatA(kProducts), id);
    EXPECT_EQ(RegisterClipboardFormatA("products clipboard format"), id);
    UINT other = RegisterClipboardFormatA("Grid Cells");
    EXPECT_GE(other, 0xC000u);
    EXPECT_NE(other, id);
    EXPECT_EQ(RegisterClipboardFormatA(""), 0u);
    EXPECT_EQ(RegisterClipboardFormatA(nullptr), 0u);

    // A size of 9 holds "Products" and its terminator, so the name is cut and 8 is returned.
    // CF_TEXT is predefined and 0xBFFF lies just below the registered range; both give 0.
    struct {
        UINT format;
        int size;
        const char* name;
    } cases[] = {
        {id, 64, kProducts}, {id, 9, "Products"}, {other, 64, "Grid Cells"},
        {CF_TEXT, 64, ""},   {0xBFFF, 64, ""},
    };
    for (const auto& c : cases) {
        char buf[64] = "unchanged";
        int n = GetClipboardFormatNameA(c.format, buf, c.size);
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.name))) << c.format << " " << c.size;
        if (n) {
            EXPECT_STREQ(buf, c.name);
        }
    }
}

// The registered block must cross unchanged, padding included, while CF_TEXT is converted to
// Unicode text on its way into Qt.
TEST(RegisteredFormats, ClipboardCarriesTheExactBlockUnderItsMimeType) {
    CLIPFORMAT f = static_cast<CLIPFORMAT>(RegisterClipboardFormatA(kProducts));
    COleDataSource source;
    source.CacheGlobalData(f, payload("1234|0"));
    HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, 6);
    std::memcpy(GlobalLock(text), "caf\xe9!", 6);  // Windows-1252 bytes and their terminator
    GlobalUnlock(text);
    source.CacheGlobalData(CF_TEXT, text);
    source.SetClipboard();

    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(m, nullptr);
    // All 21 bytes count, not just the 6 characters of text.
    EXPECT_EQ(m->data(kProductsMime).size(), 21);
    EXPECT_EQ(m->text(), QString::fromUtf8("caf\xc3\xa9!"));

    COleDataObject data;
    // A data object holds nothing until it is attached to the clipboard.
    EXPECT_FALSE(data.IsDataAvailable(f));
    ASSERT_TRUE(data.AttachClipboard());
    EXPECT_TRUE(data.IsDataAvailable(f));
    EXPECT_TRUE(data.IsDataAvailable(CF_TEXT));
    EXPECT_FALSE(data.IsDataAvailable(static_cast<CLIPFORMAT>(RegisterClipboardFormatA("Grid Cells"))));
    std::string bytes = take(data.GetGlobalData(f));
    ASSERT_EQ(bytes.size(), 21u);
    EXPECT_EQ(bytes, std::string("1234|0") + std::string(15, '\0'));
    // Text read back from Qt is UTF-8, with its terminator.
    EXPECT_EQ(take(data.GetGlobalData(CF_TEXT)), std::string("caf\xc3\xa9!\0", 7));
}

TEST(RegisteredFormats, OutsideDataIsCopiedExactlyUpToTheLimit) {
    CLIPFORMAT f = static_cast<CLIPFORMAT>(RegisterClipboardFormatA(kProducts));
    struct {
        std::size_t size;
        // The limit is 16 << 20 = 16777216 bytes. One byte more and the format is still reported
        // as available, but no block is given.
        bool given;
    } cases[] = {{3, true}, {std::size_t{16} << 20, true}, {(std::size_t{16} << 20) + 1, false}};
    for (const auto& c : cases) {
        auto* m = new QMimeData;
        m->setData(kProductsMime, QByteArray(static_cast<qsizetype>(c.size), 'x'));
        // The clipboard takes ownership of the QMimeData, so it is not deleted here.
        QGuiApplication::clipboard()->setMimeData(m);
        COleDataObject data;
        data.AttachClipboard();
        EXPECT_TRUE(data.IsDataAvailable(f));
        HGLOBAL h = data.GetGlobalData(f);
        EXPECT_EQ(h != nullptr, c.given) << c.size;
        EXPECT_EQ(GlobalSize(h), c.given ? c.size : 0u);
        GlobalFree(h);
    }
}

TEST(OleDrag, PayloadReachesTheRegisteredDialogInOrder) {
    product_dialog d;
    ASSERT_TRUE(d.target.Register(&d.dlg));
    // The point is in the tree's own coordinates; with the tree at (200, 20) in the dialog, (20,
    // 30) becomes (220, 50) for the target.
    DROPEFFECT e = d.drag([&] { EXPECT_TRUE(mxtest::drag_to(d.groups.m_hWnd, 20, 30, MK_CONTROL)); });
    EXPECT_EQ(e, DROPEFFECT_COPY);
    EXPECT_EQ(d.target.events, (events{"enter", "over", "over", "drop"}));
    for (DWORD k : d.target.keys) EXPECT_EQ(k, static_cast<DWORD>(MK_LBUTTON | MK_CONTROL));
    EXPECT_EQ(d.target.drop_point, CPoint(220, 50));  // the dialog's client coordinates
    EXPECT_EQ(d.target.drop_effect, DROPEFFECT_COPY);
    EXPECT_TRUE(d.target.available);
    ASSERT_EQ(d.target.payload.size(), 21u);
    EXPECT_EQ(d.target.payload.substr(0, 7), std::string("1234|0\0", 7));
}

// What the drag ends with when the user does each thing; the target
// accepts only over the group tree.
TEST(OleDrag, EndingsTable) {
    // The result is what DoDragDrop returns to the source, and seen is what the target was told. A
    // drag that entered the target ends there in either "drop" or "leave", never both: a refused
    // drop still logs "drop" and no "leave".
    struct ending {
        const char* name;
        std::function<void(product_dialog&)> user;
        BOOL accept_drop;
        DROPEFFECT result;
        events seen;
    } cases[] = {
        {"drop outside the tree",
         [](product_dialog& d) { mxtest::drag_to(d.dlg.m_hWnd, 50, 50); },
         TRUE,
         DROPEFFECT_NONE,
         {"enter", "over", "over", "leave"}},
        {"drop refused by the target",
         [](product_dialog& d) { mxtest::drag_to(d.groups.m_hWnd, 10, 10); },
         FALSE,
         DROPEFFECT_NONE,
         {"enter", "over", "over", "drop"}},
        {"escape cancels",
         [](product_dialog& d) {
             // The pointer rests where a drop would be accepted, so only the key can explain the
             // missing drop.
             mxtest::drag_over(d.groups.m_hWnd, 10, 10);
             mxtest::press_key(d.groups.m_hWnd, VK_ESCAPE);
         },
         TRUE,
         DROPEFFECT_NONE,
         {"enter", "over", "over", "leave"}},
        {"release of the button drops",
         [](product_dialog& d) {
             mxtest::drag_over(d.groups.m_hWnd, 10, 10);
             // The release comes at a new point, which is why this row expects one more "over"
             // than the others before its "drop".
             mxtest::mouse_release(d.groups.m_hWnd, 12, 12);
         },
         TRUE,
         DROPEFFECT_COPY,
         {"enter", "over", "over", "over", "drop"}},
        {"driver lets go",
         [](product_dialog& d) { mxtest::drag_over(d.groups.m_hWnd, 10, 10); },
         TRUE,
         DROPEFFECT_NONE,
         {"enter", "over", "over", "leave"}},
    };
    for (const ending& c : cases) {
        // A fresh dialog for each row, so the log starts empty and no registration carries over.
        product_dialog d;
        d.target.accept_drop = c.accept_drop;
        ASSERT_TRUE(d.target.Register(&d.dlg));
        EXPECT_EQ(d.drag([&] { c.user(d); }), c.result) << c.name;
        EXPECT_EQ(d.target.events, c.seen) << c.name;
    }
}

// The target is still told of the enter and the moves; the refusal is its own answer, made because
// IsDataAvailable fails for its format.
TEST(OleDrag, DataInAnotherFormatIsRefused) {
    product_dialog d;
    ASSERT_TRUE(d.target.Register(&d.dlg));
    COleDataSource source;
    HGLOBAL h = GlobalAlloc(GHND, 6);
    std::memcpy(GlobalLock(h), "1234|0", 6);
    GlobalUnlock(h);
    source.CacheGlobalData(CF_TEXT, h);
    mxtest::responder r{
        {mx::modal_kind::drag, "", "", mxtest::run([&](HWND) { mxtest::drag_to(d.groups.m_hWnd, 10, 10); })}};
    EXPECT_EQ(source.DoDragDrop(), DROPEFFECT_NONE);
    EXPECT_EQ(d.target.events, (events{"enter", "over", "over", "leave"}));
}

TEST(OleDrag, WindowsWithoutALiveTargetGetNothing) {
    product_dialog d;  // its target is never registered
    CWnd other;
    other.CreateEx(0, nullptr, "other", WS_POPUP | WS_VISIBLE, CRect(600, 100, 800, 300), nullptr, 0);
    recorder revoked, dead;
    // Both targets are set up to accept this data, so their silence can only come from having no
    // live registration.
    revoked.format = dead.format = d.format;
    revoked.area = dead.area = CRect(0, 0, 200, 200);
    CWnd doomed;
    doomed.CreateEx(0, nullptr, "doomed", WS_POPUP | WS_VISIBLE, CRect(600, 400, 800, 600), nullptr, 0);
    ASSERT_TRUE(revoked.Register(&other));
    revoked.Revoke();
    revoked.Revoke();  // harmless
    ASSERT_TRUE(dead.Register(&doomed));
    // Kept aside because m_hWnd is cleared when the window is destroyed.
    HWND gone = doomed.m_hWnd;
    doomed.DestroyWindow();

    DROPEFFECT e = d.drag([&] {
        mxtest::drag_over(d.groups.m_hWnd, 10, 10);
        mxtest::drag_over(other.m_hWnd, 10, 10);
        mxtest::drag_to(gone, 10, 10);
    });
    EXPECT_EQ(e, DROPEFFECT_NONE);
    EXPECT_TRUE(d.target.events.empty());
    EXPECT_TRUE(revoked.events.empty());
    EXPECT_TRUE(dead.events.empty());
    // The destroyed window took its registration with it.
    EXPECT_TRUE(dead.Register(&other));
    EXPECT_FALSE(revoked.Register(&other));  // the window has a target
}

TEST(OleDrag, MovingToAnotherRegisteredWindowLeavesTheFirst) {
    product_dialog d;
    CWnd other;
    other.CreateEx(0, nullptr, "other", WS_POPUP | WS_VISIBLE, CRect(600, 100, 800, 300), nullptr, 0);
    recorder second;
    second.format = d.format;
    second.area = CRect(0, 0, 200, 200);
    ASSERT_TRUE(d.target.Register(&d.dlg));
    ASSERT_TRUE(second.Register(&other));
    // A window holds one target at a time, and d.dlg already has its own.
    EXPECT_FALSE(second.Register(&d.dlg));  // already registered
    DROPEFFECT e = d.drag([&] {
        mxtest::drag_over(d.groups.m_hWnd, 10, 10);
        mxtest::drag_to(other.m_hWnd, 30, 30, MK_SHIFT);
    });
    EXPECT_EQ(e, DROPEFFECT_COPY);
    EXPECT_EQ(d.target.events, (events{"enter", "over", "over", "leave"}));
    EXPECT_EQ(second.events, (events{"enter", "over", "over", "drop"}));
    // Only the second movement passes MK_SHIFT, so the last recorded state shows that the keys are
    // those of the current step.
    EXPECT_EQ(second.keys.back(), static_cast<DWORD>(MK_LBUTTON | MK_SHIFT));
}

// A reply in answer mode ends the drag at once with the given effect; the registered target must
// not be called at all.
TEST(OleDrag, ResponderAnswerGivesItsEffectWithoutADrag) {
    product_dialog d;
    ASSERT_TRUE(d.target.Register(&d.dlg));
    COleDataSource source;
    source.CacheGlobalData(d.format, payload("1234|0"));
    mx::modal_reply reply;
    reply.mode = mx::modal_reply::answer;
    reply.effect = DROPEFFECT_COPY;
    mxtest::responder r{{mx::modal_kind::drag, "", kProducts, reply}};
    EXPECT_EQ(source.DoDragDrop(DROPEFFECT_COPY), DROPEFFECT_COPY);
    EXPECT_TRUE(d.target.events.empty());
}

TEST(OleDrag, AnotherProgramsDropArrivesThroughQt) {
    product_dialog d;
    ASSERT_TRUE(d.target.Register(&d.dlg));
    QWidget* w = mx::table_get(d.dlg.m_hWnd)->widget;
    QMimeData mime;
    // The explicit length of 7 keeps the three zero bytes, which a plain C string would lose.
    mime.setData(kProductsMime, QByteArray("77|0\0\0\0", 7));
    QDragEnterEvent enter(QPoint(250, 60), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                          Qt::ControlModifier);
    // sendEvent delivers before it returns, so the events and their MIME data can live on the
    // stack.
    QCoreApplication::sendEvent(w, &enter);
    EXPECT_TRUE(enter.isAccepted());
    // The source offers copy and move; the target's DROPEFFECT_COPY settles which one is reported
    // back.
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    QDragMoveEvent move(QPoint(260, 70), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
    EXPECT_TRUE(move.isAccepted());
    QDropEvent drop(QPointF(260, 70), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(d.target.events, (events{"enter", "over", "drop"}));
    EXPECT_EQ(d.target.keys.front(), static_cast<DWORD>(MK_LBUTTON | MK_CONTROL));
    EXPECT_EQ(d.target.drop_point, CPoint(260, 70));
    EXPECT_EQ(d.target.payload, std::string("77|0\0\0\0", 7));  // exactly the bytes received

    // Outside the tree the move is refused and the drop never comes.
    QDragEnterEvent again(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &again);
    QDragMoveEvent outside(QPoint(12, 12), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &outside);
    EXPECT_FALSE(outside.isAccepted());
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(w, &leave);
    EXPECT_EQ(d.target.events, (events{"enter", "over", "drop", "enter", "over", "leave"}));
}

// A solid red 16 x 16 image list, as a drag image.
void red_image(CImageList& list) {
    // Four bytes a pixel, 1024 in all, in the order blue, green, red, alpha. Blue and green stay
    // zero, and full alpha makes the red opaque.
    std::vector<std::uint8_t> bits(16 * 16 * 4);
    for (std::size_t i = 0; i < bits.size(); i += 4) {
        bits[i + 2] = 255;
        bits[i + 3] = 255;
    }
    CBitmap b;
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(b.CreateBitmap(16, 16, 1, 32, bits.data()));
    ASSERT_TRUE(list.Create(16, 16, ILC_COLOR32, 1, 0));
    ASSERT_EQ(list.Add(&b, CLR_NONE), 0);
}

TEST(OleDrag, DragImageFollowsThePointer) {
    product_dialog d;
    d.target.move_drag_image = true;
    ASSERT_TRUE(d.target.Register(&d.dlg));
    CImageList images;
    red_image(images);
    // The hot spot (0, 0) puts the image's top left corner at the pointer, so a sample 8 pixels
    // right and down hits the middle of the 16 by 16 image.
    ASSERT_TRUE(images.BeginDrag(0, CPoint(0, 0)));
    CPoint origin(0, 0);
    d.dlg.ClientToScreen(&origin);
    const COLORREF red = RGB(255, 0, 0);
    struct probe {
        // Both stops lie inside the accepted area and further apart than the image is wide, so the
        // image at one cannot cover the sample at the other.
        int x, y;
    } stops[] = {{230, 60}, {300, 200}};
    std::vector<COLORREF> at_stop, at_first;
    DROPEFFECT e = d.drag([&] {
        for (const probe& p : stops) {
            mxtest::drag_over(d.dlg.m_hWnd, p.x, p.y);
            mxtest::image screen = mxtest::grab_screen(origin.x, origin.y, 400, 300);
            at_stop.push_back(screen.at(p.x + 8, p.y + 8));
            // Sampled again at each stop: (238, 68) is red at the first and must have been
            // repainted by the second.
            at_first.push_back(screen.at(stops[0].x + 8, stops[0].y + 8));
        }
        mxtest::drag_to(d.dlg.m_hWnd, 300, 200);
    });
    CImageList::EndDrag();
    EXPECT_EQ(e, DROPEFFECT_COPY);
    EXPECT_EQ(at_stop, (std::vector<COLORREF>{red, red}));
    EXPECT_NE(at_first[1], red);  // the image left its first place
    // Taken after EndDrag, to show that the image is also removed from its last place.
    mxtest::image after = mxtest::grab_screen(origin.x, origin.y, 400, 300);
    EXPECT_NE(after.at(stops[1].x + 8, stops[1].y + 8), red);
}

}  // namespace
