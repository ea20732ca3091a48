// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Every picture on every window shows the pixels drawn for the screen's scale: the picture
// itself at scale 1, its "@2x" twin on a screen scaled by 2, always at the picture's own size
// in the window. The same tests are built once for each scale (picture_tests.cmake), which
// BRISVANE_SCREEN_SCALE names, and their suite is named by it.

#include "every_window.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace brisvane::testing {
namespace {

// The file of `name` that a screen at the application's scale shows.
QImage PictureFor(const char* name, qreal scale) {
    const QString path = scale > 1 ? QStringLiteral(":/pictures/%1@2x.png").arg(QLatin1String(name))
                                   : QStringLiteral(":/pictures/%1.png").arg(QLatin1String(name));
    const QImage image(path);
    EXPECT_FALSE(image.isNull()) << path.toStdString();
    return image;
}

QImage Pixels(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

#if BRISVANE_SCREEN_SCALE == 2
class WindowsScaledBy2 : public EveryWindowTest {};
#define BRISVANE_SCALED_WINDOWS WindowsScaledBy2
#else
class WindowsUnscaled : public EveryWindowTest {};
#define BRISVANE_SCALED_WINDOWS WindowsUnscaled
#endif

TEST_F(BRISVANE_SCALED_WINDOWS, RunOnAScreenOfTheirScale) {
    EXPECT_EQ(qApp->devicePixelRatio(), BRISVANE_SCREEN_SCALE);
}

TEST_F(BRISVANE_SCALED_WINDOWS, PicturesShowThePixelsDrawnForTheirScale) {
    const qreal scale = BRISVANE_SCREEN_SCALE;
    const std::vector<QWidget*> windows = OpenEveryWindow();
    const struct {
        const char* form;
        const char* control;
        const char* picture;
    } pictures[] = {
        {"Form1", "Image2", "set_alarm"},
        {"Form1", "Image1", "exit"},
        {"Form2", "Image1", "back"},
        {"Form3", "Image1", "player_locator_banner"},
        {"Form3", "Image2", "back"},
        {"Form3", "Image3", "ok"},
        {"Form4", "Image1", "song_locator_banner"},
        {"Form4", "Image2", "back"},
        {"Form4", "Image3", "ok"},
        {"Form5", "Image1", "credits"},
        {"Form5", "Image2", "back"},
        {"Form5", "Image3", "contact_banner"},
    };
    for (const auto& expected : pictures) {
        SCOPED_TRACE(std::string(expected.form) + " " + expected.control);
        QWidget* owner = nullptr;
        for (QWidget* each : windows) {
            if (each->objectName() == QLatin1String(expected.form)) owner = each;
        }
        ASSERT_NE(owner, nullptr);
        auto* control = owner->findChild<QWidget*>(QString::fromLatin1(expected.control));
        ASSERT_NE(control, nullptr);

        const QImage single = PictureFor(expected.picture, 1);
        EXPECT_EQ(control->size(), single.size()) << "the picture's own size in the window";
        // A picture shows its pixmap; a picture button paints its picture.
        const auto* label = qobject_cast<QLabel*>(control);
        const QPixmap shown = label != nullptr ? label->pixmap() : control->grab();
        EXPECT_EQ(shown.devicePixelRatio(), scale);
        EXPECT_EQ(Pixels(shown.toImage()), Pixels(PictureFor(expected.picture, scale)));
    }
}

TEST_F(BRISVANE_SCALED_WINDOWS, CarryTheIconDrawnForTheirScale) {
    const qreal scale = BRISVANE_SCREEN_SCALE;
    const QImage expected = Pixels(PictureFor("icon", scale));
    for (QWidget* window : OpenEveryWindow()) {
        SCOPED_TRACE(window->objectName().toStdString());
        const QPixmap icon = window->windowIcon().pixmap(QSize(32, 32), scale);
        EXPECT_EQ(Pixels(icon.toImage()), expected);
    }
}

}  // namespace
}  // namespace brisvane::testing
