#include "decoder_sandbox.h"

#include "unique_fd.h"

#include <fcntl.h>
#include <linux/landlock.h>
#include <sched.h>
#include <seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace xol::engine {
namespace {

// A decoder serves many requests; past this much processor time in all it ends and a fresh one
// takes its place, so no request can raise its own clock beyond one bound.
constexpr rlim_t kLifetimeCpuSeconds = 600;

// Landlock rights of later ABI versions than the build headers may know.
constexpr std::uint64_t kAccessRefer = 1ULL << 13;    // ABI 2
constexpr std::uint64_t kAccessTruncate = 1ULL << 14; // ABI 3
constexpr std::uint64_t kNetBindTcp = 1ULL << 0;      // ABI 4
constexpr std::uint64_t kNetConnectTcp = 1ULL << 1;
constexpr std::uint64_t kScopeAbstractUnixSocket = 1ULL << 0; // ABI 6
constexpr std::uint64_t kScopeSignal = 1ULL << 1;

// The ruleset attributes of every ABI; the kernel takes the prefix its version knows.
struct RulesetAttributes {
    std::uint64_t handledFileSystem = 0;
    std::uint64_t handledNetwork = 0;
    std::uint64_t scoped = 0;
};

std::uint64_t WriteRights(long abi) {
    std::uint64_t rights = LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_REMOVE_DIR | LANDLOCK_ACCESS_FS_REMOVE_FILE |
                           LANDLOCK_ACCESS_FS_MAKE_CHAR | LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG |
                           LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO | LANDLOCK_ACCESS_FS_MAKE_BLOCK |
                           LANDLOCK_ACCESS_FS_MAKE_SYM;
    if (abi >= 2) rights |= kAccessRefer;
    if (abi >= 3) rights |= kAccessTruncate;
    return rights;
}

bool AllowBeneath(int ruleset, const char* path, std::uint64_t rights) {
    UniqueFd folder(::open(path, O_PATH | O_CLOEXEC));
    if (!folder) return false;
    landlock_path_beneath_attr rule{};
    rule.allowed_access = rights;
    rule.parent_fd = folder.Get();
    return ::syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0) == 0;
}

struct FilterDeleter {
    void operator()(void* filter) const noexcept { seccomp_release(filter); }
};

} // namespace

bool ApplyResourceLimits(const DecoderLimits& limits) {
    bool all = true;
    const auto set = [&all](int resource, rlim_t value) {
        const rlimit limit{value, value};
        if (::setrlimit(resource, &limit) != 0) all = false;
    };
    set(RLIMIT_AS, static_cast<rlim_t>(limits.memoryMiB) << 20);
    set(RLIMIT_FSIZE, static_cast<rlim_t>(limits.diskMiB) << 20);
    set(RLIMIT_CORE, 0); // a crash leaves no core file behind
    const rlimit cpu{static_cast<rlim_t>(limits.cpuSeconds), kLifetimeCpuSeconds};
    if (::setrlimit(RLIMIT_CPU, &cpu) != 0) all = false;
    return all;
}

bool ArmRequestClock(const DecoderLimits& limits) {
    rusage usage{};
    if (::getrusage(RUSAGE_SELF, &usage) != 0) return false;
    const auto used = static_cast<rlim_t>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + 1);
    const rlim_t soft = used + limits.cpuSeconds;
    if (soft >= kLifetimeCpuSeconds) return false;
    const rlimit cpu{soft, kLifetimeCpuSeconds};
    return ::setrlimit(RLIMIT_CPU, &cpu) == 0;
}

std::uint32_t RestrictFileSystem(const std::string& temporaryFolder) {
    const long abi = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (abi < 1) return 0;
    RulesetAttributes attributes;
    attributes.handledFileSystem = WriteRights(abi);
    std::size_t size = sizeof(std::uint64_t);
    if (abi >= 4) {
        attributes.handledNetwork = kNetBindTcp | kNetConnectTcp; // handled with no rule: refused
        size = 2 * sizeof(std::uint64_t);
    }
    if (abi >= 6) {
        attributes.scoped = kScopeAbstractUnixSocket | kScopeSignal;
        size = sizeof attributes;
    }
    UniqueFd ruleset(static_cast<int>(::syscall(SYS_landlock_create_ruleset, &attributes, size, 0)));
    if (!ruleset) return 0;
    if (!AllowBeneath(ruleset.Get(), temporaryFolder.c_str(), WriteRights(abi))) return 0;
    const std::uint64_t fileRights = LANDLOCK_ACCESS_FS_WRITE_FILE | (abi >= 3 ? kAccessTruncate : 0);
    (void)AllowBeneath(ruleset.Get(), "/dev/null", fileRights); // libraries write nothing there that matters
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return 0;
    if (::syscall(SYS_landlock_restrict_self, ruleset.Get(), 0) != 0) return 0;
    return static_cast<std::uint32_t>(abi);
}

bool FilterSystemCalls() {
    std::unique_ptr<void, FilterDeleter> filter(seccomp_init(SCMP_ACT_ALLOW));
    if (!filter) return false;
    const auto deny = [&filter](int call, int error) { (void)seccomp_rule_add(filter.get(), SCMP_ACT_ERRNO(error), call, 0); };
    // No network and no new connection of any kind: the decoder speaks only on the socket it was given.
    deny(SCMP_SYS(socket), EACCES);
    // No program is started (the image library's delegates included), no process but threads.
    for (const int call : {SCMP_SYS(execve), SCMP_SYS(execveat), SCMP_SYS(fork), SCMP_SYS(vfork)}) deny(call, EPERM);
    deny(SCMP_SYS(clone3), ENOSYS); // its flags cannot be looked at; the C library falls back to clone
    (void)seccomp_rule_add(filter.get(), SCMP_ACT_ERRNO(EPERM), SCMP_SYS(clone), 1,
                           SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD, 0));
    // Nothing a picture decoder has any business with.
    for (const int call :
         {SCMP_SYS(ptrace), SCMP_SYS(process_vm_readv), SCMP_SYS(process_vm_writev), SCMP_SYS(mount), SCMP_SYS(umount2),
          SCMP_SYS(pivot_root), SCMP_SYS(chroot), SCMP_SYS(setns), SCMP_SYS(unshare), SCMP_SYS(keyctl), SCMP_SYS(add_key),
          SCMP_SYS(request_key), SCMP_SYS(bpf), SCMP_SYS(perf_event_open), SCMP_SYS(init_module), SCMP_SYS(finit_module),
          SCMP_SYS(delete_module), SCMP_SYS(kexec_load), SCMP_SYS(kexec_file_load), SCMP_SYS(reboot), SCMP_SYS(swapon),
          SCMP_SYS(swapoff), SCMP_SYS(acct), SCMP_SYS(userfaultfd), SCMP_SYS(io_uring_setup), SCMP_SYS(open_by_handle_at),
          SCMP_SYS(name_to_handle_at), SCMP_SYS(settimeofday), SCMP_SYS(clock_settime), SCMP_SYS(personality)})
        deny(call, EPERM);
    return seccomp_load(filter.get()) == 0;
}

} // namespace xol::engine
