// The word-processor wrapper over the real engine: the style record and
// its colours, typing, fields under an open merge, borders, the mailing
// label sequence and its AutoText and label kept across wrappers, saving,
// keeping the document, and the not-installed branch. Documents are read
// back from the package with libzip and once by LibreOffice.
#include <gtest/gtest.h>

#include <regex>

#include "clipboard.h"
#include "office/wd.h"
#include "support/testkit.h"
#include "tplwrap/wdwrap.h"
#include "win32/folders.h"
#include "wrap_fixture.h"

namespace wdwraptest {

using office::wd::Application;
using office::wd::Document;
using office::wd::Item;
using office::wd::RunFormat;

namespace {

// The tests that drive a wrapper use this fixture and its dir() for their files; those of the
// style record alone are plain TESTs.
class WdWrap : public officetest::OfficeTest {};

// Counts matches that do not overlap: "aa" is found twice in "aaaa". what must not be empty, or
// the search would never move on.
int count(const std::string& s, const std::string& what) {
    int n = 0;
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + what.size())) ++n;
    return n;
}

// The field codes of a document part, in order.
std::vector<std::string> field_codes(const std::string& xml) {
    std::vector<std::string> out;
    // Captures the text between the tags as it stands, so the blanks around a code stay in the
    // result, as in " DATE ". Static, so the expression is compiled only once.
    static const std::regex code("<w:instrText[^>]*>([^<]*)</w:instrText>");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), code); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1]);
    return out;
}

TEST(WdStyles, ColourIndexOfEachPaletteColour) {
    // Every palette colour of the application maps back to its own index.
    for (int i = 1; i <= 16; ++i) {
        const std::int64_t rgb = office::wd::color_of_index(i);
        // A negative value would turn into some large colour in the cast below, so the test stops
        // here first.
        ASSERT_GE(rgb, 0) << i;
        EXPECT_EQ(cwdstyles::colorindex(office::colorref_of(static_cast<std::uint32_t>(rgb))), i) << i;
    }
    const struct {
        COLORREF rgb;
        int index;
    } cases[] = {
        {RGB(0, 128, 0), 11}, {RGB(0, 255, 0), 4},     {RGB(1, 2, 3), 0},
        {RGB(0, 0, 1), 0},    {RGB(255, 255, 254), 0}, {RGB(192, 192, 192), 16},
    };
    // Only an exact palette colour has an index. RGB(255, 255, 254) is one step from white and
    // gives 0, while the two greens keep separate indexes, 11 and 4.
    for (const auto& c : cases) EXPECT_EQ(cwdstyles::colorindex(c.rgb), c.index) << std::hex << c.rgb;
}

TEST(WdStyles, ResetClearsEveryFlagButKeepsTheColour) {
    cwdstyles st;
    EXPECT_EQ(st.colour, 0);
    st.setfontname("Arial");
    st.setfontsize(12.5f);
    st.setunderline(1);
    st.setbold(1);
    st.setcolor(RGB(255, 0, 0));
    EXPECT_EQ(st.colour, 6);
    // Each setter raises its own flag, so the sum of five shows that none was missed.
    EXPECT_EQ(st.isfontname + st.isfontsize + st.isunderline + st.isbold + st.iscolour, 5);
    st.reset();
    EXPECT_STREQ(st.fontname, "");
    EXPECT_EQ(st.fontsize, 0.0f);
    EXPECT_EQ(st.underline, 0);
    EXPECT_EQ(st.bold, 0);
    EXPECT_EQ(st.isfontname + st.isfontsize + st.isunderline + st.isbold + st.iscolour, 0);
    // The index of red outlives reset(), so colour alone does not tell whether a colour is wanted;
    // iscolour does.
    EXPECT_EQ(st.colour, 6);
}

