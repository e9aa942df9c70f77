/*
 * Answers a client's requests from a folder on disk: login first, then sends, uploads and
 * downloads under the login it recorded. A sent command becomes a record in one of two queues that
 * share one run of keys. With computed answers on, due commands are carried out in key order,
 * which writes sheets into the results folder and completes the records; downloads hand out both.
 * The public calls take mu_ and the private ones expect it held. The cache of prepared archives
 * has a lock of its own, so it can be used with mu_ already taken.
 */
#include "server/brain.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>

#include "server/demo/demo_compute.h"
#include "server/demo/demo_db.h"
#include "server/demo/demo_indchart.h"
#include "server/demo/records/records.h"
#include "server/demo/demo_reports.h"
#include "win32/ini.h"
#include "server/packing.h"
#include "server/secret.h"
#include "server/userfiles.h"

namespace fs = std::filesystem;

namespace standin {

namespace {

// These two lists decide the folder: a path whose first word is a kind goes below "userfiles", one
// that starts with a master word below "masters". The comparison ignores case, and only the whole
// word counts.
const char* const kKinds[] = {"usersets", "userreps", "usertpt", "ubatch", "usergrp", "usercht"};
const char* const kMasterWords[] = {"masters", "dozivuv", "zantreps", "zanttpt",
                                    "zantcht", "cbatch",  "revezov"};

bool is_kind(const std::string& w) {
    for (const char* k : kKinds)
        if (strcasecmp(k, w.c_str()) == 0) return true;
    return false;
}

bool is_master_word(const std::string& w) {
    for (const char* k : kMasterWords)
        if (strcasecmp(k, w.c_str()) == 0) return true;
    return false;
}

// A text of blanks only must return early, because there is no first character from which to cut.
// Blanks inside stay: " a b \r" becomes "a b".
std::string trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    std::size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// The words of a list "a|b|c", blanks around each trimmed, empty ones
// dropped.
std::vector<std::string> split_list(const std::string& list) {
    std::vector<std::string> out;
    std::stringstream in(list);
    for (std::string w; std::getline(in, w, '|');)
        if (w = trim(w); !w.empty()) out.push_back(w);
    return out;
}

// The time is UTC, so the texts in records and replies do not change with the time zone of the
// machine.
std::string now_text(const char* fmt) {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    // Callers pass only the two literal formats of this file.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::strftime(buf, sizeof buf, fmt, &tm);
#pragma GCC diagnostic pop
    return buf;
}

// The value of an option "-name" followed by a bracketed field: {..}, [..],
// (..), <..>, or any other character that then also closes it.
bool option(const std::string& text, const std::string& name, std::string& value) {
    // With "-code{7}" the brace after the name opens the value and "7" is returned. In
    // "-codename{7}" a letter follows, so that is another option and the search goes on. A name
    // followed by a blank has no value. The value ends at the first closing character, without
    // nesting. When nothing is found, value keeps what it had, so callers pass in an empty string
    // or their default.
    std::size_t pos = 0;
    while ((pos = text.find(name, pos)) != std::string::npos) {
        std::size_t o = pos + name.size();
        if (o < text.size()) {
            char open = text[o];
            char close = open == '{' ? '}' : open == '[' ? ']' : open == '(' ? ')' : open == '<' ? '>' : open;
            bool word_char = (open >= 'a' && open <= 'z') || (open >= 'A' && open <= 'Z');
            if (!word_char && open != ' ') {
                std::size_t e = text.find(close, o + 1);
                if (e != std::string::npos) {
                    value = text.substr(o + 1, e - o - 1);
                    return true;
                }
            }
        }
        // Continues behind the name just seen, so the loop moves forward on each pass and a later
        // occurrence with a value can still be found.
        pos = o;
    }
    return false;
}

// A key of "-cmdkey[k]" style guides; "0" when absent or empty.
long guide_key(const std::string& guide, const std::string& name) {
    std::size_t p = guide.find(name + "[");
    if (name == "-cmdkey") {
        // "-aggcmdkey[" also holds "cmdkey[": insist on the dash.
        while (p != std::string::npos && p > 0 && guide[p - 1] == 'g') p = guide.find(name + "[", p + 1);
    }
    if (p == std::string::npos) return 0;
    // Skips the name and the bracket. strtol stops at the closing bracket, so "-cmdkey[12]" gives
    // 12 and "-cmdkey[]" gives 0.
    return std::strtol(guide.c_str() + p + name.size() + 1, nullptr, 10);
}

// Turns any text into one file name without a slash: "a/b c" becomes "a_b_c". Different texts may
// meet in the same name. An empty text, "." and ".." become "default", which is also the name of
// the fallback file in the folders below "files".
std::string safe_name(const std::string& s) {
    std::string out;
    for (char c : s) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                  c == '_' || c == '-';
        out.push_back(ok ? c : '_');
    }
    if (out.empty() || out == "." || out == "..") out = "default";
    return out;
}

// A generated report of a "genrep" guide: files/genrep/<report_code>_<cocode>.rcod,
// else files/genrep/<report_code>.rcod (both names mapped as safe_name does);
// "" when neither exists.
std::string genrep_file(const std::string& dir, const std::string& guide) {
    // The company's own report goes before the general one. With code 12 and cocode 500 the names
    // tried are "12_500.rcod" and then "12.rcod". A guide without a report code finds nothing.
    std::string code, cocode;
    if (!option(guide, "-report_code", code) || code.empty()) return "";
    option(guide, "-cocode", cocode);
    const std::string both = dir + safe_name(code + "_" + cocode + ".rcod");
    if (!cocode.empty() && fs::exists(both)) return both;
    const std::string one = dir + safe_name(code + ".rcod");
    return fs::exists(one) ? one : "";
}

// The fields of a work line's "-outdata{|name|kind|title|n}" ("" first).
std::vector<std::string> outdata_fields(const std::string& work) {
    // The value starts with a bar, so "|dm000012|Company Sheet|Title|0" gives an empty first
    // field, the name in f[1], the kind in f[2] and the title in f[3]. Without the option the
    // result is empty, so callers check the size before they use an index.
    std::string v;
    std::vector<std::string> f;
    if (!option(work, "-outdata", v)) return f;
    std::size_t b = 0;
    for (std::size_t e; (e = v.find('|', b)) != std::string::npos; b = e + 1) f.push_back(v.substr(b, e - b));
    f.push_back(v.substr(b));
    return f;
}

// The command of an uploaded command file: its first non-empty line
// between "DATA0" and "DATA2" ("" when there is none).
std::string upload_command(const std::string& file) {
    // Lines before DATA0 and after DATA2 are skipped. The two markers are recognised in any case
    // and with blanks around them.
    bool inside = false;
    std::istringstream in(file);
    for (std::string line; std::getline(in, line);) {
        const std::string t = trim(line);
        if (strcasecmp(t.c_str(), "DATA0") == 0)
            inside = true;
        else if (strcasecmp(t.c_str(), "DATA2") == 0)
            inside = false;
        else if (inside && !t.empty())
            return t;
    }
    return "";
}

std::string base_name(const std::string& p) {
    std::size_t s = p.find_last_of('/');
    return s == std::string::npos ? p : p.substr(s + 1);
}

}  // namespace

// The default stands in only for a missing key. A key written with nothing after the "=" is
// present and returns the empty text.
std::string Brain::User::get(const std::string& k, const std::string& def) const {
    auto it = kv.find(k);
    return it == kv.end() ? def : it->second;
}

