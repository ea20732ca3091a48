// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/window_services.h"

#include <QWidget>

#include <functional>

namespace brisvane::ui {

// The credits window (Form5): product, designer and the homepage link.
class CreditsWindow : public QWidget {
    Q_OBJECT

public:
    CreditsWindow(const WindowServices& services, std::function<void()> showMain, QWidget* parent);
    ~CreditsWindow() override;

private:
    void Label2_Click();  // the homepage link
    void Image2_Click();  // "Back"

    const WindowServices& services_;
    std::function<void()> showMain_;
};

}  // namespace brisvane::ui