TEST_F(WdWrap, WriteTextTypesStyledTextToTheEndOfItsLine) {
    cwdwrap wd;
    ASSERT_EQ(wd.newdocument(0, 0), 0);
    cwdstyles st;
    st.setbold(1);
    st.setfontname("Arial");
    st.setfontsize(14);
    st.setunderline(5);  // any non-zero value underlines once
    st.setcolor(RGB(255, 0, 0));
    EXPECT_EQ(wd.writetext("Hello", 0, &st), 0);
    Document* d = wd.document();
    ASSERT_EQ(d->items.size(), 2u);  // the text and the final mark: no new paragraph
    EXPECT_EQ(d->items[0].text, "Hello");
    // The values are font, size, bold, underline and colour index: the underline of 5 arrives as
    // 1, and red as its index 6.
    EXPECT_EQ(d->items[0].format, (RunFormat{"Arial", 14, true, 1, 6}));
    // One text is one item, so position 1 lies behind "Hello" and before the final mark. The
    // selection is collapsed there, ready for the next text.
    EXPECT_EQ(d->sel_start, 1u);
    EXPECT_EQ(d->sel_end, 1u);

    EXPECT_EQ(wd.writetext("Next", 2), 0);
    // "Hello", "Next", the two paragraphs asked for and the final mark make five.
    ASSERT_EQ(d->items.size(), 5u);
    EXPECT_EQ(d->items[1].text, "Next");
    EXPECT_EQ(d->items[2].kind, Item::Para);
    EXPECT_EQ(d->items[3].kind, Item::Para);

    // A style whose colour flag was reset leaves the colour alone.
    cwdstyles plain;
    plain.setcolor(RGB(0, 0, 255));
    // Blue stays in the record's colour but its flag is gone, so the run below must come out with
    // colour 0.
    plain.reset();
    plain.setbold(1);
    ASSERT_EQ(wd.newdocument(0, 0), 0);
    EXPECT_EQ(wd.writetext("Plain", 1, &plain), 0);
    // Font and size were not set either, so they are the new document's own, Calibri at 11; only
    // bold comes from the style.
    EXPECT_EQ(wd.document()->items[0].format, (RunFormat{"Calibri", 11, true, 0, 0}));
    EXPECT_EQ(wd.typeparagraphs(3), 0);
    // "Plain", its one paragraph, the three typed here and the final mark make six.
    EXPECT_EQ(wd.document()->items.size(), 6u);

    // Pasted text: its lines become paragraphs at the selection.
    ASSERT_TRUE(mxtest::clipboard_put(CF_TEXT, "pasted one\r\npasted two"));
    EXPECT_EQ(wd.paste(), 0);
    const auto& items = wd.document()->items;
    // Two lines and the paragraph between them add three items to the six. They start at index 5,
    // where the final mark stood, and push it to 8.
    ASSERT_EQ(items.size(), 9u);
    EXPECT_EQ(items[5].text, "pasted one");
    EXPECT_EQ(items[6].kind, Item::Para);
    EXPECT_EQ(items[7].text, "pasted two");
}

TEST_F(WdWrap, FieldsNeedAnOpenMerge) {
    cwdwrap wd;
    ASSERT_EQ(wd.newdocument(1, 0), 0);
    // The refused call must not leave a half-made field behind, hence the count after it.
    EXPECT_EQ(wd.insertfield(cwdwrap::kFieldMerge, "company_name"), -1);
    EXPECT_EQ(wd.document()->Fields().Count(), 0);
    EXPECT_EQ(wd.closemailmerge(), -1);
    const std::string source = dir().file("1.dat");  // never written: only recorded
    ASSERT_EQ(wd.openmailmerge(cwdwrap::kFormLetters, source.c_str()), 0);
    // A second merge is refused while the first is open; the calls that follow still work on the
    // first one.
    EXPECT_EQ(wd.openmailmerge(cwdwrap::kFormLetters, source.c_str()), -1);
    EXPECT_EQ(wd.writetext("Date: "), 0);
    EXPECT_EQ(wd.insertfield(cwdwrap::kFieldDate), 0);
    EXPECT_EQ(wd.typeparagraphs(2), 0);
    EXPECT_EQ(wd.insertfield(cwdwrap::kFieldMerge, "company_name"), 0);
    EXPECT_EQ(wd.writetext(", "), 0);
    EXPECT_EQ(wd.insertfield(cwdwrap::kFieldMerge, "cityname"), 0);
    EXPECT_EQ(wd.closemailmerge(), 0);
    // Closing the merge stops further fields, but the document keeps the merge type and the source
    // it was opened with.
    EXPECT_EQ(wd.insertfield(cwdwrap::kFieldMerge, "late"), -1);
    EXPECT_EQ(wd.document()->merge_type, cwdwrap::kFormLetters);
    EXPECT_EQ(wd.document()->data_source, source);

    const std::string path = dir().file("letter.docx");
    ASSERT_EQ(wd.saveas(1, path.c_str()), 0);
    const std::string xml = officetest::member(path, "word/document.xml");
    EXPECT_EQ(field_codes(xml),
              (std::vector<std::string>{" DATE ", " MERGEFIELD company_name ", " MERGEFIELD cityname "}));
    EXPECT_LT(xml.find("Date: "), xml.find(" DATE "));
    // Looks for the comma as the whole text between two tags. If it were missing, comma would be
    // npos and the second comparison below would fail.
    const std::size_t comma = xml.find(">, <");
    EXPECT_LT(xml.find("MERGEFIELD company_name"), comma);
    EXPECT_LT(comma, xml.find("MERGEFIELD cityname"));
    // The source path is held in the document object only; the saved package does not mention it.
    EXPECT_EQ(officetest::member(path, "word/settings.xml").find("1.dat"), std::string::npos);
    // Saving closed the document, so this is refused for another reason than the second opening
    // above.
    EXPECT_EQ(wd.openmailmerge(cwdwrap::kFormLetters, source.c_str()), -1);  // no document any more
}

