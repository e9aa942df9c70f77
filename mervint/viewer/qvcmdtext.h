#pragma once
// qvcmd (viewer command texts): the texts the report viewer's layouts
// write and read without a window. The print, export and many-report
// export commands with their readers, the name of a report's result file
// in the user reports folder and the "ExecuteReport" request that has the
// server generate it.
//
// Every function writes into a caller buffer with its size, always
// terminated; writers answer 0, or -1 when the text would not be sound (a
// value that would end an option early, a text that does not fit) and
// then leave the buffer empty. Readers answer the number of words read.
#include <cstdint>

namespace qvcmd {

// The entity a command names: aggregate flag, entity code (-1 for a set,
// which the set code then names), entity name and set code.
struct entity {
    int agg = 0;
    std::int32_t code = -1;
    const char* name = "";
    const char* setcode = "";
};

// The entity word of the commands: "%d|%ld" for a company or index; a set
// "'%d|%s|%s'" in single quotes, so that a name with blanks stays one word.
// A set whose name or code holds a single quote is quoted with double
// quotes; one holding both kinds of quote cannot be written (-1).
int entityword(char* buf, int size, const entity& e) noexcept;

// "PrintReport code~shade entity" ("PrintDirectReport" when direct).
int printcmd(char* buf, int size, int direct, const char* code, const char* shade, const entity& e) noexcept;
// "ExportReportxl entity reports \"path\"": reports is the list (code~shade
// joined by "|") when not empty, else code~shade.
int exportcmd(char* buf, int size, const entity& e, const char* list, const char* code, const char* shade,
              const char* path) noexcept;
// "ExportReportxl_Companywise" (modes 0, 1) or "ExportReportxl_Reportwise"
// (2, 3) " -flag{mode} -cocodes{..} -repcodes{..} -path{..}"; the report
// list when not empty, else code~shade.
int exportmanycmd(char* buf, int size, int mode, const char* cocodes, const char* repcodes, const char* code,
                  const char* shade, const char* path) noexcept;

// The print command's parts: backslashes become slashes, the text is cut
// into shell words; the entity is word 3, the report word 2 split at "~"
// (its slashes turned back into backslashes) into code and shade. The
// word count; the report parts are given (non-empty) only for a report of
// exactly two "~" parts, the entity only with more than two words.
int readprintcmd(const char* cmd, char* ent, int entsize, char* code, int codesize, char* shade,
                 int shadesize) noexcept;
// The export command's parts (shell words 2, 3 and 4: entity, reports,
// path); double quotes left in the path become blanks. The word count; the
// parts are filled only with more than three words.
int readexportcmd(const char* cmd, char* ent, int entsize, char* reports, int repsize, char* path,
                  int pathsize) noexcept;
// The many-report command's options -flag (into mode), -cocodes,
// -repcodes and -path; a missing option leaves its buffer empty and the
// mode 0. The number of options found.
int readexportmanycmd(const char* cmd, int* mode, char* cocodes, int cosize, char* repcodes, int repsize,
                      char* path, int pathsize) noexcept;

// The suffix of a cacheable result from its hint (an empty hint is "c"):
// in the order c, a, e, o, each letter present anywhere in the hint
// (ignoring case) adds "_c<currency>", "_a<annualise>", "_e<exchange>"
// (both texts in lower case) or "_o<years>" (-1 written 0).
int cachesuffix(char* buf, int size, const char* hint, const char* currency, int annualise,
                const char* exchange, int years) noexcept;
// The result file's name "file_key_code<suffix>.rcod": a set's code as
// text, a company's or index's read as a decimal number (00123 gives 123).
// -1 when the name does not fit into size (it would name another file).
int cachename(char* buf, int size, const char* file, const char* key, int agg, const char* code,
              const char* suffix) noexcept;

// The settings of a request besides the report and the entity.
struct request {
    const char* currency = "";
    const char* exchange = "";
    int annualise = 0;
    int years = -1;
};
// "ExecuteReport -report_code{file} -rep_shade{shade} -isagg{agg}
// -cocode{code} -currency{..} -exchange{..} -isannualise{%d}
// -noofyears{%d} -desc{title:shade description:name}". The shade
// description is trimmed of blanks, "(" and ")"; braces and control
// characters are dropped from the three description parts. -1 when the
// file, shade, agg, code, currency or exchange holds a brace or a control
// character, or when the command does not fit into size.
int requestcmd(char* buf, int size, const char* file, const char* shade, const char* agg, const char* code,
               const request& r, const char* title, const char* shadedesc, const char* name) noexcept;

// 1 when text holds "{", "}" or a control character.
int unsafeoption(const char* text) noexcept;

}  // namespace qvcmd
