#pragma once

#include <QStringList>

namespace MainF {

// Where the collections that ship with the program are: beside the installed program, then
// those a program run from its build folder finds through the build folder's share/.
QStringList ExampleFolders(const QString& applicationDir);

// The collection files (*.txt, *.tessaro) of the first of folders that has any, sorted by name.
QStringList ExampleFiles(const QStringList& folders);

} // namespace MainF