TEST_F(WdWrap, SetBordersSetsTheFirstBordersOfTheWholeText) {
    const struct {
        int count;
        int set;  // borders set
    } cases[] = {{-1, 6}, {2, 2}, {0, 0}, {9, 6}};
    for (const auto& c : cases) {
        // A fresh wrapper and document for each case, so borders set by one case cannot show up in
        // the next.
        cwdwrap wd;
        ASSERT_EQ(wd.newdocument(0, 0), 0);
        wd.writetext("one", 1);
        wd.writetext("two", 0);
        EXPECT_EQ(wd.setborders(c.count, 3, 8, 6), 0) << c.count;
        Document* d = wd.document();
        EXPECT_EQ(d->sel_start, d->sel_end) << "the whole-story selection ends";
        for (const Item& it : d->items) {
            if (it.kind != Item::Para) continue;
            for (int i = 0; i < 6; ++i) {
                const office::wd::BorderLine want =
                    i < c.set ? office::wd::BorderLine{3, 8, 6} : office::wd::BorderLine{};
                // Borders past the count must still equal a default BorderLine, so setting too
                // many fails as well as setting too few.
                EXPECT_EQ(it.borders[static_cast<std::size_t>(i)], want) << c.count << " border " << i;
            }
        }
    }
}

// The mailing labels as the grid sheet makes them.
void make_labels(cwdwrap& wd, const std::string& source, bool* typed, bool* added) {
    // An ASSERT that fails in here only leaves this function, not the calling test. typed and
    // added tell the caller whether the layout and the label had to be made.
    ASSERT_EQ(wd.newdocument(1, 0), 0);
    ASSERT_EQ(wd.openmailmerge(cwdwrap::kMailingLabels, source.c_str()), 0);
    *typed = !wd.hasautotext("ZANT Mervint");
    if (*typed) {
        // The layout of one label: "To,", the company, three address lines, city and state on one
        // line, then the pin code. The fields need the merge opened above, so they are typed
        // before closemailmerge().
        wd.writetext("To,", 1);
        wd.insertfield(cwdwrap::kFieldMerge, "company_name");
        wd.writetext(" ", 1);
        for (const char* f : {"address_1", "address_2", "address_3"}) {
            wd.insertfield(cwdwrap::kFieldMerge, f);
            wd.typeparagraphs(1);
        }
        wd.insertfield(cwdwrap::kFieldMerge, "cityname");
        wd.writetext(", ", 0);
        wd.insertfield(cwdwrap::kFieldMerge, "statename");
        wd.typeparagraphs(1);
        wd.insertfield(cwdwrap::kFieldMerge, "pincode");
        wd.typeparagraphs(1);
        // Storing the entry takes the typed layout out of the document, so the label sheet starts
        // from an empty one.
        ASSERT_EQ(wd.addautotext("ZANT Mervint"), 0);
        EXPECT_TRUE(wd.document()->empty()) << "the layout left the document";
    }
    ASSERT_EQ(wd.closemailmerge(), 0);
    ASSERT_EQ(wd.attachmailinglabel(), 0);
    // Attaching twice is refused, and so is detaching twice below.
    EXPECT_EQ(wd.attachmailinglabel(), -1);
    *added = !wd.hascustomlabel("ZANT Label");
    if (*added) {
        ASSERT_EQ(wd.addcustomlabel("ZANT Label"), 0);
    }
    ASSERT_EQ(wd.createlabels("ZANT Label", "ZANT Mervint", 7), 0);
    ASSERT_EQ(wd.detachmailinglabel(), 0);
    EXPECT_EQ(wd.detachmailinglabel(), -1);
    EXPECT_EQ(wd.hascustomlabel("ZANT Label"), 0);  // not attached to it
    EXPECT_EQ(wd.setborders(6, 3, 8, 0), 0);
    EXPECT_EQ(wd.showapp(1), 0);
}

