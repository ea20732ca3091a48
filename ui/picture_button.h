#pragma once

#include <QLabel>

namespace brisvane::ui {

// A plain picture that acts on a left click, exactly the size of its
// picture. Its accessible name is its word, so a screen reader tells the
// buttons apart.
class PictureButton : public QLabel {
    Q_OBJECT

public:
    PictureButton(const QString& objectName, const QString& picturePath, const QString& word,
                  QWidget* parent);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

}  // namespace brisvane::ui
