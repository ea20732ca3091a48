#pragma once

#include <QLabel>

namespace brisvane::ui {

// A label that reports a left click on it: a left press and release that
// both fall on the label.
class ClickLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

}  // namespace brisvane::ui
