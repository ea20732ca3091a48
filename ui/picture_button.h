#pragma once

#include "ui/click_label.h"

namespace brisvane::ui {

// A plain picture that acts on a left click, exactly the size of its
// picture. Its accessible name is its word, so a screen reader tells the
// buttons apart.
class PictureButton : public ClickLabel {
    Q_OBJECT

public:
    PictureButton(const QString& objectName, const QString& picturePath, const QString& word,
                  QWidget* parent);
};

}  // namespace brisvane::ui
