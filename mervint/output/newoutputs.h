#pragma once
// newoutputs (New Outputs): the output library's command that fetches the
// server's queue of finished commands and opens the output queue dialog on
// it. The library registers it for the frames' routes (ID_NEWOUTPUTS,
// always enabled) and as the ticker bar's NEW OUTPUTS button; the start-up
// reaches it through the output service (core/svc/svcoutput.h) to offer
// the previous session's outputs. UI thread only; nothing throws.
namespace outq {

// Asks the server link for both command keys ("cmdkey", "aggcmdkey"; a
// blank key goes as "0") and downloads the queue files "outq.txt" and
// "aggoutq.txt" into the temporary folder with the keys that came, then
// shows the output queue dialog on them (through the output service). A
// queue that did not come shows "Failed to download the new outputs.",
// unless the server link showed its own box (an error reply, a time-out).
// startup 1: the waiting window "Downloading previous session data..."
// shows meanwhile, and with a main window the UI is marked busy
// (glob.uiready 0) until it ends. 0 when the dialog was shown; -1 when
// neither key could be had or the queue did not come.
int newoutputs(int startup) noexcept;

}  // namespace outq
