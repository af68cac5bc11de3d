#pragma once

// The Bayesian core: everything from a collection file to the score table, with no user
// interface.
//
//   file --LoadCollection--> TValueCollection --CheckCollection--> accepted collection
//        --BuildKnowledgeBase--> TKnowledgeBase (counts per result and per value)
//        --SelectCaseResults(chosen values)--> TResultLists
//        --BuildScoreTable(ratings)--> factor texts, weights and products
//
// The window and tessaro-score run the first three steps as one, LoadCheckCount, which reads
// into a TCompactCollection (texts numbered once, each case a row of small codes) and checks
// and counts it in one pass (CheckAndCount); ScoreChoices runs the last two. LoadCollection,
// CheckCollection and BuildKnowledgeBase over records remain for small collections and tests.
//
// Texts are UTF-8 Strings that share storage; names, values and results compare by the
// same-text rule (equal once lower-cased).

#include "bayes_string.h"
#include "case_codes.h"
#include "case_results.h"
#include "check_count.h"
#include "choices.h"
#include "collection.h"
#include "collection_check.h"
#include "collection_grid.h"
#include "collection_reader.h"
#include "compact_collection.h"
#include "file_names.h"
#include "knowledge_base.h"
#include "pipeline.h"
#include "problem.h"
#include "score_table.h"
#include "text_rules.h"
