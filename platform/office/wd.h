#pragma once
// wd: the word-processor engine under the document wrapper, named as the
// word processor's automation members. One process-wide Application owns
// its documents; a document is a story of items (texts, fields, paragraph
// marks, page breaks, tables) that always ends with a paragraph mark, and
// a selection over it. Documents are written as .docx by our own writer and
// read back when this writer made them. AutoText entries and custom labels
// of the one template live in a versioned file in the configuration folder.
// Failures answer null, false or -1 and log one line; nothing throws.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "office/office.h"

namespace office::wd {

constexpr int wdFieldMergeField = 59;
constexpr int wdFieldDate = 31;
constexpr int wdLine = 5, wdMove = 0;
constexpr int wdFormLetters = 0, wdMailingLabels = 1;
constexpr int wdLineStyleNone = 0, wdLineStyleSingle = 1, wdLineStyleDashSmallGap = 3;

// 0xRRGGBB of a colour index (0 automatic answers -1; out of range -1).
std::int64_t color_of_index(int index) noexcept;

struct RunFormat {
    std::string font = "Calibri";
    double size = 11;  // points
    bool bold = false;
    int underline = 0;    // 0 none, 1 single (other values kept as single)
    int color_index = 0;  // 0 automatic, 1-16 the palette of color_of_index
    bool operator==(const RunFormat&) const = default;
};

// One border of a paragraph or table: line style, width in eighths of a
// point, colour index.
struct BorderLine {
    int style = wdLineStyleNone;
    int width = 4;
    int color_index = 0;
    bool operator==(const BorderLine&) const = default;
};
using BorderSet = std::array<BorderLine, 6>;  // top, left, bottom, right, inside h, inside v

struct Item {
    enum Kind { Text, Field, Para, PageBreak, Table };
    Item() = default;
    explicit Item(Kind k) : kind(k) {}
    Item(Kind k, RunFormat f, std::string t) : kind(k), format(std::move(f)), text(std::move(t)) {}
    Kind kind = Text;
    RunFormat format;
    std::string text;     // Text: the text; Field: the field text (a merge field's name)
    int field_type = 0;   // Field
    int table = -1;       // Table: index into Document::tables
    BorderSet borders{};  // Para: the paragraph's borders
};

struct Table {
    int cols = 1, rows = 1;
    int col_twips = 2000, row_twips = 400;
    bool exact_height = false;
    BorderSet borders{};
    std::vector<std::vector<Item>> cells;  // row-major; each without its closing mark
};

struct Page {
    int width = 11906, height = 16838;  // twips (A4)
    int top = 1440, bottom = 1440, left = 1440, right = 1440;
};

class Application;
class Document;

// A span of a document's story, as Selection.Range answers it.
struct Range {
    Document* doc = nullptr;
    std::size_t start = 0, end = 0;
};

class Borders;
class BorderRef {
public:
    BorderRef(Borders* b, int i) : b_(b), i_(i) {}
    bool SetLineStyle(int style);
    bool SetLineWidth(int eighths);
    bool SetColorIndex(int index);

private:
    Borders* b_;
    int i_;
};

class Borders {
public:
    explicit Borders(Document* d) : doc_(d) {}
    int Count() const { return 6; }
    BorderRef Item(int i) { return BorderRef(this, i); }  // 1..Count
    // Applies fn to border i of every paragraph and table in the selection.
    bool apply(int i, void (*fn)(BorderLine&, int), int value);

private:
    Document* doc_;
};

class SelFont {
public:
    explicit SelFont(Document* d) : doc_(d) {}
    bool SetBold(bool on);
    bool SetName(const char* name);
    bool SetSize(double points);
    bool SetUnderline(int kind);
    bool SetColorIndex(int index);

private:
    Document* doc_;
};

// The application's selection: the active document's.
class Selection {
public:
    explicit Selection(Application* a) : app_(a) {}
    // Replaces the selection with the text (converted once, cleaned) and
    // selects it.
    bool SetText(const char* text);
    std::string Text() const;
    SelFont Font();
    bool EndKey(int unit = wdLine, int extend = wdMove);  // collapses to the line's end
    bool TypeParagraph();
    bool Paste();  // the clipboard's text, lines as paragraphs
    bool WholeStory();
    bool MoveUp();  // collapses to the start
    wd::Borders Borders();
    wd::Range Range() const;

private:
    Document* doc() const;
    Application* app_;
};

class Fields {
public:
    explicit Fields(Document* d) : doc_(d) {}
    // Inserts a field over the range and selects it: 59 a merge field
    // (text = the field's name), 31 a date, others kept as plain fields.
    bool Add(const wd::Range& at, int type, const char* text = nullptr);
    int Count() const;

private:
    Document* doc_;
};

class MailMerge {
public:
    explicit MailMerge(Document* d) : doc_(d) {}
    bool SetMainDocumentType(int type);  // wdFormLetters or wdMailingLabels
    int MainDocumentType() const;        // -1 when not a main document
    // Records the data source's path (a tab-separated text: field names on
    // the first line, then one record a line); read when merging.
    bool OpenDataSource(const char* path);

private:
    Document* doc_;
};

class Document {
public:
    explicit Document(Application* a) : app_(a) { items.push_back(Item{Item::Para}); }
    bool Activate();
    bool Save();
    bool SaveAs(const char* path);  // an existing file is replaced only on success
    bool Close(bool save_changes);  // the pointer dies
    wd::MailMerge MailMerge() { return wd::MailMerge(this); }
    wd::Fields Fields() { return wd::Fields(this); }
    const std::string& FullName() const { return path_; }
    bool Saved() const { return saved_; }

