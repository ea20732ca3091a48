// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Draws every picture of the program: the button faces, the two locator banners, the credits
// picture and the contact banner, each at its own size and at twice that size (the "@2x" twin
// that Qt shows on a screen scaled by more than one); the 32-pixel icon the windows carry, pixel
// by pixel; and, rendered from icon.svg, the icon's sizes for the desktop's menus and the
// windows' icon at twice its size.
// Usage: draw_pictures ICON_SVG OUTPUT_FOLDER
//
// The output must not change with the machine it is drawn on, so the lettering uses one named
// Debian font (fonts-liberation) and the program stops when that font is missing instead of
// letting the font system pick a look-alike. Letters are filled as outlines at unhinted sizes,
// and the files carry no text chunks and a fixed resolution, so every run writes the same bytes.

#include <QColor>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QPoint>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QSvgRenderer>
#include <QTransform>
#include <QVector>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace brisvane::pictures {
namespace {

const QString kFontFamily = QStringLiteral("Liberation Serif");
const QString kFontStyle = QStringLiteral("Bold Italic");

const QColor kLetters(255, 0, 0);
const QColor kShadow(0, 0, 128);
const QColor kBackground(0, 0, 0);

// 96 dots per inch, written into every file so the bytes do not depend on the screen.
constexpr int kDotsPerMeter = 3780;

// Outlines are taken at this pixel size and then scaled to fit their picture.
constexpr int kOutlineSize = 200;

// The scales every lettered picture is drawn at: its own size, and its "@2x" twin.
constexpr int kScales[] = {1, 2};

// The sizes of the icon in the desktop's icon theme.
constexpr int kDesktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

[[noreturn]] void Fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

QFont LetteringFont() {
    if (!QFontDatabase::families().contains(kFontFamily) ||
        !QFontDatabase::styles(kFontFamily).contains(kFontStyle)) {
        Fail(QStringLiteral("font \"%1 %2\" is not installed (Debian package fonts-liberation)")
                 .arg(kFontFamily, kFontStyle));
    }
    QFont font(kFontFamily);
    font.setPixelSize(kOutlineSize);
    font.setBold(true);
    font.setItalic(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    const QFontInfo info(font);
    if (info.family() != kFontFamily || !info.bold() || !info.italic()) {
        Fail(QStringLiteral("font system gave \"%1\" in place of \"%2 %3\"")
                 .arg(info.family(), kFontFamily, kFontStyle));
    }
    return font;
}

// One line of lettering as an outline, its baseline at y = 0.
QPainterPath LineOutline(const QFont& font, const QString& text) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    return path;
}

// Several lines, each centred, at an even pitch of `pitch` letter sizes.
QPainterPath LinesOutline(const QFont& font, const QStringList& lines, qreal pitch) {
    QPainterPath block;
    for (int i = 0; i < lines.size(); ++i) {
        const QPainterPath line = LineOutline(font, lines[i]);
        const QRectF ink = line.boundingRect();
        block.addPath(line.translated(-ink.center().x(), i * pitch * kOutlineSize));
    }
    return block;
}

// Scales and moves `outline` so that it, with its shadow, fills `size` less `margin` on every
// side, centred by the letters' own extent.
QPainterPath Fitted(const QPainterPath& outline, const QSize& size, qreal margin, qreal shadow) {
    const QRectF ink = outline.boundingRect();
    const qreal roomWidth = size.width() - 2 * margin - shadow;
    const qreal roomHeight = size.height() - 2 * margin - shadow;
    const qreal scale = std::min(roomWidth / ink.width(), roomHeight / ink.height());
    const QPointF centre((size.width() - shadow) / 2.0, (size.height() - shadow) / 2.0);
    QTransform transform;
    transform.translate(centre.x(), centre.y());
    transform.scale(scale, scale);
    transform.translate(-ink.center().x(), -ink.center().y());
    return transform.map(outline);
}

QImage BlankPicture(const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(kBackground);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    return image;
}

// What a lettered picture shows, in the pixels of its own size.
struct Lettering {
    const char16_t* fileName;  // without ".png"
    QPainterPath outline;
    QSize size;
    qreal margin;
    qreal shadow;
};

// The picture at `scale` times its size: the letters are fitted to the larger picture, never
// enlarged from the smaller one, so every scale is drawn as sharp as its pixels allow.
QImage LetteredPicture(const Lettering& lettering, int scale) {
    const qreal shadow = lettering.shadow * scale;
    const QPainterPath letters =
        Fitted(lettering.outline, lettering.size * scale, lettering.margin * scale, shadow);
    QImage image = BlankPicture(lettering.size * scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.fillPath(letters.translated(shadow, shadow), kShadow);
    painter.fillPath(letters, kLetters);
    return image;
}

// The file name of a picture at `scale`, as Qt looks it up beside the one of scale 1.
QString ScaledName(const QString& fileName, int scale) {
    return scale == 1 ? fileName + QStringLiteral(".png")
                      : QStringLiteral("%1@%2x.png").arg(fileName).arg(scale);
}

// The 32-pixel icon: a grey cube seen from above, its edges drawn in cyan pixel steps of two
// across and one down, the usual way to draw an isometric edge on a pixel grid.
enum IconColour : uchar { kClear, kEdge, kTop, kLeft, kRight, kIconColours };

QVector<QRgb> IconColourTable() {
    QVector<QRgb> table(kIconColours);
    table[kClear] = qRgba(0, 0, 0, 0);
    table[kEdge] = qRgb(0, 255, 255);
    table[kTop] = qRgb(192, 192, 192);
    table[kLeft] = qRgb(144, 144, 144);
    table[kRight] = qRgb(96, 96, 96);
    return table;
}

void SetPixel(QImage& image, int x, int y, IconColour colour) { image.setPixel(x, y, colour); }

// Two pixels per row for `rows` rows, starting at (x, y), moving `dx` (+1 or -1) across each row.
void IsometricEdge(QImage& image, int x, int y, int dx, int rows) {
    for (int row = 0; row < rows; ++row) {
        SetPixel(image, x + 2 * row * dx, y + row, kEdge);
        SetPixel(image, x + (2 * row + 1) * dx, y + row, kEdge);
    }
}

void VerticalEdge(QImage& image, int x, int top, int bottom) {
    for (int y = top; y <= bottom; ++y) SetPixel(image, x, y, kEdge);
}

// Fills the clear region around (x, y), moving only across rows and columns, so the two-pixel
// steps of the edges hold it in.
void FillFace(QImage& image, int x, int y, IconColour colour) {
    std::vector<QPoint> todo{QPoint(x, y)};
    while (!todo.empty()) {
        const QPoint p = todo.back();
        todo.pop_back();
        if (!image.rect().contains(p) || image.pixelIndex(p) != kClear) continue;
        SetPixel(image, p.x(), p.y(), colour);
        todo.insert(todo.end(),
                    {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)});
    }
}

// The cube drawn pixel by pixel at `size` pixels, a multiple of 8: its slanted edges take
// size / 4 rows each, the far corner sits one row below the top and the near corner at the
// bottom.
QImage PixelIcon(int size) {
    const int topRow = 1;                     // the far corner of the top face
    const int steps = size / 4;               // rows of each slanted edge
    const int sideRow = topRow + steps - 1;   // the left and right corners
    const int nearRow = sideRow + steps - 1;  // the near corner of the top face
    const int height = nearRow;               // length of the upright edges
    const int leftX = 0;
    const int rightX = size - 1;
    const int midLeft = size / 2 - 1;
    const int midRight = size / 2;

    QImage image(size, size, QImage::Format_Indexed8);
    image.setColorTable(IconColourTable());
    image.fill(kClear);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);

