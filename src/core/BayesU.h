#pragma once

// The Bayesian core: everything from a collection file to the score table, with no user
// interface.
//
//   file --LoadCollection--> TValueCollection --CheckCollection--> accepted collection
//        --BuildKnowledgeBase--> TKnowledgeBase (counts per result and per value)
//        --SelectCaseResults(chosen values)--> TResultLists
//        --BuildScoreTable(ratings)--> factor texts, weights and products
//
// Around the score, to explain it: ComputeShares (each product's share of the sum, decided
// exactly), ExplainResult (each factor in words), BuildCountsTable, CasesBehind (the cases
// behind a count, from the cases as numbers: EncodeCases) and RunSelfCheck (leave-one-out).
//
// Texts are UTF-8 Strings that share storage; names, values and results compare by the
// same-text rule (equal once lower-cased).

#include "bayes_string.h"
#include "case_codes.h"
#include "case_lists.h"
#include "case_results.h"
#include "choices.h"
#include "collection.h"
#include "collection_check.h"
#include "collection_grid.h"
#include "collection_reader.h"
#include "counts_table.h"
#include "explanation.h"
#include "file_names.h"
#include "knowledge_base.h"
#include "problem.h"
#include "score_table.h"
#include "self_check.h"
#include "shares.h"
#include "text_rules.h"
