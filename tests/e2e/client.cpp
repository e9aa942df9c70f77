// ClientRun: the stand-in, the client's home and scripts, the client as a
// child process, and what the run left behind.
#include "client.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;
using clock = std::chrono::steady_clock;

// A file that is missing or can't be opened gives an empty string, not an error. finish() relies
// on this when the client ended before it wrote its transcript or log.
std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Replaces whatever the file held. The folder must exist already: opening fails without it and the
// result is false, which is why start() creates parent folders first.
bool spill(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
    return static_cast<bool>(f);
}

// The last line gets its newline too, so {"a", "b"} becomes "a\nb\n" and the result can be
// followed directly by more script lines. An empty list gives an empty string.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

std::string replaced(std::string text, const std::string& what, const std::string& with) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again: "a" with "aa" turns "a" into "aa" and ends.
    for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += with.size())
        text.replace(at, what.size(), with);
    return text;
}

// Given as the run's responder, these lines stand ahead of base_responder()'s, whose own line for
// dialog 332 answers IDCANCEL instead of leaving it shown.
const char kOutputsResponder[] =
    "dialog 332 \"\" -> show\n"
    "dialog 102 \"Merovanix Notification\" -> answer IDOK\n";

// No step here opens the downloader; the script waits for it to appear by itself. The row wait
// comes before the click so that there is something listed to take.
const char kTakeWaitingOutput[] =
    "mark \"started\"\n"
    "wait dialog \"Output Downloader\" 150\n"
    "wait rows 1001 1 \"Output Downloader\" 30\n"
    "click 1003 \"Output Downloader\"\n"
    "wait nodialog \"Output Downloader\" 60\n"
    "wait ready 150\n"
    "wait sheets 1 60\n";

// Unlike kTakeWaitingOutput, this sends a command before it waits for the downloader. The count
// goes into the last line only: 2 ends the script with "wait sheets 2 60".
std::string take_new_output(int sheets) {
    return "command 32870\n"
           "wait dialog \"Output Downloader\" 60\n"
           "wait rows 1001 1 \"Output Downloader\" 30\n"
           "click 1003 \"Output Downloader\"\n"
           "wait nodialog \"Output Downloader\" 60\n"
           "wait ready 90\n"
           "wait sheets " +
           std::to_string(sheets) + " 60\n";
}

// The mark comes after the pause, so it reaches the transcript only if the client outlives its
// exit by that long. expect_ended_by_exit() demands that this step is absent.
const char kExitSteps[] =
    "exit\n"
    "pause 10000\n"
    "mark \"still running after Exit\"\n"
    "close main\n";

// nth counts from 0 and goes down only on steps that match the prefix, because the && stops before
// it otherwise. A failed step is returned with "failed " in front; a step that is not there gives
// an empty string, just as a successful step without detail does.
std::string step_detail(const ClientRun& run, const std::string& prefix, int nth) {
    for (const StepLine& s : run.steps())
        if (s.words.rfind(prefix, 0) == 0 && nth-- == 0) return s.ok ? s.detail : "failed " + s.detail;
    return "";
}

// Reads the numbers between "]=" and the next ';' or '|', or the end of the text. With title
// "Sales", the text "Sales[x]=1,2.5;" gives {1, 2.5}. The first place where the title is followed
// by '[' counts, an unknown title gives an empty list, and text that is no number reads as 0.
std::vector<double> chart_series(const std::string& charts, const std::string& title) {
    std::vector<double> out;
    const std::size_t at = charts.find(title + "[");
    if (at == std::string::npos) return out;
    const std::size_t eq = charts.find("]=", at);
    std::istringstream in(charts.substr(eq + 2, charts.find_first_of(";|", eq) - eq - 2));
    for (std::string v; std::getline(in, v, ',');) out.push_back(std::atof(v.c_str()));
    return out;
}

