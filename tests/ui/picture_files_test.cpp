// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The committed pictures as files: every picture has an "@2x" twin drawn anew at twice its size,
// not enlarged from it, and the desktop's icons are rendered at their own sizes, not enlarged
// from a smaller one by whole pixels.

#include <QColor>
#include <QDir>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>

namespace brisvane::testing {
namespace {

QImage Picture(const QString& fileName) {
    const QImage image(QDir(QStringLiteral(BRISVANE_PICTURES_DIR)).filePath(fileName));
    EXPECT_FALSE(image.isNull()) << fileName.toStdString() << " is missing or unreadable";
    return image.convertToFormat(QImage::Format_ARGB32);
}

// How far apart two pictures of one size are: the mean difference of their channels, 0 to 255.
double MeanDifference(const QImage& a, const QImage& b) {
    const QImage left = a.convertToFormat(QImage::Format_ARGB32);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            const QRgb p = left.pixel(x, y);
            const QRgb q = right.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
        }
    }
    return sum / (4.0 * left.width() * left.height());
}

// The share of the `factor` by `factor` squares of the picture that hold more than one colour:
// none in a picture enlarged from a smaller one by that factor.
double MixedSquares(const QImage& image, int factor) {
    int squares = 0;
    int mixed = 0;
    for (int top = 0; top + factor <= image.height(); top += factor) {
        for (int left = 0; left + factor <= image.width(); left += factor) {
            ++squares;
            const QRgb first = image.pixel(left, top);
            bool same = true;
            for (int y = top; y < top + factor && same; ++y) {
                for (int x = left; x < left + factor && same; ++x)
                    same = image.pixel(x, y) == first;
            }
            if (!same) ++mixed;
        }
    }
    return squares == 0 ? 0 : static_cast<double>(mixed) / squares;
}

// The lettered pictures, each with its twin. The windows' icon has one too, rendered from the
// icon's outline as the desktop's icons are.
const char* const kLettered[] = {
    "set_alarm",           "exit",          "back", "ok", "credits", "player_locator_banner",
    "song_locator_banner", "contact_banner"};

TEST(PictureFilesTest, EveryTwinIsTheSamePictureDrawnAtTwiceTheSize) {
    for (const char* name : kLettered) {
        SCOPED_TRACE(name);
        const QImage single = Picture(QStringLiteral("%1.png").arg(QLatin1String(name)));
        const QImage twin = Picture(QStringLiteral("%1@2x.png").arg(QLatin1String(name)));
        ASSERT_EQ(twin.size(), single.size() * 2);

        // Not the small picture blown up, neither pixel by pixel nor smoothed...
        const QImage blocky =
            single.scaled(twin.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const QImage soft =
            single.scaled(twin.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_GT(MixedSquares(twin, 2), 0.02);
        EXPECT_GT(MeanDifference(twin, blocky), 1.0);
        EXPECT_GT(MeanDifference(twin, soft), 1.0);
        // ...yet the same picture: reduced to the small one's size, it looks like it.
        const QImage reduced =
            twin.scaled(single.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LT(MeanDifference(reduced, single), 1.0);
    }
}

TEST(PictureFilesTest, DesktopIconsAreRenderedAtTheirOwnSize) {
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const QImage icon = Picture(QStringLiteral("icon_%1.png").arg(size));
        ASSERT_EQ(icon.size(), QSize(size, size));
        // The cube fills its square: clear corners, an opaque middle.
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255);
        // A picture enlarged by whole pixels is made of uniform squares of its factor.
        for (const int factor : {2, 3}) {
            if (size % factor == 0 && size / factor >= 16) {
                EXPECT_GT(MixedSquares(icon, factor), 0.02) << "enlarged " << factor << " times";
            }
        }
    }
    // The largest is no enlargement of the windows' 32-pixel icon, whose twin is the 64-pixel one.
    const QImage windows = Picture(QStringLiteral("icon.png"));
    EXPECT_GT(MeanDifference(Picture(QStringLiteral("icon_256.png")), windows.scaled(256, 256)),
              2.0);
    EXPECT_EQ(Picture(QStringLiteral("icon@2x.png")), Picture(QStringLiteral("icon_64.png")));
}

TEST(PictureFilesTest, TheWindowsIconKeepsItsSixteenColours) {
    const QImage icon(
        QDir(QStringLiteral(BRISVANE_PICTURES_DIR)).filePath(QStringLiteral("icon.png")));
    ASSERT_EQ(icon.size(), QSize(32, 32));
    ASSERT_EQ(icon.format(), QImage::Format_Indexed8);
    EXPECT_LE(icon.colorCount(), 16);
}

}  // namespace
}  // namespace brisvane::testing
