// The notifier program: the server link's process set-up before the window
// layer starts, the platform's log lines into the debug log, the unzip
// library registered, then the application object's run.
#include "mfc/wnd/winapp.h"
#include "mxnotify/winapp.h"
#include "link/net/host.h"
#include "textutil/dlog.h"
#include "unzip/unzip.h"
#include "win32/log.h"

#ifdef MX_TEST_HOOKS
#include "support/blackbox.h"
#endif

extern const mx::resource_set res_common;
extern const mx::resource_set res_notifier;

namespace {

void logline(const char* line) { dlog("%s", line); }

cwinapp theapp;

}  // namespace

int main(int argc, char** argv) {
    AfxSetProcessInitHook(&mx::link::global_init);
    win32::set_log_hook(&logline);
    win32::unzip_register();
#ifdef MX_TEST_HOOKS
    mxtest::black_box_from_env();
#endif
    return AfxWinMain(argc, argv, {&res_notifier, &res_common});
}