// Gives one entry for each genrep request, in the order of the requests. Each key contributes the
// text from the key through the next '}', parted by blanks: key "{A:" in "x{A:1}y" gives "{A:1}".
std::vector<std::string> report_options(const ClientRun& run, std::initializer_list<const char*> keys) {
    std::vector<std::string> asked;
    for (const standin::Recorded& r : run.requests()) {
        if (r.field("type") != "genrep") continue;
        const std::string g = r.field("guide");
        std::string got;
        for (const char* key : keys) {
            const std::size_t at = g.find(key);
            if (at == std::string::npos) {
                // One missing key discards the pieces gathered so far and puts the whole guide in
                // their place, so a failed comparison shows what was really asked.
                got = "? " + g;
                break;
            }
            if (!got.empty()) got += ' ';
            got += g.substr(at, g.find('}', at) - at + 1);
        }
        asked.push_back(got);
    }
    return asked;
}

// The shell's lookup succeeds only when soffice can be found on the PATH. workbook_rows() needs
// that program, so a test can ask here first.
bool have_soffice() { return std::system("command -v soffice >/dev/null 2>&1") == 0; }

// The converter gets a profile inside the scratch folder, which keeps it apart from the user's own
// LibreOffice settings and from an instance already running. The CSV takes the book's stem, so
// out.xls is read back from csv/out.csv. A failed conversion gives no rows, as does an empty CSV.
std::vector<std::string> workbook_rows(const std::string& book, const std::string& scratch) {
    const std::string out = scratch + "/csv";
    const std::string cmd = "soffice --headless --norestore -env:UserInstallation=file://" + scratch +
                            "/lo-profile --convert-to csv --outdir '" + out + "' '" + book +
                            "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return {};
    std::vector<std::string> rows;
    std::istringstream in(slurp(out + "/" + std::filesystem::path(book).stem().string() + ".csv"));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        rows.push_back(line);
    }
    return rows;
}

// Walks records made of one type byte, a four-byte length with the low byte first, and that many
// bytes of data; the data of type 11 is kept raw. The bytes 0B 03 00 00 00 followed by "abc" yield
// "abc" and move on by 8.
std::vector<std::string> worksheet_values(const std::string& bytes) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at + 5 <= bytes.size();) {
        // The cast matters where char is signed: a type byte above 127 would otherwise turn
        // negative, and in the length below it would set the upper bits.
        const int type = static_cast<unsigned char>(bytes[at]);
        std::uint32_t n = 0;
        for (int i = 0; i < 4; ++i)
            n |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1 + i])) << (8 * i);
        // A record that claims more bytes than are left ends the walk; the values read before it
        // are still returned.
        if (at + 5 + n > bytes.size()) break;
        if (type == 11) out.push_back(bytes.substr(at + 5, n));
        at += 5 + n;
    }
    return out;
}

// The text must stand at the very start, so a line that merely mentions the notification further
// on does not count.
bool notifier_alert(const std::string& line) {
    return line.rfind("modal dialog 102 \"Merovanix Notification\" ", 0) == 0;
}

// Escaping line breaks keeps a text on one line, which both the drive script and the transcript
// depend on, since they are handled line by line. The same form is used to write marks and to find
// them again.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out + "\"";
}

namespace {

// The session's own answers, after the run's: the login dialog filled from
// the password file, the notice while the worker makes ready, the welcome,
// the downloader's offer at start-up closed.
std::string base_responder(const std::string& password_file) {
    // Only the path of the password file goes into the responder text, not the password. start()
    // has written that file before the client is launched.
    return "dialog 416 \"\" -> type 1820 \"demo\" type 1741 file \"" + password_file +
           "\" press IDOK\n"
           "dialog 337 \"\" -> show\n"
           "dialog 420 \"\" -> answer IDOK\n"
           "dialog 332 \"\" -> answer IDCANCEL\n";
}

// Blank lines are kept as empty strings, and a newline at the very end adds no extra entry.
// Dropping the '\r' lets callers compare whole lines whichever line ending was written.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

}  // namespace

