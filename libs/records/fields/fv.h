#pragma once
// The field-vector interface: numbered fixed-size elements with a byte heap
// beside them, read and written as element values (ckv::kv_t for the value
// store and the memory vectors). Concrete vectors: the sheet file pair
// (fields/ffvf.h) and the memory vectors (fields/fvm.h).
//
// Every operation has a default that fails without side effects: element
// access -1, size queries 0; reset, finiel, swap, open and close succeed
// without doing anything.
//
// Ownership: a field vector owns no storage beyond what its class names.
// Deleting destruction runs the destructors and releases no memory (the
// class's own deallocation is empty): owners keep vectors as members, locals
// or in storage they provide, and release that storage themselves.
#include <cstdarg>
#include <cstddef>
#include <cstdint>

// The root of objects that answer named commands.
class clrvwork {
public:
    clrvwork() noexcept = default;
    virtual ~clrvwork() = default;

    // Named command: the result goes through `result` (when given). The root
    // knows no name: 0 when a name is given, -1 when it is missing.
    virtual int vcmd(int* result, const char* name, va_list* args) noexcept;

    // Calls obj->vcmd with the remaining arguments as a va_list; its result
    // (-1 for a null object).
    static int cmd(clrvwork* obj, int* result, const char* name, ...) noexcept;
    // The numbered form: the code's decimal text is handed to vcmd as the
    // name, with a 2000-byte scratch area behind the result. No class knows
    // a numbered command.
    static int cmdn(clrvwork* obj, int code, ...) noexcept;
};

namespace chfv {

// The dimensions a vector's owner exchanges with `open` and `close`: the
// owner's row and column counts, and (read by the file store's close) the
// delete-files flag: non-zero deletes both part files after closing.
struct cowner {
    std::int32_t rows = 0;
    std::int32_t cols = 0;
    std::int32_t delfiles = 0;
};

// Work-area size of element texts (texts of at most 19,999 characters).
inline constexpr int kTextArea = 20000;

class cbase : public clrvwork {
public:
    cbase() noexcept = default;
    ~cbase() override = default;
    // Deleting destruction releases no memory (see the file comment).
    static void operator delete(void*) noexcept {}

    // 1 when the vector keeps its header inside its own memory block.
    virtual int inblock() noexcept { return 0; }
    virtual int hnel() noexcept { return 0; }
    virtual int hes() noexcept { return 0; }
    virtual int hmuse() noexcept { return hnel() * hes(); }
    virtual int fnel() noexcept { return 0; }
    virtual int fes() noexcept { return 0; }
    virtual int fmuse() noexcept { return fnel() * fes(); }
    virtual int vnel() noexcept { return 0; }
    virtual int ves() noexcept { return 0; }
    virtual int vmuse() noexcept { return vnel() * ves(); }

    // Construct / destroy an element value in caller storage; 0.
    virtual int initval(void* storage, int size) noexcept;
    virtual int finival(void* storage, int size) noexcept;
    // Element access; `out`/`in` point at the vector's value type.
    virtual int get(void* out, int index) noexcept;
    virtual int set(int index, const void* in) noexcept;
    // Set from a format: no class implements it (-1).
    virtual int setf(int index, const char* const* format, va_list* args) noexcept;
    // Set from a tag letter and a C value taken from the argument list.
    virtual int setk(int index, int letter, va_list* args) noexcept;
    virtual int reset(int index) noexcept;
    virtual int copy(int dst, int src) noexcept;
    virtual int move(int dst, int src) noexcept;
    virtual int initel(int index) noexcept;
    virtual int finiel(int index) noexcept;
    // 0 when that many more fixed and heap elements fit.
    virtual int room(int morefixed, int morevariable) noexcept;

