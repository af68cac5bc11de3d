#pragma once

// Tables in, collection files out: a CSV or ARFF table becomes a collection file that the
// core reads like a hand-written one, or is refused with the line and the reason.
//
//   TTableSource --TOpenedTable--> the one way in for every path: the input opened once
//         (TTableBytes: through one of the core's byte sources, a stream copied as it is read
//         when it may have to be read again) and its kind told once (a CSV or ARFF table, a
//         collection file, or no text at all)
//   bytes --CsvReader/ArffReader--> header and rows of texts (ReadTable pushes them into a
//         TTableSink; TTableRows hands them out a row or a batch at a time); a large CSV
//         table is read in pieces side by side (table_pieces.h), in one encoding throughout
//         (table_reading.h)
//   rows --ScanTable--> TTableScan: which column is the result (by the one rule of
//         column_roles.h that judging takes its actual results by too), every distinct text of each
//         column counted and checked against what a collection file can hold, number columns
//         binned (binning.h), missing cells and results without rows settled, and every row
//         kept as a few bytes of codes (row_codes.h)
//   TTableScan --WriteCollection--> comment, results header, definitions, one case per row
//         from the codes, into an OutputFile that replaces its place only when complete
//
// ProposePlan reads a table once for a person to choose from (import_plan.h): each column's
// proposed role, the first rows, the counts; RunImport then imports by that plan.
//
// TTableToJudge opens a table to judge through the same way in, a CSV or ARFF table or a
// collection file, and hands the judge its rows (TTableRows, or the core's TCollectionRows), its
// head with the actual column decided by the same rule, and the placing of a number cell in the
// interval value the import made for its column (IntervalPlacers), for every kind of table.
//
// Memory depends on the distinct texts, not on the rows: the codes go to a temporary file
// past a megabyte. No Qt: the window and tessaro-import share it.

#include "binning.h"
#include "collection_texts.h"
#include "collection_writer.h"
#include "column_roles.h"
#include "import_plan.h"
#include "opened_table.h"
#include "output_file.h"
#include "table.h"
#include "table_input.h"
#include "table_pieces.h"
#include "table_reading.h"
#include "table_row_source.h"
#include "table_scan.h"
#include "table_to_judge.h"