    // Top face.
    IsometricEdge(image, midLeft, topRow, -1, steps);
    IsometricEdge(image, midRight, topRow, +1, steps);
    IsometricEdge(image, leftX, sideRow, +1, steps);
    IsometricEdge(image, rightX, sideRow, -1, steps);
    // Upright edges.
    VerticalEdge(image, leftX, sideRow, sideRow + height);
    VerticalEdge(image, rightX, sideRow, sideRow + height);
    VerticalEdge(image, midLeft, nearRow, nearRow + height);
    VerticalEdge(image, midRight, nearRow, nearRow + height);
    // Bottom edges.
    IsometricEdge(image, leftX, sideRow + height, +1, steps);
    IsometricEdge(image, rightX, sideRow + height, -1, steps);

    FillFace(image, size / 2, (topRow + nearRow) / 2, kTop);
    FillFace(image, size / 4, nearRow + height / 2, kLeft);
    FillFace(image, 3 * size / 4, nearRow + height / 2, kRight);
    return image;
}

// The scalable icon rendered at `size` pixels square, on a clear ground.
QImage RenderedIcon(QSvgRenderer& icon, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    QPainter painter(&image);
    icon.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

void Save(const QImage& image, const QDir& folder, const QString& name) {
    const QString path = folder.filePath(name);
    QImageWriter writer(path, "png");
    if (!writer.write(image)) {
        Fail(QStringLiteral("cannot write %1: %2").arg(path, writer.errorString()));
    }
}

std::vector<Lettering> EveryLettering(const QFont& font) {
    // Buttons and banners: letters as large as their picture allows, a two-pixel shadow.
    constexpr qreal kMargin = 2;
    constexpr qreal kShadowSize = 2;
    const auto word = [&font](const char16_t* text) {
        return LineOutline(font, QString::fromUtf16(text));
    };
    return {
        {u"set_alarm", word(u"Set Alarm"), QSize(122, 30), kMargin, kShadowSize},
        {u"exit", word(u"Exit"), QSize(57, 28), kMargin, kShadowSize},
        {u"back", word(u"Back"), QSize(72, 29), kMargin, kShadowSize},
        {u"ok", word(u"Ok"), QSize(46, 26), kMargin, kShadowSize},
        {u"player_locator_banner", word(u"MP3 Player Locator"), QSize(238, 33), kMargin,
         kShadowSize},
        {u"song_locator_banner", word(u"Song Locator"), QSize(168, 34), kMargin, kShadowSize},
        {u"credits",
         LinesOutline(font,
                      {QStringLiteral("Brisvane V 1.0"), QStringLiteral("Product Design"),
                       QStringLiteral("Ellis Marrow")},
                      1.25),
         QSize(184, 113), 6, kShadowSize},
        // The long address needs small letters, which a one-pixel shadow keeps readable.
        {u"contact_banner", word(u"E-Mail: ellis.marrow@quillon.example"), QSize(266, 26), kMargin,
         1},
    };
}

void DrawAll(const QString& iconSvg, const QDir& folder) {
    const QFont font = LetteringFont();
    for (const Lettering& lettering : EveryLettering(font)) {
        for (const int scale : kScales) {
            Save(LetteredPicture(lettering, scale), folder,
                 ScaledName(QString::fromUtf16(lettering.fileName), scale));
        }
    }

    QSvgRenderer icon(iconSvg);
    if (!icon.isValid()) Fail(QStringLiteral("cannot read the icon %1").arg(iconSvg));
    // The icon every window carries keeps its pixel steps at its own size; its twin and the
    // desktop's sizes are rendered from the outline, each at its own size.
    Save(PixelIcon(32), folder, QStringLiteral("icon.png"));
    Save(RenderedIcon(icon, 64), folder, ScaledName(QStringLiteral("icon"), 2));
    for (const int size : kDesktopIconSizes) {
        Save(RenderedIcon(icon, size), folder, QStringLiteral("icon_%1.png").arg(size));
    }
}

}  // namespace
}  // namespace brisvane::pictures

int main(int argc, char** argv) {
    // Drawing needs no screen; a caller may still choose another platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: draw_pictures ICON_SVG OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir folder(arguments.at(2));
    try {
        if (!folder.exists()) {
            brisvane::pictures::Fail(
                QStringLiteral("output folder %1 does not exist").arg(folder.path()));
        }
        brisvane::pictures::DrawAll(arguments.at(1), folder);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "draw_pictures: %s\n", error.what());
        return 1;
    }
    return 0;
}