// Prepares the run folder and reads the state back from it. The fixture is copied over the folder
// first, so the users, the demo settings and the queues read afterwards are those of the fixture
// where it has them. Files the fixture lacks stay as they were, so a folder used again keeps its
// earlier results.
Brain::Brain(const std::string& fixture_dir, const std::string& run_dir,
             std::function<std::string(const std::string&)> expand, const std::string& demo_password)
    : root_(run_dir), expand_(std::move(expand)) {
    std::error_code ec;
    fs::create_directories(run_dir, ec);
    if (!fixture_dir.empty() && fs::is_directory(fixture_dir, ec))
        fs::copy(fixture_dir, run_dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing,
                 ec);
    // The prepared archives are at hand before the first download, as a
    // server holds the outputs it has made.
    for (const auto& e : fs::directory_iterator(root_ + "/results", ec))
        if (e.path().extension() == ".zip") prepared(e.path().string());

    std::string ini;
    if (read_file(root_ + "/users.ini", ini)) {
        // The real password goes into the run folder's copy and not into the fixture. Without one
        // the placeholder stays, and receptionist refuses a user who still has it.
        if (!demo_password.empty() && ini.find(kPasswordPlaceholder) != std::string::npos) {
            // The search resumes behind the inserted password. Starting again at the same place
            // would never end if the password held the placeholder itself.
            const std::string ph = kPasswordPlaceholder;
            for (std::size_t at = ini.find(ph); at != std::string::npos;
                 at = ini.find(ph, at + demo_password.size()))
                ini.replace(at, ph.size(), demo_password);
            write_file(root_ + "/users.ini", ini);
        }
        std::istringstream in(ini);
        std::string line;
        User* cur = nullptr;
        while (std::getline(in, line)) {
            line = trim(line);
            if (line.empty() || line[0] == ';' || line[0] == '#') continue;
            if (line.front() == '[' && line.back() == ']') {
                // Lines up to the next heading belong to this user. Until a first heading is seen
                // cur is null and key lines are dropped. A section that appears twice adds to the
                // same user.
                cur = &users_[line.substr(1, line.size() - 2)];
                continue;
            }
            std::size_t eq = line.find('=');
            // Only the key is trimmed again. The value is all that follows the first "=", so it
            // may hold further "=" signs, and a blank right after the sign stays part of it.
            if (cur && eq != std::string::npos) cur->kv[trim(line.substr(0, eq))] = line.substr(eq + 1);
        }
    }
    // The mere presence of demo.ini switches computed answers on, even when it is empty. The
    // optional delay is read behind the 9 characters of "delay_ms=", and a negative number counts
    // as 0.
    if (std::string demo; read_file(root_ + "/demo.ini", demo)) {
        compute_ = true;
        std::istringstream in(demo);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("delay_ms=", 0) == 0) delay_ms_ = std::max(0, std::atoi(line.c_str() + 9));
    }
    // The second column picks the queue: "a" for the aggregate one, "n" for the normal one.
    // Finished and pending files are read into the same queue, where the status of a record tells
    // them apart. A missing file is skipped.
    const char* files[][2] = {
        {"outq.txt", "n"}, {"pendnoutq.txt", "n"}, {"aggoutq.txt", "a"}, {"aggpendnoutq.txt", "a"}};
    for (auto& f : files) {
        std::string text;
        if (!read_file(root_ + "/queues/" + f[0], text)) continue;
        for (auto& r : parse_queue(text)) {
            // Raised to the highest key of any file, so that keys given out later cannot meet a
            // loaded one in either queue.
            last_key_ = std::max(last_key_, r.cmdkey);
            q(f[1][0] == 'a').push_back(r);
        }
    }
    // The outputs the user already has count as sheets answered: the
    // newest company sheet among them is in front (the demo's "demo1").
    long newest = 0;
    for (const auto* qu : {&normq_, &aggq_})
        for (const auto& r : *qu)
            for (const std::string& w : r.cmdworks)
                if (const std::vector<std::string> f = outdata_fields(w);
                    r.status == "OK" && r.cmdkey >= newest && f.size() >= 3 && f[2] == "Company Sheet" &&
                    safe_server_path(f[1]) && f[1].find('/') == std::string::npos) {
                    // The test above uses >=, so among outputs with the same key the last one seen
                    // wins. The queues need not be sorted by key for this.
                    newest = r.cmdkey;
                    front_ = f[1];
                }
}

// Values are written as they are, without escaping, so a value must not contain a line break or
// the client would read the rest as another line.
std::string Brain::reply_file(const std::vector<std::pair<std::string, std::string>>& kv) {
    std::string out = "DATA0\n";
    for (const auto& [k, v] : kv) out += k + "=" + v + "\n";
    out += "DATA2\n";
    return out;
}

// The counterpart of parse_queue: what is written here reads back into the same fields. A record
// with several outputs gets one "cmdwork" line for each, in order.
std::string Brain::serialize(const std::vector<QueueRecord>& recs) {
    std::string out;
    for (const auto& r : recs) {
        out += "SOCU\n";
        out += "cmdkey=" + std::to_string(r.cmdkey) + "\n";
        out += "command=" + r.command + "\n";
        out += "qtcmdtxt=" + r.qtcmdtxt + "\n";
        out += "status=" + r.status + "\n";
        out += "errormsg=" + r.errormsg + "\n";
        for (const auto& w : r.cmdworks) out += "cmdwork=" + w + "\n";
        out += "time=" + r.time + "\n";
        out += "dbupdttime=" + r.dbupdttime + "\n";
        out += "EOCU\n";
    }
    return out;
}

// Reads records framed by SOCU and EOCU. Lines outside a record, lines without "=" and unknown
// keys are ignored. Keys match in any case. A value keeps its blanks and further "=" signs and
// loses only the carriage return of a Windows line end.
std::vector<QueueRecord> Brain::parse_queue(const std::string& text) {
    std::vector<QueueRecord> out;
    std::istringstream in(text);
    std::string line;
    QueueRecord* cur = nullptr;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string t = trim(line);
        if (t == "SOCU") {
            out.emplace_back();
            // The pointer goes into the vector, which may move its records when it grows. It stays
            // valid because the vector grows only in this branch, where cur is set anew at once.
            cur = &out.back();
            continue;
        }
        if (t == "EOCU") {
            cur = nullptr;
            continue;
        }
        std::size_t eq = line.find('=');
        if (!cur || eq == std::string::npos) continue;
        std::string k = lower(line.substr(0, eq)), v = line.substr(eq + 1);
        if (k == "cmdkey")
            cur->cmdkey = std::strtol(v.c_str(), nullptr, 10);
        else if (k == "command")
            cur->command = v;
        else if (k == "qtcmdtxt")
            cur->qtcmdtxt = v;
        else if (k == "status")
            cur->status = v;
        else if (k == "errormsg")
            cur->errormsg = v;
        else if (k == "cmdwork")
            cur->cmdworks.push_back(v);
        else if (k == "time")
            cur->time = v;
        else if (k == "dbupdttime")
            cur->dbupdttime = v;
    }
    return out;
}

// A "servertime" entry in users.ini fixes the time for that user, which lets a reply be the same
// on every run. Other logins get the present time in UTC.
std::string Brain::servertime(const std::string& loginid) const {
    auto it = users_.find(loginid);
    if (it != users_.end() && !it->second.get("servertime").empty()) return it->second.get("servertime");
    return now_text("%Y-%m-%d %H:%M:%S");
}

// STATUS goes in first and the extra pairs follow in the order given.
Reply Brain::ok_reply(const std::vector<std::pair<std::string, std::string>>& extra) {
    std::vector<std::pair<std::string, std::string>> kv{{"STATUS", "OK"}};
    kv.insert(kv.end(), extra.begin(), extra.end());
    Reply r;
    r.body = reply_file(kv);
    return r;
}

// The failure is told by the content type and the body; the HTTP status of the reply is left
// alone. For an unknown login, uid and rstatus are sent empty, so the fields are there in either
// case.
Reply Brain::error_reply(const std::string& message, const std::string& errtitle,
                         const std::string& loginid) {
    auto it = users_.find(loginid);
    std::string uid = it == users_.end() ? "" : it->second.get("uid");
    std::string rstatus = it == users_.end() ? "" : it->second.get("rstatus");
    Reply r;
    r.content_type = "text/error";
    r.body = reply_file({{"STATUS", "FAILED"},
                         {"message", message},
                         {"errtitle", errtitle},
                         {"uid", uid},
                         {"rstatus", rstatus},
                         {"servertime", servertime(loginid)}});
    return r;
}

Reply Brain::handle(const Recorded& req) {
    // Held for the whole request. The handlers called from here therefore touch the queues and
    // settings without locking, and must not call a public method that takes mu_, because a
    // std::mutex locked twice by one thread blocks.
    std::lock_guard<std::mutex> lock(mu_);
    if (!req.has_field("kall")) return article(req);
    std::string kall = req.field("kall");
    if (kall == "receptionist") return receptionist(req);
    if (kall == "worker") return worker(req);
    if (kall == "wrdaicff") return article(req);
    return error_reply("Unknown request " + kall, "Request", req.field("loginid"));
}

