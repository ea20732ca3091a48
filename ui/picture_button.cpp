/*
 * Shows a picture at its natural size and turns a left press followed by a left release inside it
 * into one clicked() signal, with pressed_ carrying the press from one handler to the other.
 */
#include "ui/picture_button.h"

#include <QMouseEvent>

namespace brisvane::ui {

PictureButton::PictureButton(const QString& objectName, const QString& picturePath,
                             const QString& word, QWidget* parent)
    : QLabel(parent) {
    setObjectName(objectName);
    const QPixmap picture(picturePath);
    setPixmap(picture);
    setFixedSize(picture.size());
    setAccessibleName(word);
    setToolTip(QString());
}

void PictureButton::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event) {
    // A click is a left press and release on the picture.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared before the signal goes out, so a slot that runs its own event loop finds no press
    // pending.
    pressed_ = false;
    event->accept();
    if (click) emit clicked();
}

}  // namespace brisvane::ui
