#pragma once

// Tables in, collection files out: a CSV or ARFF table becomes a collection file that the
// core reads like a hand-written one, or is refused with the line and the reason.
//
//   table --CsvReader/ArffReader--> header and rows --ScanTable--> TTableScan
//         (first reading: which column is the result, every distinct text, each checked
//          against what a collection file can hold)
//   table --WriteCollection(TTableScan)--> comment, results header, definitions, one case
//         per row (second reading, streamed)
//
// Reading the table twice keeps memory to its distinct texts, however many rows it has. No
// Qt: the window and tessaro-import share it.

#include "collection_texts.h"
#include "collection_writer.h"
#include "csv_reader.h"
#include "output_file.h"
#include "table.h"
#include "table_scan.h"
#include "table_source.h"
