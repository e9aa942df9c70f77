#pragma once
// cwinitypes (settings item types): what a setting's bound variable holds,
// how it reads and writes its text form, and the accessors readers use after
// winifind. The behaviour of each type's cell in the settings dialog's
// grid lives with the window side (core/winigrid.h), found by the type's
// event word.
//
//   type word      class       bound variable          text form
//   "int"          cwinisi     int32                   "%d"
//   "long"         cwinisl     int32                   "%d"
//   "longex"       cwinislex   int32 (+ own int32)     "%d"
//   "bool"         cwinitf     int32 1 on, 0 off       "%d"
//   "proximity"    cwinipr     int32                   "%d"
//   "fontsize"     cwinifs     int32                   "%d"
//   "char"         cwinica     char[size]              the text
//   "path"         cwinipa     char[size]              the text
//   "filepath"     cwinifi     char[size]              the text
//   "bt path"      cwinibt     char[size]              the text
//   "chart"        cwinict     char[size]              the text
//   "date"         cwinidt     char[size]              the text
//   "fontname"     cwinifn     char[size]              the text
//   "cddl"         cwinicd     char[size]              the text
//   "enumc"        cwiniec     char[size]              the text
//   "enuml"        cwiniel     char[size]              the text
//   "connections"  cwinics     char[size]              the text
//   dialog name    cwiniudlg   char[size]              the text
//   "colorref"     cwinicr     COLORREF (red low)      "%d:%d:%d"
//   "rect"         cwinirt     none: the item's own    "%d:%d:%d:%d"
//   "blank"        cwiniblank  never touched           "" (refuses texts)
//
// Numbers: a decimal conversion (blanks skipped, a text that is not a
// number gives 0), always accepted. Texts: copied, cut at the buffer's
// size (never written past it), always accepted. Colours: split at ":"
// (at most 20 parts); 1 to 3 parts give red, green and blue, each the low
// 8 bits of its decimal value, missing parts 0; no part (an empty text) or
// more than 3 parts are refused. Rectangles: 1 to 4 parts, missing ones 0.
#include <cstdint>
#include <string>

#include "settings/cwini.h"
#include "win32/types.h"

// ---- numbers ----

class cwinisi : public cwini {
public:
    cwinisi(const char* section, const char* key, std::int32_t* var, const char* deftext,
            unsigned flags) noexcept;
    using cwini::totext;
    int fromtext(const char* text, const char** end = nullptr) noexcept override;
    int copy(void* dst, const void* src) noexcept override;
    const void* nullvalue(const void** out = nullptr) noexcept override;
    char* totext(char* buf, int size, char** end) noexcept override;
    const char* typeword() const noexcept override { return "int"; }
    // The bound integer, read and written in place.
    std::int32_t* getptr() const noexcept { return static_cast<std::int32_t*>(variable()); }
};

// A long is a 32-bit integer here too: the int item under its own type word.
class cwinisl : public cwinisi {
public:
    using cwinisi::cwinisi;
    const char* typeword() const noexcept override { return "long"; }
};

// A long with a second value of its own (0 at construction): getvalue
// gives the bound integer while it is non-zero, else the item's own.
class cwinislex : public cwinisl {
public:
    using cwinisl::cwinisl;
    const char* typeword() const noexcept override { return "longex"; }
    std::int32_t* getvalue() noexcept { return *getptr() != 0 ? getptr() : &own_; }
    void setown(std::int32_t value) noexcept { own_ = value; }

private:
    std::int32_t own_ = 0;
};

class cwinitf : public cwinisi {
public:
    using cwinisi::cwinisi;
    const char* typeword() const noexcept override { return "bool"; }
};

class cwinipr : public cwinisi {
public:
    using cwinisi::cwinisi;
    const char* typeword() const noexcept override { return "proximity"; }
    // "1" to "20", one a line.
    static const char kchoices[];
};

class cwinifs : public cwinisi {
public:
    using cwinisi::cwinisi;
    const char* typeword() const noexcept override { return "fontsize"; }
    static const char kchoices[];
};

// ---- texts ----

class cwinica : public cwini {
public:
    cwinica(const char* section, const char* key, char* buf, int size, const char* deftext,
            unsigned flags) noexcept;
    using cwini::totext;
    int fromtext(const char* text, const char** end = nullptr) noexcept override;
    int copy(void* dst, const void* src) noexcept override;
    const void* nullvalue(const void** out = nullptr) noexcept override;
    char* totext(char* buf, int size, char** end) noexcept override;
    const char* typeword() const noexcept override { return "char"; }

