// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the locator and credits tests share: a folder tree to browse, and
// ways to click through the lists as a user does.

#include "engine/alarm_state.h"
#include "ui/widgets/file_browser_lists.h"
#include "window_test.h"

#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace brisvane::testing {

// The tree:
//   My Music/      SONG.MP3, quiet.mp3, notes.txt, folder.mp3/
//   players/       player (executable), player-link -> player, readme.txt;
//                  on Windows, whose programs are known by their ending,
//                  player.exe, TOOL.BAT (a program, but no .exe) and readme.txt
//   players/old versions/
class LocatorTestBase : public WindowTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(temporary_.isValid());
        root_ = QDir(temporary_.path()).canonicalPath();
        ASSERT_TRUE(QDir(root_).mkpath(QStringLiteral("My Music/folder.mp3")));
        ASSERT_TRUE(QDir(root_).mkpath(QStringLiteral("players/old versions")));
        WriteFile(QStringLiteral("My Music/SONG.MP3"), false);
        WriteFile(QStringLiteral("My Music/quiet.mp3"), false);
        WriteFile(QStringLiteral("My Music/notes.txt"), false);
        WriteFile(QStringLiteral("players/readme.txt"), false);
#ifdef _WIN32
        WriteFile(QStringLiteral("players/player.exe"), false);
        WriteFile(QStringLiteral("players/TOOL.BAT"), false);
#else
        WriteFile(QStringLiteral("players/player"), true);
        ASSERT_TRUE(QFile::link(QStringLiteral("player"), Path("players/player-link")));
#endif
    }

    QString Path(const char* relative) const { return root_ + u'/' + QString::fromUtf8(relative); }

    void WriteFile(const QString& relative, bool executable) {
        QFile file(root_ + u'/' + relative);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
        if (executable) permissions |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        ASSERT_TRUE(file.setPermissions(permissions));
    }

    QTemporaryDir temporary_;
    QString root_;
    int mainShown_ = 0;
    AlarmState state_;
};

// The names the file list shows under its path, once the model has read them.
inline QStringList ListedFiles(const QListView& list) {
    QStringList names;
    const QAbstractItemModel* model = list.model();
    if (model == nullptr) return names;
    for (int row = 0; row < model->rowCount(list.rootIndex()); ++row) {
        names << model->index(row, 0, list.rootIndex()).data().toString();
    }
    names.sort(Qt::CaseInsensitive);
    return names;
}

inline bool WaitForListing(const QListView& list, const QStringList& expected) {
    return QTest::qWaitFor([&] { return ListedFiles(list) == expected; }, 10000);
}

// A mouse click on the named file, once it is listed and laid out.
inline bool ClickFile(QListView& list, const QString& name) {
    QModelIndex item;
    const bool shown = QTest::qWaitFor(
        [&] {
            const QAbstractItemModel* model = list.model();
            for (int row = 0; model != nullptr && row < model->rowCount(list.rootIndex()); ++row) {
                const QModelIndex index = model->index(row, 0, list.rootIndex());
                if (index.data().toString() == name) item = index;
            }
            if (!item.isValid()) return false;
            list.scrollTo(item);
            return list.viewport()->rect().contains(list.visualRect(item));
        },
        10000);
    if (!shown) return false;
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(item).center());
    return true;
}

// The directory list's entry for `path`, once it is listed, laid out and
// scrolled into view; invalid when it never is.
inline QModelIndex DirectoryEntry(QTreeView& tree, const QString& path) {
    QModelIndex found;
    const bool shown = QTest::qWaitFor(
        [&] {
            const QAbstractItemModel* model = tree.model();
            QModelIndex parent = tree.rootIndex();
            for (bool descended = true; descended && model != nullptr;) {
                descended = false;
                for (int row = 0; row < model->rowCount(parent); ++row) {
                    const QModelIndex index = model->index(row, 0, parent);
                    const QString entry = index.data(QFileSystemModel::FilePathRole).toString();
                    if (entry == path) {
                        found = index;
                        tree.scrollTo(found);
                        return tree.viewport()->rect().contains(tree.visualRect(found));
                    }
                    if (path.startsWith(entry.endsWith(u'/') ? entry : entry + u'/')) {
                        parent = index;
                        descended = true;
                        break;
                    }
                }
            }
            return false;
        },
        10000);
    return shown ? found : QModelIndex();
}

// A double-click as the system delivers it: press and release, then the
// double-click and its release.
inline void DoubleClick(QAbstractItemView& view, const QModelIndex& index) {
    const QPoint at = view.visualRect(index).center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
}

}  // namespace brisvane::testing
