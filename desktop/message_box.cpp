// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/message_box.h"

#include <QMessageBox>

namespace brisvane::desktop {

void ModalMessageBox::Show(QWidget* parent, const QString& text) const {
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf16(kApplicationTitle), text,
                    QMessageBox::Ok, parent);
    // exec() runs a nested event loop, so the clock's timer keeps ticking.
    box.exec();
}

}  // namespace brisvane::desktop
