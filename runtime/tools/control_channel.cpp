// The control channel's socket: one client at a time, one JSON request a line, answers in order.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "tessaril_host.h"
#include "tools/control.h"
#include "tools/control_requests.h"

namespace tessaril {
namespace {

// A request line longer than this is answered with an error and skipped to its line end.
constexpr std::size_t kMaxRequestBytes = 65536;
constexpr std::size_t kReadChunk = 4096;
constexpr int kListenBacklog = 4;
// Only the user may connect: the socket file is made with these permissions.
constexpr mode_t kSocketMode = 0600;
constexpr mode_t kSocketUmask = 0177;
// How long the answers still queued at the end are given to reach a slow client.
constexpr int kFinalFlushMs = 2000;

struct Channel {
  int listenFd = -1;
  int clientFd = -1;
  std::string path;
  dev_t device = 0;  // the socket file's identity: only our own file is removed at the end
  ino_t inode = 0;
  std::string in;         // bytes received and not yet answered
  std::string out;        // answers not yet sent
  bool skipping = false;  // the rest of an over-long line is dropped up to its line end
  ControlPending pending;
};
Channel g_channel;

std::string SystemError() { return std::strerror(errno); }

void CloseFd(int* fd) {
  if (*fd >= 0) close(*fd);
  *fd = -1;
}

void DropClient() {
  CloseFd(&g_channel.clientFd);
  g_channel.in.clear();
  g_channel.out.clear();
  g_channel.skipping = false;
  g_channel.pending = ControlPending();
}

bool FillAddress(const std::string& path, sockaddr_un* address, std::string* error) {
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address->sun_path) {
    *error = "the socket path '" + path + "' is empty or longer than " +
             std::to_string(sizeof address->sun_path - 1) + " bytes";
    return false;
  }
  std::memcpy(address->sun_path, path.c_str(), path.size());
  return true;
}

// Whether a program accepts connections on the socket file now.
bool SomeoneListens(const sockaddr_un& address) {
  const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (probe < 0) return false;
  const bool live =
      connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(probe);
  return live;
}

// Nothing at the path, or a stale socket that is removed now.
bool ClearPath(const std::string& path, const sockaddr_un& address, std::string* error) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return true;
    *error = "cannot look at '" + path + "': " + SystemError();
    return false;
  }
  if (!S_ISSOCK(info.st_mode)) {
    *error = "'" + path + "' exists and is not a socket; it is left as it is";
    return false;
  }
  if (SomeoneListens(address)) {
    *error = "another program listens on '" + path + "'";
    return false;
  }
  if (unlink(path.c_str()) != 0) {
    *error = "cannot remove the stale socket '" + path + "': " + SystemError();
    return false;
  }
  return true;
}

// Binds with a umask that gives the file mode 0600 from its creation on, so that no other user
// can connect in between; listening starts only after that.
bool BindPrivate(int fd, const sockaddr_un& address, std::string* error) {
  const mode_t previous = umask(kSocketUmask);
  const int bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  const int saved = errno;
  umask(previous);
  if (bound != 0) {
    errno = saved;
    *error = "cannot create the socket '" + g_channel.path + "': " + SystemError();
    return false;
  }
  struct stat info;
  if (chmod(g_channel.path.c_str(), kSocketMode) != 0 ||
      lstat(g_channel.path.c_str(), &info) != 0) {
    *error = "cannot set the mode of '" + g_channel.path + "': " + SystemError();
    unlink(g_channel.path.c_str());
    return false;
  }
  g_channel.device = info.st_dev;
  g_channel.inode = info.st_ino;
  return true;
}

void Queue(const std::string& reply) {
  if (g_channel.clientFd >= 0) g_channel.out += reply + "\n";
}

