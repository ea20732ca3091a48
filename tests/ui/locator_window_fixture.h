// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A locator window over the test tree, made as the main window makes it, and
// its controls and pictures by name: what the Linux and the Windows browsing
// tests share.

#include "locator_test_support.h"
#include "ui/widgets/file_browser_lists.h"
#include "ui/windows/locator_window.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace brisvane::testing {

class LocatorWindowFixture : public LocatorTestBase {
protected:
    // Hidden, with the saved value, started in a folder of the tree.
    ui::LocatorWindow& Make(ui::LocatorKind kind, const char* startIn) {
        EXPECT_TRUE(QDir::setCurrent(Path(startIn)));
        window_ = std::make_unique<ui::LocatorWindow>(
            kind, state_, services, [this] { ++mainShown_; }, nullptr);
        window_->SetLocation("SAVED");
        return *window_;
    }

    ui::LocatorWindow& Open(ui::LocatorKind kind, const char* startIn) {
        Make(kind, startIn).show();
        return *window_;
    }

    template <typename Widget>
    Widget& Control(const char* player, const char* song) {
        const bool isPlayer = window_->objectName() == u"Form3";
        auto* control = window_->findChild<Widget*>(QString::fromUtf8(isPlayer ? player : song));
        EXPECT_NE(control, nullptr);
        return *control;
    }
    ui::DriveList& Drives() { return Control<ui::DriveList>("Drive1", "Drive2"); }
    ui::DirectoryList& Directories() { return Control<ui::DirectoryList>("Dir1", "Dir2"); }
    ui::FileList& FileNames() { return Control<ui::FileList>("File1", "File2"); }

    // Picks `drive` in the drive list as a user does, then runs the event loop
    // until the directory list shows it opened with the directories it holds,
    // and the model has sorted them: the background work a new root brings
    // has run.
    bool PickDrive(const QString& drive) {
        QSignalSpy sorted(Directories().model(), &QAbstractItemModel::layoutChanged);
        Drives().setCurrentIndex(Drives().findData(drive));
        return QTest::qWaitFor(
            [&] {
                return Drives().Drive() == drive && FileNames().Path() == drive &&
                       ShowsOpened(drive) && !sorted.isEmpty();
            },
            10000);
    }

    // The directory list's path is `path`, its row current and opened, with
    // the directories inside it listed.
    bool ShowsOpened(const QString& path) {
        ui::DirectoryList& tree = Directories();
        const QModelIndex current = tree.currentIndex();
        return tree.Path() == path &&
               current.data(QFileSystemModel::FilePathRole).toString() == path &&
               tree.isExpanded(current) && tree.model()->rowCount(current) > 0;
    }

    void Ok() { Click("Image3"); }
    void Back() { Click("Image2"); }
    void Click(const char* picture) {
        auto* widget = window_->findChild<QWidget*>(QString::fromUtf8(picture));
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton);
    }

    std::unique_ptr<ui::LocatorWindow> window_;
};

}  // namespace brisvane::testing
