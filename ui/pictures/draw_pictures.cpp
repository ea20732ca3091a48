// Draws every picture of the program: the button faces, the two locator banners, the credits
// picture, the contact banner and the icon, with the icon's sizes for the desktop's menus.
// Usage: draw_pictures OUTPUT_FOLDER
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

QImage LetteredPicture(const QSize& size, const QPainterPath& letters, qreal shadow) {
    QImage image = BlankPicture(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.fillPath(letters.translated(shadow, shadow), kShadow);
    painter.fillPath(letters, kLetters);
    return image;
}

// A single word or line: button faces, banners.
QImage WordPicture(const QFont& font, const QString& text, const QSize& size, qreal margin,
                   qreal shadow) {
    return LetteredPicture(size, Fitted(LineOutline(font, text), size, margin, shadow), shadow);
}

// Several lines, each centred, at one common letter size and an even line pitch.
QImage LinesPicture(const QFont& font, const QStringList& lines, const QSize& size, qreal margin,
                    qreal shadow, qreal pitch) {
    QPainterPath block;
    for (int i = 0; i < lines.size(); ++i) {
        const QPainterPath line = LineOutline(font, lines[i]);
        const QRectF ink = line.boundingRect();
        block.addPath(line.translated(-ink.center().x(), i * pitch * kOutlineSize));
    }
    return LetteredPicture(size, Fitted(block, size, margin, shadow), shadow);
}

// The icon: a grey cube seen from above, its edges drawn in cyan pixel steps of two across and
// one down, the usual way to draw an isometric edge on a pixel grid.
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

// The cube drawn natively at `size` pixels, a multiple of 8: its slanted edges take size / 4 rows
// each, the far corner sits one row below the top and the near corner at the bottom.
QImage IconPicture(int size) {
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

// Each pixel of `image` as a square of `factor` pixels, so a large icon keeps the small one's
// crisp steps and its colour table.
QImage Enlarged(const QImage& image, int factor) {
    QImage large(image.size() * factor, QImage::Format_Indexed8);
    large.setColorTable(image.colorTable());
    large.setDotsPerMeterX(kDotsPerMeter);
    large.setDotsPerMeterY(kDotsPerMeter);
    for (int y = 0; y < large.height(); ++y) {
        for (int x = 0; x < large.width(); ++x) {
            large.setPixel(x, y, image.pixelIndex(x / factor, y / factor));
        }
    }
    return large;
}

void Save(const QImage& image, const QDir& folder, const QString& name) {
    const QString path = folder.filePath(name);
    QImageWriter writer(path, "png");
    if (!writer.write(image)) {
        Fail(QStringLiteral("cannot write %1: %2").arg(path, writer.errorString()));
    }
}

void DrawAll(const QDir& folder) {
    const QFont font = LetteringFont();
    // Buttons and banners: letters as large as their picture allows, a two-pixel shadow.
    constexpr qreal kMargin = 2;
    constexpr qreal kShadowSize = 2;
    Save(WordPicture(font, QStringLiteral("Set Alarm"), QSize(122, 30), kMargin, kShadowSize),
         folder, QStringLiteral("set_alarm.png"));
    Save(WordPicture(font, QStringLiteral("Exit"), QSize(57, 28), kMargin, kShadowSize), folder,
         QStringLiteral("exit.png"));
    Save(WordPicture(font, QStringLiteral("Back"), QSize(72, 29), kMargin, kShadowSize), folder,
         QStringLiteral("back.png"));
    Save(WordPicture(font, QStringLiteral("Ok"), QSize(46, 26), kMargin, kShadowSize), folder,
         QStringLiteral("ok.png"));
    Save(WordPicture(font, QStringLiteral("MP3 Player Locator"), QSize(238, 33), kMargin,
                     kShadowSize),
         folder, QStringLiteral("player_locator_banner.png"));
    Save(WordPicture(font, QStringLiteral("Song Locator"), QSize(168, 34), kMargin, kShadowSize),
         folder, QStringLiteral("song_locator_banner.png"));
    Save(LinesPicture(font,
                      {QStringLiteral("Brisvane V 1.0"), QStringLiteral("Product Design"),
                       QStringLiteral("Ellis Marrow")},
                      QSize(184, 113), 6, kShadowSize, 1.25),
         folder, QStringLiteral("credits.png"));
    // The long address needs small letters, which a one-pixel shadow keeps readable.
    Save(WordPicture(font, QStringLiteral("E-Mail: ellis.marrow@quillon.example"), QSize(266, 26),
                     kMargin, 1),
         folder, QStringLiteral("contact_banner.png"));
    // The icon every window carries, and the desktop's sizes of it: drawn natively up to 32
    // pixels, the larger ones enlarged from a native one by whole pixels.
    Save(IconPicture(32), folder, QStringLiteral("icon.png"));
    const struct {
        int size;
        int drawn;
    } desktopIcons[] = {{16, 16}, {24, 24}, {48, 24}, {64, 32}, {128, 32}, {256, 32}};
    for (const auto& icon : desktopIcons) {
        Save(Enlarged(IconPicture(icon.drawn), icon.size / icon.drawn), folder,
             QStringLiteral("icon_%1.png").arg(icon.size));
    }
}

}  // namespace
}  // namespace brisvane::pictures

int main(int argc, char** argv) {
    // Drawing needs no screen; a caller may still choose another platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: draw_pictures OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir folder(arguments.at(1));
    try {
        if (!folder.exists()) {
            brisvane::pictures::Fail(
                QStringLiteral("output folder %1 does not exist").arg(folder.path()));
        }
        brisvane::pictures::DrawAll(folder);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "draw_pictures: %s\n", error.what());
        return 1;
    }
    return 0;
}
