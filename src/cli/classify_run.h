#pragma once

#include "BayesU.h"
#include "cli_options.h"
#include "table_output.h"

#include <memory>
#include <ostream>

namespace ScoreCli {

// --classify and --evaluate: judges every row of the table with the loaded collection and the
// ratings, and writes the rows as they are judged, or the evaluation at the end. Returns the
// exit code. A table that cannot be opened or read throws BayesU::IoError.
int RunClassify(const Options& options, std::shared_ptr<const BayesU::TLoadedCollection> loaded,
                const BayesU::TChosens& chosens, std::ostream& out, std::ostream& err,
                const OutputStyle& style);

} // namespace ScoreCli
