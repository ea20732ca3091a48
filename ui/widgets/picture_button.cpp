// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/widgets/picture_button.h"

#include "ui/widgets/accessibility.h"
#include "ui/widgets/window_look.h"

namespace brisvane::ui {

// Sets the button up once: ShowPicture fixes its size to the picture's and makes the word its
// accessible name, while clicks and keys stay with ClickLabel.
PictureButton::PictureButton(const QString& objectName, const QString& picturePath,
                             const QString& word, QWidget* parent)
    : ClickLabel(parent) {
    InstallAccessibility();
    setObjectName(objectName);
    ShowPicture(*this, picturePath, word);
    setToolTip(QString());
}

}  // namespace brisvane::ui
