/*
 * Checks the decoder and encoder for backslash escapes, and the names given to character codes.
 * Two helpers wrap the C-style calls in strings so that tables can compare results with zero bytes
 * in them; tests of buffer limits call the functions directly. The size argument works both ways:
 * it goes in as the capacity of the buffer and comes back as the bytes stored, terminator
 * included. A random round trip ties both directions together, and the remaining tests cover code
 * names and hex digits.
 */
#include "textutil/escapes.h"

#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

// Decodes with the default capacity; returns the bytes stored (without the
// terminator) and the decoded size.
std::string unescape(const char* text, int* size_out = nullptr, const char* quotes = nullptr,
                     const char** end = nullptr) {
    // An escape is never shorter than the byte it stands for, so the length of the text with a
    // little to spare is enough.
    std::string buf(std::strlen(text) + 8, '#');
    int size = -1;
    strunescape(buf.data(), &size, text, end, quotes);
    if (size_out) *size_out = size;
    // The size counts the terminator, hence the minus 1. Cutting by size instead of reading up to
    // the first zero keeps zero bytes: "a\0b" comes back with size 4 and gives three bytes.
    return size > 0 ? buf.substr(0, static_cast<std::size_t>(size - 1)) : std::string();
}

std::string escape(const std::string& bytes, const char* quotes = nullptr, int cap = -1,
                   int* size_out = nullptr) {
    std::string out(static_cast<std::size_t>(tu::escaped_capacity(static_cast<int>(bytes.size()))) + 8, '#');
    int size = cap;
    // Without a capacity a null size is passed and nothing is reported back, so size_out then
    // receives -1. A caller that wants the size has to give a capacity.
    strescape(out.data(), cap < 0 ? nullptr : &size, bytes.data(), static_cast<int>(bytes.size()), quotes);
    if (size_out) *size_out = size;
    // Reading up to the first zero is enough here, since the encoder writes a zero byte as the
    // characters \0.
    return std::string(out.c_str());
}

}  // namespace

