/*
 * Checks how the usable processor count comes about: a quota text is divided by its period, the
 * quotas along a cgroup path are compared, and the result is held against the thread's affinity
 * mask. The cgroup tests build a small tree in a scratch folder and change its files between
 * checks, so a TProcessorFiles made once sees new contents on the next call. The affinity test
 * works on the real mask of the running machine, unless the environment fakes a count.
 */
#include "processors.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace BayesU;

TEST(QuotaProcessors, CountsTheProcessorsAQuotaGrantsRoundedUp) {
    struct Row {
        const char* name;
        std::string cpuMax;
        std::optional<std::size_t> processors;
    };
    // The quotient is rounded up: 150000 / 100000 = 1.5 gives 2, and 0.5 gives 1. Text without a
    // usable quota and period gives no value rather than 0, so a caller can tell "no limit" from a
    // limit.
    const std::vector<Row> rows = {
        {"no quota", "max 100000\n", std::nullopt},
        {"one processor", "100000 100000\n", 1},
        {"half a processor still needs a thread", "50000 100000\n", 1},
        {"one and a half", "150000 100000\n", 2},
        {"a short period", "4000 1000", 4},
        {"no period", "150000\n", std::nullopt},
        {"not a number", "lots 100000\n", std::nullopt},
        {"a zero period", "100000 0\n", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(QuotaProcessors(row.cpuMax), row.processors) << row.name;
    }

    struct CfsRow {
        const char* name;
        std::string quota;
        std::string period;
        std::optional<std::size_t> processors;
    };
    // Here quota and period come as two texts, and -1 stands for no quota. 250000 / 100000 = 2.5
    // gives 3; a quota of 0 counts as none.
    const std::vector<CfsRow> cfsRows = {
        {"no quota", "-1\n", "100000\n", std::nullopt},
        {"two and a half", "250000\n", "100000\n", 3},
        {"a tenth", "10000\n", "100000\n", 1},
        {"a zero quota", "0\n", "100000\n", std::nullopt},
        {"not a number", "x\n", "100000\n", std::nullopt},
    };
    for (const CfsRow& row : cfsRows) {
        EXPECT_EQ(QuotaProcessors(row.quota, row.period), row.processors) << row.name;
    }
}

class CgroupQuota : public TestSupport::ScratchDir {
  protected:
    // The first member is the file that lists the process's cgroups, the second the root under
    // which their folders are looked up.
    TProcessorFiles files(const std::string& cgroups) {
        std::filesystem::create_directories(dir_ / "root");
        return {write("cgroup", cgroups), (dir_ / "root").string()};
    }
    // The folder is relative to the root, and "." means the root itself. A second put to the same
    // name replaces the text.
    void put(const std::string& folder, const std::string& name, const std::string& text) {
        std::filesystem::create_directories(dir_ / "root" / folder);
        write("root/" + folder + "/" + name, text);
    }
};

// The smallest quota of the process's cgroup and those above it counts, in either version.
TEST_F(CgroupQuota, TakesTheSmallestQuotaOfTheCgroupAndThoseAboveIt) {
    const TProcessorFiles v2 = files("0::/machine/job\n");
    EXPECT_EQ(CgroupQuotaProcessors(v2), std::nullopt);
    put("machine/job", "cpu.max", "max 100000\n");
    EXPECT_EQ(CgroupQuotaProcessors(v2), std::nullopt);
    put("machine", "cpu.max", "300000 100000\n");
    EXPECT_EQ(CgroupQuotaProcessors(v2), 3u);
    // 1.5 rounds up to 2, which is below the parent's 3.
    put("machine/job", "cpu.max", "150000 100000\n");
    EXPECT_EQ(CgroupQuotaProcessors(v2), 2u);
    put(".", "cpu.max", "100000 100000\n");
    EXPECT_EQ(CgroupQuotaProcessors(v2), 1u);
}

TEST_F(CgroupQuota, ReadsTheFirstVersionsCpuController) {
    // The folder is named by the whole controller list, "cpu,cpuacct", not by "cpu" alone.
    const TProcessorFiles v1 = files("12:pids:/job\n4:cpu,cpuacct:/job\n3:memory:/job\n0::/job\n");
    put("cpu,cpuacct/job", "cpu.cfs_quota_us", "-1\n");
    put("cpu,cpuacct/job", "cpu.cfs_period_us", "100000\n");
    EXPECT_EQ(CgroupQuotaProcessors(v1), std::nullopt);
    put("cpu,cpuacct", "cpu.cfs_quota_us", "200000\n");
    put("cpu,cpuacct", "cpu.cfs_period_us", "100000\n");
    EXPECT_EQ(CgroupQuotaProcessors(v1), 2u);
    // Only the cpu controller's folders are looked at.
    put("memory/job", "cpu.cfs_quota_us", "100000\n");
    put("cpuacct/job", "cpu.cfs_quota_us", "100000\n");
    EXPECT_EQ(CgroupQuotaProcessors(v1), 2u);
}

TEST_F(CgroupQuota, NoCgroupsNoQuota) {
    EXPECT_EQ(CgroupQuotaProcessors({(dir_ / "none").string(), dir_.string()}), std::nullopt);
    EXPECT_EQ(CgroupQuotaProcessors(files("garbage\n\n0:\n")), std::nullopt);
}

// The quota caps the count, which is never 0.
TEST_F(CgroupQuota, CapsTheUsableProcessors) {
    const TProcessorFiles v2 = files("0::/\n");
    EXPECT_EQ(UsableProcessors(v2), std::max<std::size_t>(AffinityProcessors(), 1));
    // A hundredth of a processor still rounds up to 1.
    put(".", "cpu.max", "1000 100000\n");
    EXPECT_EQ(UsableProcessors(v2), 1u);
}

// The count follows the affinity of the asking thread, as taskset sets it for a process; a
// count faked for the suite (tests/support/fake_processors.cpp) is the count asked for.
TEST(AffinityProcessors, CountsTheProcessorsTheThreadMayRunOn) {
    if (const char* faked = std::getenv("TESSARO_FAKE_PROCESSORS")) {
        EXPECT_EQ(AffinityProcessors(), std::stoul(faked));
        EXPECT_EQ(UsableProcessors(), std::stoul(faked));
        return;
    }
    cpu_set_t all;
    CPU_ZERO(&all);
    ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(AffinityProcessors(), static_cast<std::size_t>(CPU_COUNT(&all)));
    // The processor numbers need not start at 0 or be contiguous, so the pinning below picks from
    // the ones found here.
    std::vector<std::size_t> allowed;
    for (std::size_t cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
            allowed.push_back(cpu);
        }
    }
    for (std::size_t count = 1; count <= 2 && count <= allowed.size(); ++count) {
        std::size_t seen = 0;
        // On Linux affinity belongs to a thread, so pinning a helper leaves the test's own mask as
        // it was.
        std::thread pinned([&] {
            cpu_set_t some;
            CPU_ZERO(&some);
            for (std::size_t i = 0; i < count; ++i) {
                CPU_SET(allowed[i], &some);
            }
            // If pinning fails, seen stays 0 and the check after the join fails, since count is at
            // least 1.
            if (::sched_setaffinity(0, sizeof some, &some) == 0) {
                seen = AffinityProcessors();
            }
        });
        pinned.join();
        EXPECT_EQ(seen, count);
    }
}

} // namespace
