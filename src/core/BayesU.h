#pragma once

// The Bayesian core: everything from a collection file to the score table, with no user
// interface. The window and tessaro-score both run it as two calls:
//
//   file --LoadCheckCount--> TLoadedCollection (shared, never changed after)
//          reads the file into a TCompactCollection (each text once, each case a row of small
//          codes; LoadCollection, ReadPieces), checks and counts it in one pass over the rows
//          (CheckAndCount, into a TKnowledgeBase) and numbers the cases (EncodeCases)
//   TLoadedCollection + TChosens --ScoreChoices--> TScore
//          the chosen values (ChosenAssigns), their counts per result (SelectCaseResults),
//          the factor texts and products (BuildScoreTable), each product's share, decided
//          exactly (ComputeShares), and every rated factor in words (ExplainResult)
//
// Around the score, to explain it: BuildCountsTable (the counts as a table), CasesBehind (the
// cases behind a count, from the case codes), RunSelfCheck (leave-one-out, on the same codes)
// and CollectionGridText (the cases as the Collection page shows them).
//
// Many cases at once: a table's rows (TRowSource: a collection file's cases, TCollectionRows,
// or a CSV or ARFF table read elsewhere) are judged by a TJudge, each row's values matched to
// the value sets by column name, the top result decided exactly as the Shares page does;
// JudgeRows streams them through batches on every core, TEvaluator adds up how often the
// prediction is the actual result, and PredictTable keeps every row for a view.
//
// Texts are UTF-8 Strings that share storage; names, values and results compare by the
// same-text rule (equal once lower-cased).
//
// The types keep the names of the design, which do not all say what they hold:
//
//   TDefinitions      what a collection file declares: its value sets and results
//   TValueSet         an attribute: a name and the values it may take
//   TStringArray      a list of texts (a value set's values, the declared results)
//   TValueAssign      one "name = value": a chosen value of a value set
//   TKnowledgeBase    the counts of a collection: per result, and per value set and value
//   TEntry            a value set in the knowledge base: its name and a TValue per value
//   TValue            one value of a value set, with its count per result
//   TResult           a count with the text it belongs to: cases per result in the
//                     knowledge base, and, reused in a TResultList, the cases per entry
//                     that have the result and the chosen value
//   TChosen           the choice for one value set: a value (by index) and a rating 0 to 2
//   TScoreOptions     the class prior and the smoothing α, both off for the plain score;
//                     with a collection's value and case counts a TScoreModel
//   TResultList       one result's row of the calculation: its case count and the count
//                     of its cases with the chosen value of every entry
//   TScoreTable       the calculation as texts: a factor "rating * count / cases" per rated
//                     value set and result, and each result's product ("Probability")
//   TProblem          where and why a file was refused: line number and reason
//   TCaseCodes        the cases as numbers: each case's result and values as indexes
//
// An array type is the plural of its element: TValueSets, TEntries, TChosens, TResultLists.
// Routines are named for what they do to these (LoadCollection, SelectCaseResults,
// BuildScoreTable), report failure by returning false or nothing, and empty what they fill
// before filling it.

#include "bayes_string.h"
#include "case_codes.h"
#include "case_lists.h"
#include "case_results.h"
#include "check_count.h"
#include "choices.h"
#include "collection.h"
#include "collection_grid.h"
#include "collection_reader.h"
#include "collection_rows.h"
#include "compact_collection.h"
#include "counts_table.h"
#include "evaluation.h"
#include "explanation.h"
#include "file_names.h"
#include "judge.h"
#include "judge_stream.h"
#include "knowledge_base.h"
#include "message_text.h"
#include "number_text.h"
#include "pipeline.h"
#include "predictions.h"
#include "problem.h"
#include "row_score.h"
#include "score_options.h"
#include "score_table.h"
#include "self_check.h"
#include "shares.h"
#include "table_rows.h"
#include "text_rules.h"