// Every escape of C11 (6.4.4.4) decodes to the byte the C compiler gives the
// same escape in a string literal.
TEST(Escapes, DecodesTheC11EscapesAsTheCompilerDoes) {
    struct Case {
        const char* text;
        // A std::string because some rows contain zero bytes; those give their length explicitly.
        std::string want;
    } cases[] = {
        {"\\a", "\a"},
        {"\\b", "\b"},
        {"\\f", "\f"},
        {"\\n", "\n"},
        {"\\r", "\r"},
        {"\\t", "\t"},
        {"\\v", "\v"},
        {"\\\\", "\\"},
        {"\\'", "'"},
        {"\\\"", "\""},
        {"\\?", "?"},
        {"\\101", "\101"},
        {"\\12", "\12"},
        {"\\7", "\7"},
        {"\\1234",
         "\123"
         "4"},
        {"\\x41", "\x41"},
        {"\\x7e", "\x7e"},
        {"\\xFF", "\xFF"},
        {"\\0", std::string(1, '\0')},
        {"a\\0b", std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        int size = 0;
        EXPECT_EQ(unescape(c.text, &size), c.want) << c.text;
        EXPECT_EQ(size, static_cast<int>(c.want.size()) + 1) << c.text;
    }
}

TEST(Escapes, DecodesTheEscapesBeyondC) {
    struct Case {
        // \^ keeps the low five bits of the next character, so A and a both give 1 and [ gives 27.
        // Octal 777 is 511, of which 255 remains. C would read on through further hex digits,
        // whereas here "\x414" is A followed by 4. An unknown escape gives its letter.
        const char* text;
        std::string want;
    } cases[] = {
        {"a\\tb", "a\tb"},      {"\\^A\\^[\\^a", "\x01\x1b\x01"},
        {"\\777", "\xff"},       // kept to 8 bits
        {"\\8", "8"},            // not octal
        {"\\x41\\x4", "A\x04"},  // at most two hex digits
        {"\\x414", "A4"},       {"\\X4a", "J"},
        {"\\xg", "xg"},    // no hex digit: the letter
        {"ab\\", "ab\\"},  // trailing backslash
        {"ab\\^", "ab^"},  // nothing read past the end
        {"ab\\x", "abx"},       {"\\q\\\\", "q\\"},
    };
    for (const Case& c : cases) EXPECT_EQ(unescape(c.text), c.want) << c.text;
}

TEST(Escapes, QuotedTextsStopBehindTheClosingQuote) {
    struct Case {
        const char* text;
        // The first character opens and the second closes; a single one does both. The text counts
        // as quoted only if it starts with the opening character.
        const char* quotes;
        std::string want;
        int rest;
    } cases[] = {
        {"\"x\\\"y\" z", "\"\"", "x\"y", 6},  // end at the blank before z
        {"\"x\\\"y\" z", "\"", "x\"y", 6},
        {"(a\\)b)c", "()", "a)b", 6},
        {"'ab", "'", "ab", 3},          // no closing quote: to the end
        {"x\"y\"", "\"", "x\"y\"", 4},  // not quoted at the start
        {"\"a\"b", nullptr, "\"a\"b", 4},
    };
    for (const Case& c : cases) {
        const char* end = nullptr;
        EXPECT_EQ(unescape(c.text, nullptr, c.quotes, &end), c.want) << c.text;
        EXPECT_EQ(end - c.text, c.rest) << c.text;
    }
}

TEST(Escapes, DecodingStoresOnlyCapacityLessOneButConsumesAll) {
    const char* text = "abcdef";
    char buf[8];
    std::memset(buf, '#', sizeof buf);
    // Capacity 3 leaves room for two bytes and the terminator. The end still moves over the whole
    // text, so a caller can go on behind it.
    int size = 3;
    const char* end = nullptr;
    strunescape(buf, &size, text, &end);
    EXPECT_STREQ(buf, "ab");
    EXPECT_EQ(size, 3);
    EXPECT_EQ(end, text + 6);

    size = 4;
    const char* quoted = "'a\\tbcd' rest";
    strunescape(buf, &size, quoted, &end, "'");
    EXPECT_STREQ(buf, "a\tb");
    EXPECT_EQ(std::string(end), " rest");

    // A capacity of 0 stores nothing at all; a null size takes the length.
    buf[0] = '#';
    size = 0;
    strunescape(buf, &size, "xyz", nullptr);
    EXPECT_EQ(buf[0], '#');
    EXPECT_EQ(size, 0);
    strunescape(buf, nullptr, "x\\ny");
    EXPECT_STREQ(buf, "x\ny");
    EXPECT_STREQ(unescapetext(buf, "\"q\\x21\"z", "\""), "q!");
}

TEST(Escapes, EncodesEachByteClass) {
    struct Case {
        std::string bytes;
        // The quotes are put around the result and escaped inside it. With null no quotes are
        // added, but a double quote is still escaped while a single one is not.
        const char* quotes;
        const char* want;
    } cases[] = {
        {std::string("\0A\xff", 3), nullptr, "\\0A\\xFF"},
        {"\a\b\t\n\v\f\r", nullptr, "\\a\\b\\t\\n\\v\\f\\r"},
        {"say \"hi\" \\ ok", nullptr, "say \\\"hi\\\" \\\\ ok"},
        {"it's", "'", "'it\\'s'"},
        {"it's", nullptr, "it's"},
        {"(a)", "()", "(\\(a\\))"},
        {"\x01\x1f\x7f\x80", nullptr, "\\x01\\x1F\\x7F\\x80"},
        {"", "\"", "\"\""},
        // A zero byte before an octal digit takes the full three-digit form,
        // else the pair would read back as one escape.
        {std::string("\0"
                     "1",
                     2),
         nullptr, "\\0001"},
        {std::string("\0"
                     "7\0"
                     "8",
                     4),
         nullptr, "\\0007\\08"},
    };
    for (const Case& c : cases) {
        int size = 0;
        EXPECT_EQ(escape(c.bytes, c.quotes, -1, &size), c.want);
        // The second run has exactly the capacity that escaped_capacity promises, without the
        // spare bytes of the helper, and so checks that promise for each row.
        std::string out(static_cast<std::size_t>(tu::escaped_capacity(static_cast<int>(c.bytes.size()))),
                        '#');
        size = static_cast<int>(out.size());
        strescape(out.data(), &size, c.bytes.data(), static_cast<int>(c.bytes.size()), c.quotes);
        EXPECT_EQ(size, static_cast<int>(std::strlen(c.want)) + 1) << c.want;
    }
    char out[32];
    EXPECT_STREQ(escapetext(out, "a\tb", "\""), "\"a\\tb\"");
}

TEST(Escapes, EncodingWritesEscapesWholeAndKeepsRoomForQuoteAndEnd) {
    struct Case {
        std::string bytes;
        const char* quotes;
        // Quotes and terminator are counted before any content: 4 leaves one character between two
        // quotes. Encoding ends at the first piece that does not fit, so "a\nb" with 3 gives "a",
        // although b alone would still have had room.
        int cap;
        const char* want;
    } cases[] = {
        {"a\xff", nullptr, 5, "a"},  // \xFF needs 4 + terminator
        {"a\xff", nullptr, 6, "a\\xFF"},
        {"a\xff"
         "b",
         nullptr, 6, "a\\xFF"},
        {"abc", "\"", 4, "\"a\""},  // closing quote kept
        {"abc", "\"", 2, ""},       // no room for a pair of quotes
        {"abc", nullptr, 1, ""},
        {"a\nb", nullptr, 3, "a"},
    };
    for (const Case& c : cases) {
        int size = 0;
        EXPECT_EQ(escape(c.bytes, c.quotes, c.cap, &size), c.want) << c.cap;
        EXPECT_EQ(size, static_cast<int>(std::strlen(c.want)) + 1) << c.cap;
        EXPECT_LE(size, c.cap);
    }
    char out[4] = "###";
    int size = 0;
    // With capacity 0 not even a terminator is written.
    strescape(out, &size, "abc", 3);
    EXPECT_EQ(out[0], '#');
    EXPECT_EQ(size, 0);
}

// Whatever the bytes, decoding what was encoded gives them back, zero bytes
// before digits included.
TEST(Escapes, RoundTripGivesTheBytesBack) {
    // A fixed seed repeats the same sequence in each run, so a failure can be reproduced.
    std::mt19937 rng(12345);
    // Bytes that are awkward to encode: zeros, digits, quotes and backslash. The length is given
    // because the text begins with zero bytes; 22 takes in the closing zero of the literal too.
    // The literal is split since "\00" would be read as a single escape.
    const std::string pick = std::string(
        "\0\0"
        "0123789abxX\\\"'^\x7f\x80\xff\n",
        22);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes(rng() % 24, '\0');
        // About half of the bytes come from that list, so a zero in front of a digit turns up
        // often.
        for (char& b : bytes) b = (rng() & 1) ? pick[rng() % pick.size()] : static_cast<char>(rng() & 255);
        // The cast gives the list one element type, which a bare nullptr next to string literals
        // would not.
        for (const char* quotes : {static_cast<const char*>(nullptr), "\"", "'"}) {
            std::string enc = escape(bytes, quotes);
            int size = 0;
            const char* end = nullptr;
            std::string dec = unescape(enc.c_str(), &size, quotes, &end);
            ASSERT_EQ(dec, bytes) << enc;
            // The decoder has to use up the whole encoded text, closing quote included.
            EXPECT_EQ(*end, '\0');
        }
    }
}

