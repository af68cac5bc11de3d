#pragma once

#include <QStringList>

namespace MainF {

// Where the collections that ship with the program are: beside the installed program, then the
// source tree's examples for a program run from its build folder.
QStringList ExampleFolders(const QString& applicationDir);

// The collection files (*.txt, *.tessaro) of the first of folders that has any, sorted by name.
QStringList ExampleFiles(const QStringList& folders);

} // namespace MainF