// Turns each "drive" line into a step and hands it the other lines seen since the step before.
// "drive 3 wait ready 90 -> ok idle (120 ms) @4500" becomes number 3, words "wait ready 90", ok,
// detail "idle", ms 120 and at 4500. Lines after the last drive line belong to no step; they
// remain in the transcript.
std::vector<StepLine> parse_steps(const std::string& transcript) {
    std::vector<StepLine> out;
    std::vector<std::string> during;
    for (const std::string& line : lines_of(transcript)) {
        if (line.rfind("drive ", 0) != 0) {
            if (line.rfind("window ", 0) != 0) during.push_back(line);
            continue;
        }
        // Splitting at the last arrow lets the step's own words contain one.
        const std::size_t arrow = line.rfind(" -> ");
        // A drive line that can't be read is passed over without clearing the gathered lines, so
        // these go to the next step that can.
        if (arrow == std::string::npos) continue;
        StepLine s;
        std::istringstream head(line.substr(6, arrow - 6));
        if (!(head >> s.number)) continue;
        std::getline(head, s.words);
        if (!s.words.empty() && s.words[0] == ' ') s.words.erase(0, 1);
        std::string rest = line.substr(arrow + 4);
        // The result is taken apart from its end: first the time stamp, then the duration in front
        // of it. Each part is cut off once read, so that what remains is only the verdict and the
        // detail.
        const std::size_t at = rest.rfind(" @");
        if (at != std::string::npos) {
            s.at = std::atoll(rest.c_str() + at + 2);
            rest.erase(at);
        }
        const std::size_t paren = rest.rfind(" (");
        if (paren != std::string::npos) {
            s.ms = std::atoll(rest.c_str() + paren + 2);
            rest.erase(paren);
        }
        s.ok = rest.rfind("ok", 0) == 0;
        const std::size_t sp = rest.find(' ');
        s.detail = sp == std::string::npos ? "" : rest.substr(sp + 1);
        // A moved-from vector has no guaranteed content, so the clear is what makes the next step
        // start with an empty list.
        s.during = std::move(during);
        during.clear();
        out.push_back(std::move(s));
    }
    return out;
}

// Nothing is created on disk and no process runs until start().
ClientRun::ClientRun(RunSpec spec) : spec_(std::move(spec)) {}

