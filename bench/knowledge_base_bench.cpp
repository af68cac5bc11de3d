// Times the counting of the tests' record pipeline and the selection on a synthetic collection
// held in memory as records (one pooled String per distinct text).
//
//   knowledge_base_bench [CASES] [VALUESETS] [VALUES] [RESULTS]     (default 1000000 10 5 3)

#include "case_results.h"
#include "choices.h"
#include "record_pipeline.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A missing argument takes the fallback, while text that does not start with a number is read as
// 0.
std::size_t Argument(int argc, char** argv, int at, std::size_t fallback) {
    return argc > at ? static_cast<std::size_t>(std::strtoull(argv[at], nullptr, 10)) : fallback;
}

// The double representation keeps fractions of a millisecond, which the short selection time
// needs.
double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

} // namespace

int main(int argc, char** argv) {
    using namespace BayesU;
    using namespace Records;
    const std::size_t cases = Argument(argc, argv, 1, 1'000'000);
    const std::size_t sets = Argument(argc, argv, 2, 10);
    const std::size_t values = Argument(argc, argv, 3, 5);
    const std::size_t results = Argument(argc, argv, 4, 3);

    StringPool pool;
    TValueCollection collection;
    for (std::size_t k = 0; k < results; ++k) {
        collection.Results.push_back(pool.intern("r" + std::to_string(k)));
    }
    for (std::size_t i = 0; i < sets; ++i) {
        TValueSet set{pool.intern("s" + std::to_string(i)), {}};
        // The value texts repeat in every set, so the pool is asked for "v0" once per set, whereas
        // set names differ.
        for (std::size_t j = 0; j < values; ++j) {
            set.Values.push_back(pool.intern("v" + std::to_string(j)));
        }
        collection.ValueSets.push_back(set);
    }
    // A cheap deterministic mix, so that the counts are spread but reproducible.
    std::uint64_t state = 88172645463325252ULL;
    // The state is captured by reference, so each call continues one sequence. It must start
    // nonzero, since shifts and XORs would keep a zero at zero, and range must be nonzero for the
    // remainder.
    auto next = [&state](std::size_t range) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<std::size_t>(state % range);
    };
    collection.ValueLists.resize(cases);
    for (TValueList& valueList : collection.ValueLists) {
        // The result is drawn before the values, and the values in set order; another order would
        // change the counts for the same arguments.
        valueList.Result = collection.Results[next(results)];
        valueList.Assigns.reserve(sets);
        for (const TValueSet& set : collection.ValueSets) {
            // Each case assigns every set exactly once: 10 million assignments with the defaults.
            valueList.Assigns.push_back({set.Name, set.Values[next(values)]});
        }
    }

    // The clock starts only now, so generating the cases is not timed.
    const auto counting = std::chrono::steady_clock::now();
    TKnowledgeBase kb;
    BuildKnowledgeBase(collection, kb);
    const double countingMs = MillisecondsSince(counting);

    const auto selecting = std::chrono::steady_clock::now();
    TResultLists lists;
    // Choosing the default values and turning them into assignments happens inside the timed span
    // too.
    const bool selected =
        SelectCaseResults(kb, ChosenAssigns(collection, DefaultChosens(kb)), lists);
    const double selectingMs = MillisecondsSince(selecting);

    std::printf("cases %zu, value sets %zu, values %zu, results %zu\n", cases, sets, values,
                results);
    std::printf("BuildKnowledgeBase %.1f ms; SelectCaseResults %.3f ms (%s)\n", countingMs,
                selectingMs, selected ? "ok" : "failed");
    // With the defaults, expect roughly 333,000, a third of the cases.
    std::printf("first result count %u\n", kb.Results.empty() ? 0u : kb.Results[0].Count);
    return selected ? 0 : 1;
}
