#pragma once

// File > Save Predictions: the rows of a judged table written as tessaro-score --classify
// --format csv writes them, by the same writer, so that a saved file and the command line's
// output are one format.

#include "BayesU.h"

#include <cstddef>
#include <functional>
#include <string>

namespace MainF {

// Writes the rows of Predictions to Path as CSV, with every result's product as --products
// adds them when Products is set. The file is replaced only once it is whole. Progress is told
// the rows written so far and may answer false to stop: then the file is left as it was and
// the answer is false. Throws TableImport::IoError naming the path and the reason.
bool SavePredictionsCsv(const BayesU::TPredictions& predictions, bool products,
                        const std::string& path,
                        const std::function<bool(std::size_t written)>& progress = {});

} // namespace MainF
