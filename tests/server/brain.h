#pragma once
// The default behaviour of the stand-in: a small state model of the remote
// server (users, command queues, masters, result sheets, user files,
// profiles and typed files) kept in the run folder.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "server/types.h"
#include "server/userfiles.h"

namespace standin {

// One record of a command queue ("SOCU" ... "EOCU").
struct QueueRecord {
    long cmdkey = 0;
    std::string command;
    std::string qtcmdtxt;
    std::string status = "IN_QUEUE";  // OK, NOTOK, IN_QUEUE or PROCESSING
    std::string errormsg;
    std::vector<std::string> cmdworks;  // "-work{...} -outdata{...} ..."
    std::string time;
    std::string dbupdttime;
};

class Brain {
public:
    // Copies the fixture folder (when given) into run_dir and loads it.
    // expand replaces the port placeholders ({https}, ...). A non-empty
    // demo_password replaces every "{password}" of the copied users.ini;
    // without one, an account whose password is "{password}" refuses
    // every login.
    Brain(const std::string& fixture_dir, const std::string& run_dir,
          std::function<std::string(const std::string&)> expand, const std::string& demo_password = "");

    // Answers one request to /divuro/bin/sr.php.
    Reply handle(const Recorded& req);

    // Test calls.
    // Moves command cmdkey (of either queue) to the finished state.
    bool complete(long cmdkey, const std::vector<std::string>& cmdworks, const std::string& status = "OK",
                  const std::string& errormsg = "");
    // complete, then the record's "time" and "dbupdttime" as given
    // (complete writes "yyyymmdd hh:mm:ss|yyyymmdd hh:mm:ss" and
    // "yyyymmdd_hhmmss" of the moment).
    bool complete_at(long cmdkey, const std::vector<std::string>& cmdworks, const std::string& time,
                     const std::string& dbupdttime, const std::string& status = "OK");
    // Adds a command directly; gives its key.
    long add_command(const std::string& command, bool aggregate = false);
    std::vector<QueueRecord> queue(bool aggregate = false) const;
    // The acknowledged key ("" while none was acknowledged).
    std::string acked_key(bool aggregate = false) const;
    // Pending status answered for a pendstatus guide ("UserSetsCmd", ...).
    void set_pending(const std::string& guide, bool pending);
    // A "validatecmd" check rejects every uploaded line that contains text,
    // with message as its reason; lines without a registered text pass.
    void set_validation(const std::string& text, const std::string& message);
    // Marks a user logged in (uid from users.ini) without a login request.
    void set_logged_in(const std::string& loginid, bool in = true);
    // Computed answers (the demo): a queued command turns PROCESSING after
    // half the delay and is answered from the demo database once the delay
    // has passed, seen at the next queue or key request. On by default
    // when the fixture holds "demo.ini" (its "delay_ms", default 1500).
    void set_compute(bool on, int delay_ms = 0);
    // Answers every computed command whose delay has passed now.
    void advance();
    // Guides of setclientdata posts and saveuserset commands, in order.
    std::vector<std::string> client_data() const;
    const std::string& root() const { return root_; }

    static std::string serialize(const std::vector<QueueRecord>& recs);
    static std::vector<QueueRecord> parse_queue(const std::string& text);
    // A reply file: "DATA0", the lines, "DATA2", LF line ends.
    static std::string reply_file(const std::vector<std::pair<std::string, std::string>>& kv);

private:
    struct User {
        std::map<std::string, std::string> kv;
        std::string get(const std::string& k, const std::string& def = "") const;
    };

    Reply receptionist(const Recorded& req);
    Reply worker(const Recorded& req);
    Reply article(const Recorded& req);
    Reply error_reply(const std::string& message, const std::string& errtitle, const std::string& loginid);
    Reply ok_reply(const std::vector<std::pair<std::string, std::string>>& extra = {});
    Reply download(const Recorded& req, const std::string& loginid);
    Reply upload(const Recorded& req, const std::string& loginid);
    Reply upload_get(const Recorded& req);
    Reply validation(const Recorded& req);
    Reply techchart(const Recorded& req);
    // The chart plotter's indicator chart, answered at once: a zip of one
    // report-code member with a name no answer had before ("dmind<n>.rcod").
    Reply indchart(const Recorded& req);
    // The aggregate dialogs' availability check, computed when it comes:
    // the reply is the tracking file; the result record waits for its
    // download ("aggchkavbl").
    std::string availability(const Recorded& req);
    Reply sendquery(const Recorded& req);
    Reply setclientdata(const Recorded& req);
    Reply queue_reply(const Recorded& req);
    // rcs, qrcod, qtxt and rcsaws downloads of results/.
    Reply result_reply(const std::string& type, const std::string& filename, const std::string& loginid);
    Reply packed(const std::string& bytes, const std::string& ext, const std::string& member);
    // Carries out a user-file command; front names the sheet in front
    // (a result sheet), whose companies a set saved without a list takes.
    userfile_outcome usercmd(const std::string& command, const std::string& front);
    // The commands of the batches a "RunBatch" command names, in order;
    // empty with why when one cannot be read or none names a command.
    std::vector<std::string> batch_commands(const std::string& command, std::string* why) const;
    std::string listing(const std::string& kind) const;
    std::string md5_list(const std::string& guide) const;
    std::string servertime(const std::string& loginid) const;
    // Maps a server path to a file under the run folder; "" when unsafe.
    std::string store_path(const std::string& server_path, const std::string& loginid) const;
    long next_key();
    // Queues a command; computed commands remember their start.
    long enqueue(const std::string& command, bool aggregate);
    void advance_locked();
    // The computed answer of one record (OK with its work line, or NOTOK).
    void answer(QueueRecord& rec);
    std::vector<QueueRecord>& q(bool agg) { return agg ? aggq_ : normq_; }

    // A prepared archive of results/, read once: a big one is not read
    // again while the client waits for it. Null when it cannot be read.
    std::shared_ptr<const std::string> prepared(const std::string& path);

    std::string root_;
    std::function<std::string(const std::string&)> expand_;
    mutable std::mutex mu_;
    struct kept_file {
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        std::shared_ptr<const std::string> bytes;
    };
    std::mutex kept_mu_;
    std::map<std::string, kept_file> kept_;  // by path
    std::map<std::string, User> users_;
    std::set<std::string> logged_in_;
    std::vector<QueueRecord> normq_, aggq_;
    long last_key_ = 0;
    long charts_ = 0;          // price sheets of the technical chart answered
    long indcharts_ = 0;       // indicator charts answered
    long avails_ = 0;          // availability checks answered
    std::string availrecord_;  // the result record of the last one
    // The keys acknowledged last; "0" before the first, as for a user who
    // has acknowledged nothing: an empty key reads as none, and a client
    // that sends no key then counts every finished output as new.
    std::string acked_ = "0", aggacked_ = "0";
    std::map<std::string, bool> pending_;
    std::vector<std::pair<std::string, std::string>> rejects_;  // text, message
    std::vector<std::string> client_data_;
    bool compute_ = false;
    int delay_ms_ = 1500;
    std::map<long, std::chrono::steady_clock::time_point> started_;
    std::string ontop_;  // the sheet that "MakeOntopSheet" named
    // The sheet in front: the one "MakeOntopSheet" or "MakeCurrentSheet"
    // named or the newest company sheet answered (or found in the queues
    // at start), whichever came last ("Companies in OS", a set saved from
    // a sheet).
    std::string front_;
    // What each user-file command of the queues did when it came, by key.
    std::map<long, userfile_outcome> userdone_;
};

}  // namespace standin