// Names of the control codes are the ASCII mnemonics (ANSI X3.4, RFC 20).
TEST(Escapes, NamesTheCodes) {
    static const char* const kAscii[] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                         "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                         "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                         "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    for (int c = 0; c < 32; ++c) {
        EXPECT_STREQ(chrname(c), kAscii[c]);
        // Codes from 128 carry the name of the code 128 below and an apostrophe: 155 is "ESC'".
        EXPECT_EQ(std::string(chrname(c + 128)), std::string(kAscii[c]) + "'");
    }
    for (int c = 32; c < 127; ++c) {
        EXPECT_EQ(std::string(chrname(c)), std::string(1, static_cast<char>(c)));
        EXPECT_EQ(std::string(chrname(c + 128)), std::string(1, static_cast<char>(c)) + "'");
    }
    EXPECT_STREQ(chrname(127), "DEL");
    EXPECT_STREQ(chrname(255), "DEL'");
    EXPECT_STREQ(chrname(-1), "EOF");
    EXPECT_STREQ(chrname(256), "???");
    EXPECT_STREQ(chrname(-2), "???");

    char buf[tu::kChrNameBrSize];
    EXPECT_STREQ(chrnamebr(buf, 27), "[ESC]");
    // Brackets appear only around names longer than one character. A single bracket character, as
    // with "|" below, serves on both sides.
    EXPECT_STREQ(chrnamebr(buf, 65), "A");
    EXPECT_STREQ(chrnamebr(buf, 300), "[???]");
    EXPECT_STREQ(chrnamebr(buf, 255, "<>"), "<DEL'>");
    EXPECT_STREQ(chrnamebr(buf, 193, "|"), "|A'|");
}

TEST(Escapes, ScansNamesHighCodesFirst) {
    struct Case {
        // The longest name wins, so "US" is 31 and not the letter U. The high form is tried first:
        // "A'" is 65 + 128 = 193. A bare "DEL" is read as the letter D, though "DEL'" is known.
        const char* text;
        int code;
        int len;
    } cases[] = {
        {"A'x", 193, 2}, {"NUL'", 128, 4}, {"NUL", 0, 3}, {"DEL", 68, 1}, {"DEL'", 255, 4}, {"ESCx", 27, 3},
        {"US", 31, 2},   {"U", 85, 1},     {" ", 32, 1},  {"", -1, 0},    {"\x80", -1, 0},
    };
    for (const Case& c : cases) {
        // 99 is no expected result, so the check below proves that the code is stored on failure
        // as well, as -1. The end is then the start of the text.
        int code = 99;
        const char* end = nullptr;
        EXPECT_EQ(chrnamescan(&code, c.text, &end), c.code) << c.text;
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(end - c.text, c.len) << c.text;
    }
    EXPECT_EQ(chrnamescan(nullptr, nullptr, nullptr), -1);
}

TEST(Escapes, HexDigitPositions) {
    // The digits stand here twice, so the position of a lowercase letter is not its value: a is at
    // 26, and only the remainder by 16 gives 10.
    const char* digits = "0123456789ABCDEF0123456789abcdef";
    for (int c = 0; c < 256; ++c) {
        // strchr would find the terminator for 0 and report position 32, so 0 is kept out.
        const char* at = c ? std::strchr(digits, c) : nullptr;
        EXPECT_EQ(hexdigitpos(c), at ? static_cast<int>(at - digits) : -1) << c;
    }
    EXPECT_EQ(hexdigitpos(-1), -1);
}