    // Range operations: element by element, stopping at the first failure,
    // which they return (earlier elements stay done).
    virtual int initrange(int start, int count) noexcept;
    // Makes elements exist up to start + count - 1; never shrinks.
    virtual int ensure(int start, int count) noexcept;
    virtual int truncate(int start, int count) noexcept;
    virtual int resetrange(int start, int count) noexcept;
    virtual int copyup(int dst, int src, int count) noexcept;
    virtual int copydown(int dst, int src, int count) noexcept;
    virtual int moveup(int dst, int src, int count, int resetsrc) noexcept;
    virtual int movedown(int dst, int src, int count, int resetsrc) noexcept;
    virtual int swap(int a, int b, int count) noexcept;
    // a takes b's elements, b takes c's, c takes a's.
    virtual int rotate(int a, int b, int c, int count) noexcept;
    // The raw records (fes() bytes each) of count elements from start, for
    // moving elements in bulk; putrecs writes records taken by getrecs (of
    // the same vector) back at start. 0, or -1 when the range is not inside
    // 0 .. fnel()-1 or the vector cannot (the default; nothing moved).
    virtual int getrecs(void* dst, int start, int count) noexcept;
    virtual int putrecs(int start, int count, const void* src) noexcept;
    // The records themselves, in the layout of fields/fvrec.h (element i at
    // recblock() + i x fes(), for i below fnel()), when the vector keeps
    // them so in one memory block: a sort can move them where they lie and
    // table copies can read and write them directly. Null (the default) for
    // vectors that keep them elsewhere or otherwise. Valid until the vector
    // next grows.
    virtual unsigned char* recblock() noexcept { return nullptr; }
    virtual int echo(int index, int number, int* out) noexcept;
    virtual int ensecho(int index, int number, int* out) noexcept;
    virtual int open(cowner* owner) noexcept;
    virtual int close(cowner* owner) noexcept;

    // Element texts. buf holds kTextArea bytes; returns buf.
    virtual char* visf(char* buf, int index, const void* element, const char* extra) noexcept;
    virtual char* visv(char* buf, int index, const void* element, const char* extra) noexcept;
    // "{ nel h:f:v, es h:f:v, muse h:f:v }", or with style "packed"
    // "{ h:f:v h:f:v h:f:v }". buf holds 200 bytes; returns buf.
    virtual char* visdim(char* buf, const char* style) noexcept;

    // ---- front ends -----------------------------------------------------------
    // ensure (index, 1), then setf; addfv does it at index fnel.
    int setfv(int index, const char* format, ...) noexcept;
    int addfv(const char* format, ...) noexcept;
    // ensure (index, 1), then setk; addkv appends at index fnel.
    int setkv(int index, int letter, ...) noexcept;
    int addkv(int letter, ...) noexcept;
    int copyrange(int dst, int src, int count, int downward) noexcept;
    // The direction that is safe for overlapping ranges.
    int copyover(int dst, int src, int count) noexcept;
    int moverange(int dst, int src, int count, int downward, int resetsrc) noexcept;
    int moveover(int dst, int src, int count, int resetsrc) noexcept;

    // Texts of count fixed elements from `first` in a bracket style
    // (mem/visprint.h); count < 1 gives the style's empty text. Each element
    // text is made in a kTextArea work buffer; the result is cut to size-1
    // characters and terminated. `element` (may be null) is advanced by fes
    // bytes per element. Returns buf.
    char* visfrange(char* buf, int size, int first, const void* element, int count, const char* style,
                    const char* extra) noexcept;
    // Style " ", empty extra.
    char* visfrange(char* buf, int size, int first, int count) noexcept;
    // One element, empty style.
    char* visfrange(char* buf, int size, int first, const char* extra) noexcept;
    char* visfrange(char* buf, int size, int first) noexcept;
    char* visvrange(char* buf, int size, int first, const void* element, int count, const char* style,
                    const char* extra) noexcept;
    char* visvrange(char* buf, int size, int first, int count) noexcept;
    char* visvrange(char* buf, int size, int first, const char* extra) noexcept;
    char* visvrange(char* buf, int size, int first) noexcept;
    template <std::size_t N>
    char* visfrange(char (&buf)[N], int first, const void* element, int count, const char* style,
                    const char* extra) noexcept {
        return visfrange(buf, static_cast<int>(N), first, element, count, style, extra);
    }
    template <std::size_t N>
    char* visvrange(char (&buf)[N], int first, const void* element, int count, const char* style,
                    const char* extra) noexcept {
        return visvrange(buf, static_cast<int>(N), first, element, count, style, extra);
    }
    // One-character style; the empty style (verbose form).
    char* visdim(char* buf, char style) noexcept;
    char* visdim(char* buf) noexcept;

private:
    char* visrange(bool fixed, char* buf, int size, int first, const void* element, int count,
                   const char* style, const char* extra) noexcept;
};

}  // namespace chfv
