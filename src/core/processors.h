#pragma once

// How many threads a fan-out should use: as many as the processors this process may run on,
// which a machine's core count overstates under taskset, in a container's cpuset or a cgroup
// with a CPU quota. Asked of the system on each call, so that nothing is remembered between
// runs.
//
// Tests that depend on a count state it in the options of what they call (TPieceOptions'
// Pieces, TJudgeControl's and TSelfCheckControl's Threads); the whole suite is run with a
// faked count by preloading tests/support/fake_processors.c (FAKE_PROCESSORS=N scripts/test).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace BayesU {

// Where the system tells of the process's cgroups (for tests: a folder laid out the same way).
struct TProcessorFiles {
    std::string Cgroups = "/proc/self/cgroup"; // "ID:CONTROLLERS:PATH" lines
    std::string CgroupRoot = "/sys/fs/cgroup"; // where the hierarchies are mounted
};

// The processors in the process's affinity mask, as nproc counts them; 0 when the system does
// not say.
std::size_t AffinityProcessors();

// The processors' worth of time a CPU quota grants, rounded up; nothing without a quota.
// Cgroup v2: "QUOTA PERIOD" or "max PERIOD" (cpu.max); v1: cpu.cfs_quota_us (-1 for none) and
// cpu.cfs_period_us. Nothing for a text that is neither.
std::optional<std::size_t> QuotaProcessors(std::string_view cpuMax);
std::optional<std::size_t> QuotaProcessors(std::string_view cfsQuota, std::string_view cfsPeriod);

// The smallest quota of the process's cgroup and the cgroups above it, in either version;
// nothing when none is set or the files cannot be read.
std::optional<std::size_t> CgroupQuotaProcessors(const TProcessorFiles& files = {});

// The threads to use: the affinity's processors, no more than the quota grants, at least 1.
std::size_t UsableProcessors(const TProcessorFiles& files = {});

} // namespace BayesU
