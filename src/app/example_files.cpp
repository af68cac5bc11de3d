#include "example_files.h"

#include <QDir>

namespace MainF {

QStringList ExampleFolders(const QString& applicationDir) {
    QStringList folders{QDir(applicationDir).filePath(QStringLiteral("../share/tessaro/examples"))};
#ifdef TESSARO_SOURCE_EXAMPLES
    folders << QStringLiteral(TESSARO_SOURCE_EXAMPLES);
#endif
    return folders;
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
