// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/alarm_sound.h"

#include <QDeadlineTimer>
#include <QThread>

#include <canberra.h>

#include <utility>

namespace brisvane::desktop {
namespace {

constexpr char kEventId[] = "alarm-clock-elapsed";
// How long the end of the program waits for the sound thread: a sound server
// that hangs must not hold up "Exit".
constexpr int kStopWaitMilliseconds = 250;

}  // namespace

// Plays the event on the sound thread; one canberra context serves every
// ring, so a sound still playing is cut off only when the program ends.
// ca_context_play returns once the server has started the event, or failed.
class AlarmSound::Player : public QObject {
    Q_OBJECT

public:
    Player(QString applicationName, QString applicationId)
        : applicationName_(std::move(applicationName)), applicationId_(std::move(applicationId)) {}
    ~Player() override { Close(); }

    void Play(quint64 ring) {
        const int result = Start();
        if (result == CA_SUCCESS) {
            emit started(ring);
            return;
        }
        // A context whose server went away stays broken: the next ring
        // connects afresh.
        Close();
        emit failed(ring, QString::fromUtf8(ca_strerror(result)));
    }

signals:
    void started(quint64 ring);
    void failed(quint64 ring, const QString& reason);

private:
    int Start() {
        const QByteArray name = applicationName_.toUtf8();
        const QByteArray id = applicationId_.toUtf8();
        if (context_ == nullptr) {
            if (const int result = ca_context_create(&context_); result != CA_SUCCESS) {
                context_ = nullptr;
                return result;
            }
            // The connection's own properties, as the sound server lists its clients.
            if (const int result = ca_context_change_props(
                    context_, CA_PROP_APPLICATION_NAME, name.constData(), CA_PROP_APPLICATION_ID,
                    id.constData(), CA_PROP_APPLICATION_ICON_NAME, id.constData(), nullptr);
                result != CA_SUCCESS) {
                return result;
            }
        }
        return ca_context_play(context_, 0, CA_PROP_EVENT_ID, kEventId, CA_PROP_APPLICATION_NAME,
                               name.constData(), CA_PROP_APPLICATION_ID, id.constData(),
                               CA_PROP_APPLICATION_ICON_NAME, id.constData(), nullptr);
    }

    void Close() {
        if (context_ != nullptr) ca_context_destroy(context_);
        context_ = nullptr;
    }

    const QString applicationName_;
    const QString applicationId_;
    ca_context* context_ = nullptr;
};

AlarmSound::~AlarmSound() {
    if (!thread_) return;
    thread_->quit();
    if (!thread_->wait(QDeadlineTimer(kStopWaitMilliseconds))) {
        // Still inside a call to a hung sound server: the program is ending,
        // so the thread is left to end with it rather than waited for.
        (void)thread_.release();
    }
}

void AlarmSound::Play() {
    if (!thread_) {
        thread_ = std::make_unique<QThread>();
        thread_->setObjectName(QStringLiteral("AlarmSound"));
        player_ = new Player(applicationName_, applicationId_);
        player_->moveToThread(thread_.get());
        connect(thread_.get(), &QThread::finished, player_, &QObject::deleteLater);
        // Queued back to this thread, where the platform beep belongs.
        connect(player_, &Player::started, this, [this](quint64 ring) { Settle(ring, {}); });
        connect(player_, &Player::failed, this, &AlarmSound::Settle);
        connect(&startBound_, &QTimer::timeout, this, [this] {
            Settle(ring_, QStringLiteral("the sound server did not start the sound within %1 ms")
                              .arg(startBound_.interval()));
        });
        thread_->start();
    }
    // A ring still waiting on a hung server is settled by its bound first.
    ++ring_;
    settled_ = false;
    startBound_.start();
    QMetaObject::invokeMethod(
        player_, [player = player_, ring = ring_] { player->Play(ring); }, Qt::QueuedConnection);
}

void AlarmSound::Settle(quint64 ring, const QString& failure) {
    // An answer that comes after the bound, or for an earlier ring, is too late.
    if (ring != ring_ || settled_) return;
    settled_ = true;
    startBound_.stop();
    if (failure.isEmpty()) {
        emit started();
        return;
    }
    platformBeep_();
    emit fellBack(failure);
}

}  // namespace brisvane::desktop

#include "alarm_sound_canberra.moc"
