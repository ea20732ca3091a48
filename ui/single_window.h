#pragma once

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

    // The window, created (hidden) when it does not exist.
    Window& Get() {
        if (window_.isNull()) {
            window_ = factory_();
            window_->setAttribute(Qt::WA_DeleteOnClose);
        }
        return *window_;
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
