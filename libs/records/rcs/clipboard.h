#pragma once
// cclipboard: the clipboard as a small text stream with a read position,
// opened for reading ("r"), writing ("w") or appending ("a"); a leading "l"
// keeps the clipboard open from open to close, otherwise every call opens
// and closes it itself. The text is 8-bit and taken as it is.
//
// The clipboard is reached through a backend. The default one goes through
// the platform layer's user-interface table (win32::ui(): an in-process
// text without a GUI, the desktop clipboard once the GUI layer has
// registered its table). Tests may install their own backend; with none
// installed open fails.
#include <cstddef>
#include <string>

class cclipbackend {
public:
    virtual ~cclipbackend() = default;
    // 1 when opened. The snapshot semantics are the stream's business.
    virtual int open() noexcept { return 1; }
    virtual int close() noexcept { return 1; }
    virtual int empty() noexcept = 0;
    virtual int hastext() noexcept = 0;
    // 1 with the text, 0 when the clipboard holds none.
    virtual int gettext(std::string* text) noexcept = 0;
    virtual int settext(const std::string& text) noexcept = 0;
};

// The backend over win32::ui().
cclipbackend* defaultclipbackend() noexcept;
// Installs a backend (null: none, so that open fails); returns the old one.
cclipbackend* setclipbackend(cclipbackend* backend) noexcept;
cclipbackend* clipbackend() noexcept;

class cclipboard {
public:
    cclipboard() noexcept = default;
    ~cclipboard() = default;
    cclipboard(const cclipboard&) = delete;
    cclipboard& operator=(const cclipboard&) = delete;

    // 0, or -1 (no backend; mode "r" on a clipboard without text). With
    // keep-open the clipboard stays open even when -1 is returned, until
    // close.
    int open(const char* mode) noexcept;
    // Non-zero when the clipboard was open (and is now closed), else 0.
    int close() noexcept;
    // The next line (cut at its line feed; a carriage return before it
    // stays) into buf, at most size-1 bytes, terminated; the position moves
    // past the whole line. -1 at the end (buf unchanged).
    int getline(char* buf, int size) noexcept;
    template <std::size_t N>
    int getline(char (&buf)[N]) noexcept {
        return getline(buf, static_cast<int>(N));
    }
    // The next byte as 0..255, -1 at the end.
    int getch() noexcept;
    // Replaces the whole clipboard with the text; 0, -1 for a null text or
    // no backend.
    int puttext(const char* text) noexcept;
    // Writes the text plus a line feed when it holds none ("a": appended to
    // the clipboard's text, otherwise in place of it); -1 for an empty text.
    int putline(const char* text) noexcept;
    int putch(int c) noexcept;

    int position() const noexcept { return pos_; }
    int length() const noexcept { return len_; }
    int keepopen() const noexcept { return keep_; }
    char mode() const noexcept { return mode_; }

private:
    bool begin() noexcept;
    void finish() noexcept;
    bool fetch() noexcept;
    int put(const std::string& part) noexcept;

    int pos_ = 0;
    int len_ = 0;
    int keep_ = 0;
    bool open_ = false;
    bool have_ = false;
    std::string text_;
    char mode_ = 'r';
};
