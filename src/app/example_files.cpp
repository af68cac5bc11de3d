#include "example_files.h"

#include <QDir>

namespace MainF {

QStringList ExampleFolders(const QString& applicationDir) {
    const QDir dir(applicationDir);
    // A program in the build folder is two levels down (src/app, tests/app), and the build
    // folder's share/ leads to the source tree's examples.
    return {dir.filePath(QStringLiteral("../share/tessaro/examples")),
            dir.filePath(QStringLiteral("../../share/tessaro/examples"))};
}

QStringList ExampleFiles(const QStringList& folders) {
    for (const QString& folder : folders) {
        const QDir dir(folder);
        const QStringList names =
            dir.entryList({QStringLiteral("*.txt"), QStringLiteral("*.tessaro")},
                          QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
        if (names.isEmpty()) {
            continue;
        }
        QStringList files;
        for (const QString& name : names) {
            files << QDir::cleanPath(dir.absoluteFilePath(name));
        }
        return files;
    }
    return {};
}

} // namespace MainF
