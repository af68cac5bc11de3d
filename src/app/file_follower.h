#pragma once

// Follows one file on disk and reports, once per burst of changes, that it has changed: an
// editor's save may write, truncate and rename several times in a row.

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

namespace MainF {

class FileFollower : public QObject {
    Q_OBJECT

  public:
    explicit FileFollower(int quietMilliseconds, QObject* parent = nullptr);

    // Follows fileName from now on (an empty name follows nothing).
    void Follow(const QString& fileName);
    QString FileName() const { return fileName_; }
    // True while a change waits for the file to stay quiet.
    bool Pending() const { return quiet_.isActive(); }

  signals:
    // The file has changed and then stayed quiet for a while.
    void Changed();

  private:
    // Watches the file again when a save replaced it; true when it did.
    bool WatchAgain();
    void FileNotice();
    void FolderNotice();

    QFileSystemWatcher watcher_;
    QTimer quiet_;
    QString fileName_;
};

} // namespace MainF
