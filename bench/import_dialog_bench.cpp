// Opens the import dialog on a table as File > Import Table does, offscreen, and times the
// reading for its plan and the dialog's construction and first paint; says the longest text any
// label of the dialog holds, so that a table of huge names or cells can be seen to reach no
// widget whole. Peak memory: run it under /usr/bin/time.
//
//   QT_QPA_PLATFORM=offscreen import_dialog_bench TABLE

#include "TableImport.h"
#include "import_dialog.h"

#include <QApplication>
#include <QLabel>

#include <algorithm>
#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: import_dialog_bench TABLE\n");
        return 64;
    }
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::time_point from) {
        return std::chrono::duration<double>(Clock::now() - from).count();
    };
    auto start = Clock::now();
    const TableImport::TOpenedTable table(TableImport::TTableSource{argv[1], std::nullopt}, true);
    TableImport::TImportPlan plan;
    TableImport::TProblem problem;
    if (!TableImport::ProposePlan(table, {}, plan, problem)) {
        std::fprintf(stderr, "import_dialog_bench: %s\n",
                     BayesU::FormatProblem(table.Name(), problem).c_str());
        return 1;
    }
    const double planned = seconds(start);
    start = Clock::now();
    MainF::ImportDialog dialog(QStringLiteral("table"), plan, {}, nullptr);
    dialog.show();
    dialog.repaint();
    const double shown = seconds(start);
    qsizetype longest = 0;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        longest = std::max(longest, label->text().size());
    }
    std::printf("plan %.2f s, dialog %.3f s, %zu columns, longest label %lld characters\n", planned,
                shown, plan.Columns.size(), static_cast<long long>(longest));
    return 0;
}