TEST_F(WdWrap, LabelLayoutAndLabelOutliveTheWrapper) {
    const std::string source = dir().file("MS000001.dat");
    bool typed = false, added = false;
    {
        // The block ends the wrapper, and with it the application it started, before the results
        // are read.
        cwdwrap wd;
        make_labels(wd, source, &typed, &added);
        EXPECT_TRUE(typed);
        EXPECT_TRUE(added);
        EXPECT_FALSE(wd.application()->MailingLabel().DefaultPrintBarCode());
    }
    EXPECT_EQ(Application::GetActive(), nullptr);
    // Shown and never saved: written for the user and opened there.
    const std::string labels = win32::documents_dir() + "/Merovanix/Labels1.docx";
    EXPECT_EQ(mxtest::opened(), std::vector<std::string>{labels});
    const std::string xml = officetest::member(labels, "word/document.xml");
    // The file measures in twentieths of a point: 260 * 20 = 5200 for a column, 99 * 20 = 1980 for
    // a row and 36 * 20 = 720 for a margin.
    EXPECT_EQ(count(xml, "<w:gridCol w:w=\"5200\"/>"), 2);                       // 260 points
    EXPECT_EQ(count(xml, "<w:trHeight w:val=\"1980\" w:hRule=\"exact\"/>"), 8);  // 99 points
    EXPECT_NE(xml.find("w:top=\"720\""), std::string::npos);                     // 36-point margins
    EXPECT_NE(xml.find("w:left=\"720\""), std::string::npos);
    EXPECT_NE(xml.find("<w:pgSz w:w=\"11906\" w:h=\"16838\"/>"), std::string::npos);  // A4
    // Two columns by eight rows give 16 labels, and each repeats the whole layout.
    EXPECT_EQ(count(xml, "MERGEFIELD company_name"), 16);
    EXPECT_EQ(count(xml, "MERGEFIELD pincode"), 16);
    const std::size_t tb = xml.find("<w:tblBorders>");
    ASSERT_NE(tb, std::string::npos);
    // Only the table's own border element is searched, so borders elsewhere do not count. The six
    // are the four outer edges and the inner horizontal and vertical lines.
    EXPECT_EQ(count(xml.substr(tb, xml.find("</w:tblBorders>") - tb), "w:val=\"dashSmallGap\" w:sz=\"8\""),
              6);
    // Cuts out the first cell, from the first opening tag to the first closing one, to check the
    // order of the fields within a single label.
    const std::vector<std::string> cell =
        field_codes(xml.substr(xml.find("<w:tc>"), xml.find("</w:tc>") - xml.find("<w:tc>")));
    EXPECT_EQ(cell, (std::vector<std::string>{" MERGEFIELD company_name ", " MERGEFIELD address_1 ",
                                              " MERGEFIELD address_2 ", " MERGEFIELD address_3 ",
                                              " MERGEFIELD cityname ", " MERGEFIELD statename ",
                                              " MERGEFIELD pincode "}));
    const std::string txt = officetest::convert(labels, "txt:Text (encoded):UTF8", "txt", dir());
    ASSERT_FALSE(txt.empty()) << "LibreOffice opens the label sheet";
    // "To," is plain text in each label, so the converted file shows whether all 16 survive in
    // another program.
    EXPECT_EQ(count(mxtest::TempDir::read(txt), "To,"), 16);

    // A second run finds both and types nothing.
    cwdwrap again;
    make_labels(again, source, &typed, &added);
    EXPECT_FALSE(typed);
    EXPECT_FALSE(added);
    // make_labels() detached the label object at its end, so it is attached again before its list
    // is read.
    ASSERT_EQ(again.attachmailinglabel(), 0);
    const office::wd::CustomLabel* l = again.application()->MailingLabel().CustomLabels().Item("ZANT Label");
    ASSERT_TRUE(l);
    // Still one label after two runs: the second found the existing one and added no duplicate.
    EXPECT_EQ(again.application()->MailingLabel().CustomLabels().Count(), 1);
    EXPECT_EQ(l->NumberAcross, 2);
    EXPECT_EQ(l->NumberDown, 8);
    EXPECT_EQ(l->Height, 99.0);
    EXPECT_EQ(l->Width, 260.0);
    EXPECT_EQ(l->TopMargin, 36.0);
    EXPECT_EQ(l->SideMargin, 36.0);
    // The pitches equal the label's height and width, so the labels touch without gaps. Eight rows
    // take 8 * 99 = 792 points, which with the top margin of 36 fits the 842 points of an A4 page.
    EXPECT_EQ(l->VerticalPitch, 99.0);
    EXPECT_EQ(l->HorizontalPitch, 260.0);
    EXPECT_EQ(l->PageSize, 2);
    EXPECT_EQ(again.hasautotext("ZANT"), 0);  // names compare exactly
}

