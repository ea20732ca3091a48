#pragma once

#include <QGroupBox>

namespace brisvane::ui {

// A classic frame: an etched border in the system's shadow and highlight
// colours with its caption at the top left, over the window's background. It
// only draws: the controls it surrounds are children of the window, placed
// on top of it. (The toolkit's own group box draws dark on dark on a black
// window.)
class CaptionedFrame : public QGroupBox {
    Q_OBJECT

public:
    CaptionedFrame(const QString& objectName, const QString& caption, const QFont& font,
                   const QRect& geometry, QWidget* form);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace brisvane::ui
