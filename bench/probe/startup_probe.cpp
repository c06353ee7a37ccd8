// Start-up probe for bench/run: starts a program on a pseudo-terminal of
// 80 x 25 and measures the milliseconds from the start (before fork) until
// a given text arrives on the terminal. No terminal emulator sits between,
// so the figure is the program's own. Prints the median, lowest and highest.
//
// Usage: startup_probe PROGRAM RUNS TEXT
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Milliseconds until `text` shows; -1 when it does not within 5 s.
double StartOnce(const char* program, const std::string& text) {
  const auto start = std::chrono::steady_clock::now();
  winsize size{25, 80, 0, 0};
  int terminal = -1;
  pid_t child = forkpty(&terminal, nullptr, nullptr, &size);
  if (child < 0) return -1;
  if (child == 0) {
    setenv("TERM", "xterm-256color", 1);
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string seen;
  double elapsed = -1;
  char buffer[4096];
  for (;;) {
    pollfd input{terminal, POLLIN, 0};
    if (poll(&input, 1, 5000) <= 0) break;
    ssize_t count = read(terminal, buffer, sizeof buffer);
    if (count <= 0) break;
    seen.append(buffer, static_cast<size_t>(count));
    if (seen.find(text) != std::string::npos) {
      elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
      break;
    }
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(terminal);
  return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: startup_probe PROGRAM RUNS TEXT\n");
    return 2;
  }
  const int runs = std::max(1, std::atoi(argv[2]));
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    double elapsed = StartOnce(argv[1], argv[3]);
    if (elapsed < 0) {
      std::fprintf(stderr, "startup_probe: \"%s\" never appeared\n", argv[3]);
      return 1;
    }
    times.push_back(elapsed);
  }
  std::sort(times.begin(), times.end());
  const double median = runs % 2 ? times[runs / 2] : (times[runs / 2 - 1] + times[runs / 2]) / 2;
  std::printf("%.2f %.2f %.2f\n", median, times.front(), times.back());
  return 0;
}