TEST_F(WdWrap, NormalTemplateIsFoundByEitherNameExactly) {
    const struct {
        const char* name;
        int found;
    } cases[] = {{"Normal.dotm", 1}, {"Normal.dot", 1}, {"normal.dotm", 0}, {"Other.dotm", 0}};
    for (const auto& c : cases) {
        cwdwrap wd;
        ASSERT_EQ(wd.newdocument(0, 0), 0);
        office::wd::Template* t = wd.application()->Templates(1);
        // Renames the template in place and puts an entry into it directly, so whether the entry
        // is found depends on the template's name alone.
        t->name = c.name;
        t->entries.push_back(office::wd::AutoTextEntry{"Entry", {}, {}});
        EXPECT_EQ(wd.hasautotext("Entry"), c.found) << c.name;
        wd.writetext("layout", 0);
        EXPECT_EQ(wd.addautotext("Added"), c.found ? 0 : -1) << c.name;
        // A refused entry must leave the typed text in the document; only a stored one takes it
        // out.
        EXPECT_EQ(wd.document()->empty(), c.found == 1) << c.name;
    }
}

TEST_F(WdWrap, SavingReplacesKeepsTheOldFileOnFailureAndAsks) {
    // The old content is no valid document, so finding "first" in the package below proves that
    // the file was replaced as a whole.
    const std::string path = dir().write("doc.docx", "an old file");
    cwdwrap wd;
    ASSERT_EQ(wd.newdocument(0, 0), 0);
    wd.writetext("first", 1);
    EXPECT_EQ(wd.saveas(1, path.c_str()), 0);
    EXPECT_NE(officetest::member(path, "word/document.xml").find("first"), std::string::npos);
    // A successful save also closes the document, which is why the second save has nothing to work
    // on.
    EXPECT_EQ(wd.document(), nullptr);
    EXPECT_EQ(wd.saveas(1, path.c_str()), -1);  // nothing left to save

    // Opened, changed and saved in place; a failed save keeps the file.
    ASSERT_EQ(wd.opendocument(path.c_str(), 0, 0), 0);
    wd.writetext("second", 1);
    // An opened document goes back to the file it came from, whatever path is passed: other.docx
    // must not appear, and "second" must be in the old file.
    EXPECT_EQ(wd.saveas(1, dir().file("other.docx").c_str()), 0);
    EXPECT_FALSE(wraptest::exists(dir().file("other.docx")));
    EXPECT_NE(officetest::member(path, "word/document.xml").find("second"), std::string::npos);
    ASSERT_EQ(wd.opendocument(path.c_str(), 0, 0), 0);
    for (int i = 0; i < 300; ++i) wd.writetext("a line that makes the document large enough", 1);
    // Read just before the failing save, so the comparison afterwards covers the file's whole
    // content.
    const std::string before = mxtest::TempDir::read(path);
    int rc = 0;
    wraptest::with_tiny_files([&] { rc = wd.saveas(1, nullptr); });
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(mxtest::TempDir::read(path), before);
    // The document is closed after a failed save too, so its changes are gone while the file keeps
    // its old content.
    EXPECT_TRUE(wd.application()->docs.empty());

    EXPECT_EQ(wd.opendocument(nullptr, 0, 0), -1);
    EXPECT_EQ(wd.opendocument("", 0, 0), -1);
    EXPECT_EQ(wd.opendocument(dir().file("missing.docx").c_str(), 0, 0), -1);
    ASSERT_EQ(wd.newdocument(0, 0), 0);
    {
        // Without a path a new document asks for one. Cancelling counts as a failure, and the
        // document is still closed.
        mxtest::responder r({{mx::modal_kind::file_dialog, "Save As", "", mxtest::answer(IDCANCEL)}});
        EXPECT_EQ(wd.saveas(1), -1);
    }
    EXPECT_TRUE(wd.application()->docs.empty());  // closed unsaved
    ASSERT_EQ(wd.newdocument(0, 0), 0);
    wd.writetext("picked", 0);
    mx::modal_reply pick = mxtest::answer(IDOK);
    // The name is given without an extension, so the file found below shows what the save adds to
    // it.
    pick.paths.push_back(dir().file("picked"));
    {
        // An empty path asks just as a missing one does. The empty caption and text in the script
        // match any file dialog.
        mxtest::responder r({{mx::modal_kind::file_dialog, "", "", pick}});
        EXPECT_EQ(wd.saveas(1, ""), 0);
    }
    EXPECT_TRUE(wraptest::exists(dir().file("picked.docx")));  // ".doc" added, meaning ".docx"
}

