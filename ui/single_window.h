// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace brisvane::ui {

// A window that exists at most once: made on first use, deleted when closed,
// made afresh on the next use. It is a child of its owner, so it goes when
// the owner goes.
template <typename Window>
class SingleWindow {
public:
    using Factory = std::function<Window*()>;

    explicit SingleWindow(Factory factory) : factory_(std::move(factory)) {}

    // The window, created (hidden) when it does not exist. A window that was
    // closed and waits for its deletion counts as gone.
    Window& Get() {
        if (Existing() == nullptr) {
            window_ = factory_();
            window_->setAttribute(Qt::WA_DeleteOnClose);
        }
        return *window_;
    }

    // The window if it exists and is not closing, else none; makes nothing.
    Window* Existing() const {
        // A close that was accepted takes the window's WA_DeleteOnClose away
        // as it hands it to deleteLater, so a window without it is gone.
        if (window_.isNull() || !window_->testAttribute(Qt::WA_DeleteOnClose)) return nullptr;
        return window_.data();
    }

    // Creates the window if needed, shows it modeless and brings it to the front.
    Window& Show() {
        Window& window = Get();
        window.show();
        window.raise();
        window.activateWindow();
        return window;
    }

private:
    Factory factory_;
    QPointer<Window> window_;
};

// "Back" and "Ok": closes the window, which may delete it, then shows the
// main window through `showMain`, kept aside here first.
inline void CloseAndShowMain(QWidget& window, std::function<void()> showMain) {
    window.close();
    if (showMain) showMain();
}

}  // namespace brisvane::ui
