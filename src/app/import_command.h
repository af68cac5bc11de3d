#pragma once

// File > Import Table: a CSV or ARFF table becomes a collection file (TableImport), which the
// window then loads like any other, so that everything that works on a collection file works
// on an imported table too.

#include <QString>

#include <optional>

namespace MainF {

class UserDialogs;

// Asks for a table, proposes how to import it and lets the person change that (the import
// dialog), asks where to save the collection (offering the table's name
// with the extension .tessaro) and saves it. Returns the saved collection file, or nothing
// when the person cancelled or the table was refused, which it has said. A file that cannot
// be read or written throws TableImport::IoError.
std::optional<QString> ImportTable(UserDialogs& dialogs);

} // namespace MainF
