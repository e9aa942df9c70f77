// The client program: the server link's process set-up before the window
// layer starts, the platform's log lines into the debug log, the unzip
// library registered, the server link's client objects installed, then
// the application object's run. Test builds add the black box and its
// drive.
#include "mfc/wnd/winapp.h"
#include "link/net/host.h"
#include "textutil/dlog.h"
#include "link/ui/clienthost.h"
#include "unzip/unzip.h"
#include "win32/log.h"

#ifdef MX_TEST_HOOKS
#include "support/blackbox.h"
#include "support/blackbox_drive.h"
void install_drive_hooks();  // drivehooks.cpp
#endif

extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

void logline(const char* line) { dlog("%s", line); }

}  // namespace

int main(int argc, char** argv) {
    AfxSetProcessInitHook(&mx::link::global_init);
    win32::set_log_hook(&logline);
    win32::unzip_register();
    // The server link's host, session record, protocol object and timer
    // service in the global state before any window asks for them (the
    // login dialog is the first).
    installclient();
#ifdef MX_TEST_HOOKS
    // Test builds: the responder and transcript, and the drive's steps
    // (MX_TEST_DRIVE) with the client's own words.
    mxtest::black_box_from_env();
    install_drive_hooks();
    mxtest::drive_from_env();
#endif
    return AfxWinMain(argc, argv, {&res_common, &res_client});
}
