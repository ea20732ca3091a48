// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/widgets/click_label.h"

namespace brisvane::ui {

// A plain picture that acts on a left click, exactly the size of its
// picture. A screen reader sees a push button named by its word, whose
// Press action does what a click does.
class PictureButton : public ClickLabel {
    Q_OBJECT

public:
    PictureButton(const QString& objectName, const QString& picturePath, const QString& word,
                  QWidget* parent);
};

}  // namespace brisvane::ui
