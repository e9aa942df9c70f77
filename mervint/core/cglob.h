#pragma once
// cglob (global state): the one application-wide object of the client, the
// static instance glob (made before start-up with the application's other
// objects, core/appobjects.h, and set up by init). It holds the client's
// folders and working file paths, the state the windows share (plan mode,
// annualise mode, exchange and currency, ribbon categories, the expiry
// mark), the service objects of other subsystems (pointers their owners
// install), the user profile, the unit master, two keyed stores (query verb
// to navigator title, folder word to folder), the vocabulary schema and the
// debug-log sink that collects the expression compiler's vocabulary
// errors. Everything is embedded: the 8,000,000-byte schema area and the
// 80,000-byte description buffer live inside the object, so it is static
// and never copied.
//
// Folders are built with "/" and never end in one; incoming backslashes of
// the masters root and the text folder are turned into slashes. Every text
// field has a fixed size and whatever is written into it is cut to it
// (folders and paths to 1023 characters). The file services report failure
// through their results only, with no message; the folder set-up shows its
// messages itself (cglob_folders.cpp).
//
// Only the UI thread touches glob; nothing is locked.
#include <cstdint>
#include <cstdio>

#include "core/cprofile.h"
#include "expr/ccg.h"
#include "fields/ffvf.h"
#include "mfc/base/cstring.h"
#include "recol/master.h"
#include "recol/schema.h"
#include "settings/deploy.h"
#include "streams/cas.h"
#include "textutil/logsink.h"
#include "win32/types.h"

class CWnd;
// Service objects of other subsystems, installed by their owners.
class ctimers;
class opqmngr;
class cqmngr;
class copmngr;
class cuser;
class cwebtask;
class ccmdexec;
class cbtpldlg;

class cglob {
public:
    static constexpr int kfolder = 1024;  // folders and paths
    static constexpr int ktext = 200;

    // The debug-log sink of the expression checks: a line holding the
    // marker "##VOCAB_ERROR##" loses everything up to and including it,
    // the rest is appended to the collection (after "\n" when the
    // collection is not empty; cut at its 20,000 characters), and the rest
    // goes on to the debug log; other lines go on unchanged.
    class cextdlog : public clxl::cdlog {
    public:
        static constexpr int kcollect = 20000;
        static constexpr char kmarker[] = "##VOCAB_ERROR##";

        cextdlog() noexcept = default;
        ~cextdlog() override = default;
        int wline(const char* text, int len = -1) noexcept override;
        using cbase::tag;
        // Empties the collection.
        void clear() noexcept;
        const char* collected() const noexcept { return buf_; }

    private:
        int cursor_ = 0;
        char buf_[kcollect] = {};
    };

    // An entry of the exchange table.
    struct cexchange {
        int number;
        char name[20];
    };
    static constexpr cexchange exchanges[2] = {{0, "BSE"}, {1, "NSE"}};
    struct ccurrency {
        char id[40];
        char name[40];
    };
    // The process-wide work object: a sheet-file reader with its
    // 200,000-byte buffer and a folder.
    struct cworkobj {
        static constexpr int kbuffer = 200000;
        chfvkv::cffvf reader;
        char buffer[kbuffer] = {};
        char folder[kfolder] = {};
    };

    cglob() noexcept;
    virtual ~cglob();
    cglob(const cglob&) = delete;
    cglob& operator=(const cglob&) = delete;

    // ---- set-up and end ----
    // Entry line "cglob::init()"; startupdir = the program's folder,
    // workdir = the current folder, both without a trailing separator
    // ("StartUpDir= %s", "WorkingDir= %s"); fills querytitles (86 verbs).
    // 0.
    int init() noexcept;
    // "cglob::fini(0)" into the debug log. 0.
    int fini() noexcept;

