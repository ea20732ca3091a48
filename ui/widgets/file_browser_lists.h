// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QComboBox>
#include <QListView>
#include <QString>
#include <QStringList>
#include <QTreeView>

class QFileSystemModel;
class QFileSystemWatcher;
class QStringListModel;

namespace brisvane::ui {

class DriveSubtree;

// The drive of `path` among `drives` (mount paths): the one holding it most
// closely; the path's root when none does.
QString DriveOf(const QString& path, const QStringList& drives);

// The drive list: the drives a user browses, shown by mount path.
class DriveList : public QComboBox {
    Q_OBJECT

public:
    explicit DriveList(QWidget* parent);

    void SetDrives(const QStringList& drives);
    QString Drive() const;
    // Shows `drive`, adding it when it is not listed. Raises no Change.
    void SetDrive(const QString& drive);

signals:
    // The user picked another drive.
    void Change();
};

// The directory list: the directory tree of one drive, opened down to its
// path. Activating a directory (double-click or Enter) makes it the path.
// Nothing is listed or watched before the first SetPath.
class DirectoryList : public QTreeView {
    Q_OBJECT

public:
    explicit DirectoryList(QWidget* parent);

    // Moves to `path` on `drive`. A directory that cannot be read, such as a
    // drive without its disc, is a failure: false, and the list stays where it was.
    bool SetPath(const QString& path, const QString& drive);
    QString Path() const { return path_; }
    QString Drive() const { return drive_; }

signals:
    // The path changed, whether the user or the program changed it.
    void Change();
    // The user opened a directory (double-click or Enter), which is now the path.
    void Opened();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void OpenModel();
    void OpenDownToPath();
    void KeepPathInView();
    void Activate(const QModelIndex& index);

    QFileSystemModel* model_ = nullptr;
    DriveSubtree* subtree_ = nullptr;
    QString path_;
    QString drive_;
    bool followPath_ = false;  // until the user scrolls, clicks or types in the list
};

// What the file list shows: songs, or programs ("*.exe" on Windows; on other
// systems, where programs have no such ending, every executable file).
enum class FilePattern { Mp3Files, Programs };

// The file list: the files of one directory that match the pattern, whatever
// the case of their names. Nothing is listed or watched before the first SetPath.
class FileList : public QListView {
    Q_OBJECT

public:
    FileList(FilePattern pattern, QWidget* parent);

    void SetPath(const QString& directory);
    QString Path() const { return path_; }
    // The selected file's name as the list shows it; empty when none is selected.
    QString FileName() const;

signals:
    // The user selected a file, by mouse or keyboard.
    void Click();
    // The user chose the selected file with Space or Enter.
    void Chosen();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OpenModel();
    // Lists the directory's files afresh.
    void List();

    const FilePattern pattern_;
    // The listed names alone, the model's only rows: a screen reader then
    // counts the files as the list's items (Qt 6.4 presents a list view of a
    // tree by the tree's top rows, whatever folder the view shows).
    QStringListModel* names_ = nullptr;
    QFileSystemWatcher* watcher_ = nullptr;
    QString path_;
};

}  // namespace brisvane::ui