Reply Brain::receptionist(const Recorded& req) {
    std::string loginid = req.field("loginid"), work = req.field("work");
    auto it = users_.find(loginid);
    // The unknown login is tested first, since the other two tests use the entry. A user whose
    // password is still the placeholder is refused even when the client sends that very text.
    if (it == users_.end() || it->second.get("password") != req.field("password") ||
        it->second.get("password") == kPasswordPlaceholder) {
        Reply r;
        r.body = reply_file(
            {{"STATUS", "FAILED"}, {"errtitle", "Login"}, {"message", "Invalid login id or password"}});
        return r;
    }
    const User& u = it->second;
    std::string workerhost = expand_(u.get("worker", "127.0.0.1:{https}"));
    // Entered as soon as the password is right, whichever work was asked for. From here on worker
    // accepts this login, until set_logged_in takes it out again.
    logged_in_.insert(loginid);
    if (work == "lgwr") {
        return ok_reply({{"uid", u.get("uid")},
                         {"worker", workerhost},
                         {"rstatus", u.get("rstatus")},
                         {"message", u.get("message")},
                         {"msgtype", u.get("msgtype")},
                         {"servertime", servertime(loginid)},
                         {"has_agree_lisc", u.get("has_agree_lisc", "N")},
                         {"agree_pdf_url", expand_(u.get("agree_pdf_url"))}});
    }
    if (work != "lg") return error_reply("Unknown work " + work, "Login", loginid);
    return ok_reply({{"worker", workerhost},
                     {"addprd", expand_(u.get("addprd"))},
                     {"errtitle", u.get("errtitle")},
                     {"message", u.get("message")},
                     {"aboutus", u.get("aboutus")}});
}

Reply Brain::worker(const Recorded& req) {
    std::string loginid = req.field("loginid");
    auto it = users_.find(loginid);
    // Three things must hold: the user exists, has logged in during this run, and sends the uid
    // that users.ini gives him. The order keeps the iterator from being used for an unknown login.
    if (it == users_.end() || !logged_in_.count(loginid) || it->second.get("uid") != req.field("uid"))
        return error_reply("Session expired", "Session", loginid);
    std::string work = req.field("work");
    // An upload of type "query" is a file of commands to queue. Any other type is stored as a
    // file.
    if (work == "up") return lower(req.field("type")) == "query" ? sendquery(req) : upload(req, loginid);
    if (work == "gd") return download(req, loginid);
    if (work == "sd") return setclientdata(req);
    if (work == "ug") return upload_get(req);
    return error_reply("Unknown work " + work, "Request", loginid);
}

long Brain::next_key() { return ++last_key_; }

Reply Brain::sendquery(const Recorded& req) {
    const Part* f = req.part("filename");
    if (!f) return ok_reply({{"STATUS", "FAILED"}});
    std::vector<std::string> cmds;
    // marked remembers that DATA0 was seen at all. A file without it is refused below, while one
    // with the markers and nothing between them is accepted and queues nothing.
    bool inside = false, marked = false;
    std::istringstream in(f->data);
    std::string line;
    while (std::getline(in, line)) {
        std::string t = trim(line);
        if (strcasecmp(t.c_str(), "DATA0") == 0) {
            inside = marked = true;
        } else if (strcasecmp(t.c_str(), "DATA2") == 0) {
            inside = false;
        } else if (inside && !t.empty()) {
            cmds.push_back(t);
        }
    }
    if (!marked) {
        Reply r;
        r.body = reply_file({{"STATUS", "FAILED"}, {"message", "No command in the send file"}});
        return r;
    }
    // User-file commands are carried out when they come, a set saved from
    // a sheet with the sheet that a "MakeOntopSheet" or "MakeCurrentSheet"
    // line before it named.
    std::string front = front_;
    // front is a copy that follows the lines of this one send, while front_ changes only when the
    // queued command is answered. So after "MakeOntopSheet -rcsname{demo1}" a set saved by the
    // next line takes the companies of demo1, though the first command may still be waiting.
    for (const auto& c : cmds) {
        std::string name;
        const std::string v = democompute::verb(c);
        if ((strcasecmp(v.c_str(), "MakeOntopSheet") == 0 ||
             strcasecmp(v.c_str(), "MakeCurrentSheet") == 0) &&
            option(c, "-rcsname", name) && safe_server_path(name) && name.find('/') == std::string::npos)
            front = name;
        const bool user = is_userfile_command(c);
        const userfile_outcome done = user ? usercmd(c, front) : userfile_outcome{};
        // With computed answers, the aggregate queries go to the aggregate
        // queue, as the client marks them when it sends.
        const bool agg = compute_ && (c.find("QueryOnFinanceAggregate") != std::string::npos ||
                                      c.find("QueryOnInterimAggregate") != std::string::npos);
        // The outcome can be filed only now, because the key is given out here. answer looks it up
        // under that key and reports it, instead of carrying the command out a second time.
        const long key = enqueue(c, agg);
        if (user) userdone_[key] = done;
    }
    return ok_reply();
}

// Expects mu_ to be held. The key is unique over both queues, which lets complete and answer find
// a record without knowing its queue.
long Brain::enqueue(const std::string& command, bool aggregate) {
    QueueRecord rec;
    rec.cmdkey = next_key();
    rec.command = rec.qtcmdtxt = command;
    // A queued command's start as the queue lists it, yyyymmdd hh:mm:ss.
    rec.time = now_text("%Y%m%d %H:%M:%S");
    q(aggregate).push_back(rec);
    // Only commands noted here are picked up by advance_locked. One queued while computed answers
    // are off is not computed later when they are switched on; it waits for complete.
    if (compute_) started_[rec.cmdkey] = std::chrono::steady_clock::now();
    return rec.cmdkey;
}

// Takes effect at the next advance, also for commands already waiting, since their age is compared
// with the delay of that moment. Switching off leaves the waiting ones in place.
void Brain::set_compute(bool on, int delay_ms) {
    std::lock_guard<std::mutex> lock(mu_);
    compute_ = on;
    delay_ms_ = std::max(0, delay_ms);
}

// The entry point for callers without the lock. download already holds mu_ and calls
// advance_locked directly.
void Brain::advance() {
    std::lock_guard<std::mutex> lock(mu_);
    advance_locked();
}

void Brain::advance_locked() {
    if (!compute_ || started_.empty()) return;
    const auto now = std::chrono::steady_clock::now();
    // In key order, so that a sheet command sees the sheet its
    // "MakeOntopSheet" line named.
    for (auto it = started_.begin(); it != started_.end();) {
        // The record is searched by key each time, because the queues are vectors and a pointer
        // kept from an earlier call might be stale after new records were added.
        const long ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - it->second).count();
        QueueRecord* rec = nullptr;
        for (auto* qu : {&normq_, &aggq_})
            for (auto& r : *qu)
                if (r.cmdkey == it->first) rec = &r;
        // Drops an entry that needs no more work: its record is gone, or complete has finished it
        // in the meantime. Without this the given answer would be overwritten by a computed one.
        if (!rec || rec->status == "OK" || rec->status == "NOTOK") {
            it = started_.erase(it);
            continue;
        }
        // With a delay of 1000 ms nothing changes at 400 ms, the record shows PROCESSING from 500
        // ms, and it is answered from 1000 ms. With a delay of 0 each waiting command is answered
        // in the same call.
        if (ms < delay_ms_) {
            if (2 * ms >= delay_ms_) rec->status = "PROCESSING";
            break;  // later commands wait for this one
        }
        answer(*rec);
        it = started_.erase(it);
    }
}