    // ---- folders (core/glob/cglob_folders.cpp) ----
    // Before login, each step only when the ones before gave 0:
    // The masters root from ZANT_Masters / Directory ("." is the working
    // folder, written back into the setting). 0.
    int setzantpath() noexcept;
    // The maker's folders under the root, each created and proved writable
    // (the first that is not stops the set-up with a message), read-only
    // bits cleared, "DBPath" set, the credential stores' paths. 0 or -1.
    int setipaths() noexcept;
    // The temporary folder (folder, or working/tmp when null or empty),
    // private and proved writable, else the system's private temporary
    // folder; its downloads folder and the files kept there. A CA bundle
    // "cacert.crt" found there is deleted (written anew when next used). 0
    // or -1 (with a message) when neither can be written.
    int mktmpdir(const char* folder) noexcept;
    // Fills foldermap once; a second call changes nothing. 0 or -1.
    int regfolderwords() noexcept;
    // At login: Users, the user's folder named by the login id, profile,
    // the user's temporary folder. -1, creating nothing, for a login id
    // that cannot name a folder; else 0.
    int setuserpath() noexcept;
    // After the user settings: the user's kind folders and the text folder;
    // "/usermac" of foldermap becomes the user macro folder. 0.
    int setuserdirs() noexcept;

    // ---- small services ----
    // The line goes to the main frame's ticker bar when there is one.
    void tickermsg(const char* text, int mode, const char* colour, const char* extra) noexcept;
    // Makes / frees the work object (reader and folder = tmpdir); -1 when it
    // cannot be made.
    int makeworkobj() noexcept;
    int freeworkobj() noexcept;
    cworkobj* workobj() const noexcept { return workobj_; }
    static int exchangecount() noexcept { return 2; }
    // The key hook of grids in dialogs: a Tab key-down moves the focus to
    // the next (shift: previous) tab item of the dialog after the grid and
    // answers 1 (0 when there is none); Delete answers ctrl; anything else
    // (a missing window, another message) 0.
    int onkeytab(CWnd* dialog, CWnd* grid, UINT msg, UINT key, int shift, int ctrl) noexcept;
    // The field after the first option of cmd (blank- and tab-separated)
    // that begins with opt, into out (cut to size): 0; -1 with out
    // untouched when no option does.
    int getoptvalue(char* out, int size, int ignored, const char* cmd, const char* opt) noexcept;
    template <std::size_t N>
    int getoptvalue(char (&out)[N], int ignored, const char* cmd, const char* opt) noexcept {
        return getoptvalue(out, static_cast<int>(N), ignored, cmd, opt);
    }
    // "%s/%s%08ld%s%s": tmpdir, prefix (null: ""), the tick count, and "."
    // with the extension only when one is given; counted up while a file
    // of that name exists. Answers out (cut to size).
    char* uniquetmpname(char* out, int size, const char* prefix, const char* ext) noexcept;
    template <std::size_t N>
    char* uniquetmpname(char (&out)[N], const char* prefix, const char* ext) noexcept {
        return uniquetmpname(out, static_cast<int>(N), prefix, ext);
    }
    // 1 when the file's first two bytes are "BZ", else 0 (also for a file
    // that cannot be read or is shorter).
    static int isbzip2(const char* path) noexcept;
    // Decompresses the bzip2 file in into out, within the platform's
    // decompression caps. 0; -1 when a file cannot be opened, the data are
    // damaged or a cap is passed (the partial output is then deleted).
    static int bunzipfile(const char* out, const char* in) noexcept;
    // Empties text and appends every byte to the end of the file. 0; -1 for
    // a file that is empty or already at its end.
    static int readtextfile(std::FILE* f, CString& text) noexcept;
    // "CRYPTOGRAPHIC INFORMATION[%s]: %s" with the file's MD5 into the debug
    // log, or "COULD NOT ACCESS [%s] TO COMPUTE CRYPTOGRAPHIC INFORMATION".
    static void logmd5(const char* path) noexcept;

    // ---- date expressions (core/checks/cglob_dates.cpp) ----
    static constexpr int kerror = 2000;     // error texts of the checks
    static constexpr int kmaxops = 2000;    // operators of one date text
    static constexpr int kmaxdate = 19999;  // characters of one trimmed date text
    // Checks the form of a date text (mode 0: a "Query on" date, where a
    // number 0-99 is an offset from a reference date; 1: output dates,
    // every number a valid period; other modes take numbers unchecked).
    // 0, or -1 with the error logged ("checkdate(): Error: %s, rc= %d") and
    // shown in an OK box unless quiet. A null text counts as empty.
    int checkdate(const char* text, int mode, int quiet) noexcept;
    // 1 when n stands for a year 1946-2139, a year-month 194601-214011 or
    // a valid yyyymmdd date; else 0 (also for n <= 0).
    static int isvalidperiod(long long n) noexcept;
    // The last day of n's month as yyyymmdd (a year-month counts from its
    // first day); -1 for a plain year or a number that is no valid period.
    static int monthend(long long n) noexcept;
    // The inner steps: 0, or -1 with the error text in err (kerror bytes).
    static int checkdateops(char* err, const char* const* ops, int count, int mode) noexcept;
    static int checkrangeops(char* err, const char* const* ops, int count) noexcept;
    static int checkdaterange(char* err, const char* from, const char* to, const char* whole) noexcept;
    // tokens: kind letter and text each; index: the number's token.
    static int checkrefdate(char* err, int index, const char* const* tokens, int count) noexcept;

