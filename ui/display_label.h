#pragma once

#include <QLabel>

namespace brisvane::ui {

// A label that shows a value, such as the time, under a caption of its own:
// a screen reader hears the caption as its name and reads the value as its
// text (see accessibility.h). It looks and behaves as a plain label.
class DisplayLabel : public QLabel {
    Q_OBJECT

public:
    explicit DisplayLabel(QWidget* parent);
};

}  // namespace brisvane::ui
