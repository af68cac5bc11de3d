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
// Around the score, to explain it: ComputeShares (each product's share of the sum, decided
// exactly), ExplainResult (each factor in words), BuildCountsTable, CasesBehind (the cases
// behind a count, from the cases as numbers that EncodeCases reads through the rows of a
// TCompactCollection) and RunSelfCheck (leave-one-out, on the same numbers).
//
// Texts are UTF-8 Strings that share storage; names, values and results compare by the
// same-text rule (equal once lower-cased).
//
// The types keep the names of the design, which do not all say what they hold:
//
//   TValueCollection  a whole collection file: its value sets, results and cases
//   TValueSet         an attribute: a name and the values it may take
//   TStringArray      a list of texts (a value set's values, the declared results)
//   TValueAssign      one "name = value" line of a case
//   TValueList        a case: its result and its "name = value" assignments
//   TKnowledgeBase    the counts of a collection: per result, and per value set and value
//   TEntry            a value set in the knowledge base: its name and a TValue per value
//   TValue            one value of a value set, with its count per result
//   TResult           a count with the text it belongs to: cases per result in the
//                     knowledge base, and, reused in a TResultList, the cases per entry
//                     that have the result and the chosen value
//   TChosen           the choice for one value set: a value (by index) and a rating 0 to 2
//   TResultList       one result's row of the calculation: its case count and the count
//                     of its cases with the chosen value of every entry
//   TScoreTable       the calculation as texts: a factor "rating * count / cases" per rated
//                     value set and result, and each result's product ("Probability")
//   TProblem          where and why a file was refused: line number and reason
//   TCaseCodes        the cases as numbers: each case's result and values as indexes
//
// An array type is the plural of its element: TValueSets, TValueLists, TEntries, TChosens,
// TResultLists. Routines are named for what they do to these (LoadCollection,
// CheckCollection, BuildKnowledgeBase, SelectCaseResults, BuildScoreTable), report
// failure by returning false, and empty what they fill before filling it.

#include "bayes_string.h"
#include "case_codes.h"
#include "case_lists.h"
#include "case_results.h"
#include "check_count.h"
#include "choices.h"
#include "collection.h"
#include "collection_check.h"
#include "collection_grid.h"
#include "collection_reader.h"
#include "compact_collection.h"
#include "counts_table.h"
#include "explanation.h"
#include "file_names.h"
#include "knowledge_base.h"
#include "pipeline.h"
#include "problem.h"
#include "score_table.h"
#include "self_check.h"
#include "shares.h"
#include "text_rules.h"
