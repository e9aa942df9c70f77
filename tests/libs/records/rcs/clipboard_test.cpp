// The clipboard text stream over the in-process clipboard.
#include <gtest/gtest.h>

#include <string>

#include "rcs/clipboard.h"
#include "win32/ui.h"

namespace {

// Runs the clipboard stream's reads, writes and closes against text held in the process. The
// fixture puts back the default backend and resets the null one before and after each test,
// because a test may swap the backend or leave text behind. put and now bypass the stream and talk
// to the UI layer directly, so a fault in the stream's reading cannot hide one in its writing.
class Clip : public ::testing::Test {
protected:
    void SetUp() override {
        win32::reset_null_backend();
        setclipbackend(defaultclipbackend());
    }
    void TearDown() override {
        setclipbackend(defaultclipbackend());
        win32::reset_null_backend();
    }
    static void put(const std::string& t) { win32::ui().clipboard_set(t); }
    static std::string now() {
        std::string t;
        win32::ui().clipboard_get(&t);
        return t;
    }
};

TEST_F(Clip, ReadsLinesKeepingCarriageReturn) {
    for (const char* mode : {"r", "lr"}) {
        put("a\r\nb");
        cclipboard c;
        ASSERT_EQ(c.open(mode), 0) << mode;
        char buf[20] = "untouched";
        EXPECT_EQ(c.getline(buf, sizeof buf), 0);
        EXPECT_STREQ(buf, "a\r");
        EXPECT_EQ(c.getline(buf), 0);
        EXPECT_STREQ(buf, "b");
        EXPECT_EQ(c.getline(buf), -1);
        EXPECT_STREQ(buf, "b");  // unchanged at the end
        // The leading l keeps the clipboard open until close, which then returns 1; with plain "r"
        // there is nothing left to close and it returns 0.
        EXPECT_EQ(c.close(), mode[0] == 'l' ? 1 : 0);
    }
}

TEST_F(Clip, ShortBufferCutsButMovesPastTheLine) {
    put("0123456789\nxy\n");
    cclipboard c;
    ASSERT_EQ(c.open("r"), 0);
    char buf[3];
    // Three bytes hold two characters and the terminator; "23456789" is dropped, so the next call
    // starts at "xy".
    EXPECT_EQ(c.getline(buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "01");
    EXPECT_EQ(c.getline(buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "xy");
}

TEST_F(Clip, BytesAboveTheSignBitAreData) {
    // The literal is split because a is a hex digit: written together, the escape would take it
    // in.
    put("\xff"
        "a");
    cclipboard c;
    ASSERT_EQ(c.open("r"), 0);
    // As a signed char this byte would be -1 and look like the end of the text.
    EXPECT_EQ(c.getch(), 0xff);
    EXPECT_EQ(c.getch(), 'a');
    EXPECT_EQ(c.getch(), -1);
}

// A backend that counts how often the clipboard's text is taken.
struct countingclip : cclipbackend {
    std::string text;
    int takes = 0;
    int empty() noexcept override { return 1; }
    int hastext() noexcept override {
        // Asking for text counts as a take too, so the limit below covers both calls.
        ++takes;
        return 1;
    }
    int gettext(std::string* out) noexcept override {
        ++takes;
        *out = text;
        return 1;
    }
    int settext(const std::string& t) noexcept override {
        text = t;
        return 1;
    }
};

// Kept open, the stream takes the text once: reading a large clipboard byte
// by byte (as the paste commands do) must not copy it again for each byte.
TEST_F(Clip, KeptOpenTakesTheTextOnce) {
    for (const bool bytes : {true, false}) {
        countingclip clip;
        clip.text.assign(5000, 'x');
        // Line feeds at 100, 200 up to 4900 make 50 lines of at most 100 characters, so the
        // 200-byte buffer cuts none.
        for (int i = 100; i < 5000; i += 100) clip.text[static_cast<std::size_t>(i)] = '\n';
        setclipbackend(&clip);
        cclipboard c;
        ASSERT_EQ(c.open("lr"), 0);
        std::string got;
        if (bytes) {
            for (int ch = c.getch(); ch >= 0; ch = c.getch()) got += static_cast<char>(ch);
        } else {
            char buf[200];
            while (c.getline(buf) == 0) got += std::string(buf) + "\n";
            // The text does not end in a line feed, but the loop adds one after the last line too.
            got.pop_back();
        }
        c.close();
        EXPECT_EQ(got, clip.text) << bytes;
        EXPECT_LE(clip.takes, 3) << bytes;
        // clip ends with this pass, so the backend pointer must be moved off it first.
        setclipbackend(defaultclipbackend());
    }
}

TEST_F(Clip, EmptyClipboardAndBackends) {
    cclipboard c;
    EXPECT_EQ(c.open("lr"), -1);  // no text, but kept open until close
    EXPECT_EQ(c.close(), 1);
    EXPECT_EQ(c.close(), 0);
    EXPECT_EQ(c.puttext(""), 0);
    EXPECT_EQ(now(), "");
    EXPECT_EQ(c.puttext(nullptr), -1);
    setclipbackend(nullptr);
    EXPECT_EQ(c.open("r"), -1);
    EXPECT_EQ(c.puttext("x"), -1);
}

TEST_F(Clip, WritesByMode) {
    cclipboard c;
    ASSERT_EQ(c.open("w"), 0);
    EXPECT_EQ(c.putline("one"), 0);
    // The text is on the clipboard before any close.
    EXPECT_EQ(now(), "one\n");
    ASSERT_EQ(c.open("a"), 0);
    EXPECT_EQ(c.putline("two\n"), 0);  // has a line feed: none added
    EXPECT_EQ(c.putch('!'), 0);
    EXPECT_EQ(now(), "one\ntwo\n!");
    // An empty line is refused; no bare line feed is written.
    EXPECT_EQ(c.putline(""), -1);
    // puttext replaces the whole text even though the stream was opened to append.
    EXPECT_EQ(c.puttext("all new"), 0);
    EXPECT_EQ(now(), "all new");
}

}  // namespace
