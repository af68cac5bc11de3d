#pragma once

// File > Import Table: a CSV or ARFF table becomes a collection file (TableImport), which the
// window then loads like any other, so that everything that works on a collection file works
// on an imported table too.

#include <QString>

#include <cstdint>
#include <optional>

namespace TableImport {
struct TTableScan;
}

namespace MainF {

class UserDialogs;

// Asks for a table, proposes how to import it and lets the person change that (the import
// dialog), asks where to save the collection (offering the table's name with the extension
// .tessaro) and saves it; a table of kProgressBytes or more is read and imported under a
// progress box with Cancel. A refusal of the import, a cancelled save or import and a file that
// cannot be written bring the dialog back with the person's choices. Returns the saved
// collection file, or nothing when the person cancelled the table or the dialog, or the table
// was refused or could not be read, which it has said.
std::optional<QString> ImportTable(UserDialogs& dialogs);

// Smaller tables are read in a blink, where a progress box would only flash.
inline constexpr std::uint64_t kProgressBytes = std::uint64_t{1} << 20;

// What the window tells after an import: the rows left out and the import's remarks in the
// window's words, one paragraph each; empty when there is nothing to tell.
QString ImportSummary(const TableImport::TTableScan& scan);

} // namespace MainF
