#include "engine/store/ProfileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace qv {

namespace {

// The short name of a running process, from /proc; empty when it cannot be read.
std::string ProcessName(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

}  // namespace

ProfileLock::~ProfileLock() {
    Release();
}

std::filesystem::path ProfileLock::LockFileOf(const std::filesystem::path& profileFile) {
    std::filesystem::path out = profileFile;
    out += ".lock";
    return out;
}

bool ProfileLock::Acquire(const std::filesystem::path& profileFile) {
    Release();
    holderPid = 0;
    holderText.clear();
    std::filesystem::path lockFile = LockFileOf(profileFile);
    int opened = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (opened < 0)
        opened = open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (opened < 0)
        return true;  // no lock file can exist here, so no other copy can write here either
    if (flock(opened, LOCK_EX | LOCK_NB) != 0) {
        // Someone holds it: the file names who (written by that holder after it got the lock).
        char buffer[64] = {};
        ssize_t n = pread(opened, buffer, sizeof buffer - 1, 0);
        close(opened);
        if (n > 0)
            holderPid = std::strtol(buffer, nullptr, 10);
        if (holderPid > 0) {
            std::string name = ProcessName(holderPid);
            holderText = "process " + std::to_string(holderPid);
            if (!name.empty())
                holderText += " (" + name + ")";
        } else {
            holderText = "another process";
        }
        return false;
    }
    fd = opened;
    // A failed write only costs the name in the other copy's message; the lock itself holds.
    std::string pid = std::to_string(static_cast<long>(getpid())) + "\n";
    if (ftruncate(fd, 0) == 0) {
        ssize_t written = pwrite(fd, pid.data(), pid.size(), 0);
        (void)written;
    }
    return true;
}

void ProfileLock::Release() {
    if (fd < 0)
        return;
    flock(fd, LOCK_UN);
    close(fd);
    fd = -1;
}

}  // namespace qv
