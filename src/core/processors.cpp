/*
 * Works out how many threads to use from two limits: the processors the scheduler lets this
 * process run on, and the CPU time its cgroups grant. The smaller one wins. For the quota, the
 * process's cgroup list is read line by line, and each line that can carry a CPU quota starts a
 * walk from its folder up to the hierarchy's root, since a cgroup above may be tighter. What
 * cannot be read or parsed counts as no quota, so the answer falls back to the affinity alone.
 */
#include "processors.h"

#include "text_rules.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

namespace BayesU {

namespace {

// A file's whole text; nothing when it cannot be read (no such controller, no such cgroup).
std::optional<std::string> textOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(in)), {});
    if (in.bad()) {
        return std::nullopt;
    }
    return text;
}

// A whole text as a number, nothing for anything else.
template <typename Number> std::optional<Number> numberOf(std::string_view text) {
    // from_chars skips no white space and stops at the first character that does not fit, so the
    // end it reached is compared too: "12x" gives nothing, and so does an empty text.
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return number;
}

// Rounds up by quotient and remainder, as adding period - 1 to the quota first could overflow:
// 250000 and 100000 give 2, and 1 more for the rest.
std::optional<std::size_t> processorsOf(std::uint64_t quota, std::uint64_t period) {
    if (quota == 0 || period == 0) {
        return std::nullopt;
    }
    // A quota of part of a processor still needs a thread.
    return static_cast<std::size_t>(quota / period + (quota % period != 0 ? 1 : 0));
}

// An absent quota leaves least as it is, so a cgroup without a limit does not hide one found
// elsewhere.
void takeSmaller(std::optional<std::size_t>& least, std::optional<std::size_t> quota) {
    if (quota && (!least || *quota < *least)) {
        least = quota;
    }
}

// The cgroup at Path and those above it up to the hierarchy's root, in Base.
template <typename Quota>
void eachCgroupUp(const std::string& base, std::string_view path, const Quota& quotaIn) {
    // With the path "/a/b" the folders are base + "/a/b", base + "/a" and base; "/" loses its
    // slash here and gives base once.
    std::string at(Trim(path));
    while (!at.empty() && at.back() == '/') {
        at.pop_back();
    }
    while (true) {
        quotaIn(base + at);
        if (at.empty()) {
            return;
        }
        const auto slash = at.rfind('/');
        at.erase(slash == std::string::npos ? 0 : slash);
    }
}

bool namesCpu(std::string_view controllers) {
    while (!controllers.empty()) {
        const auto comma = controllers.find(',');
        // Whole names are compared: "cpu,cpuacct" matches, while "cpuset" or "cpuacct" alone does
        // not.
        if (controllers.substr(0, comma) == "cpu") {
            return true;
        }
        controllers = comma == std::string_view::npos ? "" : controllers.substr(comma + 1);
    }
    return false;
}

} // namespace

std::size_t AffinityProcessors() {
    // A set as large as the kernel's, grown until the kernel takes it, as nproc does: a fixed
    // cpu_set_t holds only 1,024 processors.
    for (std::size_t count = 1024; count <= (std::size_t{1} << 22); count *= 2) {
        const std::unique_ptr<cpu_set_t, void (*)(cpu_set_t*)> set(
            CPU_ALLOC(count), [](cpu_set_t* s) { CPU_FREE(s); });
        if (!set) {
            return 0;
        }
        const std::size_t size = CPU_ALLOC_SIZE(count);
        if (::sched_getaffinity(0, size, set.get()) == 0) {
            return static_cast<std::size_t>(CPU_COUNT_S(size, set.get()));
        }
        // EINVAL tells that the set is smaller than the kernel's mask, so the next round doubles
        // it. A larger set would not cure another error.
        if (errno != EINVAL) {
            return 0;
        }
    }
    return 0;
}

std::optional<std::size_t> QuotaProcessors(std::string_view cpuMax) {
    const std::string_view text = Trim(cpuMax);
    const auto space = text.find(' ');
    if (space == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view quota = text.substr(0, space);
    const auto period = numberOf<std::uint64_t>(Trim(text.substr(space + 1)));
    if (quota == "max" || !period) {
        return std::nullopt;
    }
    const auto granted = numberOf<std::uint64_t>(quota);
    return granted ? processorsOf(*granted, *period) : std::nullopt;
}

std::optional<std::size_t> QuotaProcessors(std::string_view cfsQuota, std::string_view cfsPeriod) {
    // Read as signed, because -1 is how v1 says there is no quota; the test below turns it away
    // before the cast to unsigned.
    const auto quota = numberOf<std::int64_t>(Trim(cfsQuota));
    const auto period = numberOf<std::uint64_t>(Trim(cfsPeriod));
    if (!quota || *quota <= 0 || !period) {
        return std::nullopt;
    }
    return processorsOf(static_cast<std::uint64_t>(*quota), *period);
}

std::optional<std::size_t> CgroupQuotaProcessors(const TProcessorFiles& files) {
    const std::optional<std::string> cgroups = textOf(files.Cgroups);
    if (!cgroups) {
        return std::nullopt;
    }
    std::optional<std::size_t> least;
    std::istringstream lines(*cgroups);
    for (std::string line; std::getline(lines, line);) {
        const auto first = line.find(':');
        // Only the first two colons separate fields, so a path may hold colons itself. "0::/a" has
        // no controllers and is v2; "4:cpu,cpuacct:/a" is v1.
        const auto second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos) {
            continue;
        }
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const std::string_view path = std::string_view(line).substr(second + 1);
        if (controllers.empty()) {
            eachCgroupUp(files.CgroupRoot, path, [&](const std::string& folder) {
                if (const auto text = textOf(folder + "/cpu.max")) {
                    takeSmaller(least, QuotaProcessors(*text));
                }
            });
        } else if (namesCpu(controllers)) {
            // In v1 the folder under the root carries the controllers' names as the line lists
            // them, such as "/cpu,cpuacct".
            eachCgroupUp(files.CgroupRoot + "/" + controllers, path,
                         [&](const std::string& folder) {
                             const auto quota = textOf(folder + "/cpu.cfs_quota_us");
                             const auto period = textOf(folder + "/cpu.cfs_period_us");
                             if (quota && period) {
                                 takeSmaller(least, QuotaProcessors(*quota, *period));
                             }
                         });
        }
    }
    return least;
}

std::size_t UsableProcessors(const TProcessorFiles& files) {
    // An unknown affinity, 0, counts as one processor. With 8 processors and a quota worth 3, the
    // result is 3.
    std::size_t processors = std::max<std::size_t>(AffinityProcessors(), 1);
    if (const std::optional<std::size_t> quota = CgroupQuotaProcessors(files)) {
        processors = std::min(processors, *quota);
    }
    return std::max<std::size_t>(processors, 1);
}

} // namespace BayesU
