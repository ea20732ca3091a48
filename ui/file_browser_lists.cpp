#include "ui/file_browser_lists.h"

#include "desktop/drives.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>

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

// The files the file list shows. The file-system model's own permission
// filter hides files by the permissions they have rather than keeping them,
// so executables are picked out here.
class FileFilter : public QSortFilterProxyModel {
public:
    FileFilter(QFileSystemModel* model, bool executablesOnly, QObject* parent)
        : QSortFilterProxyModel(parent), model_(model), executablesOnly_(executablesOnly) {
        setSourceModel(model);
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        if (!executablesOnly_) return true;
        // The directories above the listed one stay: they lead the view down to it.
        const QModelIndex index = model_->index(row, 0, parent);
        return model_->isDir(index) || model_->permissions(index).testFlag(QFileDevice::ExeUser);
    }

private:
    QFileSystemModel* model_;
    bool executablesOnly_;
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

    if (drive != drive_) {
        drive_ = drive;
        subtree_->SetDrive(drive_);
        const QModelIndex driveIndex = model_->setRootPath(drive_);
        setRootIndex(subtree_->mapFromSource(driveIndex.parent()));
    }

    const QString newPath = QDir::cleanPath(directory.absoluteFilePath());
    const bool changed = newPath != path_;
    path_ = newPath;

    // Open the tree down to the path and show the directories inside it.
    OpenDownToPath();

    if (changed) emit Change();
    return true;
}

void DirectoryList::Activate(const QModelIndex& index) {
    SetPath(model_->filePath(subtree_->mapToSource(index)), drive_);
}

FileList::FileList(FilePattern pattern, QWidget* parent) : QListView(parent), pattern_(pattern) {
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void FileList::OpenModel() {
    model_ = new QFileSystemModel(this);
    model_->setReadOnly(true);
    model_->setFilter(QDir::Files);
    model_->setNameFilterDisables(false);  // hide what does not match, rather than grey it
    // Without QDir::CaseSensitive the patterns ignore case: "*.mp3" lists SONG.MP3.
#ifdef _WIN32
    model_->setNameFilters(
        {pattern_ == FilePattern::Mp3Files ? QStringLiteral("*.mp3") : QStringLiteral("*.exe")});
    const bool executablesOnly = false;
#else
    if (pattern_ == FilePattern::Mp3Files) model_->setNameFilters({QStringLiteral("*.mp3")});
    const bool executablesOnly = pattern_ == FilePattern::Programs;
#endif
    shown_ = new FileFilter(model_, executablesOnly, this);
    setModel(shown_);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!FileName().isEmpty()) emit Click();
    });
}

void FileList::SetPath(const QString& directory) {
    if (model_ == nullptr) OpenModel();
    clearSelection();
    setCurrentIndex(QModelIndex());
    path_ = directory;
    setRootIndex(shown_->mapFromSource(model_->setRootPath(directory)));
}

QString FileList::FileName() const {
    if (model_ == nullptr) return {};
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QString() : model_->fileName(shown_->mapToSource(selected.front()));
}

}  // namespace brisvane::ui
