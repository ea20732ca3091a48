// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The reference the wake-up bench measures the program against: the plainest
// Qt window a clock needs, of the size given on the command line, with an
// entry box (whose cursor blinks while it has the focus) and a clock label
// that a default 500 ms timer rewrites.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTime>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const int width = args.size() > 2 ? args[1].toInt() : 366;
    const int height = args.size() > 2 ? args[2].toInt() : 250;

    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.resize(width, height);
    auto* clock = new QLabel(&window);
    clock->setGeometry(48, 56, 121, 25);
    auto* entry = new QLineEdit(&window);
    entry->setGeometry(208, 56, 105, 24);

    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, clock, [clock] {
        clock->setText(QLocale().toString(QTime::currentTime(), QLocale::LongFormat));
    });
    timer.start(500);

    window.show();
    entry->setFocus();
    return QApplication::exec();
}
