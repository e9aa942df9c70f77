// cdownloader: the progress window of a transfer and libcurl's progress
// callback that feeds it.
#include <cstdio>

#include "link/net/downloader.h"
#include "textutil/clocale.h"
#include "textutil/strings.h"

namespace {

// A byte count in its unit: MB above 1,048,576 bytes, KB above 1,024.
void inunit(std::int64_t n, double* value, const char** unit) noexcept {
    if (n > 1048576) {
        *value = static_cast<double>(n) / 1048576.0;
        *unit = "MB";
    } else if (n > 1024) {
        *value = static_cast<double>(n) / 1024.0;
        *unit = "KB";
    } else {
        *value = static_cast<double>(n);
        *unit = "bytes";
    }
}

}  // namespace

// A window opens only while a status message is set.
void cdownloader::openprogress() noexcept {
    locked_ = false;
    if (!statusmsg[0]) return;
    std::unique_ptr<mx::link::progress> w = host_->makeprogress();
    if (!w || !w->create()) return;
    w->showanim(0);
    if (title[0]) w->setmsg(title, 15);
    w->hideitem(2);     // Stop
    w->hideitem(1060);  // percentage
    if (!abortbtn) w->hideitem(3);
    if (showwnd) {
        w->show();
        w->startanim(7);
        w->lockparent(1);
        locked_ = true;
    }
    pwnd = std::move(w);
}

void cdownloader::closeprogress() noexcept {
    if (!pwnd) return;
    if (pwnd->exists()) pwnd->destroy();
    if (locked_) pwnd->lockparent(0);
    locked_ = false;
    abortbtn = 1;
    showwnd = 1;
    lastcount = 0;
    statusmsg[0] = '\0';
    title[0] = '\0';
    pwnd.reset();
}

int cdownloader::progress(void* data, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) noexcept {
    auto* d = static_cast<cdownloader*>(data);
    if (!d || !d->pwnd) return 0;
    mx::link::progress& w = *d->pwnd;
    char text[kText + 64];
    if (total > 0) {
        double nv, tv;
        const char *nu, *tu_;
        inunit(now, &nv, &nu);
        inunit(total, &tv, &tu_);
        tu::snprintf_c(text, sizeof text, "%s [%.2f %s/%.2f %s]", d->statusmsg, nv, nu, tv, tu_);
    } else {
        strncpyz(text, d->statusmsg);
    }
    if (d->lastcount == 0) w.setrange(0, total, 8, 0);
    w.setstep(d->lastcount == 0 ? 0 : now - d->lastcount, 8);
    d->lastcount = now;
    w.setmsg(text, 5);
    w.stepit(8, 0);
    // Only Abort (1) stops the transfer; Stop or Esc (2) does not.
    return d->pwnd && d->pwnd->stopstate() == 1 ? 1 : 0;
}
