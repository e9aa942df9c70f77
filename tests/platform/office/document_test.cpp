// The word-processor engine: the form letter and the mailing labels typed
// as the document wrapper types them, read by LibreOffice and by the
// package itself; mail merge, AutoText, custom labels and showing.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>

#include "office/wd.h"
#include "office_fixture.h"
#include "win32/folders.h"

namespace documenttest {

using namespace office;
using namespace office::wd;

namespace {

// Keeps the reference that Create hands out and releases it at the end of the scope, also when a
// failed ASSERT leaves the test early. Create can answer null, as UnavailableApplication shows, so
// the destructor looks before it releases.
struct Wd {
    Application* a = Application::Create();
    ~Wd() {
        if (a) a->Release();
    }
    Application* operator->() const { return a; }
};

// The wrapper's steps over the engine: a text and its paragraph marks, a
// field, further marks.
void write_text(Application* a, const char* text, int paragraphs) {
    a->Selection().SetText(text);
    // Leaves an insertion point behind the text, so the paragraph marks and whatever is typed next
    // follow it.
    a->Selection().EndKey(wdLine, wdMove);
    for (int i = 0; i < paragraphs; ++i) a->Selection().TypeParagraph();
}
// The field goes in at the selection, and EndKey then steps past it so that the next call types
// after it. For a merge field the text is a column name of the data source; the date field passes
// null.
void insert_field(Application* a, int type, const char* text) {
    a->ActiveDocument()->Fields().Add(a->Selection().Range(), type, text);
    a->Selection().EndKey(wdLine, wdMove);
}
void paragraphs(Application* a, int n) {
    for (int i = 0; i < n; ++i) a->Selection().TypeParagraph();
}

// The form letter, in the order the sheet writes it.
void type_letter(Application* a) {
    write_text(a, "Date: ", 0);
    insert_field(a, wdFieldDate, nullptr);
    paragraphs(a, 2);
    write_text(a, "To,", 1);
    insert_field(a, wdFieldMergeField, "company_name");
    paragraphs(a, 1);
    // Each address column gets a paragraph of its own.
    for (const char* f : {"address_1", "address_2", "address_3"}) {
        insert_field(a, wdFieldMergeField, f);
        paragraphs(a, 1);
    }
    insert_field(a, wdFieldMergeField, "cityname");
    // No paragraph mark here, so city, comma and state share one line; after a merge it reads
    // "Pune, MH".
    write_text(a, ", ", 0);
    insert_field(a, wdFieldMergeField, "statename");
    paragraphs(a, 1);
    insert_field(a, wdFieldMergeField, "pincode");
    paragraphs(a, 4);
    write_text(a, "Dear Sir / Madam,", 4);
    write_text(a, "<< REPLACE LETTER BODY HERE >>", 12);
    write_text(a, "Yours Sincerely,", 4);
    write_text(a, "(Signatory)", 0);
}

// The label layout.
void type_label_layout(Application* a) {
    write_text(a, "To,", 1);
    insert_field(a, wdFieldMergeField, "company_name");
    write_text(a, " ", 1);
    for (const char* f : {"address_1", "address_2", "address_3"}) {
        insert_field(a, wdFieldMergeField, f);
        paragraphs(a, 1);
    }
    insert_field(a, wdFieldMergeField, "cityname");
    write_text(a, ", ", 0);
    insert_field(a, wdFieldMergeField, "statename");
    paragraphs(a, 1);
    insert_field(a, wdFieldMergeField, "pincode");
    paragraphs(a, 1);
}

// The labels run: layout and label added only when missing, the label
// document made and its borders set.
Document* make_labels(Application* a, const std::string& data) {
    Document* main = a->Documents().Add();
    // The typing helpers work through the application's Selection and ActiveDocument, so the new
    // document has to be the active one before the layout is typed.
    main->Activate();
    main->MailMerge().SetMainDocumentType(wdMailingLabels);
    main->MailMerge().OpenDataSource(data.c_str());
    Template* normal = a->Templates(1);
    // Item answers null for an unknown name. On a later run the stored entry is found and nothing
    // is typed.
    if (!normal->AutoTextEntries().Item("ZANT Mervint")) {
        type_label_layout(a);
        a->Selection().WholeStory();
        // Add takes the range out of the document as well as storing it, so the main document is
        // empty again afterwards; AutoTextOutlivesTheApplication checks this.
        normal->AutoTextEntries().Add("ZANT Mervint", a->Selection().Range());
        // Without the save the entry would not be there for an application created later.
        normal->Save();
    }
    MailingLabel ml = a->MailingLabel();
    if (!ml.CustomLabels().Item("ZANT Label")) {
        CustomLabel* l = ml.CustomLabels().Add("ZANT Label");
        // Two across and eight down give 16 labels a page. The measures are points: eight rows of
        // 99 plus the top margin of 36 make 828, which fits the 842 of an A4 page. Each pitch
        // equals the label's own size, so there is no gap between neighbours.
        l->NumberAcross = 2;
        l->NumberDown = 8;
        l->Height = 99.0;
        l->Width = 260.0;
        l->TopMargin = 36.0;
        l->SideMargin = 36.0;
        l->VerticalPitch = 99.0;
        l->HorizontalPitch = 260.0;
        l->PageSize = 2;
    }
    ml.SetDefaultPrintBarCode(false);
    // Both names must exist by now: the custom label gives the table its shape and the AutoText
    // entry gives each cell its content.
    Document* labels = ml.CreateNewDocument("ZANT Label", "", "ZANT Mervint", false, 7);
    if (!labels) return nullptr;
    a->Selection().WholeStory();
    // The six indexes cover the outer edges and the inner lines of the table; the saved file lists
    // six borders in tblBorders. The width of 8 is in eighths of a point, so the lines are 1 pt
    // wide.
    for (int i = 1; i <= 6; ++i) {
        a->Selection().Borders().Item(i).SetLineStyle(wdLineStyleDashSmallGap);
        a->Selection().Borders().Item(i).SetLineWidth(8);
        a->Selection().Borders().Item(i).SetColorIndex(0);
    }
    a->Selection().MoveUp();
    return labels;
}

// The header row carries the names used by the merge fields. Empty address columns keep their
// tabs, so the later columns stay in place: Acme Traders lacks address_2 and address_3, Borealis
// Ltd only address_3. The ampersand in the third record has to survive the XML of the merged file.
std::string data_file(const mxtest::TempDir& dir) {
    return dir.write("1.dat",
                     "company_name\taddress_1\taddress_2\taddress_3\tcityname\tstatename\tpincode\r\n"
                     "Acme Traders\t1 Main Road\t\t\tPune\tMH\t411001\r\n"
                     "Borealis Ltd\t2 Hill Street\tBlock B\t\tMysore\tKA\t570001\r\n"
                     "Cobalt & Sons\t3 Lake View\t\t\tKochi\tKL\t682001\r\n");
}

// Positions of the texts in order; false when one is missing or out of order.
bool in_order(const std::string& hay, std::initializer_list<const char*> needles) {
    std::size_t at = 0;
    for (const char* n : needles) {
        const std::size_t p = hay.find(n, at);
        if (p == std::string::npos) return false;
        // The next search starts behind this match, so one stretch of text cannot serve two
        // needles: "ab" asked for twice in "abab" is found at 0 and at 2.
        at = p + std::strlen(n);
    }
    return true;
}

// The search moves on by one character after a hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
int count(const std::string& hay, const std::string& needle) {
    int n = 0;
    for (std::size_t p = hay.find(needle); p != std::string::npos; p = hay.find(needle, p + 1)) ++n;
    return n;
}

class Documents : public officetest::OfficeTest {};

TEST_F(Documents, FormLetterConvertsToTextInOrder) {
    Wd wd;
    ASSERT_TRUE(wd.a);
    Document* d = wd->Documents().Add();
    ASSERT_TRUE(d->MailMerge().SetMainDocumentType(wdFormLetters));
    type_letter(wd.a);
    const std::string path = dir().file("letter.docx");
    ASSERT_TRUE(d->SaveAs(path.c_str()));
    const std::string txt = officetest::convert(path, "txt:Text (encoded):UTF8", "txt", dir());
    // convert answers the path of the file it made; an empty one means there is nothing to read.
    ASSERT_FALSE(txt.empty());
    // The letter has not been merged, so the column name company_name itself is expected in the
    // text.
    EXPECT_TRUE(in_order(mxtest::TempDir::read(txt),
                         {"Date: ", "To,", "company_name", "<< REPLACE LETTER BODY HERE >>",
                          "Yours Sincerely,", "(Signatory)"}))
        << mxtest::TempDir::read(txt);

    // The engine reads its own file back: the same items in the same order.
    Document* back = wd->Documents().Open(path.c_str());
    ASSERT_TRUE(back);
    // An ASSERT, because the loop below indexes both lists by the length of the first.
    ASSERT_EQ(back->items.size(), d->items.size());
    for (std::size_t i = 0; i < d->items.size(); ++i) {
        EXPECT_EQ(back->items[i].kind, d->items[i].kind) << i;
        EXPECT_EQ(back->items[i].text, d->items[i].text) << i;
        EXPECT_EQ(back->items[i].field_type, d->items[i].field_type) << i;
    }
}

TEST_F(Documents, RunsKeepTheirFontsThroughTheFile) {
    Wd wd;
    Document* d = wd->Documents().Add();
    // One run with XML's special characters, a control character and a Windows-1252 byte.
    wd->Selection().SetText("Bold <blue> & \x01 caf\xE9");
    wd->Selection().Font().SetBold(true);
    wd->Selection().Font().SetName("Arial");
    wd->Selection().Font().SetSize(14);
    wd->Selection().Font().SetUnderline(1);
    wd->Selection().Font().SetColorIndex(2);
    const std::string path = dir().file("runs.docx");
    ASSERT_TRUE(d->SaveAs(path.c_str()));
    const std::string xml = officetest::member(path, "word/document.xml");
    EXPECT_NE(xml.find("<w:color w:val=\"0000FF\"/>"), std::string::npos);
    // WordprocessingML gives font sizes in half-points, so 14 is written as 28.
    EXPECT_NE(xml.find("<w:sz w:val=\"28\"/>"), std::string::npos);
    // XML 1.0 does not allow the character 0x01; it is dropped and the spaces on either side of it
    // remain. The byte E9 arrives as UTF-8, C3 A9.
    EXPECT_NE(xml.find("Bold &lt;blue&gt; &amp;  caf\xC3\xA9"), std::string::npos);
    Document* back = wd->Documents().Open(path.c_str());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->items[0].kind, Item::Text);
    EXPECT_EQ(back->items[0].format, (RunFormat{"Arial", 14, true, 1, 2}));
}

TEST_F(Documents, LabelLayoutMakesTheLabelTable) {
    Wd wd;
    const std::string data = data_file(dir());
    Document* labels = make_labels(wd.a, data);
    ASSERT_TRUE(labels);
    const std::string path = dir().file("labels.docx");
    ASSERT_TRUE(labels->SaveAs(path.c_str()));
    const std::string xml = officetest::member(path, "word/document.xml");
    // The file measures in twips, 20 to the point: a width of 260 becomes 5200 and a height of 99
    // becomes 1980. Two columns and eight rows are expected.
    EXPECT_EQ(count(xml, "<w:gridCol w:w=\"5200\"/>"), 2);
    EXPECT_EQ(count(xml, "<w:trHeight w:val=\"1980\" w:hRule=\"exact\"/>"), 8);
    EXPECT_NE(xml.find("<w:pgSz w:w=\"11906\" w:h=\"16838\"/>"), std::string::npos);
    // The margins of 36 points are 720 twips, and the right margin repeats the left.
    EXPECT_TRUE(
        std::regex_search(xml, std::regex("<w:pgMar w:top=\"720\" w:right=\"720\"[^>]* w:left=\"720\"")));
    EXPECT_TRUE(std::regex_search(
        xml, std::regex(
                 "<w:tblBorders>(<w:[a-zA-Z]+ w:val=\"dashSmallGap\" w:sz=\"8\"[^>]*/>){6}</w:tblBorders>")));
    // The layout is repeated in each of the 2 x 8 cells.
    EXPECT_EQ(count(xml, "MERGEFIELD company_name"), 16);

    // A second run types no layout and adds no custom label.
    const std::size_t entries = wd->Templates(1)->entries.size();
    Document* again = make_labels(wd.a, data);
    ASSERT_TRUE(again);
    EXPECT_EQ(wd->Templates(1)->entries.size(), entries);
    EXPECT_EQ(wd->MailingLabel().CustomLabels().Count(), 1);
}

TEST_F(Documents, MergeMakesOneLetterAPageAndOneLabelACell) {
    Wd wd;
    const std::string data = data_file(dir());
    Document* main = wd->Documents().Add();
    main->MailMerge().SetMainDocumentType(wdFormLetters);
    main->MailMerge().OpenDataSource(data.c_str());
    type_letter(wd.a);
    auto letters = Merge(*main);
    ASSERT_TRUE(letters);
    const std::string lpath = dir().file("letters.docx");
    ASSERT_TRUE(write_docx(*letters, lpath));
    const std::string pdf = officetest::convert(lpath, "pdf", "pdf", dir());
    ASSERT_FALSE(pdf.empty());
    const std::string bytes = mxtest::TempDir::read(pdf);
    // A page object can be spelled with or without a space after /Type, and the character that
    // follows Page keeps the page tree's /Pages out of the count. Three records make three pages,
    // so a letter has to fit on one.
    EXPECT_EQ(count(bytes, "/Type/Page/") + count(bytes, "/Type/Page\n") + count(bytes, "/Type /Page/") +
                  count(bytes, "/Type /Page\n") + count(bytes, "/Type/Page ") + count(bytes, "/Type /Page "),
              3);

    Document* labels = make_labels(wd.a, data);
    ASSERT_TRUE(labels);
    auto merged = Merge(*labels);
    ASSERT_TRUE(merged);
    const std::string mpath = dir().file("merged-labels.docx");
    ASSERT_TRUE(write_docx(*merged, mpath));
    const std::string txt = officetest::convert(mpath, "txt:Text (encoded):UTF8", "txt", dir());
    const std::string text = mxtest::TempDir::read(txt);
    EXPECT_TRUE(
        in_order(text, {"Acme Traders", "Pune, MH", "Borealis Ltd", "Block B", "Cobalt & Sons", "682001"}))
        << text;
    // The label page has 16 cells but the data only three records; the cells left over must not
    // show the fixed "To," either.
    EXPECT_EQ(count(text, "To,"), 3);
}

TEST_F(Documents, AutoTextOutlivesTheApplication) {
    {
        Wd wd;
        wd->Documents().Add();
        write_text(wd.a, "Kept text", 1);
        insert_field(wd.a, wdFieldMergeField, "company_name");
        wd->Selection().WholeStory();
        ASSERT_TRUE(wd->Templates(1)->AutoTextEntries().Add("Entry", wd->Selection().Range()));
        ASSERT_TRUE(wd->Templates(1)->Save());
        EXPECT_TRUE(wd->ActiveDocument()->empty());  // the added text left the document
    }
    // The inner scope has ended and its Wd held the only reference, so no application is running.
    // The next one has to get the entry from what Save stored.
    EXPECT_EQ(Application::GetActive(), nullptr);
    Wd again;
    const AutoTextEntry* e = again->Templates(1)->AutoTextEntries().Item("Entry");
    ASSERT_TRUE(e);
    // The text, its paragraph mark and the field, in the order they were typed.
    ASSERT_EQ(e->items.size(), 3u);
    EXPECT_EQ(e->items[0].text, "Kept text");
    EXPECT_EQ(e->items[1].kind, Item::Para);
    EXPECT_EQ(e->items[2].field_type, wdFieldMergeField);
    EXPECT_EQ(e->items[2].text, "company_name");
}

TEST_F(Documents, ShownUnsavedLetterIsWrittenAndOpenedOnRelease) {
    const std::string docs = win32::documents_dir();
    {
        Wd wd;
        wd->Documents().Add();
        type_letter(wd.a);
        wd->SetVisible(true);
    }
    const std::string written = docs + "/Merovanix/Document1.docx";
    EXPECT_FALSE(officetest::member(written, "word/document.xml").empty());
    // The null backend records what it is asked to open instead of opening it: here just the file
    // written on release.
    EXPECT_EQ(win32::null_opened(), std::vector<std::string>{written});

    // Forgets the file opened above, so that the list checked below speaks only for the second
    // application.
    win32::reset_null_backend();
    {
        Wd wd;
        wd->Documents().Add();
        type_letter(wd.a);  // never shown
    }
    EXPECT_TRUE(win32::null_opened().empty());
    // The one file is still that of the first application; a letter that was never shown is not
    // written.
    EXPECT_EQ(officetest::dir_names(docs + "/Merovanix"), std::vector<std::string>{"Document1.docx"});
}

TEST_F(Documents, UnavailableApplication) {
    office::set_unavailable_for_tests(true);
    // An EXPECT, so that a failure still reaches the line that makes the application available
    // again for the tests that follow.
    EXPECT_EQ(Application::Create(), nullptr);
    office::set_unavailable_for_tests(false);
    Wd wd;
    EXPECT_TRUE(wd.a);
}

}  // namespace

}  // namespace documenttest
