/*
 * Installs seccomp filters written as classic BPF programs. Each filter loads the system call
 * number, and refuseCalls also loads one argument, then answers with allow, an errno or killing
 * the process. install is shared by both and ends the process if the kernel refuses the filter.
 */
#include "support/system_call_filter.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <iterator>

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

namespace tessarin::testing {
namespace {

void install(sock_filter* filter, std::size_t length) {
    const sock_fprog program{static_cast<unsigned short>(length), filter};
    // Without no_new_privs the kernel lets only privileged processes install a filter.
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
        std::_Exit(90);
}

} // namespace

void refuseCalls(int call, int arg, std::uint32_t value, bool whole, int error) {
    // A call other than `call` jumps over two instructions to ALLOW. On a match its argument is
    // tested, and a hit skips ALLOW to reach the errno return. Only the first 32 bits of the
    // argument are loaded.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, std::uint32_t(call), 0, 2),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS,
                 std::uint32_t(offsetof(seccomp_data, args) + arg * sizeof(std::uint64_t))),
        BPF_JUMP(BPF_JMP | (whole ? BPF_JEQ : BPF_JSET) | BPF_K, value, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (std::uint32_t(error) & SECCOMP_RET_DATA)),
    };
    install(filter, std::size(filter));
}

void refuseFilesWithoutName() {
    // The flag's own bit: O_TMPFILE holds O_DIRECTORY too, and the folders
    // are still read.
    refuseCalls(__NR_openat, 2, O_TMPFILE & ~O_DIRECTORY, false, EOPNOTSUPP);
}

void endOnFolderListing() {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
#ifdef __NR_getdents
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_getdents, 2, 0),
#else
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_getdents64, 2, 0),
#endif
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_getdents64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
    };
    install(filter, std::size(filter));
}

} // namespace tessarin::testing
