// A terminal in ISO-8859-1 for the end-to-end tests: runs a command on a
// pseudo-terminal of its own and stands between it and the (UTF-8) terminal
// it runs in, as a Latin-1 terminal emulator would. Bytes the command writes
// are read as ISO-8859-1 and passed on as UTF-8; UTF-8 typed is passed to
// the command as ISO-8859-1 (characters beyond it are dropped). The size
// follows the outer terminal. Exits as the command did.
//
// Usage: latin1_terminal COMMAND [ARGUMENT...]
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

volatile sig_atomic_t resized = 0;

void OnResize(int) {
  resized = 1;
}

void WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = write(fd, bytes.data() + done, bytes.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;
    done += static_cast<std::size_t>(count);
  }
}

// UTF-8 typed into ISO-8859-1; `pending` keeps a sequence cut by a read.
std::string ToLatin1(std::string& pending, const char* bytes, std::size_t count) {
  pending.append(bytes, count);
  std::string out;
  std::size_t i = 0;
  while (i < pending.size()) {
    const auto lead = static_cast<unsigned char>(pending[i]);
    const std::size_t length = lead < 0x80    ? 1
                               : lead >= 0xF0 ? 4
                               : lead >= 0xE0 ? 3
                               : lead >= 0xC0 ? 2
                                              : 1;
    if (i + length > pending.size()) break;
    if (length == 1) {
      if (lead < 0x80) out += static_cast<char>(lead);
    } else if (length == 2) {
      const unsigned codePoint =
          ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(pending[i + 1]) & 0x3Fu);
      if (codePoint < 0x100) out += static_cast<char>(codePoint);
    }
    i += length;
  }
  pending.erase(0, i);
  return out;
}

std::string ToUtf8(const char* bytes, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x80) {
      out += static_cast<char>(byte);
    } else {
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: latin1_terminal COMMAND [ARGUMENT...]\n");
    return 2;
  }
  termios outer;
  winsize size{25, 80, 0, 0};
  const bool interactive = tcgetattr(STDIN_FILENO, &outer) == 0;
  ioctl(STDIN_FILENO, TIOCGWINSZ, &size);
  int terminal = -1;
  const pid_t child = forkpty(&terminal, nullptr, interactive ? &outer : nullptr, &size);
  if (child < 0) return 2;
  if (child == 0) {
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  if (interactive) {
    termios raw = outer;
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  struct sigaction action {};
  action.sa_handler = OnResize;
  sigaction(SIGWINCH, &action, nullptr);

  std::string pending;
  char buffer[4096];
  for (;;) {
    if (resized) {
      resized = 0;
      if (ioctl(STDIN_FILENO, TIOCGWINSZ, &size) == 0) ioctl(terminal, TIOCSWINSZ, &size);
    }
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {terminal, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[0].revents & POLLIN) {
      const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
      if (count > 0) WriteAll(terminal, ToLatin1(pending, buffer, static_cast<std::size_t>(count)));
    }
    if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
      const ssize_t count = read(terminal, buffer, sizeof buffer);
      if (count <= 0) break;  // the command has closed the terminal: it ended
      WriteAll(STDOUT_FILENO, ToUtf8(buffer, static_cast<std::size_t>(count)));
    }
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (interactive) tcsetattr(STDIN_FILENO, TCSANOW, &outer);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