    // ---- command hand-over and file checks (core/checks/) ----
    // Plan flag set: the command goes to the batch planner (found once,
    // kept in plannerfound/planner); 0, or -1 (logged) when there is no
    // planner to take it. Otherwise appended to the query queue ("noqtask"
    // marker deleted, aggmark set) and the queue sent: the send's result,
    // or the append's failure with marker and mark untouched. Null: 0.
    int sendcmd(const char* cmd, int plan) noexcept;
    // The plan-mode half of sendcmd: the command to the batch planner;
    // 0, or -1 (logged) when there is none. Null: 0.
    int plancmd(const char* cmd) noexcept;
    // What sendcmd does once a command is in the query queue, before the
    // send: the "noqtask" marker deleted, aggmark set.
    void queuedcmd(const char* cmd) noexcept;
    // aggmark = 'Y' when cmd holds "QueryOnFinanceAggregate" or
    // "QueryOnInterimAggregate" anywhere, else 'N'.
    void setaggflag(const char* cmd) noexcept;
    // Posts a prepared query file to the server: 0 (also for an empty
    // path) or -1.
    int runcmdsync(const char* path) noexcept;
    // Groups "word~file|word~file..." (at most 20 items) by folder word:
    // dozivuv "a,b" masters "c" ... in a fixed order, empty groups leaving
    // their blank; out cut to size. A null list leaves out alone. Answers out.
    static char* groupmd5list(char* out, int size, const char* list, const char* pairsep,
                              const char* itemsep) noexcept;
    // A checksum-list line ("-type {/masters} -file {x} -csum {...}"): the
    // entry (may be null) filled, then checkmd5. -1 for an empty line.
    struct cmd5entry {
        char word[kfolder];
        char file[kfolder];
        char csum[ktext];
        long size;
        int mtime;
    };
    int checkfile(const char* line, cmd5entry* entry) noexcept;
    // 1 when the file of that folder word has the lower-case MD5 csum, 0
    // when it differs or is missing (also for an unknown word or an empty
    // folder); -1 for an empty argument or a file name that is not a plain
    // name.
    int checkmd5(const char* word, const char* file, const char* csum) noexcept;
    // Writes member key of the verified keyed data file kdf to out. 0; -1
    // for an empty argument, a missing member (message) or a container
    // without a valid checksum (message; the verification's code).
    int extractfromkdf(const char* out, const char* kdf, const char* key) noexcept;
    // Other names used by the server link and older callers.
    int md5same(const char* word, const char* file, const char* csum) noexcept {
        return checkmd5(word, file, csum);
    }
    char* mapmd5entry(char* out, int size, const char* list) noexcept {
        return groupmd5list(out, size, list, "~", "|");
    }

