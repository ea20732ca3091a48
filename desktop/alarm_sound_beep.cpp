#include "desktop/alarm_sound.h"

#include <QThread>

namespace brisvane::desktop {

// Windows keeps its platform beep: there is no sound thread and no fallback.
class AlarmSound::Player {};

AlarmSound::AlarmSound(QString applicationName, QString applicationId,
                       std::function<void()> platformBeep, QObject* parent)
    : QObject(parent),
      applicationName_(std::move(applicationName)),
      applicationId_(std::move(applicationId)),
      platformBeep_(std::move(platformBeep)) {}

AlarmSound::~AlarmSound() = default;

void AlarmSound::Play() { platformBeep_(); }

void AlarmSound::FallBack(const QString& reason) {
    platformBeep_();
    emit fellBack(reason);
}

}  // namespace brisvane::desktop
