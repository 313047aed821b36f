// The control channel of a build without Unix domain sockets (the Windows build): --control is
// refused with a clear reason, and everything else runs as usual.
#include "tools/control.h"

namespace tessaril {

bool ControlOpen(const std::string&, bool, std::string* error) {
  *error = "this build has no Unix domain sockets, so it takes no control requests";
  return false;
}

bool ControlIsOpen() { return false; }
bool ControlHasClient() { return false; }
void ControlPoll() {}
void ControlServe(int) {}
void ControlClose() {}

}  // namespace tessaril
