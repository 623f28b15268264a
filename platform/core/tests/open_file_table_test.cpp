// An open asks the system about the file it opened once: the identity it
// learns then is what it holds against the name afterwards.
#include "core/open_file_table.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <map>
#include <string>
#include <thread>

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace tessarin;
namespace fs = std::filesystem;

namespace {

// The calls that ask the system about an open file (fstat; fstatat and
// statx on a descriptor alone), by the descriptor asked about, that `work`
// makes on a thread of its own; each is let through unchanged. Empty with
// `failure` set where the system cannot tell them.
std::map<int, int> fileStatusCallsOf(const std::function<void()>& work, std::string& failure) {
    std::map<int, int> calls;
    std::promise<int> listenerMade;
    std::future<int> listener = listenerMade.get_future();
    const int done = ::eventfd(0, EFD_CLOEXEC);
    std::thread worker([&] {
        // The filter holds for this thread alone, and ends with it.
        sock_filter filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fstat, 8, 0),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_newfstatat, 2, 0),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_statx, 3, 0),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS,
                     std::uint32_t(offsetof(seccomp_data, args) + 3 * sizeof(std::uint64_t))),
            BPF_JUMP(BPF_JMP | BPF_JA, 1, 0, 0),
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS,
                     std::uint32_t(offsetof(seccomp_data, args) + 2 * sizeof(std::uint64_t))),
            BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, AT_EMPTY_PATH, 1, 0),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
        };
        const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
        const int fd = ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
                           ? int(::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER,
                                           SECCOMP_FILTER_FLAG_NEW_LISTENER, &program))
                           : -1;
        listenerMade.set_value(fd < 0 ? -errno : fd);
        if (fd >= 0)
            work();
        const std::uint64_t one = 1;
        (void)!::write(done, &one, sizeof one);
    });
    const int fd = listener.get();
    if (fd < 0)
        failure = std::string("no filter with a listener: ") + std::strerror(-fd);
    for (bool ended = fd < 0; !ended;) {
        pollfd waits[] = {{fd, POLLIN, 0}, {done, POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0)
            continue;
        if (waits[0].revents & POLLIN) {
            seccomp_notif call{};
            if (::ioctl(fd, SECCOMP_IOCTL_NOTIF_RECV, &call) != 0)
                continue;
            ++calls[int(call.data.args[0])];
            seccomp_notif_resp answer{};
            answer.id = call.id;
            answer.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
            (void)::ioctl(fd, SECCOMP_IOCTL_NOTIF_SEND, &answer);
        } else if (waits[1].revents & POLLIN) {
            ended = true;
        }
    }
    worker.join();
    if (fd >= 0)
        ::close(fd);
    ::close(done);
    return calls;
}

TEST(OpenFileTable, AsksTheSystemAboutTheFileItOpenedOnce) {
    tessarin::testing::TempFolder temp;
    const fs::path file = temp.path() / "TABELLE.DBF";
    std::ofstream(file) << "x";
    for (const auto access : {OpenFileTable::Access::ReadOnly, OpenFileTable::Access::ReadWrite}) {
        int fd = -1;
        std::string error;
        std::string failure;
        const std::map<int, int> calls = fileStatusCallsOf(
            [&] { fd = OpenFileTable::open(file, access, OpenFileTable::Share::Shared, error); }, failure);
        ASSERT_TRUE(failure.empty()) << failure;
        ASSERT_GE(fd, 0) << error;
        EXPECT_EQ(calls.count(fd) ? calls.at(fd) : 0, 1);
        OpenFileTable::close(fd);
    }
}

} // namespace
