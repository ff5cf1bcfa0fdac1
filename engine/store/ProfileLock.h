#pragma once
#include <filesystem>
#include <string>

namespace qv {

/// An exclusive, advisory hold on one profile for as long as this object holds it: two copies of
/// the game writing one profile would each keep whichever value it wrote last, a state neither was
/// ever in. The hold is a BSD lock on "<profile>.lock" beside the profile, which also names the
/// holding process so that a second copy can say who has it. The kernel drops the lock when the
/// process dies, however it dies (kill -9 included), so a stale lock file never blocks a start.
///
/// Main thread only. A lock file that cannot be created (read-only folder) counts as acquired:
/// nothing can be written there anyway, so there is nothing to protect.
class ProfileLock {
  public:
    /// Holds nothing.
    ProfileLock() = default;
    /// Releases the hold.
    ~ProfileLock();
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

    /// Releases what was held, then tries to hold the profile `profileFile`, without waiting.
    /// Returns false when another holder has it; HolderPid and HolderText then tell who.
    bool Acquire(const std::filesystem::path& profileFile);
    /// Lets the profile go (and leaves the lock file in place: removing it would race a new
    /// holder). Safe to call when nothing is held.
    void Release();

    /// True while this object holds a lock.
    bool Held() const { return fd >= 0; }
    /// After a refused Acquire: the process id the lock file names, or 0 when it names none.
    long HolderPid() const { return holderPid; }
    /// After a refused Acquire: "process 1234 (quorvex)", or "another process" when unknown.
    const std::string& HolderText() const { return holderText; }

    /// The lock file of `profileFile` ("<profile>.lock").
    static std::filesystem::path LockFileOf(const std::filesystem::path& profileFile);

  private:
    int fd = -1;
    long holderPid = 0;
    std::string holderText;
};

}  // namespace qv