// Tries the verbs from special to general. Each branch calls finish once and returns. The order
// matters: MakeOntopSheet, ClearSheet, RenameSheet and MakeCurrentSheet also contain "Sheet" and
// would be taken for commands on the sheet's contents if that test came first. What no branch
// claims is run as a query.
void Brain::answer(QueueRecord& rec) {
    const std::string verb = democompute::verb(rec.command);
    const std::string start = rec.time.empty() ? now_text("%Y%m%d %H:%M:%S") : rec.time;
    auto finish = [&](const std::string& status, const std::string& error) {
        rec.status = status;
        rec.errormsg = error;
        const std::string now = now_text("%Y%m%d %H:%M:%S");
        std::string begun = start;
        // Brings a start of the form yyyy-mm-dd to yyyymmdd, the form of the end time. The
        // finished record then holds "start|end".
        begun.erase(std::remove(begun.begin(), begun.end(), '-'), begun.end());
        rec.time = begun + "|" + now;
        // The database's own update time, not the moment of the answer.
        rec.dbupdttime = demodb::get().updated;
    };
    std::error_code ec;
    fs::create_directories(root_ + "/results", ec);
    if (strcasecmp(verb.c_str(), "MakeOntopSheet") == 0) {
        std::string name;
        // The name is appended to the results folder later on, so a name with a slash is refused
        // and the sheet stays directly in that folder.
        if (!option(rec.command, "-rcsname", name) || name.empty() || !safe_server_path(name) ||
            name.find('/') != std::string::npos) {
            finish("NOTOK", "MakeOntopSheet: no sheet name");
            return;
        }
        // The two names serve different commands: ontop_ is the sheet that renaming, sorting and
        // deleting work on, front_ the one whose companies a query may use. This command sets
        // both, while a new company sheet or MakeCurrentSheet moves front_ alone.
        ontop_ = front_ = name;
        finish("OK", "");
        return;
    }
    if (strcasecmp(verb.c_str(), "UserExprCmd") == 0) {
        // The server's copy of the user's expressions, which the query
        // pages download again when refreshed.
        const democompute::answer a = democompute::userexprcmd(rec.command, root_ + "/files/usermac/usermac");
        finish(a.ok ? "OK" : "NOTOK", a.error);
        return;
    }
    if (strcasecmp(verb.c_str(), "ClearSheet") == 0) {
        const democompute::answer a = democompute::clearsheet(rec.command, root_ + "/results");
        finish(a.ok ? "OK" : "NOTOK", a.error);
        return;
    }
    if (is_userfile_command(rec.command)) {
        // Carried out on the user-file store when it came.
        const auto done = userdone_.find(rec.cmdkey);
        // A command that came through sendquery has its outcome waiting. One queued by add_command
        // has none and is carried out here, with the sheet that is in front now.
        const userfile_outcome o = done != userdone_.end() ? done->second : usercmd(rec.command, front_);
        finish(o.ok ? "OK" : "NOTOK", o.error);
        return;
    }
    // The tab titles and current sheets live in the queue's "dvtitle.list"
    // (sections by data name), served with every queue archive.
    const std::string titles = root_ + "/queues/dvtitle.list";
    if (strcasecmp(verb.c_str(), "RenameSheet") == 0) {
        std::string title;
        if (ontop_.empty() || !option(rec.command, "-tabname", title)) {
            finish("NOTOK", ontop_.empty() ? "RenameSheet: no sheet made current (MakeOntopSheet) before it"
                                           : "RenameSheet: no -tabname");
            return;
        }
        // The title is kept as an ini entry under the sheet's data name, so the sheet files
        // themselves stay unchanged. The list travels with the next "alloutqf" archive.
        const bool ok = WritePrivateProfileStringA(ontop_.c_str(), "title", title.c_str(), titles.c_str());
        finish(ok ? "OK" : "NOTOK", ok ? "" : "RenameSheet: the title could not be stored");
        return;
    }
    if (strcasecmp(verb.c_str(), "MakeCurrentSheet") == 0) {
        std::string name;
        option(rec.command, "-rcsname", name);
        std::string kind;
        for (const auto* qu : {&normq_, &aggq_})
            for (const auto& r : *qu)
                for (const std::string& w : r.cmdworks)
                    if (const std::vector<std::string> f = outdata_fields(w); f.size() >= 3 && f[1] == name)
                        kind = f[2];
        // The kind was taken from the outputs listed in both queues. None found means that no
        // record has produced a sheet of this name, so there is nothing to make current.
        if (name.empty() || kind.empty()) {
            finish("NOTOK", "MakeCurrentSheet: no output sheet named \"" + name + "\"");
            return;
        }
        // Only one sheet of a kind is current.
        bool ok = true;
        // Clears the mark on the other sheets of the same kind; sheets of other kinds keep theirs.
        // The write stands to the left of "&& ok", so one failure does not stop the remaining
        // writes but still shows in the result.
        for (const auto* qu : {&normq_, &aggq_})
            for (const auto& r : *qu)
                for (const std::string& w : r.cmdworks) {
                    const std::vector<std::string> f = outdata_fields(w);
                    if (f.size() >= 3 && f[2] == kind && f[1] != name)
                        ok = WritePrivateProfileStringA(f[1].c_str(), "iscurrent", "0", titles.c_str()) && ok;
                }
        ok = WritePrivateProfileStringA(name.c_str(), "iscurrent", "1", titles.c_str()) && ok;
        // The current sheet is the one "Companies in OS" reads from now on.
        front_ = name;
        finish(ok ? "OK" : "NOTOK", ok ? "" : "MakeCurrentSheet: the state could not be stored");
        return;
    }
    const bool sheetverb =
        verb.find("Sheet") != std::string::npos || verb.rfind("Sort", 0) == 0 || verb.rfind("Delete", 0) == 0;
    if (sheetverb) {
        if (ontop_.empty()) {
            finish("NOTOK", verb + ": no sheet made current (MakeOntopSheet) before it");
            return;
        }
        // Works on the files of the sheet named by the last MakeOntopSheet. The check above makes
        // sure that there is such a name, as otherwise the path would be the results folder
        // itself.
        const democompute::answer a = democompute::sheetcmd(rec.command, root_ + "/results/" + ontop_);
        finish(a.ok ? "OK" : "NOTOK", a.error);
        return;
    }
    // Gives the query what it cannot find by itself: the companies of a user's set through the
    // callback, and the codes of the front sheet. The callback uses this object, so the context
    // must not outlive the call.
    democompute::context ctx;
    ctx.userset = [this](const std::string& path, bool* found) {
        return userset_companies(path, root_ + "/userfiles", found);
    };
    if (strcasecmp(verb.c_str(), "RunBatch") == 0) {
        // The batches' commands run in turn, each answer an output of the
        // record (a batch that names no command, or one the demo cannot
        // answer, refuses the whole run).
        std::string why;
        const std::vector<std::string> commands = batch_commands(rec.command, &why);
        if (!why.empty()) {
            finish("NOTOK", "RunBatch: " + why);
            return;
        }
        std::vector<std::string> works;
        for (std::size_t i = 0; i < commands.size(); ++i) {
            char name[40];
            // Command 2 of the record with key 12 gets the name "dm000012_2". Key and position
            // together keep the outputs of all batches apart.
            std::snprintf(name, sizeof name, "dm%06ld_%zu", rec.cmdkey, i + 1);
            // Read again for each command, because a company sheet made by the one before has
            // become the front sheet by then.
            if (!front_.empty()) ctx.front = democompute::sheetcodes(root_ + "/results/" + front_);
            const democompute::answer a = democompute::query(commands[i], root_ + "/results/" + name, ctx);
            // One failure fails the whole run. The outputs made so far are not listed in the
            // record, because cmdworks is assigned only after the loop.
            if (!a.ok) {
                finish("NOTOK", "RunBatch: " + a.error);
                return;
            }
            std::string title = a.title;
            // Bars separate the fields of "-outdata" and braces enclose them, so a title holding
            // one would shift or cut the fields that outdata_fields reads. "A|B" becomes "A B".
            for (char& c : title)
                if (c == '|' || c == '{' || c == '}') c = ' ';
            works.push_back("-work{displaydata} -outdata{|" + std::string(name) + "|" + a.kind + "|" + title +
                            "|0}");
            if (a.kind == "Company Sheet") front_ = name;
        }
        rec.cmdworks = works;
        finish("OK", "");
        return;
    }
    char name[32];
    // The key 12 gives "dm000012". The name is at once the base of the files in the results folder
    // and the second field of the output line, by which the client asks for them.
    std::snprintf(name, sizeof name, "dm%06ld", rec.cmdkey);
    // Read before the query runs, so the query sees the sheet that was in front until now and not
    // its own output.
    if (!front_.empty()) ctx.front = democompute::sheetcodes(root_ + "/results/" + front_);
    const democompute::answer a = democompute::query(rec.command, root_ + "/results/" + name, ctx);
    if (!a.ok) {
        finish("NOTOK", a.error);
        return;
    }
    std::string title = a.title;
    for (char& c : title)
        if (c == '|' || c == '{' || c == '}') c = ' ';
    rec.cmdworks = {"-work{displaydata} -outdata{|" + std::string(name) + "|" + a.kind + "|" + title + "|0}"};
    if (a.kind == "Company Sheet") front_ = name;
    finish("OK", "");
}