TEST_F(WdWrap, KeepDecidesWhetherAStartedApplicationQuits) {
    for (int keep : {0, 1}) {
        Application* app = nullptr;
        {
            cwdwrap wd;
            // This reference keeps the application alive past the wrapper's end, so its state can
            // be examined; the Release() below gives it back.
            app = Application::GetActive();  // a reference of the test's own
            ASSERT_TRUE(app);
            ASSERT_EQ(wd.newdocument(keep, 0), 0);
            wd.writetext("kept?", 0);
        }
        EXPECT_EQ(app->quitting(), keep == 0) << keep;
        // With keep the document stays open in the running application; without it the wrapper
        // closes it before the application quits.
        EXPECT_EQ(app->docs.size(), keep ? 1u : 0u) << keep;
        app->Release();
    }
    // A wrapper that attached to a running application never quits it.
    Application* running = Application::Create();
    {
        cwdwrap wd;
        // keep is 0 here as well, so only the fact that the application was already running holds
        // the wrapper back from quitting it.
        ASSERT_EQ(wd.newdocument(0, 0), 0);
    }
    EXPECT_FALSE(running->quitting());
    running->Release();
}

TEST_F(WdWrap, NotInstalledShowsItsMessageOnceAndRefusesEverything) {
    wraptest::Unavailable off;
    // Must be in place before the wrapper, whose message it answers. With a single entry, a second
    // message would reach strict() and fail the test. Template id -1 matches any, while the flags
    // must be equal.
    mxtest::responder r(
        {{mx::modal_kind::message_box, "",
          "The Microsoft Word version necessary for using this feature could not be found installed "
          "on this computer. Please install Microsoft Word to use this feature.",
          mxtest::answer(IDOK), -1, MB_OK | MB_ICONINFORMATION}});
    cwdwrap wd;
    EXPECT_EQ(wd.isattached(), 0);
    cwdstyles st;
    st.setbold(1);
    // A braced list is evaluated from left to right, so the index printed on a failure is the
    // call's place in this list.
    const int answers[] = {wd.newdocument(1, 1),
                           wd.opendocument(dir().file("x.docx").c_str(), 1, 1),
                           wd.writetext("x", 1, &st),
                           wd.typeparagraphs(1),
                           wd.insertfield(cwdwrap::kFieldDate),
                           wd.paste(),
                           wd.setborders(-1, 1, 4, 0),
                           wd.openmailmerge(0, dir().file("1.dat").c_str()),
                           wd.closemailmerge(),
                           wd.addautotext("A"),
                           wd.attachmailinglabel(),
                           wd.detachmailinglabel(),
                           wd.addcustomlabel("L"),
                           wd.createlabels("L", "A", 7),
                           wd.saveas(1, dir().file("x.docx").c_str()),
                           wd.saveas(0)};
    for (std::size_t i = 0; i < std::size(answers); ++i) EXPECT_EQ(answers[i], -1) << "operation " << i;
    // The two queries answer 0 for "not there" instead of the -1 of a refused operation, and
    // showapp() also returns 0.
    EXPECT_EQ(wd.hasautotext("A"), 0);
    EXPECT_EQ(wd.hascustomlabel("L"), 0);
    EXPECT_EQ(wd.showapp(1), 0);
    EXPECT_FALSE(wraptest::exists(dir().file("x.docx")));
}

}  // namespace

}  // namespace wdwraptest
