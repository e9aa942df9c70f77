// The viewer's command texts: writers, their readers (round trips), the
// result file names and the report request.
#include <gtest/gtest.h>

#include <string>

#include "viewer/qvcmdtext.h"

namespace {

// A company is written by its kind and number alone, as "0|123"; its name does not reach the
// command. A set is written by kind, name and code text, and its -1 is not used.
qvcmd::entity company(int code) { return {0, code, "TATA STEEL LTD.", ""}; }
qvcmd::entity set(const char* name, const char* code) { return {1, -1, name, code}; }

TEST(QvCmdText, PrintCommands) {
    struct Case {
        int direct;
        qvcmd::entity e;
        const char* want;
    } cases[] = {
        {0, company(123), "PrintReport 0101~SA 0|123"},
        {1, company(123), "PrintDirectReport 0101~SA 0|123"},
        {0, set("Steel", "S01"), "PrintReport 0101~SA '1|Steel|S01'"},
        {1, set("My big set", "mine"), "PrintDirectReport 0101~SA '1|My big set|mine'"},
        {0, set("Tom's set", "t"), "PrintReport 0101~SA \"1|Tom's set|t\""},
    };
    for (const auto& c : cases) {
        char buf[2000];
        ASSERT_EQ(qvcmd::printcmd(buf, sizeof buf, c.direct, "0101", "SA", c.e), 0) << c.want;
        EXPECT_STREQ(buf, c.want);
    }
    char buf[2000] = "x";
    // This name holds both kinds of quote, so neither can wrap it; the writer refuses it with -1.
    EXPECT_EQ(qvcmd::printcmd(buf, sizeof buf, 0, "0101", "SA", set("a'b\"c", "x")), -1);
    EXPECT_STREQ(buf, "");
}

// What the print command writes its reader gives back: the report and the
// entity, a set name with blanks or a quote included.
TEST(QvCmdText, PrintRoundTrip) {
    struct Case {
        qvcmd::entity e;
        const char* entity;
    } cases[] = {
        {company(123), "0|123"},
        {set("My big set", "mine"), "1|My big set|mine"},
        {set("Tom's set", "t"), "1|Tom's set|t"},
        {set("say \"hi\"", "h"), "1|say \"hi\"|h"},
    };
    for (const auto& c : cases) {
        char cmd[2000], ent[200], code[400], shade[20];
        ASSERT_EQ(qvcmd::printcmd(cmd, sizeof cmd, 0, "0101000000", "CO", c.e), 0);
        // The reader returns the number of words in the command, the command's own name included:
        // PrintReport, the report and the entity make 3.
        EXPECT_EQ(qvcmd::readprintcmd(cmd, ent, sizeof ent, code, sizeof code, shade, sizeof shade), 3)
            << cmd;
        EXPECT_STREQ(ent, c.entity) << cmd;
        EXPECT_STREQ(code, "0101000000");
        EXPECT_STREQ(shade, "CO");
    }
    // A user report's path keeps its backslashes; a report without "~"
    // gives no report; two words give nothing.
    char ent[200], code[400], shade[20];
    // The report word is parted at "~" only, so the "|" in front of the path stays in the code.
    // The doubled backslashes are single ones in the text itself.
    qvcmd::readprintcmd("PrintReport 99|userreps\\a\\x.rpt~DEF 0|5", ent, sizeof ent, code, sizeof code,
                        shade, sizeof shade);
    EXPECT_STREQ(code, "99|userreps\\a\\x.rpt");
    EXPECT_STREQ(shade, "DEF");
    // The count is still 3 though no report could be read, so a caller cannot take it as proof
    // that the code and shade were filled. The buffers still hold the previous call's texts, which
    // shows that the reader overwrites them.
    EXPECT_EQ(
        qvcmd::readprintcmd("PrintReport 0101 0|5", ent, sizeof ent, code, sizeof code, shade, sizeof shade),
        3);
    EXPECT_STREQ(ent, "0|5");
    EXPECT_STREQ(code, "");
    EXPECT_EQ(
        qvcmd::readprintcmd("PrintReport 0101~SA", ent, sizeof ent, code, sizeof code, shade, sizeof shade),
        2);
    EXPECT_STREQ(ent, "");
}

TEST(QvCmdText, ExportCommands) {
    char buf[2000];
    ASSERT_EQ(qvcmd::exportcmd(buf, sizeof buf, company(123), "", "0101", "SA", "/tmp/out x.xls"), 0);
    EXPECT_STREQ(buf, "ExportReportxl 0|123 0101~SA \"/tmp/out x.xls\"");
    // A list of reports takes the place of the single report: "0101" and "SA" do not appear in the
    // text. The path is put in double quotes even when it has no blank.
    ASSERT_EQ(
        qvcmd::exportcmd(buf, sizeof buf, set("Steel Set", "S01"), "01~SA|02~DEF", "0101", "SA", "/t.xls"),
        0);
    EXPECT_STREQ(buf, "ExportReportxl '1|Steel Set|S01' 01~SA|02~DEF \"/t.xls\"");

    char ent[200], reps[400], path[400];
    // Four words: the command, the entity, the reports and the path. The quotes round the entity
    // and the path are taken off again.
    EXPECT_EQ(qvcmd::readexportcmd(buf, ent, sizeof ent, reps, sizeof reps, path, sizeof path), 4);
    EXPECT_STREQ(ent, "1|Steel Set|S01");
    EXPECT_STREQ(reps, "01~SA|02~DEF");
    EXPECT_STREQ(path, "/t.xls");
    // A double quote left inside the path becomes a blank.
    qvcmd::readexportcmd("ExportReportxl 0|1 01~SA '/a\"b.xls'", ent, sizeof ent, reps, sizeof reps, path,
                         sizeof path);
    EXPECT_STREQ(path, "/a b.xls");
    // Without a path the command is incomplete, and not even the entity that is there is handed
    // out.
    EXPECT_EQ(qvcmd::readexportcmd("ExportReportxl 0|1 01~SA", ent, sizeof ent, reps, sizeof reps, path,
                                   sizeof path),
              3);
    EXPECT_STREQ(ent, "");

    // Modes 0 and 1 write the Companywise command and modes 2 and 3 the Reportwise one; the flag
    // carries the exact mode. The entities stand in one list, parted by "@".
    struct Many {
        int mode;
        const char* repcodes;
        const char* want;
    } many[] = {
        {0, "01~SA|02~CO",
         "ExportReportxl_Companywise -flag{0} -cocodes{0|1@1|S01} -repcodes{01~SA|02~CO} -path{/o}"},
        {1, "", "ExportReportxl_Companywise -flag{1} -cocodes{0|1@1|S01} -repcodes{0101~SA} -path{/o}"},
        {2, "", "ExportReportxl_Reportwise -flag{2} -cocodes{0|1@1|S01} -repcodes{0101~SA} -path{/o}"},
        {3, "x~DEF", "ExportReportxl_Reportwise -flag{3} -cocodes{0|1@1|S01} -repcodes{x~DEF} -path{/o}"},
    };
    for (const auto& m : many) {
        ASSERT_EQ(qvcmd::exportmanycmd(buf, sizeof buf, m.mode, "0|1@1|S01", m.repcodes, "0101", "SA", "/o"),
                  0);
        EXPECT_STREQ(buf, m.want);
        // -5 is none of the modes used here, so a reader that failed to write the mode would be
        // noticed, also for mode 0.
        int mode = -5;
        char co[400], rc[400], p[400];
        EXPECT_EQ(qvcmd::readexportmanycmd(buf, &mode, co, sizeof co, rc, sizeof rc, p, sizeof p), 4);
        EXPECT_EQ(mode, m.mode);
        EXPECT_STREQ(co, "0|1@1|S01");
        // The list read back is looked for in the wanted command and not compared with m.repcodes,
        // because modes 1 and 2 carry "0101~SA", built from the separate code and shade.
        EXPECT_EQ(std::string(m.want).find(std::string("{") + rc + "}") != std::string::npos, true) << rc;
        EXPECT_STREQ(p, "/o");
    }
}

TEST(QvCmdText, CacheNames) {
    // The hint's letters choose the parts of the suffix, in either case. Their order does not
    // matter: "oc" writes the currency before the years, and "eac" writes currency, annualising
    // and exchange. A years value of -1 is written as 0, so "oc" ends in "_o0" and "OC" with 5 in
    // "_o5". The letter "x" adds nothing. A company code loses its leading zeros, "00123" giving
    // "123", so that both spellings share one file, while the set code "S01" stays as it is.
    struct Case {
        const char* hint;
        int years;
        int agg;
        const char* code;
        const char* want;
    } cases[] = {
        {"", -1, 0, "123", "balsheet_bs_123_crs. million.rcod"},
        {"oc", -1, 0, "00123", "balsheet_bs_123_crs. million_o0.rcod"},
        {"OC", 5, 0, "123", "balsheet_bs_123_crs. million_o5.rcod"},
        {"eac", -1, 1, "S01", "balsheet_bs_S01_crs. million_a1_ebse.rcod"},
        {"x", -1, 1, "S01", "balsheet_bs_S01.rcod"},
    };
    for (const auto& c : cases) {
        char suffix[400], name[200];
        ASSERT_EQ(qvcmd::cachesuffix(suffix, sizeof suffix, c.hint, "Rs. Million", 1, "BSE", c.years), 0);
        ASSERT_EQ(qvcmd::cachename(name, sizeof name, "balsheet", "bs", c.agg, c.code, suffix), 0);
        EXPECT_STREQ(name, c.want) << c.hint;
    }
    // A name longer than its buffer is refused rather than cut.
    char name[200] = "x";
    // 190 letters and "_bs_123.rcod" make 202 characters, more than the 200 bytes of the buffer. A
    // cut name could be that of another report's file.
    EXPECT_EQ(qvcmd::cachename(name, sizeof name, std::string(190, 'f').c_str(), "bs", 0, "123", ""), -1);
    EXPECT_STREQ(name, "");
}

TEST(QvCmdText, RequestCommand) {
    const qvcmd::request r{"Rs. Million", "BSE", 0, -1};
    char cmd[2000];
    // The three description parts are joined with ":". The blank and the brackets round the basis
    // are taken off, so " (Basis-Standalone)" becomes "Basis-Standalone".
    ASSERT_EQ(qvcmd::requestcmd(cmd, sizeof cmd, "balsheet", "SA", "0", "123", r, "Balance Sheet",
                                " (Basis-Standalone)", "TATA STEEL LTD."),
              0);
    EXPECT_STREQ(
        cmd,
        "ExecuteReport -report_code{balsheet} -rep_shade{SA} -isagg{0} -cocode{123} -currency{Rs. Million} "
        "-exchange{BSE} -isannualise{0} -noofyears{-1} -desc{Balance Sheet:Basis-Standalone:TATA STEEL "
        "LTD.}");
    // Braces and control characters of the description parts are dropped.
    ASSERT_EQ(qvcmd::requestcmd(cmd, sizeof cmd, "f", "DEF", "1", "x", r, "T{1}", "", "x} -report_code{y\n"),
              0);
    // With its braces gone the last part is plain text inside -desc{}: it can neither close the
    // description nor start a second -report_code option.
    EXPECT_NE(std::string(cmd).find("-desc{T1::x -report_codey}"), std::string::npos) << cmd;
    // A brace or control character in an option value fails the request.
    const char* bad[] = {"a}b", "a{b", "a\tb"};
    // Each bad text is tried in turn as report code, shade, entity code, currency and exchange.
    // These are refused rather than stripped as the description is, since a changed value would
    // ask for something else.
    for (const char* b : bad) {
        EXPECT_EQ(qvcmd::requestcmd(cmd, sizeof cmd, b, "SA", "0", "1", r, "", "", ""), -1);
        EXPECT_EQ(qvcmd::requestcmd(cmd, sizeof cmd, "f", b, "0", "1", r, "", "", ""), -1);
        EXPECT_EQ(qvcmd::requestcmd(cmd, sizeof cmd, "f", "SA", "0", b, r, "", "", ""), -1);
        EXPECT_EQ(qvcmd::requestcmd(cmd, sizeof cmd, "f", "SA", "0", "1", {b, "BSE", 0, -1}, "", "", ""), -1);
        EXPECT_EQ(qvcmd::requestcmd(cmd, sizeof cmd, "f", "SA", "0", "1", {"Rs", b, 0, -1}, "", "", ""), -1);
    }
    // A command longer than its buffer is refused.
    EXPECT_EQ(
        qvcmd::requestcmd(cmd, sizeof cmd, "f", "SA", "0", "1", r, std::string(1990, 't').c_str(), "", ""),
        -1);
}

}  // namespace