// Collects the files first, maker's batches before the user's, and then reads the commands from
// them in that order. A reason in why means failure and goes with an empty result, so callers test
// why rather than the list.
std::vector<std::string> Brain::batch_commands(const std::string& command, std::string* why) const {
    std::vector<std::string> out;
    std::vector<std::string> files;
    std::string list;
    // The maker's batches by their codes in the batch master (a code picks
    // every batch under it: the master's code is the code followed by
    // zeros or more digits), the files under the masters' "cbatch".
    if (option(command, "-zantbatch", list)) {
        std::string master;
        read_file(root_ + "/masters/masters/batch.dt", master);
        std::istringstream lines(master);
        for (const std::string& code : split_list(list)) {
            bool found = false;
            for (std::string line; std::getline(lines, line);) {
                // The prefix is 12 characters long and substr(12) below starts right behind its
                // bar. Lines without it carry no batch.
                if (line.rfind("!!dataline |", 0) != 0) continue;
                std::vector<std::string> f;
                std::stringstream row(line.substr(12));
                for (std::string x; std::getline(row, x, '|');) f.push_back(trim(x));
                // The first field is the code and the fourth the file name, so shorter rows are
                // passed over. The code is compared as a prefix: 12 picks both 1200 and 1234. A
                // row without a file name counts as found but adds no file.
                if (f.size() < 4 || f[0].rfind(code, 0) != 0) continue;
                found = true;
                if (!f[3].empty()) files.push_back(root_ + "/masters/cbatch/" + f[3]);
            }
            // Rewinds the master for the next code. The failed read at the end has set the
            // stream's fail state, and seekg does nothing until clear has removed it.
            lines.clear();
            lines.seekg(0);
            if (!found) {
                *why = "the server has no batch \"" + code + "\"";
                return {};
            }
        }
    }
    // The user's batch files in the user's folder "ubatch".
    list.clear();
    if (option(command, "-userbatch", list))
        for (const std::string& path : split_list(list)) {
            // One bad path refuses the whole run, before any batch file has been opened.
            if (!safe_server_path(path)) {
                *why = "a bad batch path \"" + path + "\"";
                return {};
            }
            // As the explorer names them ("ubatch/f1/a.bt") or within the folder.
            files.push_back(root_ + "/userfiles/" + (path.rfind("ubatch/", 0) == 0 ? "" : "ubatch/") + path);
        }
    for (const std::string& f : files) {
        std::string text;
        if (!read_file(f, text)) {
            *why = "the batch file \"" + fs::path(f).filename().string() + "\" cannot be read";
            return {};
        }
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            if (const std::string c = trim(line); !c.empty() && c[0] != '#') out.push_back(c);
    }
    if (out.empty()) *why = "no batch command to run";
    return out;
}

Reply Brain::setclientdata(const Recorded& req) {
    std::string guide = req.field("guide"), loginid = req.field("loginid");
    // Each guide is noted, whatever it holds, so that client_data can show what the client sent.
    client_data_.push_back(guide);
    userfile_outcome done{true, ""};
    // The branches exclude one another, so one guide sets one acknowledged key or runs one
    // user-file command. The key is kept as text and goes back unchanged when the client asks for
    // "cmdkey" or "aggcmdkey".
    if (guide.find("-aggcmdkey[") != std::string::npos)
        aggacked_ = std::to_string(guide_key(guide, "-aggcmdkey"));
    else if (guide.find("-cmdkey[") != std::string::npos)
        acked_ = std::to_string(guide_key(guide, "-cmdkey"));
    else if (is_userfile_command(guide))
        done = usercmd(guide, front_);
    if (!done.ok) {
        Reply r;
        r.body =
            reply_file({{"STATUS", "FAILED"}, {"message", done.error}, {"servertime", servertime(loginid)}});
        return r;
    }
    return ok_reply({{"servertime", servertime(loginid)}});
}

// The codes are read from the sheet the caller names: sendquery passes the front of its own lines,
// the other callers front_. With no sheet in front the list is empty, and the command is still
// carried out.
userfile_outcome Brain::usercmd(const std::string& command, const std::string& front) {
    if (command.find("-op{saveuserset}") != std::string::npos) client_data_.push_back(command);
    const std::vector<std::string> codes =
        front.empty() ? std::vector<std::string>{} : democompute::sheetcodes(root_ + "/results/" + front);
    return carry_userfile(command, root_ + "/userfiles", codes);
}

