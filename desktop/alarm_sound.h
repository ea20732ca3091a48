#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QThread;

namespace brisvane::desktop {

// The sound of a ring. On Linux it is the freedesktop sound theme's
// "alarm-clock-elapsed" event, played through libcanberra on a thread of its
// own, so no sound server ever holds up the tick; when the event cannot be
// played (no sound server, no theme) the platform beep sounds instead. On
// Windows it is the platform beep.
class AlarmSound : public QObject {
    Q_OBJECT

public:
    // `applicationName` and `applicationId` (the desktop entry's name, which
    // is also the icon's) go with the event to the sound server.
    AlarmSound(QString applicationName, QString applicationId, std::function<void()> platformBeep,
               QObject* parent = nullptr);
    ~AlarmSound() override;

    // Starts the sound once and returns at once. The sound thread comes into
    // being at the first call, so start-up pays nothing for it.
    void Play();

signals:
    // The event could not be played, for `reason`, and the platform beep
    // sounded instead.
    void fellBack(const QString& reason);

private:
    class Player;

    void FallBack(const QString& reason);

    const QString applicationName_;
    const QString applicationId_;
    const std::function<void()> platformBeep_;
    std::unique_ptr<QThread> thread_;
    Player* player_ = nullptr;  // lives on thread_, deleted when it ends
};

}  // namespace brisvane::desktop
