// Times what explains a score against the load it builds on, on a collection file (made by
// gen_collection): the load (read, check, count, number the cases), the list of cases behind
// one count (what the Collection page's filter runs), and the leave-one-out self-check with
// every value set rated 1.
//
//   explain_bench FILE [RUNS]     (default 3 runs; the median of each is printed)

#include "BayesU.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    using namespace BayesU;
    if (argc < 2) {
        std::fprintf(stderr, "usage: explain_bench FILE [RUNS]\n");
        return 64;
    }
    const std::string path = argv[1];
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    std::vector<double> loads;
    std::vector<double> filters;
    std::vector<double> checks;
    std::size_t shown = 0;
    TSelfCheck last;
    for (int run = 0; run < runs; ++run) {
        // Each run loads afresh, as the window does: the one pipeline, whose case codes are
        // read through the compact rows.
        Clock::time_point start = Clock::now();
        const TLoadResult load = LoadCheckCount(path);
        if (load.Outcome != TLoadOutcome::Loaded) {
            std::fprintf(stderr, "explain_bench: %s is not a correct collection\n", path.c_str());
            return 1;
        }
        const TKnowledgeBase& knowledgeBase = load.Collection->KnowledgeBase;
        const TCaseCodes& codes = load.Collection->Codes;
        loads.push_back(SecondsSince(start));

        start = Clock::now();
        shown = CasesBehind(codes, {0, 0, 0}).size();
        filters.push_back(SecondsSince(start));

        start = Clock::now();
        const auto check = RunSelfCheck(knowledgeBase, codes, DefaultChosens(knowledgeBase));
        checks.push_back(SecondsSince(start));
        last = *check;
    }
    const double load = Median(loads);
    const double check = Median(checks);
    std::printf("cases: %zu; medians of %d runs\n", last.Cases, runs);
    std::printf("load (read, check, count, number the cases): %.3f s\n", load);
    std::printf("cases behind one count (%zu cases):          %.4f s\n", shown, Median(filters));
    std::printf(
        "self-check:                                   %.3f s (%.2f x the load; goal <= 2)\n",
        check, check / load);
    std::printf("self-check decided exactly: %zu of %zu cases; %s\n", last.ExactDecisions,
                last.Cases, SelfCheckSummary(last, ".").c_str());

    // The worst case for the self-check: as many cases, each of a third result that leaves
    // two candidates whose products are equal (3/7 · 5/7 against 5/7 · 3/7), so that every
    // case takes the exact comparison.
    TKnowledgeBase tied;
    tied.Results = {{7, String("a")}, {7, String("b")}, {1, String("c")}};
    tied.Entries = {{String("s1"), {{String("v"), {{3}, {5}, {1}}}}},
                    {String("s2"), {{String("v"), {{5}, {3}, {1}}}}}};
    const std::size_t caseCount = last.Cases;
    const TCaseCodes codes(2, std::vector<std::uint32_t>(caseCount, 2),
                           std::vector<std::uint32_t>(2 * caseCount, 0));
    std::vector<double> exactTimes;
    std::size_t exactCases = 0;
    for (int run = 0; run < runs; ++run) {
        const Clock::time_point start = Clock::now();
        const auto tiedCheck = RunSelfCheck(tied, codes, DefaultChosens(tied));
        exactTimes.push_back(SecondsSince(start));
        exactCases = tiedCheck->ExactDecisions;
    }
    std::printf("self-check with every case tied exactly (%zu decided exactly): %.3f s\n",
                exactCases, Median(exactTimes));
    return 0;
}