// The first line is the kind itself, then one path a line, relative to "userfiles" and so starting
// with the kind's folder. Folders are listed as well as files. A kind without a folder gives the
// first line only.
std::string Brain::listing(const std::string& kind) const {
    std::string out = kind + "\n";
    std::vector<std::string> paths;
    std::error_code ec;
    fs::path top = fs::path(root_) / "userfiles";
    fs::path dir = top / kind;
    if (fs::is_directory(dir, ec)) {
        for (auto it = fs::recursive_directory_iterator(dir, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            paths.push_back(fs::relative(it->path(), top, ec).generic_string());
    }
    // A directory is walked in no fixed order; sorting makes the listing the same each time.
    std::sort(paths.begin(), paths.end());
    for (const auto& p : paths) out += p + "\n";
    return out;
}

// The guide is a row of words, each followed by a quoted list of files, such as: cbatch
// "a.bt,b.bt". For each file found under the word's folder a line with checksum, size and time
// comes out, for any other an "-errbuff" line. The answers to "version" and "uimast" are both
// built on this text.
std::string Brain::md5_list(const std::string& guide) const {
    std::string out;
    std::size_t i = 0;
    while (i < guide.size()) {
        while (i < guide.size() && guide[i] == ' ') ++i;
        std::size_t w = i;
        while (i < guide.size() && guide[i] != ' ' && guide[i] != '"') ++i;
        std::string word = guide.substr(w, i - w);
        while (i < guide.size() && guide[i] == ' ') ++i;
        // A word without a quoted list is passed over. The position already stands behind it, so
        // the outer loop goes on with the next word.
        if (i >= guide.size() || guide[i] != '"') continue;
        std::size_t e = guide.find('"', i + 1);
        // A list without its closing quote runs to the end of the guide.
        if (e == std::string::npos) e = guide.size();
        std::string list = guide.substr(i + 1, e - i - 1);
        i = e + 1;
        std::stringstream ss(list);
        std::string file;
        while (std::getline(ss, file, ',')) {
            file = trim(file);
            if (file.empty()) continue;
            std::string path = root_ + "/masters/" + word + "/" + file, bytes;
            struct stat st {};
            if (safe_server_path(word + "/" + file) && read_file(path, bytes) &&
                ::stat(path.c_str(), &st) == 0) {
                out += "-type{" + word + "} -file{" + file + "} -csum{" + md5_hex(bytes) + "} -size{" +
                       std::to_string(bytes.size()) + "} -mtime{" + std::to_string(st.st_mtime) + "}\n";
            } else {
                out += "-errbuff{" + file + "}\n";
            }
        }
    }
    return out;
}

// Maps a path as the client writes it to a place in the run folder; an empty result means it was
// refused. "usersets/a" goes below userfiles, "cbatch/a" below masters and anything else below
// files. "profile/a" has the login put in, so each user has a profile folder of his own.
std::string Brain::store_path(const std::string& sp, const std::string& loginid) const {
    if (!safe_server_path(sp)) return {};
    std::size_t slash = sp.find('/');
    std::string first = sp.substr(0, slash);
    std::string rest = slash == std::string::npos ? "" : sp.substr(slash + 1);
    if (strcasecmp(first.c_str(), "profile") == 0) return root_ + "/profile/" + loginid + "/" + rest;
    if (is_kind(first)) return root_ + "/userfiles/" + sp;
    if (is_master_word(first)) return root_ + "/masters/" + sp;
    return root_ + "/files/" + sp;
}

// Bytes that start with the zip signature are sent as they are, since wrapping them would give an
// archive within an archive. The member name matters only when a zip is made here. Any other ext
// sends the plain bytes.
Reply Brain::packed(const std::string& bytes, const std::string& ext, const std::string& member) {
    Reply r;
    std::string e = lower(ext);
    if (e == "bz2") {
        r.content_type = "application/x-bz2";
        r.body = bz2_pack(bytes);
    } else if (e == "zip") {
        r.content_type = "application/zip";
        r.body = bytes.compare(0, 4, "PK\x03\x04") == 0 ? bytes : zip_pack({{member, bytes}});
    } else {
        r.body = bytes;
    }
    return r;
}

Reply Brain::download(const Recorded& req, const std::string& loginid) {
    std::string type = lower(req.field("type")), filename = req.field("filename"), ext = req.field("ext"),
                guide = req.field("guide");
    // Brings the queue up to date before any branch reads it, so a command whose delay is over
    // already shows as finished in this very reply. No timer does this; the client's own polling
    // moves the queue on.
    advance_locked();
    if (type == "cmdkey" || type == "aggcmdkey") {
        Reply r;
        r.body = reply_file({{"CMDKEY", type == "cmdkey" ? acked_ : aggacked_}});
        return r;
    }
    // YES has two sources: a mark made by set_pending, or an unfinished command with this verb
    // while answers are computed. The guide is trimmed before the mark is looked up, so
    // set_pending needs the text without blanks around it.
    if (type == "pendstatus") {
        Reply r;
        // Computed answers: commands of the guide's verb still in the queue
        // are pending.
        bool pending = pending_[trim(guide)];
        for (const auto* qu : {&normq_, &aggq_})
            for (const auto& rec : *qu)
                pending =
                    pending || (compute_ && rec.status != "OK" && rec.status != "NOTOK" &&
                                strcasecmp(democompute::verb(rec.command).c_str(), trim(guide).c_str()) == 0);
        r.body = reply_file({{"PENDSTATUS", pending ? "YES" : "NO"}});
        return r;
    }
    if (type == "version") {
        std::string list = md5_list(guide);
        // Empty only when the guide names no file at all. Files that are missing have their
        // "-errbuff" line and do not make the request fail.
        if (list.empty()) return error_reply("No file named in the guide", "Download", loginid);
        return packed(list, "txt", "");
    }
    if (type == "outqf" || type == "pendnoutq" || type == "alloutqf" || type == "outqhistf")
        return queue_reply(req);
    // A file in the run folder goes before the computed set. If the demo does not know the set
    // either, control runs on to the general file lookup below, which serves a default or reports
    // the file as missing.
    if (type == "getcofromcset" && compute_ &&
        !fs::exists(root_ + "/files/" + safe_name(type) + "/" + safe_name(guide))) {
        // The demo's set constituents: one company code a line; a set the
        // demo does not know, or one the fixture holds a file of, is served
        // as any file (or the missing file's reply).
        std::string code;
        option(guide, "-zantset", code);
        bool found = false;
        const std::vector<int> cos = democompute::setcompanies(trim(code), &found);
        if (found) {
            std::string text;
            for (int c : cos) text += std::to_string(c) + "\n";
            return packed(text, ext.empty() ? "txt" : ext, "cs" + trim(code) + ".txt");
        }
    }
    if (type == "searcheqowners" && compute_) {
        // The holders' dialog's search: the demo's equity owners.
        std::string text, owner, pattern;
        option(guide, "-searchstr", text);
        option(guide, "-eqownertype", owner);
        option(guide, "-ispatternsrch", pattern);
        return packed(demorecords::eqowners(text, owner, pattern == "1"), ext.empty() ? "txt" : ext,
                      "hld.txt");
    }
    // The demo's reports and their data descriptions, made from the demo
    // database, where the folder holds no prepared file for the guide (the
    // demo holds none); a user's own report (a path under userreps) is a file.
    if (compute_ && (type == "genrep" || type == "genee")) {
        const std::string dir = root_ + "/files/" + type + "/";
        const bool prepared = type == "genrep"
                                  ? !genrep_file(dir, guide).empty()
                                  : fs::exists(dir + safe_name(guide)) || fs::exists(dir + "default");
        std::string code;
        option(guide, "-report_code", code);
        // "userreps/" has 9 characters, hence the cut. A shorter code is simply compared whole and
        // differs. Prepared files and user reports go on to the file lookup at the end.
        if (!prepared && lower(code.substr(0, 9)) != "userreps/") {
            const demoreports::usersets sets = [this](const std::string& path, bool* found) {
                return userset_companies(path, root_ + "/userfiles", found);
            };
            const demoreports::answer a =
                type == "genrep" ? demoreports::genrep(guide, sets) : demoreports::genee(guide, sets);
            if (!a.ok) return error_reply(a.error, "Report", loginid);
            return packed(a.text, ext, type + ".txt");
        }
    }
    if (type == "uimast") {
        std::vector<ZipMember> members;
        std::string missing;
        for (std::string line; const auto& l : {md5_list(guide)}) {
            std::istringstream in(l);
            while (std::getline(in, line)) {
                std::string word, file;
                if (option(line, "-errbuff", file)) {
                    missing += (missing.empty() ? "" : ",") + file;
                } else if (option(line, "-type", word) && option(line, "-file", file)) {
                    std::string bytes;
                    read_file(root_ + "/masters/" + word + "/" + file, bytes);
                    members.emplace_back(file, bytes);
                }
            }
        }
        // Missing files do not fail the request. The archive holds those found, and one more
        // member lists the others by name, separated by commas.
        if (!missing.empty()) members.emplace_back("uimast_err.txt", "Unable to find: " + missing + "\n");
        Reply r;
        r.content_type = "application/zip";
        r.body = zip_pack(members);
        return r;
    }
    // Hands out the record of the last availability check. Before the first check, or when the run
    // folder has a file for this type, the general lookup answers instead.
    if (type == "aggchkavbl" && compute_ && !availrecord_.empty() &&
        !fs::exists(root_ + "/files/" + safe_name(type)))
        return packed(availrecord_, ext.empty() ? "txt" : ext, "aggchkavbl.txt");
    if (type == "rcs" || type == "qrcod" || type == "qtxt" || type == "rcsaws")
        return result_reply(type, filename, loginid);
    std::string path;
    std::string bytes;
    if (is_kind(type)) {
        if (strcasecmp(trim(guide).c_str(), "listing") == 0) return packed(listing(type), ext, type + ".lst");
        std::string sp = filename;
        // The client may or may not put the kind in front of the path: for usersets, "f1/a" and
        // "usersets/f1/a" lead to the same file.
        if (lower(sp.substr(0, type.size() + 1)) != type + "/") sp = type + "/" + sp;
        path = store_path(sp, loginid);
        // A report that is not among the user reports is looked for in the profile folder of the
        // login.
        if (type == "userreps" && !path.empty() && !fs::exists(path) && safe_server_path(filename))
            path = root_ + "/profile/" + loginid + "/" + filename;
    } else if (type == "profile") {
        std::string sp = filename;
        if (lower(sp.substr(0, 8)) != "profile/") sp = "profile/" + sp;
        path = store_path(sp, loginid);
    } else if (is_master_word(type)) {
        path = safe_server_path(filename) ? root_ + "/masters/" + type + "/" + filename : "";
    } else {
        // Tries the file name, then for "genrep" the report of the guide, then the guide as a file
        // name, and last "default". A fixture can thus answer one exact request or any request of
        // a type. An empty guide leads to "default" straight away.
        std::string dir = root_ + "/files/" + safe_name(type) + "/";
        if (!filename.empty() && safe_server_path(filename)) path = dir + filename;
        if (type == "genrep" && (path.empty() || !fs::exists(path)))
            if (std::string g = genrep_file(dir, guide); !g.empty()) path = g;
        if (path.empty() || !fs::exists(path)) path = dir + safe_name(guide);
        if (!fs::exists(path)) path = dir + "default";
        // Only when the folder holds no answer is the present time sent as the last update.
        if (type == "getlastupdtstr" && !fs::exists(path))
            return packed(now_text("%Y%m%d_%H%M%S") + "\n", ext, "");
        // A user who never saved an expression of a kind has an empty set
        // of them: the empty file, not an error.
        if (type == "usermac" && safe_server_path(filename) && !fs::is_regular_file(dir + filename) &&
            filename.size() > 4 && lower(filename.substr(filename.size() - 4)) == ".uma")
            return packed("", ext, base_name(filename));
    }
    // A folder is refused before reading, and an empty path is one that was turned down above.
    // Both get the same reply as a missing file.
    if (path.empty() || fs::is_directory(path) || !read_file(path, bytes))
        return error_reply("File not found " + filename, "Download", loginid);
    return packed(bytes, ext, base_name(filename.empty() ? path : filename));
}

Reply Brain::upload(const Recorded& req, const std::string& loginid) {
    const Part* f = req.part("filename");
    std::string guide = trim(req.field("guide"));
    // Without a guide the target is built from the type and the name of the uploaded file, and it
    // goes through store_path like any other.
    if (guide.empty() && f) guide = req.field("type") + "/" + f->filename;
    std::string path = store_path(guide, loginid);
    std::error_code ec;
    if (!f || path.empty()) {
        Reply r;
        r.body = reply_file({{"STATUS", "FAILED"}, {"message", "Cannot store " + guide}});
        return r;
    }
    // A failure here is not looked at, because writing the file then fails too and gives the reply
    // below.
    fs::create_directories(fs::path(path).parent_path(), ec);
    if (!write_file(path, f->data)) {
        Reply r;
        r.body = reply_file({{"STATUS", "FAILED"}, {"message", "Cannot store " + guide}});
        return r;
    }
    return ok_reply();
}

Reply Brain::upload_get(const Recorded& req) {
    std::string type = lower(req.field("type")), ext = req.field("ext"), guide = req.field("guide");
    if (type == "validatecmd") return validation(req);
    if (type == "techchart" && compute_) return techchart(req);
    if (type == "indchart" && compute_) return indchart(req);
    if (type == "validateeqowners" && compute_) {
        // The holders' dialog's check of pasted names or recalled codes.
        const Part* f = req.part("filename");
        Reply r;
        r.content_type = "text/txt";  // the client keeps a txt reply only with "txt" in the type
        r.body = demorecords::checkeqowners(f ? f->data : std::string(), guide);
        return r;
    }
    // For the types below that are answered from files, the reply named after the guide goes
    // before the "default" one. The two availability types are computed only when no folder of
    // their own exists, so a fixture can replace them.
    std::string dir = root_ + "/files/" + safe_name(type) + "/", bytes;
    // The demo computes its availability checks, which are done when the
    // status is asked.
    if (compute_ && type == "runchkavl" && !fs::exists(dir))
        bytes = availability(req);
    else if (compute_ && type == "chkavlqtstatus" && !fs::exists(dir))
        bytes = "DATA0\nstatus=" + std::string(avails_ ? "DONE" : "NONE") +
                "\nerrmsg=" + (avails_ ? "" : "No availability check was started") + "\nDATA2\n";
    else if (!read_file(dir + safe_name(guide), bytes) && !read_file(dir + "default", bytes))
        return error_reply("No reply for " + type, "Upload", req.field("loginid"));
    Reply r = packed(bytes, ext, type + ".txt");
    // The client keeps a ug reply only when its content type holds the ext
    // it sent ("txt" is not in "text/plain").
    const std::string e = lower(ext);
    // bz2 and zip keep the types that packed gave them. For any other ext the type becomes "text/"
    // and the ext, but only if safe_name leaves it unchanged, which limits the header to letters,
    // digits, dots, dashes and underscores.
    if (!e.empty() && e != "bz2" && e != "zip" && safe_name(e) == e) r.content_type = "text/" + e;
    return r;
}

// The technical chart's price query, answered at once: the command of the
// uploaded file (between "DATA0" and "DATA2") computed from the demo
// database into a sheet pair, sent back as a zip of its two files.
Reply Brain::techchart(const Recorded& req) {
    const Part* f = req.part("filename");
    const std::string command = upload_command(f ? f->data : std::string());
    const std::string loginid = req.field("loginid");
    // Only this verb is computed. A request without a file or without the markers gives an empty
    // command, which ends here as well.
    if (strcasecmp(democompute::verb(command).c_str(), "QueryOnStockForChart") != 0)
        return error_reply("The demo server does not answer this chart request", "Chart", loginid);
    std::error_code ec;
    std::filesystem::create_directories(root_ + "/results", ec);
    // The counter goes up with each request, so two charts do not share files even if the first
    // one failed.
    const std::string base = root_ + "/results/dmchart" + std::to_string(++charts_);
    const democompute::answer a = democompute::query(command, base);
    std::string fbytes, vbytes;
    // Both halves of the pair are needed, so an answer that counts as done but left one file
    // unwritten is reported as an error too.
    if (!a.ok || !read_file(base + ".f", fbytes) || !read_file(base + ".v", vbytes))
        return error_reply(a.error.empty() ? "The chart's prices could not be written" : a.error, "Chart",
                           loginid);
    const std::string name = "dmchart" + std::to_string(charts_);
    Reply r;
    r.content_type = "application/zip";
    r.body = zip_pack({{name + ".f", fbytes}, {name + ".v", vbytes}});
    return r;
}

// The indicator chart: the command of the uploaded file (between "DATA0"
// and "DATA2") drawn from the demo database into report code, sent back as
// the one member of a zip. The client writes the member into its chart
// folder and refuses a name that is there already, so each answer has a
// name of its own.
Reply Brain::indchart(const Recorded& req) {
    const Part* f = req.part("filename");
    const democompute::indchart a = democompute::indicatorchart(upload_command(f ? f->data : std::string()));
    if (!a.ok) return error_reply(a.error, "Chart", req.field("loginid"));
    Reply r;
    r.content_type = "application/zip";
    // The number rises only for a chart that was drawn, so the first answer is "dmind1.rcod" and
    // the next "dmind2.rcod".
    r.body = zip_pack({{"dmind" + std::to_string(++indcharts_) + ".rcod", a.code}});
    return r;
}

// The availability check: the command of the uploaded file (its first
// line) computed into a main sheet and its constituents, named in the
// result record's "-datasheet{|main|..|constituents}" (the third and
// sixth items); a command the demo cannot answer gets a NOTOK record
// with the reason, which the client shows.
std::string Brain::availability(const Recorded& req) {
    const Part* f = req.part("filename");
    std::string command;
    std::istringstream in(f ? f->data : std::string());
    std::getline(in, command);
    if (!command.empty() && command.back() == '\r') command.pop_back();
    command = trim(command);
    std::error_code ec;
    std::filesystem::create_directories(root_ + "/results", ec);
    // The third check writes "dmavail3" and its constituents "dmavail3c". The count rises for a
    // refused command as well, and a count above zero makes the status request answer DONE.
    const std::string name = "dmavail" + std::to_string(++avails_), cons = name + "c";
    democompute::context ctx;
    ctx.userset = [this](const std::string& path, bool* found) {
        return userset_companies(path, root_ + "/userfiles", found);
    };
    if (!front_.empty()) ctx.front = democompute::sheetcodes(root_ + "/results/" + front_);
    const democompute::answer a =
        democompute::availability(command, root_ + "/results/" + name, root_ + "/results/" + cons, ctx);
    std::string error = a.error;
    // The error becomes one line of the record below, and a line break in it would split that
    // line.
    for (char& c : error)
        if (c == '\n' || c == '\r') c = ' ';
    // Replaces the record of the check before, so only the newest can be fetched. The reply to the
    // upload itself carries just the number of the check; the result comes with a later download.
    availrecord_ = "SOCU\ncommand=" + command + "\n" +
                   (a.ok ? "cmdwork=-datasheet{||" + name + "|||" + cons + "} -outdata{}\n" : "") +
                   "status=" + (a.ok ? "OK" : "NOTOK") + "\nerrormsg=" + error + "\nEOCU\n";
    return "avail " + std::to_string(avails_) + "\n";
}

// The check of planned commands: one record per non-empty line of the
// uploaded file, rejected when the line holds a registered text.
Reply Brain::validation(const Recorded& req) {
    const Part* f = req.part("filename");
    std::string out;
    std::istringstream in(f ? f->data : std::string());
    std::string line;
    while (std::getline(in, line)) {
        // Only the carriage return is removed. Blanks stay, since the line is sent back as the
        // record's command.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        out += "SOCU\ncommand=" + line + "\n";
        const std::pair<std::string, std::string>* hit = nullptr;
        // The first registered text found in the line decides, so with two matches the message
        // registered earlier is sent.
        for (const auto& r : rejects_)
            if (line.find(r.first) != std::string::npos) {
                hit = &r;
                break;
            }
        out += hit ? "status=NOTOK\nerrormsg=" + hit->second + "\n" : "status=OK\n";
        out += "EOCU\n";
    }
    Reply r;
    r.content_type = "text/txt";  // the client keeps a txt reply only with "txt" in the type
    r.body = out;
    return r;
}

Reply Brain::queue_reply(const Recorded& req) {
    std::string type = lower(req.field("type")), guide = req.field("guide"), ext = lower(req.field("ext"));
    // Copies the records that are finished, or those that are not, and that also meet the
    // condition. Finished means OK or NOTOK; any other status, PROCESSING included, counts as
    // pending.
    auto pick = [](const std::vector<QueueRecord>& src, bool finished, auto pred) {
        std::vector<QueueRecord> out;
        for (const auto& r : src) {
            bool fin = r.status == "OK" || r.status == "NOTOK";
            if (fin == finished && pred(r)) out.push_back(r);
        }
        return out;
    };
    // A list that does not exist becomes an empty member, so the archive has the same members each
    // time.
    auto member = [&](const char* name) {
        std::string bytes;
        read_file(root_ + "/queues/" + name, bytes);
        return bytes;
    };
    Reply r;
    r.content_type = "application/zip";
    if (type == "outqf" || type == "pendnoutq") {
        // Both types ask for one record of the normal queue by its key. If it is not in the state
        // asked for, the reply is an empty text and not an error.
        long k = guide_key(guide, "-cmdkey");
        auto same = [k](const QueueRecord& x) { return x.cmdkey == k; };
        bool pend = type == "pendnoutq";
        std::string text = serialize(pick(normq_, !pend, same));
        return packed(text, ext, pend ? "pendnoutq.txt" : "outq.txt");
    }
    if (type == "alloutqf") {
        // The client names the last key it has from each queue, and only finished records above it
        // are sent: with 5, the record 6 goes out and 5 does not. Without a key the value is 0,
        // which sends those from 1 on.
        long k = guide_key(guide, "-cmdkey"), ak = guide_key(guide, "-aggcmdkey");
        auto newer = [k](const QueueRecord& x) { return x.cmdkey > k; };
        auto aggnewer = [ak](const QueueRecord& x) { return x.cmdkey > ak; };
        auto any = [](const QueueRecord&) { return true; };
        auto pend = pick(normq_, false, any), aggpend = pick(aggq_, false, any);
        // The "pend and out" members hold every record of their queue in key
        // order, pending and finished; the pending count counts the pending.
        auto bykey = [](std::vector<QueueRecord> v) {
            // Sorts a copy, so the queue keeps its own order. That order can differ from key
            // order, since records loaded from two files are simply appended one after the other.
            std::stable_sort(v.begin(), v.end(),
                             [](const QueueRecord& a, const QueueRecord& b) { return a.cmdkey < b.cmdkey; });
            return v;
        };
        r.body = zip_pack(
            {{"outq.txt", serialize(pick(normq_, true, newer))},
             {"aggoutq.txt", serialize(pick(aggq_, true, aggnewer))},
             {"pendnoutq.txt", serialize(bykey(normq_))},
             {"aggpendnoutq.txt", serialize(bykey(aggq_))},
             {"dvtitle.list", member("dvtitle.list")},
             {"wstitle.list", member("wstitle.list")},
             {"pendcnt.txt", reply_file({{"Pendcount", std::to_string(pend.size() + aggpend.size())}})}});
        return r;
    }
    std::string hist;
    // A prepared history is sent as it is. Otherwise it is made of the finished records of both
    // queues, the normal ones first.
    if (!read_file(root_ + "/queues/outqhist.txt", hist)) {
        auto any = [](const QueueRecord&) { return true; };
        hist = serialize(pick(normq_, true, any)) + serialize(pick(aggq_, true, any));
    }
    r.body = zip_pack({{"outqhist.txt", hist}});
    return r;
}

Reply Brain::article(const Recorded& req) {
    std::string dir, key;
    if (req.field("kall") == "wrdaicff") {
        dir = root_ + "/files/cffpage/";
        key = req.field("img");
        std::string bytes;
        // A picture stored for this very page, "<pageno>_<img>", goes before one stored under the
        // image name alone.
        if (read_file(dir + safe_name(req.field("pageno") + "_" + key), bytes) ||
            read_file(dir + safe_name(key), bytes)) {
            Reply r;
            r.content_type = "image/png";
            r.body = bytes;
            return r;
        }
        return error_reply("Page not found", "Article", "");
    }
    // A request with neither a "kall" field nor a query asks for nothing this server has, and gets
    // a real 404 rather than an error body.
    if (req.query.empty()) {
        Reply r;
        r.status = 404;
        r.body = "Not Found";
        return r;
    }
    dir = root_ + "/files/cff/";
    std::string bytes;
    if (!read_file(dir + safe_name(req.query), bytes) && !read_file(dir + "default", bytes))
        return error_reply("Document not found", "Article", "");
    Reply r;
    r.content_type = "application/octet-stream";
    r.body = bytes;
    return r;
}

// Finishes a record with a given answer instead of a computed one. The key is enough to find it,
// as the two queues share their keys. Start and end are both set to now. The result is false for
// an unknown key. If the command was waiting to be computed, the next advance finds it finished
// and forgets it.
bool Brain::complete(long cmdkey, const std::vector<std::string>& cmdworks, const std::string& status,
                     const std::string& errormsg) {
    std::lock_guard<std::mutex> lock(mu_);
    for (auto* qu : {&normq_, &aggq_})
        for (auto& r : *qu)
            if (r.cmdkey == cmdkey) {
                r.status = status;
                r.errormsg = errormsg;
                r.cmdworks = cmdworks;
                const std::string now = now_text("%Y%m%d %H:%M:%S");
                r.time = now + "|" + now;
                r.dbupdttime = now_text("%Y%m%d_%H%M%S");
                return true;
            }
    return false;
}

bool Brain::complete_at(long cmdkey, const std::vector<std::string>& cmdworks, const std::string& time,
                        const std::string& dbupdttime, const std::string& status) {
    // complete takes mu_ itself, so the lock may be taken here only after it has returned. Between
    // the two a reader can see the record finished but still with the present time.
    if (!complete(cmdkey, cmdworks, status)) return false;
    std::lock_guard<std::mutex> lock(mu_);
    for (auto* qu : {&normq_, &aggq_})
        for (auto& r : *qu)
            if (r.cmdkey == cmdkey) {
                r.time = time;
                r.dbupdttime = dbupdttime;
            }
    return true;
}

// Keeps the bytes of an archive in memory and reads the file again only when its time or size has
// changed. The shared pointer lets a reply go on using the old bytes after the entry was replaced.
// A missing file gives null, which result_reply takes to mean that it must pack the sheets itself.
std::shared_ptr<const std::string> Brain::prepared(const std::string& path) {
    std::error_code ec;
    const auto time = fs::last_write_time(path, ec);
    if (ec) return nullptr;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return nullptr;
    std::lock_guard<std::mutex> lock(kept_mu_);
    kept_file& k = kept_[path];
    if (!k.bytes || k.time != time || k.size != size) {
        std::string bytes;
        if (!read_file(path, bytes)) {
            // The entry was made by the lookup above, so it is removed again. The reference k is
            // dead from here on, hence the return.
            kept_.erase(path);
            return nullptr;
        }
        k = {time, size, std::make_shared<const std::string>(std::move(bytes))};
    }
    return k.bytes;
}

Reply Brain::result_reply(const std::string& type, const std::string& filename, const std::string& loginid) {
    std::vector<ZipMember> members;
    std::stringstream ss(filename);
    std::string name;
    std::vector<std::string> names;
    while (std::getline(ss, name, ',')) {
        // A name that is refused is dropped without a word, so the rest of the list is still
        // served.
        if (name.empty() || !safe_server_path(name)) continue;
        names.push_back(name);
    }
    // A prepared archive of a single result goes out as it is.
    std::string bytes;
    if (names.size() == 1) {
        // Used only for a single name, since an archive prepared for one result cannot stand for
        // several. The bytes go out through kept and are not copied into the body.
        if (std::shared_ptr<const std::string> zip = prepared(root_ + "/results/" + names[0] + ".zip")) {
            Reply r;
            r.content_type = "application/zip";
            r.kept = std::move(zip);
            return r;
        }
    }
    for (const std::string& n : names) {
        for (const char* sfx : {".f", ".v"}) {
            // A missing half is left out rather than reported. Only when not one file was found
            // for any name does the reply become an error.
            if (read_file(root_ + "/results/" + n + sfx, bytes))
                members.emplace_back(n + sfx, std::move(bytes));
        }
        if (type == "qtxt" && read_file(root_ + "/results/" + n + ".txt", bytes))
            members.emplace_back(n + ".txt", bytes);
        // A worksheet output's report code travels beside its sheet pair.
        if (type == "qrcod" && read_file(root_ + "/results/" + n + ".rcod", bytes))
            members.emplace_back(n + ".rcod", bytes);
    }
    if (members.empty()) return error_reply("Result not found", "Download", loginid);
    Reply r;
    r.content_type = "application/zip";
    r.body = zip_pack(members);
    return r;
}

// Queues a command as if it had been sent, with the queue chosen by the caller. A user-file
// command is not carried out at this point but when it is answered.
long Brain::add_command(const std::string& command, bool aggregate) {
    std::lock_guard<std::mutex> lock(mu_);
    return enqueue(command, aggregate);
}

std::vector<QueueRecord> Brain::queue(bool aggregate) const {
    // Returns a copy made under the lock, so the caller can look through it while requests go on
    // changing the queue.
    std::lock_guard<std::mutex> lock(mu_);
    return aggregate ? aggq_ : normq_;
}

std::string Brain::acked_key(bool aggregate) const {
    std::lock_guard<std::mutex> lock(mu_);
    return aggregate ? aggacked_ : acked_;
}

void Brain::set_pending(const std::string& guide, bool pending) {
    std::lock_guard<std::mutex> lock(mu_);
    pending_[guide] = pending;
}

void Brain::set_validation(const std::string& text, const std::string& message) {
    std::lock_guard<std::mutex> lock(mu_);
    // Texts add up and are tried in the order they were registered; there is no call here that
    // removes one.
    rejects_.emplace_back(text, message);
}

void Brain::set_logged_in(const std::string& loginid, bool in) {
    std::lock_guard<std::mutex> lock(mu_);
    // Taking a login out makes its next worker request fail with "Session expired", until it logs
    // in again or is put back here.
    if (in)
        logged_in_.insert(loginid);
    else
        logged_in_.erase(loginid);
}

std::vector<std::string> Brain::client_data() const {
    std::lock_guard<std::mutex> lock(mu_);
    return client_data_;
}

}  // namespace standin
