// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/windows/homepage.h"

#include "desktop/message_box.h"
#include "desktop/web_browser.h"

#include <QPointer>
#include <QWidget>

namespace brisvane::ui {

void RunHomepageCommand(QWidget* parent, const WindowServices& services) {
    const QString address = services.homepageUrl + QStringLiteral("index.html");
    // Nothing checks for a network; only a browser that does not open is reported.
    const QPointer<QWidget> owner(parent);
    const desktop::MessageBox* messages = services.messages;
    services.browser->Open(address, [owner, messages, address](const QString& reason) {
        messages->Show(
            owner.data(),
            QStringLiteral("Could not open %1 in a web browser: %2.").arg(address, reason));
    });
}

}  // namespace brisvane::ui
