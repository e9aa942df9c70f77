#pragma once
// Schema texts: the entry grammar shared by the sectioned schema file and the
// one-line form, their loaders, and the writer of the sectioned form.
//
// Entries (blanks and tabs skipped before each element):
//   record header  name [packed] [vbigN] [A<n>] [B<n>]   (n in C notation)
//   column line    name[:nel] type [settings] [defaults]
//                  settings: alignment letter, width, .precision, :flags
//                  defaults: per element "~" (none) or a bracketed text
//                  "(..)" "[..]" "{..}" "<..>" (no nesting)
//   index line     ("*" unique | "#") [dir]name [^column[:el]]
//                  then 1-19 segments [dir]column[:el]; dir "+" ">" up,
//                  "-" "<" down
// Identifiers are a letter and then letters, digits and "_"; only their
// first 199 characters count, as do the first 199 of a bracketed text.
//
// Sectioned file: each section "[header]" is a record, its lines are column
// and index lines; lines before the first section are ignored, a section
// named "end" ends the reading of every later section, and a section whose
// text does not begin with a letter is skipped.
//
// One-line form: the fields of one delimited line (split by the splitter's
// option text, "ld1" for a data master): field 0 the header, each later
// field a column line (beginning with a letter, digit or "_") or an index
// line ("*" or "#"); fields that fail are skipped silently.
#include "recol/schema.h"
#include "streams/cini.h"
#include "textutil/logsink_fwd.h"

namespace crecol {

// The entry parsers: 0, or -1 when the entry is malformed or its
// definition fails. The cursor (may be null) receives the position after
// what was read.
int parserec(cschema& s, const char* text, const char** cursor) noexcept;
int parsecol(cschema& s, const char* text, const char** cursor) noexcept;
int parsendx(cschema& s, const char* text, const char** cursor) noexcept;
// The one-line form; always 0.
int parseline(cschema& s, const char* text, const char* option) noexcept;
// Reads a sectioned schema file: -1 when it cannot be opened, 0 when the
// whole file was read, else the first failing entry's result (the reading
// stops there).
int load(cschema& s, const char* path) noexcept;
// Writes every record in the sectioned form; 0, or -1 when the file cannot
// be created.
int save(const cschema& s, const char* path) noexcept;

// The event handler of the sectioned loader.
class cinipathloader : public cini::cwalkbase {
public:
    cinipathloader(cschema* s, char* namebuf, int namesize, char* linebuf, int linesize,
                   const char* anchors) noexcept;
    ~cinipathloader() override;

    // A sink (null: none) that receives one line per event.
    void setlog(clxl::cbase* sink) noexcept { log_ = sink; }
    int islogging() const noexcept { return log_ ? 1 : 0; }
    // The first failing result (0 while none failed).
    int failed() const noexcept { return failed_; }

    int vsectinit(int lineno, int sectno, const char* text) noexcept;
    int vsectline(int lineno, int sectno, const char* text, int sectline, const char* line) noexcept;
    int vsectfini(int lineno, int sectno, const char* text, int nlines) noexcept;

    int onsect(int lineno, int sectno, const char* name) noexcept override;
    int online(int lineno, int sectno, const char* name, int sectline, const char* text) noexcept override;
    int onsectend(int lineno, int sectno, const char* name, int sectline) noexcept override;

private:
    clxl::cbase* log_ = nullptr;
    cschema* schema_;
    int insect_ = 0;
    int ended_ = 0;
    int failed_ = 0;
};

}  // namespace crecol
