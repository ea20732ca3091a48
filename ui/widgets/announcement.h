// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

namespace brisvane::ui {

// Words for a screen reader to speak at once, wherever the user is: an
// unseen control that readers present as a notification when it appears,
// reading its name. It draws nothing and takes no focus or clicks.
class Announcement : public QWidget {
    Q_OBJECT

public:
    explicit Announcement(const QString& objectName, QWidget* parent);

    // Appears anew with `text`, so a reader speaks it even when it was showing.
    void Announce(const QString& text);
    // Leaves the screen, so the words are no longer found there.
    void Withdraw();
};

}  // namespace brisvane::ui
