// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The reference the benches measure the program against: the plainest Qt
// window that looks like the main window, so that what the program costs
// beyond it is its own. It has the same menu bar (three menus with the same
// items), the same two option buttons, an entry box (whose cursor blinks
// while it has the focus) and a clock label in the main window's fonts and
// colours, and the main window's size: the client area's, or the size given
// on the command line. A default 500 ms timer rewrites the clock.
//
//   bare_window [WIDTH HEIGHT]

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QRadioButton>
#include <QTime>
#include <QTimer>
#include <QWidget>

namespace {

// The main window's fonts: "MS Sans Serif" 8.25 point and Arial 14.25
// point, both bold, or the system's sans-serif where they are missing.
QFont FontOf(const QString& family, double points) {
    QFont font;
    font.setFamilies({family});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

void BuildMenus(QMenuBar& bar) {
    QMenu* preferences = bar.addMenu(QStringLiteral("&Preferences"));
    preferences->addAction(QStringLiteral("Set MP3 Player..."));
    preferences->addSeparator();
    preferences->addAction(QStringLiteral("Set Wake-up Song..."));
    bar.addMenu(QStringLiteral("&Credits"))->addAction(QStringLiteral("Credtis..."));
    QMenu* help = bar.addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("Online Help..."));
    help->addSeparator();
    help->addAction(QStringLiteral("Quillon Inc. Homepage..."));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QFont small = FontOf(QStringLiteral("MS Sans Serif"), 8.25);
    const QFont large = FontOf(QStringLiteral("Arial"), 14.25);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    auto* client = new QWidget(&window);
    QPalette colours = client->palette();
    colours.setColor(QPalette::Window, Qt::black);
    colours.setColor(QPalette::WindowText, Qt::white);
    client->setPalette(colours);
    client->setAutoFillBackground(true);
    window.setCentralWidget(client);
    BuildMenus(*window.menuBar());

    // The main window's places, in pixels of the client area.
    auto* clock = new QLabel(client);
    clock->setFont(large);
    clock->setGeometry(48, 56, 121, 25);
    auto* entry = new QLineEdit(client);
    entry->setFont(large);
    entry->setGeometry(208, 56, 105, 24);
    auto* am = new QRadioButton(QStringLiteral("AM"), client);
    am->setFont(small);
    am->setGeometry(232, 128, 41, 25);
    am->setChecked(true);
    auto* pm = new QRadioButton(QStringLiteral("PM"), client);
    pm->setFont(small);
    pm->setGeometry(272, 128, 41, 25);

    if (args.size() > 2) {
        window.resize(args[1].toInt(), args[2].toInt());
    } else {
        window.resize(366, 225 + window.menuBar()->sizeHint().height());
    }

    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, clock, [clock] {
        clock->setText(QLocale().toString(QTime::currentTime(), QLocale::LongFormat));
    });
    timer.start(500);

    window.show();
    entry->setFocus();
    return QApplication::exec();
}