// finish() sets pid_ back to 0, so this acts only on a client that was started and not waited for.
// The wait after the kill collects the child, which would otherwise stay as a zombie.
ClientRun::~ClientRun() {
    // A test that stopped half-way leaves no client behind.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

// A failed start() skips finish(), so the reason it put into why_ stays for the caller.
bool ClientRun::run() { return start() && finish(); }

bool ClientRun::start() {
    std::error_code ec;
    folder_ = std::string(MX_E2E_WORK) + "/" + spec_.name;
    if (spec_.again) {
        for (const char* d : {"/fixture", "/standin"}) fs::remove_all(folder_ + d, ec);
    } else {
        fs::remove_all(folder_, ec);
    }
    fs::create_directories(folder_ + "/home", ec);
    // The runtime folder is narrowed to mode 0700 below because the XDG base directory rules
    // demand that only its owner has access.
    for (const char* d : {"/xdg/config", "/xdg/cache", "/xdg/runtime"})
        fs::create_directories(folder_ + d, ec);
    ::chmod((folder_ + "/xdg/runtime").c_str(), 0700);
    const std::string fixture = folder_ + "/fixture";
    // The run works on its own copy, so the delay written below and the changes made by prepare
    // don't reach the shared fixture or another run.
    fs::copy(MX_DEMO_FIXTURE, fixture, fs::copy_options::recursive, ec);
    if (ec) return why_ = "cannot copy the demo fixture: " + ec.message(), false;
    const std::string make = std::string(MX_DEMO_FIXTURE_PROGRAM) + " '" + fixture + "' >/dev/null";
    if (std::system(make.c_str()) != 0) return why_ = "mx-demo-fixture failed", false;
    // The demo answers a queued command after the run's delay (the first
    // half "QUEUED", then "PROCESSING"), or at the queue's next reading.
    if (!spill(fixture + "/demo.ini", "delay_ms=" + std::to_string(spec_.demo_delay_ms) + "\n"))
        return why_ = "cannot write the demo's delay", false;
    if (spec_.prepare) {
        const std::string trouble = spec_.prepare(fixture);
        if (!trouble.empty()) return why_ = "preparing the fixture: " + trouble, false;
    }

    // The paths must be relative, because joining an absolute path with / would drop the home
    // folder. A file named local_settings.ini at the top of the home would be overwritten by the
    // settings written further down.
    for (const auto& [path, text] : spec_.homefiles) {
        const fs::path file = fs::path(folder_ + "/home") / path;
        fs::create_directories(file.parent_path(), ec);
        if (!spill(file.string(), text)) return why_ = "cannot write " + path + " into the home", false;
    }

    const std::string password = "E2e-" + std::to_string(::getpid()) + "-Run";
    const std::string password_file = folder_ + "/password";
    spill(password_file, password + "\n");
    ::chmod(password_file.c_str(), 0600);

    // The server has to be up before the settings are written, since its port, its CA path and the
    // expanded profile are asked from it.
    server_ = std::make_unique<standin::Server>(standin::Options{fixture, folder_ + "/standin", true, {}},
                                                password);
    if (!server_->ok()) return why_ = "the stand-in did not start: " + server_->error(), false;
    if (!spec_.rules.empty() && !server_->add_rules_text(spec_.rules, &why_))
        return why_ = "rules: " + why_, false;
    const std::string at = spec_.serverhost + ":" + std::to_string(server_->port("https"));
    // The run's own connection text comes last, so its lines fall under [Connections] unless it
    // opens a section of its own.
    spill(folder_ + "/home/local_settings.ini",
          "[Server]\nAccessPoint=https://" + at + "\nProbeSites=" + at + "," + at +
              "\nArticleServer=https://" + at + "/divuro/bin/sr.php?\nHomePage=https://" + at + "\nCAFile=" +
              server_->ca_path() + "\n\n[Connections]\nProfile1=" + server_->expand(spec_.profile1) +
              "\nVerify_Peer=1\n" + spec_.connections);
    const std::string responder = folder_ + "/responder.txt", drive = folder_ + "/drive.txt";
    const std::string transcript = folder_ + "/transcript.txt", output = folder_ + "/client.out";
    const std::string startlog = folder_ + "/debug_start.txt";
    // What an earlier start of the same folder left is not this run's.
    for (const std::string& f : {transcript, output}) fs::remove(f, ec);
    spill(responder, spec_.responder + base_responder(password_file) + spec_.fallback);
    // Scripts name the transcript by a placeholder because its path depends on the run's folder.
    // The 12 is the length of "{transcript}" with its braces.
    std::string script = spec_.drive;
    for (std::size_t at; (at = script.find("{transcript}")) != std::string::npos;)
        script.replace(at, 12, transcript);
    spill(drive, script);

    // The child's environment, folder and arguments are made here: the
    // stand-in's threads run while this process forks, and a child that
    // allocated (setenv, a string) before its exec could wait for ever on
    // a lock one of them held at the fork.
    const std::string home = folder_ + "/home";
    // The switch and the path form a single argument. finish() reads the same file into the debug
    // log.
    const std::string debug = "/d" + startlog;
    const std::vector<std::pair<std::string, std::string>> set = {
        {"QT_QPA_PLATFORM", "offscreen"},
        {"XDG_CONFIG_HOME", folder_ + "/xdg/config"},
        {"XDG_CACHE_HOME", folder_ + "/xdg/cache"},
        {"XDG_RUNTIME_DIR", folder_ + "/xdg/runtime"},
        // What the client hands to the user (letters, labels) stays in the run.
        {"XDG_DOCUMENTS_DIR", folder_ + "/xdg/documents"},
        {"MEROVANIX_SECRET_STORE", "file"},
        // The output sheet's dates in the regional default picture of the
        // plain locale (dd/mm/yyyy), whatever the machine's locale.
        {"LC_ALL", ""},
        {"LC_TIME", "C"},
        {"MX_TEST_RESPONDER", responder},
        {"MX_TEST_TRANSCRIPT", transcript},
        {"MX_TEST_DRIVE", drive},
        {"MX_TEST_PICTURE", folder_ + "/mainwindow.png"},
    };
    // The environment is merged in three passes so that no inherited entry competes with a chosen
    // one: inherited names that neither list sets, then the run's names that the fixed list lacks,
    // then the fixed list with the run's values preferred. A run that sets QT_QPA_PLATFORM to
    // "xcb" has the inherited entry dropped, is skipped in the second pass, and gets
    // "QT_QPA_PLATFORM=xcb" from the third.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        const std::string_view name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& [n, v] : set) replaced = replaced || name == n;
        for (const auto& [n, v] : spec_.env) replaced = replaced || name == n;
        if (!replaced) env.emplace_back(entry);
    }
    for (const auto& [n, v] : spec_.env) {
        bool replaced = false;
        for (const auto& [sn, sv] : set) replaced = replaced || sn == n;
        if (!replaced) env.push_back(n + "=" + v);
    }
    for (const auto& [n, v] : set) {
        std::string value = v;
        for (const auto& [en, ev] : spec_.env)
            if (en == n) value = ev;
        env.push_back(n + "=" + value);
    }
    // These pointers lead into the strings held by env, so env must not change or go away before
    // the exec. execve() finds the end of the list by the null pointer.
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char* const argv[] = {const_cast<char*>(MX_CLIENT_PROGRAM), const_cast<char*>(debug.c_str()), nullptr};

    // Taken before the fork, so both the time limit and the measured run time include the client's
    // launch.
    started_ = clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) return why_ = "fork failed", false;
    if (pid == 0) {
        // Only calls that take no lock until the exec.
        const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Both output streams go to one file because sanitizers write to standard error by
        // default, and sanitizer_report() searches this file.
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            ::close(fd);
        }
        // With empty input, a read from standard input ends at once instead of waiting on the
        // terminal of the test.
        const int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0) ::dup2(null, 0);
        // _exit() leaves without running the exit handlers or flushing the buffers copied from the
        // test process. The codes 126 and 127 arrive in status_ and tell a failed folder change
        // from a failed exec.
        if (::chdir(home.c_str()) != 0) ::_exit(126);
        ::execve(MX_CLIENT_PROGRAM, argv, envp.data());
        ::_exit(127);
    }
    pid_ = pid;
    return true;
}

