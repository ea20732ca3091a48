// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/widgets/file_browser_lists.h"

#include "desktop/drives.h"
#include "ui/widgets/accessibility.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFileSystemWatcher>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>
#include <QStringListModel>

namespace brisvane::ui {
namespace {

using desktop::IsSameOrInside;

bool IsReadableDirectory(const QFileInfo& directory) {
#ifdef _WIN32
    return directory.isDir() && directory.isReadable();
#else
    // Listing needs read permission, entering it execute permission.
    return directory.isDir() && directory.isReadable() && directory.isExecutable();
#endif
}

}  // namespace

// The file system's directory tree cut down to one drive: the drive itself,
// what lies inside it, and the directories above it that lead to it.
class DriveSubtree : public QSortFilterProxyModel {
public:
    DriveSubtree(QFileSystemModel* model, QObject* parent)
        : QSortFilterProxyModel(parent), model_(model) {
        setSourceModel(model);
    }

    void SetDrive(const QString& drive) {
        drive_ = drive;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const QString path = model_->filePath(model_->index(row, 0, parent));
        return IsSameOrInside(path, drive_) || IsSameOrInside(drive_, path);
    }

private:
    QFileSystemModel* model_;
    QString drive_;
};

QString DriveOf(const QString& path, const QStringList& drives) {
    QString best;
    for (const QString& drive : drives) {
        if (IsSameOrInside(path, drive) && drive.size() > best.size()) best = drive;
    }
    if (!best.isEmpty()) return best;
    return QDir::cleanPath(path).section(u'/', 0, 0) + u'/';
}

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
    InstallAccessibility();
    // The program's own changes block signals, so only the user's pick comes through.
    connect(this, &QComboBox::currentIndexChanged, this, &DriveList::Change);
}

void DriveList::SetDrives(const QStringList& drives) {
    const QSignalBlocker quiet(this);
    clear();
    for (const QString& drive : drives) addItem(QDir::toNativeSeparators(drive), drive);
}

QString DriveList::Drive() const { return currentData().toString(); }

void DriveList::SetDrive(const QString& drive) {
    const QSignalBlocker quiet(this);
    int index = findData(drive);
    if (index < 0) {
        addItem(QDir::toNativeSeparators(drive), drive);
        index = count() - 1;
    }
    setCurrentIndex(index);
}

DirectoryList::DirectoryList(QWidget* parent) : QTreeView(parent) {
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIndentation(12);
    connect(this, &QTreeView::activated, this, &DirectoryList::Activate);
}

void DirectoryList::OpenModel() {
    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model_->setReadOnly(true);
    subtree_ = new DriveSubtree(model_, this);
    setModel(subtree_);
    for (int column = 1; column < model_->columnCount(); ++column) hideColumn(column);
    // The directories above the path are listed and sorted in the background
    // after the path is shown, which moves its row down; it is brought back
    // into view until the user takes over the list.
    connect(subtree_, &QAbstractItemModel::layoutChanged, this, &DirectoryList::KeepPathInView);
    connect(subtree_, &QAbstractItemModel::rowsInserted, this, &DirectoryList::KeepPathInView);
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this] { followPath_ = false; });
}

void DirectoryList::KeepPathInView() {
    if (followPath_) scrollTo(subtree_->mapFromSource(model_->index(path_)));
}

void DirectoryList::mousePressEvent(QMouseEvent* event) {
    followPath_ = false;
    QTreeView::mousePressEvent(event);
}

void DirectoryList::keyPressEvent(QKeyEvent* event) {
    followPath_ = false;
    QTreeView::keyPressEvent(event);
}

void DirectoryList::focusInEvent(QFocusEvent* event) {
    QTreeView::focusInEvent(event);
    // Qt tells a screen reader of the current directory only when it
    // changes. Told again once the list has the focus (Qt reports the list's
    // own focus after this handler), the reader speaks the directory the
    // list stands on after the list.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (hasFocus() && currentIndex().isValid())
                currentChanged(currentIndex(), currentIndex());
        },
        Qt::QueuedConnection);
}

