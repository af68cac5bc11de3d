// What the window's Predictions page keeps of a judged table: the collection is loaded, the
// table judged as the page judges it (PredictTable), and the bytes the kept rows hold are
// printed, a row and in all, with the process's resident memory before and after.
//
//   predictions_bench COLLECTION TABLE      (a collection file, a CSV or ARFF table)
//
// Goal: at most 40 bytes a row beyond the texts of the carried and actual cells.

#include "BayesU.h"
#include "TableImport.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace {

// The resident memory now, in bytes, from /proc.
std::size_t ResidentBytes() {
    std::ifstream status("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    status >> pages >> resident;
    return resident * 4096;
}

} // namespace

int main(int argc, char** argv) {
    using namespace BayesU;
    if (argc < 3) {
        std::fprintf(stderr, "usage: predictions_bench COLLECTION TABLE\n");
        return 64;
    }
    const TLoadResult loaded = LoadCheckCount(argv[1]);
    if (loaded.Outcome != TLoadOutcome::Loaded) {
        std::fprintf(stderr, "predictions_bench: %s is refused\n", argv[1]);
        return 1;
    }
    const std::shared_ptr<const TLoadedCollection> collection = loaded.Collection;
    const std::size_t before = ResidentBytes();
    TableImport::TTableToJudge input(TableImport::TTableSource{argv[2], std::nullopt});
    TProblem problem;
    TableImport::TTableToJudge::TFault fault = TableImport::TTableToJudge::TFault::None;
    if (!input.ReadHead(collection->Definitions, problem, fault)) {
        std::fprintf(stderr, "predictions_bench: %s is refused: %s\n", argv[2],
                     problem.Reason.c_str());
        return 1;
    }
    const TPredictions predictions =
        PredictTable(collection, DefaultChosens(collection->KnowledgeBase), input.Rows(),
                     input.JudgeOptions(*collection));
    const std::size_t after = ResidentBytes();

    const TPredictionRows& rows = predictions.Rows;
    std::size_t textBytes = 0;
    const std::size_t carried = predictions.Judge ? predictions.Judge->Layout().Carried.size() : 0;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        for (std::size_t c = 0; c < carried; ++c) {
            textBytes += rows.Carried(k, c).size();
        }
        textBytes += rows.ActualText(k).size();
    }
    const double perRow = rows.empty() ? 0.0
                                       : static_cast<double>(rows.Bytes() - textBytes) /
                                             static_cast<double>(rows.size());
    std::printf("%zu rows kept in %.1f MiB: %.1f bytes a row beyond %.1f MiB of cell texts "
                "(goal <= 40)\n",
                rows.size(), static_cast<double>(rows.Bytes()) / 1048576.0, perRow,
                static_cast<double>(textBytes) / 1048576.0);
    std::printf("resident memory: %.1f MiB with the collection, %.1f MiB more after judging\n",
                static_cast<double>(before) / 1048576.0,
                static_cast<double>(after - before) / 1048576.0);
    return 0;
}
