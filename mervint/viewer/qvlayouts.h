#pragma once
// qvlayouts (report viewer layouts): the layout delegates of the report
// viewer, what each layout kind of a cqvdlg answers. cqvonlyr (kind 7) and
// cqvrc (4, 8, 10) only publish the chosen report to the document; cqvonlyc
// (15) answers like the neutral base. The report-grid delegates keep the
// current report, the current entity and the report last shown: cqvonlyg (17)
// takes report and entities from the document, cqvrg (6, 12) owns its report,
// cqvcg (14, 16) its entity, cqvrcg (3, 5, 9, 11) both.
//
// The viewer creates the delegate of its kind (makelayout) and owns it.
// Texts go into caller buffers, cut to their sizes; 0 success, -1 failure.
// The delegates resolve names in the application's data masters and show
// nothing to the user. UI thread only.
#include <cstdint>

#include "viewer/qvdlg.h"

// A report tree without grid: publishes the chosen report.
class cqvonlyr : public cqvdlg::ccbqvdata {
public:
    // A non-empty code goes to the document with its shade; 0.
    int showreport(crepview* v, const char* code, const char* shade) override;
};

// Report and entity panes without grid: as cqvonlyr.
class cqvrc : public cqvonlyr {};

// An entity list without grid: neutral in every operation.
class cqvonlyc : public cqvdlg::ccbqvdata {};

// The report grid alone: report and entities from the document.
class cqvonlyg : public cqvdlg::ccbqvdata {
public:
    static constexpr int kkey = 260, kcode = 400, kshade = 20, kset = 260, kname = 200, ktitle = 200,
                         kuser = 400, klast = 2000;

    cqvonlyg() noexcept;

    int isuserreport(crepview* v) override;
    // Flag 1 resolves the report title and the entity's name with the
    // masters' indexes left open; flag 0 (or a master missing) closes them.
    int openmasters(crepview* v, int flag) override;
    int setreportkey(crepview* v, const char* key) override;
    int getreportkey(crepview* v, char* buf, int size) override;
    int setreport(crepview* v, const char* code, const char* shade) override;
    int getreport(crepview* v, char* code, int codesize, char* shade, int shadesize) override;
    // The document's report; -1 without a code.
    int getdocreport(crepview* v, char* code, int codesize, char* shade, int shadesize) override;
    // The document's selection as entity texts (expandentities).
    int getentities(crepview* v, char* buf, int size) override;
    int getreporttitle(crepview* v, char* buf, int size) override;
    int getentityname(crepview* v, char* buf, int size) override;
    // "%d|%s|%ld" (a set: "%d|%s|%s" with the set code); -1 for an empty
    // name, and for code -1 with aggregate flag 0.
    int getentity(crepview* v, char* buf, int size) override;
    // "flag|code" or "flag|name|code": 0 (names resolved when they can
    // be), -1 for another count of fields.
    int setentity(crepview* v, const char* text) override;
    int setprintcmd(crepview* v, const char* cmd) override;
    int printcmd(crepview* v, char* buf, int size, int direct) override;
    // " (group-option)" of the shade; -1 for "DEF" or an unknown shade.
    int shadedesc(char* buf, int size, const char* shade) override;
    int exportcmd(crepview* v, char* buf, int size, const char* path, const char* list) override;
    int exportmanycmd(crepview* v, char* buf, int size, int mode, const char* cocodes, const char* repcodes,
                      const char* path) override;
    int parseexportcmd(crepview* v, char* path, int pathsize, char* options, int optsize,
                       const char* cmd) override;
    int parseexportmanycmd(crepview* v, const char* cmd, int* mode, char* cocodes, int cosize, char* path,
                           int pathsize) override;
    int entitychanged(crepview* v, const char* text) override;
    // 1 for "error" or a key other than the last report's (ignoring case).
    int reportchanged(crepview* v, const char* text) override;
    // The layout line's options: "-report_code{ZANT|unique|shade}" (or a
    // user report), "-cocode" and "-iscompany"; the caption. -1 when the
    // report or entity named cannot be found.
    int init(crepview* v, const char* options) override;
    int reset(crepview* v) override;
    int clearentity(crepview* v) override;
    // The report key and help code for the report file and shade from the
    // report list and the entity's company type; -1 without the row.
    int reportfile(crepview* v, const char* file, const char* shade) override;
    int rememberreport(crepview* v, const char* text) override;
    int rememberentity(crepview* v) override;

    // ---- state ----
    std::int32_t entitycode = 0;
    int cotype = -1;
    int indexflag = 0;
    int aggflag = 0;
    int groupflag = 0;
    char reportkey[kkey] = {};
    char code[kcode] = {};
    char shade[kshade] = {};
    char setcode[kset] = {};
    char entityname[kname] = {};
    char title[ktitle] = {};
    int userflag = 0;
    char username[kuser] = {};
    int ndxco = -1, ndxind = -1, ndxindpr = -1, ndxreptree = -1;
    int colconame = -1;
    char lastentity[klast] = {};
    char lastreport[klast] = {};

protected:
    void closemasters();
    int lookupreport(const char* text);
    int lookupentity(int kind, const char* codetext, char* ent, int entsize, char* caption, int capsize);
};

// Report and grid: its own report, published to the document.
class cqvrg : public cqvonlyg {
public:
    int showreport(crepview* v, const char* code, const char* shade) override;
    int getdocreport(crepview* v, char* code, int codesize, char* shade, int shadesize) override;
};

// Entities and grid: the report from the document, its own entity.
class cqvcg : public cqvonlyg {
public:
    int getentities(crepview* v, char* buf, int size) override;
};

// Report, entities and grid: its own report and entity.
class cqvrcg : public cqvrg {
public:
    int getentities(crepview* v, char* buf, int size) override;
};

// The delegate of a layout kind (null for a kind without one); the caller
// owns it.
cqvdlg::ccbqvdata* makelayout(int kind);

// The document's selection "flag|code@..." into entity texts
// "flag|name|code@..." in out: a set's name from the industry master (the
// code twice when it is not an industry group, -1 when not found), a
// company's or index's from their masters. Stops before an item that would
// bring out within 20 characters of size. The last lookup's result; -1
// for an empty selection or output.
int expandentities(char* out, int size, const char* selection);
// Another name of expandentities.
inline int seltoentities(char* out, int size, const char* selection) {
    return expandentities(out, size, selection);
}