void DirectoryList::OpenDownToPath() {
    const QModelIndex current = subtree_->mapFromSource(model_->index(path_));
    for (QModelIndex open = current; open.isValid(); open = open.parent()) expand(open);
    setCurrentIndex(current);
    scrollTo(current);
    followPath_ = true;
}

bool DirectoryList::SetPath(const QString& path, const QString& drive) {
    const QFileInfo directory(path);
    if (!IsReadableDirectory(directory)) return false;
    if (model_ == nullptr) OpenModel();

    const QString newPath = QDir::cleanPath(directory.absoluteFilePath());
    const bool changed = newPath != path_;
    // The path moves before the drive does. Cutting the subtree down to
    // another drive inserts rows, and the list then brings its path into
    // view: an old path on the drive being cut away would be looked up in
    // rows the proxy has not refiltered yet, and opening them would leave the
    // view holding rows the proxy then deletes.
    path_ = newPath;

    if (drive != drive_) {
        drive_ = drive;
        subtree_->SetDrive(drive_);
        const QModelIndex driveIndex = model_->setRootPath(drive_);
        setRootIndex(subtree_->mapFromSource(driveIndex.parent()));
    }

    // Open the tree down to the path and show the directories inside it.
    OpenDownToPath();

    if (changed) emit Change();
    return true;
}

void DirectoryList::Activate(const QModelIndex& index) {
    if (SetPath(model_->filePath(subtree_->mapToSource(index)), drive_)) emit Opened();
}

FileList::FileList(FilePattern pattern, QWidget* parent) : QListView(parent), pattern_(pattern) {
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void FileList::focusInEvent(QFocusEvent* event) {
    QListView::focusInEvent(event);
    // Taking the focus, Qt makes the first file current without selecting
    // it, and Down would then move past it. With no file current, Down
    // selects the first one, and a screen reader speaks it.
    if (selectionModel() != nullptr && !selectionModel()->hasSelection())
        selectionModel()->clearCurrentIndex();
}

void FileList::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
        !FileName().isEmpty()) {
        emit Chosen();
        return;
    }
    QListView::keyPressEvent(event);
}

void FileList::OpenModel() {
    names_ = new QStringListModel(this);
    setModel(names_);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!FileName().isEmpty()) emit Click();
    });
    // A file that comes or goes while the window is open shows at once.
    watcher_ = new QFileSystemWatcher(this);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &FileList::List);
}

void FileList::SetPath(const QString& directory) {
    if (names_ == nullptr) OpenModel();
    clearSelection();
    setCurrentIndex(QModelIndex());
    if (!path_.isEmpty()) watcher_->removePath(path_);
    path_ = directory;
    watcher_->addPath(path_);
    names_->setStringList({});
    List();
}

void FileList::List() {
    // Without QDir::CaseSensitive the patterns ignore case: "*.mp3" lists SONG.MP3.
#ifdef _WIN32
    const QStringList patterns{pattern_ == FilePattern::Mp3Files ? QStringLiteral("*.mp3")
                                                                 : QStringLiteral("*.exe")};
    const bool executablesOnly = false;
#else
    const QStringList patterns =
        pattern_ == FilePattern::Mp3Files ? QStringList{QStringLiteral("*.mp3")} : QStringList();
    const bool executablesOnly = pattern_ == FilePattern::Programs;
#endif
    QStringList names;
    for (const QFileInfo& file :
         QDir(path_).entryInfoList(patterns, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        if (executablesOnly && !file.permission(QFileDevice::ExeUser)) continue;
        names << file.fileName();
    }
    if (names == names_->stringList()) return;
    // A new listing keeps the file selected, and is no click of the user's.
    const QString selected = FileName();
    const QSignalBlocker quiet(selectionModel());
    names_->setStringList(names);
    const int row = selected.isEmpty() ? -1 : static_cast<int>(names.indexOf(selected));
    if (row >= 0) setCurrentIndex(names_->index(row));
    viewport()->update();
}

QString FileList::FileName() const {
    if (names_ == nullptr) return {};
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QString() : selected.front().data().toString();
}

}  // namespace brisvane::ui
