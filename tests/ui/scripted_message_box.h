// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "desktop/message_box.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace brisvane::testing {

// Answers every message at once and remembers its text; `whileOpen` runs as
// if the user waited before pressing OK (a test can fire timers there).
class ScriptedMessageBox : public desktop::MessageBox {
public:
    void Show(QWidget* /*parent*/, const QString& text) const override {
        shown << text;
        if (whileOpen) whileOpen();
    }

    mutable QStringList shown;
    std::function<void()> whileOpen;
};

}  // namespace brisvane::testing
