#pragma once

#include "ui/widgets/focus_mark.h"

#include <QLabel>

namespace brisvane::ui {

// A label that shows a value, such as the time, under a caption of its own:
// a screen reader hears the caption as its name and reads the value as its
// text (see accessibility.h). It looks as a plain label; Tab reaches it, so a
// screen reader user can read it, and nothing in it can be changed.
class DisplayLabel : public QLabel {
    Q_OBJECT

public:
    explicit DisplayLabel(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    FocusMark mark_{*this};
};

}  // namespace brisvane::ui
