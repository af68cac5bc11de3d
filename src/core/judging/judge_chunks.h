#pragma once

// The judging of a table read in chunks (table_chunks.h): every thread takes the next chunk in
// table order, reads it with a reader of its own, cuts its rows into batches of its own, judges
// them and prepares their texts, so that a row's cells are written and read on one core; the
// calling thread, between chunks of its own, hands the prepared rows to the sink strictly in
// table order. A few chunks per thread are in flight and the texts prepared ahead of the sink
// stay within a budget, so memory is bounded whatever the length of the table and whatever a
// row holds.

#include "judge_stream.h"
#include "table_chunks.h"

#include <cstddef>
#include <memory>

namespace BayesU {

// JudgeRows for Table's chunks, as Plan cuts them first, on Team's threads, after RowsBefore
// rows taken already.
TJudgeOutcome JudgeChunks(const TJudge& judge, TChunkedTable& table,
                          std::unique_ptr<TChunkPlan> plan, TJudgedRows& sink,
                          const TJudgeControl& control, TThreadTeam& team, std::size_t rowsBefore,
                          TProblem& problem);

} // namespace BayesU