// Waits for the client, stops it when it exceeds its limit, then gathers what it left. The limit
// counts from start(), so time a test spends between the two calls is part of it. A client that
// had to be stopped still gives true; timed_out_ tells the difference.
bool ClientRun::finish() {
    if (pid_ <= 0) return why_ = "the client was not started", false;
    const pid_t pid = pid_;
    const clock::time_point t0 = started_;
    const std::string transcript = folder_ + "/transcript.txt", output = folder_ + "/client.out";
    const std::string startlog = folder_ + "/debug_start.txt";
    std::error_code ec;
    int wstatus = 0;
    bool done = false;
    while (!done) {
        const pid_t r = ::waitpid(pid, &wstatus, WNOHANG);
        if (r == pid) {
            done = true;
            break;
        }
        if (clock::now() - t0 > spec_.limit) {
            timed_out_ = true;
            ::kill(pid, SIGTERM);
            // Allows up to 100 rounds of 50 ms, about 5 seconds, for an orderly end after SIGTERM.
            // The waitpid() in the condition also collects the child and fills wstatus.
            for (int i = 0; i < 100 && ::waitpid(pid, &wstatus, WNOHANG) != pid; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // Signal 0 only asks whether the process exists. Once the loop above has collected the
            // child this fails; if it succeeds the child ignored SIGTERM and must be killed and
            // waited for.
            if (::kill(pid, 0) == 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &wstatus, 0);
            }
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The child has been collected and its number may be given to another process, so the
    // destructor must not signal it.
    pid_ = 0;
    run_ms_ = std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - t0).count();
    // Death by a signal is reported as shells do it, 128 plus the signal's number: SIGKILL, which
    // is 9, gives 137.
    status_ = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : WIFSIGNALED(wstatus) ? 128 + WTERMSIG(wstatus) : -1;

    // The files are read only now that the client has ended, so nothing more is being added by it.
    transcript_ = slurp(transcript);
    output_ = slurp(output);
    debuglog_ = slurp(startlog);
    // The user log may lie in any folder below the home; each one found is appended to the start
    // log. The error code form ends the search on a failure instead of throwing.
    for (auto it = fs::recursive_directory_iterator(folder_ + "/home", ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->path().filename() == "merovanix_user_log.txt") debuglog_ += slurp(it->path().string());
    requests_ = server_->requests();
    steps_ = parse_steps(transcript_);
    return true;
}

// Reads the file from disk, for tests that look on between start() and finish(); transcript_ is
// filled only by finish().
std::string ClientRun::transcript_now() const { return slurp(folder_ + "/transcript.txt"); }

std::vector<standin::Recorded> ClientRun::requests_now() const {
    return server_ ? server_->requests() : std::vector<standin::Recorded>{};
}

// Step and window lines are left out, so a part that also occurs in a step's words doesn't match
// the step itself.
std::vector<std::string> ClientRun::lines_matching(const std::string& part) const {
    std::vector<std::string> out;
    for (const std::string& line : lines_of(transcript_))
        if (line.rfind("drive ", 0) != 0 && line.rfind("window ", 0) != 0 &&
            line.find(part) != std::string::npos)
            out.push_back(line);
    return out;
}

// Looks only at lines tied to a step, so each report can name the step during which the dialog
// came up.
std::string ClientRun::unexpected_modals() const {
    std::string trouble;
    for (const StepLine& s : steps_)
        for (const std::string& line : s.during)
            if (line.find("-> unexpected ") != std::string::npos) trouble += s.words + ": " + line + "\n";
    return trouble;
}

// The mark after Exit is left out because expect_ended_by_exit() judges it by its presence.
std::string ClientRun::failed_steps() const {
    std::string failed;
    for (const StepLine& s : steps_)
        if (!s.ok && s.words != "mark \"still running after Exit\"")
            failed += s.words + ": " + s.detail + "\n";
    return failed;
}

// Returns the first match, or null. The pointer leads into steps_, so it holds only while the run
// exists and its steps are not replaced.
const StepLine* ClientRun::step(const std::string& prefix) const {
    for (const StepLine& s : steps_)
        if (s.words.rfind(prefix, 0) == 0) return &s;
    return nullptr;
}

// Later marks don't end the search, so a road without a "cells" step of its own finds the one of a
// following road. road_steps(), in contrast, stops at the next mark.
const StepLine* ClientRun::cells_after(const std::string& mark) const {
    bool after = false;
    for (const StepLine& s : steps_) {
        if (s.words == "mark " + quoted(mark) || s.words == "mark " + mark) after = true;
        if (after && s.words == "cells") return &s;
    }
    return nullptr;
}

// The blank after the verb keeps a verb from matching a longer one that begins with the same
// letters.
std::vector<std::string> ClientRun::commands(const std::string& verb) const {
    std::vector<std::string> out;
    for (const std::string& c : sent_commands())
        if (c.rfind(verb + " ", 0) == 0) out.push_back(c);
    return out;
}

// Any count other than one gives a text such as "2 commands X" in place of the command, so a plain
// comparison fails with the count in view.
std::string ClientRun::one_command(const std::string& verb) const {
    const std::vector<std::string> c = commands(verb);
    return c.size() == 1 ? c[0] : std::to_string(c.size()) + " commands " + verb;
}

// The mark carries the entry's own text, so expect_cells() finds this road by the entry's name,
// and the closing "cells" is the step it reads. Steps that are not empty must end in a newline, or
// the wait behind them would join their last line.
std::string entry_road(const std::string& entry, const std::string& steps, int sheets) {
    return "mark " + quoted(entry) + "\nopen " + quoted(entry) + "\nwait ready 90\n" + steps +
           "wait ready 90\n" + take_new_output(sheets) + "cells\n";
}

// Writes a grid in the form in which expect_cells() compares it: {{"a","b"},{"c","d"}} becomes 2x2
// | "a" "b" | "c" "d". The width is that of the first row, and no rows give 0x0.
std::string cells_text(const std::vector<std::vector<std::string>>& rows) {
    std::string out = std::to_string(rows.size()) + "x" + std::to_string(rows.empty() ? 0 : rows[0].size());
    for (const std::vector<std::string>& r : rows) {
        out += " |";
        for (const std::string& c : r) {
            out += ' ';
            out += quoted(c);
        }
    }
    return out;
}

// The first entry is the size, the rows follow: 2x2 | "a" "b" | "c" "d" gives three entries. Text
// without a bar comes back as a single entry.
std::vector<std::string> cells_lines(const std::string& detail) {
    std::vector<std::string> out;
    std::size_t at = 0;
    for (std::size_t bar; (bar = detail.find(" | ", at)) != std::string::npos; at = bar + 3)
        out.push_back(detail.substr(at, bar - at));
    out.push_back(detail.substr(at));
    return out;
}

// The row comparisons make a difference easy to find, and the last one compares the whole text. A
// failed ASSERT leaves only this function, so the calling test goes on.
void expect_cells(const ClientRun& run, const std::string& mark,
                  const std::vector<std::vector<std::string>>& rows) {
    const StepLine* step = run.cells_after(mark);
    ASSERT_NE(step, nullptr) << mark << ": no sheet read";
    ASSERT_TRUE(step->ok) << mark << ": " << step->detail;
    const std::string want = cells_text(rows);
    const std::vector<std::string> g = cells_lines(step->detail), w = cells_lines(want);
    EXPECT_EQ(g.size(), w.size()) << mark << ": rows";
    // A differing row count doesn't stop the check, so the loop must end with the shorter list.
    // Index 0 is the size, hence grid row 1 is the first row of cells.
    for (std::size_t k = 0; k < std::min(g.size(), w.size()); ++k)
        EXPECT_EQ(g[k], w[k]) << mark << ": grid row " << k;
    EXPECT_EQ(step->detail, want);
}

const char kCompanyLayout[] =
    "GT() GK() RT() RK() FR2 FC2 HR1 HC1 KR0 KC0 XR() XC() SR() SC() QVTRC(0) QVHR() QVHC() OEFLOW(1) "
    "OERC(-2) DERC(-1) COLINFO() WSINFO()";

namespace {

// Takes the uploaded file of each worker query and keeps the lines between DATA0 and DATA2,
// without the markers and blank lines. The state starts afresh with each request, so an unclosed
// block doesn't run into the next file.
std::vector<std::string> commands_of(const std::vector<standin::Recorded>& requests) {
    std::vector<std::string> out;
    for (const standin::Recorded& r : requests) {
        if (r.field("kall") != "worker" || r.field("work") != "up" || r.field("type") != "query") continue;
        const standin::Part* file = r.part("filename");
        if (!file) continue;
        bool inside = false;
        for (const std::string& line : lines_of(file->data)) {
            if (line == "DATA0") {
                inside = true;
            } else if (line == "DATA2") {
                inside = false;
            } else if (inside && !line.empty()) {
                out.push_back(line);
            }
        }
    }
    return out;
}

}  // namespace

std::vector<std::string> ClientRun::sent_commands() const { return commands_of(requests_); }

std::vector<std::string> ClientRun::sent_commands_now() const { return commands_of(requests_now()); }

// The marks are tried in the order listed, not by their place in the output. The excerpt is at
// most 3000 bytes and starts 200 before the mark: a mark at 500 gives text from 300, one at 50
// gives it from the start.
std::string ClientRun::sanitizer_report() const {
    for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                             "WARNING: ThreadSanitizer", "SUMMARY: UndefinedBehaviorSanitizer"}) {
        const std::size_t at = output_.find(mark);
        if (at != std::string::npos) return output_.substr(at > 200 ? at - 200 : 0, 3000);
    }
    return "";
}

