// The control channel: a Unix domain socket through which a test tool drives the running app.
#pragma once

#include <string>

namespace tessaril {

// Opens the channel's socket at `path` (mode 0600). A stale socket there is replaced; any other
// file, or a socket another program listens on, is refused with *error saying why.
// `headless`: the frame clock runs only on "step" requests.
bool ControlOpen(const std::string& path, bool headless, std::string* error);
bool ControlIsOpen();
// True while a client is connected: the window's loop then turns more often, so that answers
// do not wait a whole frame period each.
bool ControlHasClient();
// Takes a waiting client, reads what it sent, answers whole requests and sends what is queued;
// never blocks. The window's message loop calls it every turn.
void ControlPoll();
// Headless: waits for requests and answers them until the app ends, or until frame `maxFrames`
// (above 0) has run.
void ControlServe(int maxFrames);
// Answers a request still waiting with an error, sends what is queued (for a short while at
// most), closes the sockets and removes the socket file.
void ControlClose();

}  // namespace tessaril