void Accept() {
  if (g_channel.clientFd >= 0 || g_channel.listenFd < 0) return;
  const int fd = accept4(g_channel.listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (fd >= 0) g_channel.clientFd = fd;
}

void Flush() {
  while (g_channel.clientFd >= 0 && !g_channel.out.empty()) {
    const ssize_t sent = send(g_channel.clientFd, g_channel.out.data(), g_channel.out.size(),
                              MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent > 0) {
      g_channel.out.erase(0, static_cast<std::size_t>(sent));
      continue;
    }
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    DropClient();
  }
}

// Answers the whole lines received, in order; stops at a request whose answer waits.
void AnswerLines() {
  while (g_channel.clientFd >= 0 && g_channel.pending.kind == ControlPending::Kind::kNone) {
    const std::size_t end = g_channel.in.find('\n');
    if (end == std::string::npos) break;
    std::string line = g_channel.in.substr(0, end);
    g_channel.in.erase(0, end + 1);
    if (g_channel.skipping) {
      g_channel.skipping = false;
      continue;
    }
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::string reply;
    if (AnswerRequest(line, &g_channel.pending, &reply)) Queue(reply);
  }
  // A line that grows past the limit is answered once and then dropped up to its end.
  if (g_channel.in.find('\n') != std::string::npos) return;
  if (g_channel.skipping) g_channel.in.clear();
  if (g_channel.in.size() <= kMaxRequestBytes) return;
  Queue("{\"ok\":false,\"error\":\"the request is longer than " + std::to_string(kMaxRequestBytes) +
        " bytes\"}");
  g_channel.in.clear();
  g_channel.skipping = true;
}

// Reads what the client sent. A client that goes away takes its unfinished line with it.
void Receive() {
  char buffer[kReadChunk];
  while (g_channel.clientFd >= 0) {
    const ssize_t got = recv(g_channel.clientFd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got > 0) {
      g_channel.in.append(buffer, static_cast<std::size_t>(got));
      AnswerLines();
      continue;
    }
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    DropClient();
  }
}

void AnswerWaiting() {
  std::string reply;
  if (AnswerPending(&g_channel.pending, &reply)) {
    Queue(reply);
    AnswerLines();
  }
}

}  // namespace

bool ControlOpen(const std::string& path, bool headless, std::string* error) {
  ControlClose();
  sockaddr_un address;
  if (!FillAddress(path, &address, error) || !ClearPath(path, address, error)) return false;
  g_channel.path = path;
  g_channel.listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (g_channel.listenFd < 0) {
    *error = "cannot make a socket: " + SystemError();
    return false;
  }
  if (!BindPrivate(g_channel.listenFd, address, error)) {
    CloseFd(&g_channel.listenFd);
    return false;
  }
  if (listen(g_channel.listenFd, kListenBacklog) != 0) {
    *error = "cannot listen on '" + path + "': " + SystemError();
    ControlClose();
    return false;
  }
  ResetControlRequests(headless);
  return true;
}

bool ControlIsOpen() { return g_channel.listenFd >= 0; }

bool ControlHasClient() { return g_channel.clientFd >= 0; }

void ControlPoll() {
  if (!ControlIsOpen()) return;
  AnswerWaiting();
  Accept();
  if (g_channel.pending.kind == ControlPending::Kind::kNone) Receive();
  Flush();
}

void ControlServe(int maxFrames) {
  const auto reached = [&] { return maxFrames > 0 && HostFrameCount() >= maxFrames; };
  while (ControlIsOpen() && HostRunning() != 0 && !reached()) {
    pollfd watch{};
    watch.fd = g_channel.clientFd >= 0 ? g_channel.clientFd : g_channel.listenFd;
    watch.events = POLLIN;
    if (g_channel.clientFd >= 0 && !g_channel.out.empty()) watch.events |= POLLOUT;
    // A waiting request stops reading, so only its timeout or the sending can move on.
    if (g_channel.pending.kind != ControlPending::Kind::kNone) watch.events &= ~POLLIN;
    poll(&watch, 1, PendingTimeoutMs(g_channel.pending));
    if (g_channel.clientFd >= 0 && (watch.revents & (POLLHUP | POLLERR)) != 0 &&
        (watch.revents & POLLIN) == 0) {
      DropClient();
    }
    ControlPoll();
  }
}

void ControlClose() {
  if (g_channel.pending.kind != ControlPending::Kind::kNone) {
    g_channel.pending = ControlPending();
    Queue(EndedReply());
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kFinalFlushMs);
  while (g_channel.clientFd >= 0 && !g_channel.out.empty() &&
         std::chrono::steady_clock::now() < until) {
    pollfd watch{g_channel.clientFd, POLLOUT, 0};
    poll(&watch, 1, kFinalFlushMs);
    Flush();
  }
  DropClient();
  if (g_channel.listenFd >= 0) {
    struct stat info;
    if (lstat(g_channel.path.c_str(), &info) == 0 && info.st_dev == g_channel.device &&
        info.st_ino == g_channel.inode) {
      unlink(g_channel.path.c_str());
    }
  }
  CloseFd(&g_channel.listenFd);
  g_channel = Channel();
}

}  // namespace tessaril
