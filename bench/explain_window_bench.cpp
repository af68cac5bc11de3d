// Times, in the window, what a double-click on a factor does: list the cases behind the count,
// filter the Collection grid to them, switch to the Collection page and paint it.
//
//   QT_QPA_PLATFORM=offscreen explain_window_bench FILE [RUNS]     (default 5; median)

#include "BayesU.h"
#include "collection_page.h"
#include "main_form.h"

#include <QApplication>
#include <QTableView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: explain_window_bench FILE [RUNS]\n");
        return 64;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    MainF::TMainForm form;
    form.show();
    form.OpenCollection(QString::fromLocal8Bit(argv[1]));
    if (!form.Loaded()) {
        std::fprintf(stderr, "explain_window_bench: the collection did not load\n");
        return 1;
    }
    std::vector<double> times;
    std::size_t shown = 0;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        form.ShowCases({0, 0, 0});
        form.CollectionTabSheet->CollectionStringGrid->viewport()->repaint();
        times.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        shown = static_cast<std::size_t>(
            form.CollectionTabSheet->CollectionStringGrid->model()->rowCount());
        form.CollectionTabSheet->ShowAllCases();
    }
    std::sort(times.begin(), times.end());
    std::printf("cases behind one count, filtered and painted: %.4f s for %zu of %zu cases "
                "(median of %d; goal <= 0.3 s)\n",
                times[times.size() / 2], shown, form.Collection->Codes.CaseCount(), runs);
    return 0;
}
