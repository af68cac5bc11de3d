#include "file_follower.h"

#include <QFileInfo>

namespace MainF {

FileFollower::FileFollower(int quietMilliseconds, QObject* parent) : QObject(parent) {
    quiet_.setSingleShot(true);
    quiet_.setInterval(quietMilliseconds);
    connect(&quiet_, &QTimer::timeout, this, &FileFollower::Changed);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &FileFollower::FileNotice);
    // A save that renames a new file over the old one, or removes the old one first, ends the
    // watch on the file; the folder's change brings it back.
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &FileFollower::FolderNotice);
}

void FileFollower::Follow(const QString& fileName) {
    quiet_.stop();
    if (!watcher_.files().isEmpty()) {
        watcher_.removePaths(watcher_.files());
    }
    if (!watcher_.directories().isEmpty()) {
        watcher_.removePaths(watcher_.directories());
    }
    if (fileName.isEmpty()) {
        fileName_.clear();
        return;
    }
    fileName_ = QFileInfo(fileName).absoluteFilePath();
    watcher_.addPath(QFileInfo(fileName_).absolutePath());
    if (QFileInfo::exists(fileName_)) {
        watcher_.addPath(fileName_);
    }
}

bool FileFollower::WatchAgain() {
    if (watcher_.files().contains(fileName_) || !QFileInfo::exists(fileName_)) {
        return false;
    }
    watcher_.addPath(fileName_);
    return true;
}

void FileFollower::FileNotice() {
    // The watch may still hold the replaced file, which no save reaches any more.
    if (watcher_.files().contains(fileName_)) {
        watcher_.removePath(fileName_);
    }
    WatchAgain();
    quiet_.start();
}

void FileFollower::FolderNotice() {
    // Other files come and go beside this one (an editor's backup and swap files); the folder
    // matters only while this file is not watched: removed, or about to come back.
    if (WatchAgain() || !watcher_.files().contains(fileName_)) {
        quiet_.start();
    }
}

} // namespace MainF