    // ---- masters, currencies, expression checks (core/checks/) ----
    static constexpr int kcurrencies = 20;
    static constexpr int kvocabtypes = 20;
    // The vocabulary master "mervint.ini" of the masters folder (fetched
    // when missing; a present one is used as it is) laid out in vocabarea
    // and loaded (vocabloaded 1); counts that do not fit the area leave it
    // unloaded. Whatever happened: loadvocabini's result. At once 0 when
    // loaded.
    int loadvocabmaster() noexcept;
    // vocabini = masters/vocab.ini, downloaded when missing. 0, or -1 with
    // "Failed to download vocab file. Try opening the case again.".
    int loadvocabini() noexcept;
    // The unit master, fetched when its checksum differs (that code when it
    // fails) and loaded: 0 or -1. 0 at once when loaded.
    int loadunitmast() noexcept;
    // The first 20 currencies of mcurrlist by its index "currlisk2" into
    // currencies (texts cut to 39); -1 when the master, index or a column
    // is missing.
    int loadcurrencies() noexcept;
    // The name of the currency id (compared ignoring case) into out: 0, or
    // -1 (out untouched) for none or an empty id.
    int getcurrencyid(char* out, int size, const char* id) noexcept;
    // Compiles text with the token check, names resolved by a cthedbi
    // (core/checks/cthedbi.h); 1 compiled, 0 not (also for an empty text).
    // The vocabulary errors the check reported go into err (one a line;
    // untouched when there are none) and are cleared.
    int compileexpr(const char* text, cev::vocabcheckfn check, char* err, int size) noexcept;
    // "Database Timestamp: 13 Dec 2026,(10:20:30)" into out when the given
    // "yyyymmdd_hhmmss" is later than dbtimestamp; otherwise out unchanged.
    char* getdbtimestamp(char* out, int size, const char* stamp) noexcept;
    // Other names used by older callers.
    int getvocabfile() noexcept { return loadvocabini(); }
    int loadschema() noexcept { return loadvocabmaster(); }
    ccurrency currencies[kcurrencies] = {};
    // The installation's server addresses (settings/deploy.h), read by
    // the start-up from the machine settings file.
    settings::cdeploy deploy;
    int readdeploy(const char* path) noexcept { return settings::readdeploy(deploy, path); }

    // ---- service objects of other subsystems ----
    ctimers* timers() const noexcept { return timers_; }
    opqmngr* alerts() const noexcept { return alerts_; }
    cqmngr* queue() const noexcept { return queue_; }
    copmngr* outputs() const noexcept { return outputs_; }
    cuser* user() const noexcept { return user_; }
    cwebtask* webtask() const noexcept { return webtask_; }
    ccmdexec* exec() const noexcept { return exec_; }
    void install(ctimers* p) noexcept { timers_ = p; }
    void install(opqmngr* p) noexcept { alerts_ = p; }
    void install(cqmngr* p) noexcept { queue_ = p; }
    void install(copmngr* p) noexcept { outputs_ = p; }
    void install(cuser* p) noexcept { user_ = p; }
    void install(cwebtask* p) noexcept { webtask_ = p; }
    void install(ccmdexec* p) noexcept { exec_ = p; }