    // The bound text.
    char* gettext() const noexcept { return static_cast<char*>(variable()); }
    // The text as a decimal number; 0 when it does not start with one.
    std::int32_t getlong() const noexcept;
    // Splits the text at "|" (at most 20 parts): the first part into first,
    // and the second into second only when there are exactly two parts
    // (each cut to its size). -1 when there is no part (an empty text),
    // else 0.
    int getpair(char* first, int fsize, char* second, int ssize) const noexcept;
    template <std::size_t F, std::size_t S>
    int getpair(char (&first)[F], char (&second)[S]) const noexcept {
        return getpair(first, static_cast<int>(F), second, static_cast<int>(S));
    }
    // The text becomes "%s|%s" (cut to the buffer). 0.
    int setpair(const char* first, const char* second) noexcept;
};

// A folder, or several joined by ";" when multiple is 1.
class cwinipa : public cwinica {
public:
    cwinipa(const char* section, const char* key, char* buf, int size, int multiple, const char* deftext,
            unsigned flags) noexcept;
    const char* typeword() const noexcept override { return "path"; }
    int multiple() const noexcept { return multiple_; }

private:
    int multiple_;
};

// A file: its picker's default extension (at most 19 characters) and
// filter (at most 199), whether the file must be readable, and the
// picker's starting folder, which the event "setinitdir" (a text, at most
// 1023 characters) sets.
class cwinifi : public cwinica {
public:
    static constexpr int kext = 20;
    static constexpr int kfilter = 200;
    static constexpr int kinitdir = 1024;

    cwinifi(const char* section, const char* key, char* buf, int size, const char* defext, const char* filter,
            int mustread, const char* deftext, unsigned flags) noexcept;
    const char* typeword() const noexcept override { return "filepath"; }
    int eventv(const char* name, std::va_list args) noexcept override;
    const char* defext() const noexcept { return defext_; }
    const char* filter() const noexcept { return filter_; }
    int mustread() const noexcept { return mustread_; }
    const char* initdir() const noexcept { return initdir_; }

private:
    int mustread_;
    char defext_[kext];
    char filter_[kfilter];
    char initdir_[kinitdir] = {};
};

// A batch file: no extension, filter or readability check of its own (its
// picker looks for "*.bt").
class cwinibt : public cwinifi {
public:
    cwinibt(const char* section, const char* key, char* buf, int size, const char* deftext,
            unsigned flags) noexcept;
    const char* typeword() const noexcept override { return "bt path"; }
};

class cwinict : public cwinica {
public:
    using cwinica::cwinica;
    const char* typeword() const noexcept override { return "chart"; }
    // The chart kinds, one a line.
    static const char kchoices[];
};

class cwinidt : public cwinica {
public:
    using cwinica::cwinica;
    const char* typeword() const noexcept override { return "date"; }
    // The date patterns, one a line, "Regional Default" first.
    static const char kchoices[];
};

// A font face; the item also keeps the face names offered so far, one a
// line, a list that grows over the run.
class cwinifn : public cwinica {
public:
    using cwinica::cwinica;
    const char* typeword() const noexcept override { return "fontname"; }
    // Appends the face unless the list holds it as a whole line; 1 when
    // it was appended, 0 when it was there (or is empty).
    int addfont(const char* face);
    const std::string& fonts() const noexcept { return fonts_; }

private:
    std::string fonts_;
};

// A text chosen from a list ("a|b|c").
class cwinicd : public cwinica {
public:
    static constexpr int kchoices = 2000;

    cwinicd(const char* section, const char* key, char* buf, int size, const char* choices,
            const char* deftext, unsigned flags) noexcept;
    const char* typeword() const noexcept override { return "cddl"; }
    // Replaces the list (at most 1999 characters); null leaves it.
    virtual void setchoices(const char* text) noexcept;
    const char* choices() const noexcept { return choices_; }

private:
    char choices_[kchoices] = {};
};

