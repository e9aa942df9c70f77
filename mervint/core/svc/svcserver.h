#pragma once
// svcserver (server link service): what the core uses of the server link:
// the ticker bar of the main frame, the connection profiles dialog and the
// session record's login id. See svc.h for installing and the null form.
class CWnd;

class svcserver {
public:
    virtual ~svcserver() = default;
    // Hands a line to the main frame's ticker bar (mode 1 keeps it, 0
    // removes a kept line with the same text, -1 shows it once; colour
    // such as "#505CD3"); nothing when there is no main frame or no bar.
    virtual void tickermsg(const char* text, int mode, const char* colour, const char* extra) = 0;
    // Runs the connection profiles dialog for the profile ("Profile1",
    // "Profile2") over owner: IDOK with the profile's connection text in
    // buf (cut to size), or IDCANCEL with buf unchanged.
    virtual int editconnection(CWnd* owner, const char* profile, char* buf, int size) = 0;
    // The session record's login id; "" before login.
    virtual const char* loginid() = 0;
    // Posts the query file (folder, file name) to the server as a query,
    // not a report; the reply into reply (cut to size). 0 or -1.
    virtual int sendquery(const char* folder, const char* file, char* reply, int size);
    // Downloads the file of the folder word ("masters") from the server
    // into the local folder dir. 0 or -1.
    virtual int downloadfile(const char* word, const char* file, const char* dir);
    // The server's checksum line of a master ("masters~mervint.ini")
    // into the file path. 0 or -1.
    virtual int getmd5infile(const char* spec, const char* path);
    // Fetches the master ("word~name") into its local folder when the local
    // checksum differs. 0 or the transfer's failure code.
    virtual int dfileusingmd5(const char* spec);
    // Asks the server for a worker again (work word "lg": a new login
    // through the access point now in use). 1 when one was given.
    virtual int getworker(const char* work);
};

namespace svc {
// The installed server link service, else the null one.
svcserver& server() noexcept;
// Installs impl; null puts the null service back.
void install(svcserver* impl) noexcept;
}  // namespace svc
