// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

class QWidget;

namespace brisvane::desktop {

// The program's caption for its messages and failure reports.
inline constexpr char16_t kApplicationTitle[] = u"Brisvane V 1.0";

// Shows a message and returns when the user has closed it. Tests pass a
// scripted one so that nothing waits on a real modal window.
class MessageBox {
public:
    virtual ~MessageBox() = default;
    virtual void Show(QWidget* parent, const QString& text) const = 0;
};

// A modal box captioned with the application title: no icon, one OK button.
class ModalMessageBox : public MessageBox {
public:
    void Show(QWidget* parent, const QString& text) const override;
};

}  // namespace brisvane::desktop
