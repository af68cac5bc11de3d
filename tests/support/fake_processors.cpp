// Preloaded into the tests (FAKE_PROCESSORS=N scripts/test) to make every process of the suite
// believe it may run on TESSARO_FAKE_PROCESSORS processors, so that the suite is seen to pass
// whatever count the machine it runs on has: 1, 2, or more than this machine's cores. The
// programs only count the processors of their affinity mask, so a mask of processors that
// do not exist deceives them harmlessly.

#include <dlfcn.h>
#include <sched.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

extern "C" int sched_getaffinity(pid_t pid, std::size_t size, cpu_set_t* set) {
    const char* text = std::getenv("TESSARO_FAKE_PROCESSORS");
    std::size_t count = 0;
    if (text == nullptr ||
        std::from_chars(text, text + std::strlen(text), count).ec != std::errc{} || count == 0) {
        using Real = int (*)(pid_t, std::size_t, cpu_set_t*);
        static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "sched_getaffinity"));
        return real(pid, size, set);
    }
    if (count > size * 8) {
        errno = EINVAL; // as the kernel says of a set too small for its processors
        return -1;
    }
    CPU_ZERO_S(size, set);
    for (std::size_t cpu = 0; cpu < count; ++cpu) {
        CPU_SET_S(cpu, size, set);
    }
    return 0;
}
