#pragma once

#include "ui/window_services.h"

#include <QWidget>

#include <functional>

namespace brisvane {
struct AlarmState;
}

namespace brisvane::ui {

enum class LocatorKind { Player, Song };

// The player locator (Form3) or the song locator (Form4): drive, directory
// and file lists, the location field, "Ok" and "Back".
class LocatorWindow : public QWidget {
    Q_OBJECT

public:
    // `showMain` makes sure the main window exists and shows it ("Ok", "Back").
    LocatorWindow(LocatorKind kind, AlarmState& state, const WindowServices& services,
                  std::function<void()> showMain, QWidget* parent);
    ~LocatorWindow() override;

    // The location field's text; the main window hands it the saved value at start-up.
    void SetLocation(const QString& location);
    QString Location() const;

private:
    LocatorKind kind_;
    AlarmState& state_;
    const WindowServices& services_;
    std::function<void()> showMain_;
    QString location_;
};

}  // namespace brisvane::ui