    // The model.
    std::vector<Item> items;
    std::vector<Table> tables;
    Page page;
    std::size_t sel_start = 0, sel_end = 0;
    int merge_type = -1;
    std::string data_source;  // host path
    bool labels = false;      // made by CreateNewDocument
    int number = 0;           // the N of "DocumentN" / "LabelsN"
    bool touched = false;
    // Replaces [a, b) by the new items (the final mark is never replaced)
    // and selects them.
    void replace(std::size_t a, std::size_t b, std::vector<Item> with);
    bool empty() const { return items.size() <= 1 && tables.empty(); }

private:
    friend class Documents;
    Application* app_;
    std::string path_;
    bool saved_ = false;
};

class Documents {
public:
    explicit Documents(Application* a) : app_(a) {}
    Document* Add();
    // A .docx this writer made; null for anything else.
    Document* Open(const char* path);
    int Count() const;
    Document* Item(int i) const;
    Document* adopt(std::unique_ptr<Document> d);

private:
    Application* app_;
};

struct AutoTextEntry {
    std::string name;
    std::vector<Item> items;
    std::vector<Table> tables;
};

class Template;
class AutoTextEntries {
public:
    explicit AutoTextEntries(Template* t) : t_(t) {}
    int Count() const;
    const AutoTextEntry* Item(int i) const;  // from 1
    const AutoTextEntry* Item(const char* name) const;
    // Stores the range's items under the name (replacing one of that name).
    bool Add(const char* name, const wd::Range& range);

private:
    Template* t_;
};

struct CustomLabel {
    std::string name;
    int NumberAcross = 1, NumberDown = 1;
    double Height = 72, Width = 180, TopMargin = 36, SideMargin = 36, VerticalPitch = 72,
           HorizontalPitch = 180;
    int PageSize = 2;  // 2 A4, 1 Letter
};

class Template {
public:
    // The file name the template is known by ("Normal.dotm"; a test may
    // name it as an older installation would, "Normal.dot").
    const char* Name() const { return name.c_str(); }
    std::string name = "Normal.dotm";
    wd::AutoTextEntries AutoTextEntries() { return wd::AutoTextEntries(this); }
    // Writes the entries and custom labels (atomically) to the store file.
    bool Save();
    std::vector<AutoTextEntry> entries;
    std::vector<CustomLabel> labels;
    bool load();
};

class CustomLabels {
public:
    explicit CustomLabels(Template* t) : t_(t) {}
    int Count() const;
    CustomLabel* Item(int i);
    CustomLabel* Item(const char* name);
    CustomLabel* Add(const char* name);  // an existing one of that name is answered
private:
    Template* t_;
};

class MailingLabel {
public:
    explicit MailingLabel(Application* a) : app_(a) {}
    bool DefaultPrintBarCode() const;
    void SetDefaultPrintBarCode(bool on);
    wd::CustomLabels CustomLabels();
    // A new document of labels: the label's page, one table of
    // NumberAcross x NumberDown cells, each holding the AutoText entry; it
    // carries the active document's mailing-labels data source.
    Document* CreateNewDocument(const char* name, const char* address, const char* autotext,
                                bool extract_address, int laser_tray);

private:
    Application* app_;
};

class Application {
public:
    static Application* GetActive();
    static Application* Create();  // null while unavailable for tests
    void Release();
    void Quit();  // as the spreadsheet engine's Quit

    bool Visible() const { return visible_; }
    void SetVisible(bool on) { visible_ = on; }
    wd::Documents Documents() { return wd::Documents(this); }
    wd::Selection Selection() { return wd::Selection(this); }
    Template* Templates(int i);  // 1: the one template
    int TemplatesCount() const { return 1; }
    wd::MailingLabel MailingLabel() { return wd::MailingLabel(this); }
    Document* ActiveDocument() const { return active; }

    // The model.
    std::vector<std::unique_ptr<Document>> docs;
    Document* active = nullptr;
    Template normal;
    bool barcode = false;
    int doc_serial = 0, label_serial = 0;
    bool quitting() const { return quit_; }

private:
    Application() = default;
    void shutdown();
    int refs_ = 0;
    bool visible_ = false;
    bool quit_ = false;
    HWND window_ = nullptr;  // the stand-in main window
};

// The merged document of a main document with a data source: form letters
// repeat the story per record with page breaks; labels fill one cell per
// record, a new table after every full page. Null without records.
std::unique_ptr<Document> Merge(const Document& main);

// .docx writing and reading (this writer's subset).
bool write_docx(const Document& doc, const std::string& host_path);
std::unique_ptr<Document> read_docx(Application* app, const std::string& host_path);
// Today's date in the locale's short form.
std::string today_text();
// The store file of the template: config_dir()/office-templates.txt.
std::string template_store_path();

}  // namespace office::wd
