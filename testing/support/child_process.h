#pragma once
// The end of a child process that a test forked. Standard library and POSIX
// only, so the engine's tests use it without Qt.
#include <chrono>
#include <filesystem>
#include <functional>
#include <vector>

#include <sys/resource.h>
#include <sys/types.h>

namespace tessarin::testing {

// What exitStatusOf answers for a child that did not exit.
inline constexpr int endedBySignal = -1;
inline constexpr int killedAfterTheBound = -2;

// Waits for the forked `child` to end, at most `bound`, and answers its exit
// status. A child still running when the bound runs out is killed, so that
// no test leaves a process behind.
int exitStatusOf(pid_t child, std::chrono::milliseconds bound = std::chrono::seconds(30));

// Runs `inTheChild` in a forked child and answers the child's exit status:
// what `inTheChild` answered, or one of the values above (endedBySignal also
// where no child could be made). The child ends without the process's exit
// handlers, which belong to the parent.
int exitStatusOfForked(const std::function<int()>& inTheChild);

// A folder through which every user reaches what lies in it (each folder
// on its way lets others pass): the system's temporary folder where it does
// (a test run may make it private), else /tmp.
std::filesystem::path folderEveryUserReaches();

// Runs `work` in a child process that has become the user `uid` with the
// group `gid` and the further groups `groups` (as a user who is no root,
// whom file permissions and ownership bind), and answers the child's exit
// status: what `work` answers, or 126 where the child could not become that
// user. Only root can hand a process to another user.
int exitStatusAsUser(uid_t uid, gid_t gid, const std::vector<gid_t>& groups,
                     const std::function<int()>& work);

// What exitStatusUnderFileSizeLimit answers when the child could not set the
// limit.
inline constexpr int fileSizeLimitNotSet = 126;

// Runs `write` in a forked child whose files may not grow past `bytes`, with
// SIGXFSZ ignored, so that a write past the limit is refused instead of
// ending the child, and answers the child's exit status: what `write`
// answered, or one of the values above. The child ends without the
// process's exit handlers, which belong to the parent.
int exitStatusUnderFileSizeLimit(rlim_t bytes, const std::function<int()>& write);

} // namespace tessarin::testing
