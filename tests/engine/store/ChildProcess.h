#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace qv {

/// A forked child process that reports to the test through a pipe, one line per report.
/// Lets a test kill a process at an arbitrary moment, change its resource limits or its user
/// without touching the test process itself.
class ChildProcess {
  public:
    /// Forks at once. The child runs `body` with a function that sends one report line, then
    /// exits with status 0 without running the parent's destructors.
    explicit ChildProcess(const std::function<void(const std::function<void(const std::string&)>&)>& body) {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            int out = fds[1];
            body([out](const std::string& line) {
                std::string text = line + "\n";
                size_t done = 0;
                while (done < text.size()) {
                    ssize_t n = write(out, text.data() + done, text.size() - done);
                    if (n <= 0)
                        break;
                    done += static_cast<size_t>(n);
                }
            });
            _exit(0);
        }
        close(fds[1]);
        readFd = fds[0];
    }
    /// Kills the child if it still runs and reaps it.
    ~ChildProcess() {
        if (pid > 0 && !reaped) {
            kill(pid, SIGKILL);
            Wait();
        }
        if (readFd >= 0)
            close(readFd);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    /// True when the fork worked.
    bool Started() const { return pid > 0; }

    /// Blocks for the next report line; false once the child closed its end (exited or died).
    bool ReadLine(std::string& line) {
        while (true) {
            size_t end = buffer.find('\n');
            if (end != std::string::npos) {
                line = buffer.substr(0, end);
                buffer.erase(0, end + 1);
                return true;
            }
            char chunk[4096];
            ssize_t n = read(readFd, chunk, sizeof chunk);
            if (n <= 0)
                return false;
            buffer.append(chunk, static_cast<size_t>(n));
        }
    }

    /// Every remaining report line, until the child closes its end.
    std::vector<std::string> ReadAll() {
        std::vector<std::string> lines;
        std::string line;
        while (ReadLine(line))
            lines.push_back(line);
        return lines;
    }

    /// Sends `signal` to the child.
    void Kill(int signal) { kill(pid, signal); }

    /// Waits for the child to end; returns the raw wait status.
    int Wait() {
        if (!reaped) {
            waitpid(pid, &status, 0);
            reaped = true;
        }
        return status;
    }

  private:
    pid_t pid = -1;
    int readFd = -1;
    int status = 0;
    bool reaped = false;
    std::string buffer;
};

}  // namespace qv