// A value chosen by name: the list holds pairs "name=value" joined by "|"
// (at most 200 parts of names and values).
class cwiniec : public cwinicd {
public:
    using cwinicd::cwinicd;
    const char* typeword() const noexcept override { return "enumc"; }
    // The names in order, one a line, into buf (cut to size).
    char* names(char* buf, int size) const noexcept;
    // The name whose value equals value ignoring case (the last such pair)
    // into buf; "" when none. Answers buf.
    char* nameof(const char* value, char* buf, int size) const noexcept;
    // The value of the name ignoring case (the last such pair) into buf;
    // 0, or -1 with "" when no pair has the name.
    int valueof(const char* name, char* buf, int size) const noexcept;
};

class cwiniel : public cwiniec {
public:
    using cwiniec::cwiniec;
    const char* typeword() const noexcept override { return "enuml"; }
};

// A connection-profile text. No profile text holds a password: an
// "-upass{...}" option is taken out of every text set here and handed to
// the password keeper under "upass/" and the item's key in upper case
// ("upass/PROFILE1"); the text is kept without it. Without a keeper the
// password is dropped (and a line logged), never kept in the clear.
class cwinics : public cwinica {
public:
    using cwinica::cwinica;
    const char* typeword() const noexcept override { return "connections"; }
    int fromtext(const char* text, const char** end = nullptr) noexcept override;
};

// The keeper of profile passwords (the client installs the secret store's
// writer): stores value under name (an empty value removes it). 0 or -1.
using winipassfn = int (*)(const char* name, const char* value);
void winisetpasskeeper(winipassfn keeper) noexcept;
// Takes the first "-upass{...}" option (and one blank beside it) out of
// text into pass (cut to psize; "" when there is none). 1 when there was
// one, else 0.
int winicutpass(char* text, char* pass, int psize) noexcept;

// A text chosen in a picker dialog named by the item ("qvstyledlg",
// "entitydlg", "qnamedlg"); the window side finds the picker by that name
// when the user first asks for it. The type word is the dialog name; the
// event word is "dialog" for every such item.
class cwiniudlg : public cwinica {
public:
    static constexpr int kname = 200;

    cwiniudlg(const char* dialog, const char* section, const char* key, char* buf, int size,
              const char* deftext, unsigned flags) noexcept;
    const char* typeword() const noexcept override { return dlgname_; }
    const char* eventword() const noexcept override { return "dialog"; }
    const char* dialogname() const noexcept { return dlgname_; }

private:
    char dlgname_[kname];
};

// ---- colours, rectangles, separators ----

class cwinicr : public cwini {
public:
    cwinicr(const char* section, const char* key, COLORREF* var, const char* deftext,
            unsigned flags) noexcept;
    using cwini::totext;
    int fromtext(const char* text, const char** end = nullptr) noexcept override;
    int copy(void* dst, const void* src) noexcept override;
    const void* nullvalue(const void** out = nullptr) noexcept override;
    char* totext(char* buf, int size, char** end) noexcept override;
    const char* typeword() const noexcept override { return "colorref"; }
    COLORREF* getptr() const noexcept { return static_cast<COLORREF*>(variable()); }
};

// A rectangle held by the item itself (the variable is not used). The
// settings dialog shows no value for it: every event of the standard set
// ("", "init", "pdialog", "assign", "validate") answers 1 and does
// nothing.
class cwinirt : public cwini {
public:
    struct crt {
        std::int32_t a, b, c, d;  // in the order of the text form
    };
    // The empty value of the type, four zeros, valid before any
    // constructor runs.
    static const crt zerorect;

    cwinirt(const char* section, const char* key, void* var, const char* deftext, unsigned flags) noexcept;
    using cwini::totext;
    int fromtext(const char* text, const char** end = nullptr) noexcept override;
    int copy(void* dst, const void* src) noexcept override;
    const void* nullvalue(const void** out = nullptr) noexcept override;
    char* totext(char* buf, int size, char** end) noexcept override;
    const char* typeword() const noexcept override { return "rect"; }
    int eventv(const char* name, std::va_list args) noexcept override;
    crt* getrect() noexcept { return &rect_; }

private:
    crt rect_;
};

// A separator line of the settings dialog: refuses every text, writes an
// empty value, answers every event with 1.
class cwiniblank : public cwini {
public:
    cwiniblank(const char* section, const char* key, void* var, int size, const char* deftext,
               unsigned flags) noexcept;
    using cwini::totext;
    int fromtext(const char* text, const char** end = nullptr) noexcept override;
    char* totext(char* buf, int size, char** end) noexcept override;
    const char* typeword() const noexcept override { return "blank"; }
    int eventv(const char* name, std::va_list args) noexcept override;
};
