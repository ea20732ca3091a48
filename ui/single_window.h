// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace brisvane::ui {

// Notes that a window's close was accepted: from then on it is only waiting
// to be deleted, and is no longer the window to hand out.
class ClosingWatch : public QObject {
public:
    // Watches `window`, as its child.
    explicit ClosingWatch(QWidget& window);

    bool Closing() const { return closing_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool closing_ = false;
};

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
            watch_ = new ClosingWatch(*window_);
        }
        return *window_;
    }

    // The window if it exists and is not closing, else none; makes nothing.
    Window* Existing() const {
        if (window_.isNull() || watch_.isNull() || watch_->Closing()) return nullptr;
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
    QPointer<ClosingWatch> watch_;
};

// "Back" and "Ok": closes the window, which may delete it, then shows the
// main window through `showMain`, kept aside here first.
inline void CloseAndShowMain(QWidget& window, std::function<void()> showMain) {
    window.close();
    if (showMain) showMain();
}

}  // namespace brisvane::ui