    // ---- fields, in the order of the global state's table ----
    cextdlog dlog;
    int nocatswitch = 0;  // the user just switched the ribbon category by hand
    int envno = 0;        // environment 0..3 from the command line
    int expired = 0;      // the session ended for inactivity
    int planmode = 0;     // query commands go to the batch planner
    int planoff = 0;      // 1 after plan mode was switched off
    int quietnoout = 1;   // the first look for new outputs that finds none says nothing
    char repwork[6520] = {};
    int replvlw[20] = {};  // level widths of report codes and their sum
    int replvlsum = 0;
    int tmplvlw[20] = {};  // level widths of chart-template codes and their sum
    int tmplvlsum = 0;
    int uiready = 0;   // the query components are loaded
    int catquery = 1;  // ribbon categories, until the start-up sets them
    int catreport = 2;
    int catplanner = 3;
    int catoutput = 4;
    int catworksheet = 5;
    int apn = 0;  // current access point 0..3
    int wswideok = 0;
    int obscount = -1;  // -1: "Default"
    int noupload = 0;
    int queuechanged = 0;
    int minrate = 5000;  // bytes a second below which a download is abandoned
    int certlog = 0;
    int desccap = 0;  // query descriptions are captured at desccur
    char* desccur = nullptr;
    char descbuf[80000] = {};
    cprofile profile;
    crecol::cmaster unitmast;
    cas::tasmb<200, 2000, 2000> foldermap;     // "/dozivuv" ... -> folder
    cas::tasmb<200, 4000, 40000> querytitles;  // query verb -> navigator title
    cev::ccg* currentcc = nullptr;             // the compiler of cglob::compileexpr while it runs
    crecol::cschema vocabschema;
    char vocabarea[8000000];
    int vocabloaded = 0;
    int qtabsel = -1;
    int qtabidle = 1;
    int dlogon = 0;
    char aggmark = 'N';
    int plannerfound = 0;
    cbtpldlg* planner = nullptr;
    char expirytext[ktext] = {};
    char cmdkey[ktext] = {};
    // The folders; root is mastersroot, working workdir, user userdir.
    char startupdir[kfolder] = {};   // the program's folder
    char workdir[kfolder] = {};      // the current folder at start
    char tmpdir[kfolder] = {};       // working/tmp; after login user/tmp
    char helpdir[kfolder] = {};      // root/help (not created)
    char dldir[kfolder] = {};        // tmp/downloads
    char mastersdir[kfolder] = {};   // root/masters
    char mastersroot[kfolder] = {};  // ZANT_Masters / Directory
    char ubatchdir[kfolder] = {};    // user/ubatch
    char cbatchdir[kfolder] = {};    // root/cbatch
    char userchtdir[kfolder] = {};   // user/usercht
    char zantchtdir[kfolder] = {};   // root/revezov
    char usermacdir[kfolder] = {};   // user/usermac
    char dozivuvdir[kfolder] = {};   // root/dozivuv
    char usertptdir[kfolder] = {};   // user/usertpt
    char zanttptdir[kfolder] = {};   // root/zanttpt
    char userrepsdir[kfolder] = {};  // user/userreps
    char zantrepsdir[kfolder] = {};  // root/zantreps
    char usersetsdir[kfolder] = {};  // user/usersets
    char zantsetsdir[kfolder] = {};  // root/zantsets
    char textdir[kfolder] = {};      // On_Merovanix_Start_Up / Text_Dir
    char usersdir[kfolder] = {};     // working/Users
    char userdir[kfolder] = {};      // working/Users/<login id>
    char profiledir[kfolder] = {};   // user/profile
    char usergrpdir[kfolder] = {};   // user/usergrp
    char uproxylog[kfolder] = {};    // credential store of Profile1
    char uproxy2log[kfolder] = {};   // credential store of Profile2
    char settingsini[kfolder] = {};  // the settings file in use
    char vocabini[kfolder] = {};     // masters/vocab.ini
    char notifierexe[kfolder] = {};  // the installed notifier, beside the client
    char usersetslst[kfolder] = {};  // tmp/usersets.lst
    char progfile[kfolder] = "progfile";
    char pendstat[kfolder] = "pendstat";
    char notifycred[ktext] = {};
    char noqtaskfile[kfolder] = {};  // user/tmp/noqtask
    char bthstoutq[kfolder] = {};    // tmp/bthstoutq.txt
    char dbtimestamp[ktext] = {};
    char userfilesdir[kfolder] = {};
    char favreps[kfolder] = "favreps.dat";
    ccurrency curcurrency = {};
    cexchange curexchange = {};
    int annualise = 0;
    int iscurrent = 0;
    int querysent = 0;    // set and cleared by the query queue
    int pendingcmds = 0;  // 1 while the server reports queued commands (set by the queue dialogs)

    // ---- other names of the same fields ----
    int& querycategory = catquery;
    int& ribbontabchosen = nocatswitch;
    int& ribbonsuppress = nocatswitch;
    int& accesspoint = apn;
    crecol::cschema& dbschema = vocabschema;
    cev::ccg*& curcompiler = currentcc;
    char (&vocabpath)[kfolder] = vocabini;
    int& outqdirty = querysent;
    // The ribbon category of each kind of view.
    struct ccategories {
        int& query;
        int& output;
        int& report;
        int& worksheet;
        int& planner;
    } ribboncategory{catquery, catoutput, catreport, catworksheet, catplanner};

private:
    // A write test in folder: creates "<folder>/<prefix><8-digit tick>.tmp"
    // exclusively (the next tick on a clash) and deletes it.
    static bool writetest(const char* folder, const char* prefix) noexcept;
    // Clears the read-only bits below root when it exists; the message
    // when a walked root refuses.
    static void clearreadonly(const char* root) noexcept;
    int tmpsetup(const char* folder) noexcept;

    ctimers* timers_ = nullptr;
    opqmngr* alerts_ = nullptr;
    cqmngr* queue_ = nullptr;
    copmngr* outputs_ = nullptr;
    cuser* user_ = nullptr;
    cwebtask* webtask_ = nullptr;
    ccmdexec* exec_ = nullptr;
    cworkobj* workobj_ = nullptr;
};

// The one global state (core/appobjects.cpp).
// Its linker name is not "glob": that is the C library's glob(3), which a
// library calling it, or a program's symbol lookup, could take for this.
extern cglob glob __asm__("mx_glob");

// Another name of cglob::readtextfile.
inline int freadall(std::FILE* f, CString& text) noexcept { return cglob::readtextfile(f, text); }