std::vector<std::string> ClientRun::pending_lines() const {
    std::vector<std::string> out;
    for (const std::string& line : lines_of(debuglog_))
        if (line.find("pending: ") != std::string::npos) out.push_back(line);
    return out;
}

void expect_ended_by_exit(const ClientRun& run) {
    EXPECT_FALSE(run.timed_out());
    EXPECT_EQ(run.status(), 0) << run.output().substr(0, 4000);
    EXPECT_EQ(run.sanitizer_report(), "");
    EXPECT_EQ(run.step("mark \"still running after Exit\""), nullptr);
}

// The order of the three tests sets the bounds: the opening mark is itself left out, and the next
// mark of any name ends the road. The pointers lead into the run's steps, so the run must outlive
// them.
std::vector<const StepLine*> road_steps(const ClientRun& run, const std::string& mark) {
    std::vector<const StepLine*> out;
    bool in = false;
    for (const StepLine& s : run.steps()) {
        const bool marks = s.words.rfind("mark ", 0) == 0;
        if (marks && in) break;
        if (in) out.push_back(&s);
        if (marks && (s.words == "mark " + quoted(mark) || s.words == "mark " + mark)) in = true;
    }
    return out;
}

// Failed steps are included with their bare detail, without the "failed " that step_detail() puts
// in front.
std::vector<std::string> road_details(const ClientRun& run, const std::string& mark,
                                      const std::string& prefix) {
    std::vector<std::string> out;
    for (const StepLine* s : road_steps(run, mark))
        if (s->words.rfind(prefix, 0) == 0) out.push_back(s->detail);
    return out;
}

}  // namespace e2e
