// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/alarm_sound.h"

#include "desktop/canberra_calls.h"

#include <QDeadlineTimer>
#include <QThread>

#include <optional>
#include <set>
#include <utility>

namespace brisvane::desktop {
namespace {

constexpr char kEventId[] = "alarm-clock-elapsed";
constexpr char kMediaRole[] = "alarm";
// How long the end of the program waits for the sound thread: a sound server
// that hangs must not hold up "Exit".
constexpr int kStopWaitMilliseconds = 250;

}  // namespace

// Plays the event on the sound thread; one canberra context serves every
// ring, so a sound still playing is cut off only when the program ends or
// the ring is stopped. ca_context_play_full returns once the server has
// started the event, or failed; its end comes later, from canberra's own
// thread, and is passed on from this one, after the start.
class AlarmSound::Player : public QObject {
    Q_OBJECT

public:
    Player(QString applicationName, QString applicationId)
        : applicationName_(std::move(applicationName)), applicationId_(std::move(applicationId)) {}
    ~Player() override { Close(); }

    void Play(quint64 ring) {
        if (!calls_) {
            QString error;
            calls_ = LoadCanberra(QString::fromLatin1(kCanberraLibrary), &error);
            if (!calls_) {
                emit failed(ring, error);
                return;
            }
        }
        const int result = Start(ring);
        if (result == CA_SUCCESS) {
            emit started(ring);
            return;
        }
        // A context whose server went away stays broken: the next ring
        // connects afresh.
        Close();
        emit failed(ring, QString::fromUtf8(calls_->strerror(result)));
    }

    // Ends every sound of this context's that still plays.
    void Cancel() {
        if (context_ == nullptr) return;
        for (const quint32 id : std::exchange(playing_, {})) calls_->contextCancel(context_, id);
    }

signals:
    void started(quint64 ring);
    void failed(quint64 ring, const QString& reason);
    // The ring's sound ended, by itself, by a cancel or by a broken server.
    void ended(quint64 ring);

private:
    // Called by canberra on a thread of its own, where no canberra call may
    // be made: the end is queued to the sound thread.
    static void Ended(ca_context*, uint32_t id, int, void* player) {
        auto* self = static_cast<Player*>(player);
        QMetaObject::invokeMethod(
            self,
            [self, id] {
                self->playing_.erase(id);
                emit self->ended(id);
            },
            Qt::QueuedConnection);
    }

    int Start(quint64 ring) {
        const QByteArray name = applicationName_.toUtf8();
        const QByteArray id = applicationId_.toUtf8();
        if (context_ == nullptr) {
            if (const int result = calls_->contextCreate(&context_); result != CA_SUCCESS) {
                context_ = nullptr;
                return result;
            }
            // The connection's own properties, as the sound server lists its clients.
            if (const int result = calls_->contextChangeProps(
                    context_, CA_PROP_APPLICATION_NAME, name.constData(), CA_PROP_APPLICATION_ID,
                    id.constData(), CA_PROP_APPLICATION_ICON_NAME, id.constData(), nullptr);
                result != CA_SUCCESS) {
                return result;
            }
        }
        ca_proplist* properties = nullptr;
        if (const int result = calls_->proplistCreate(&properties); result != CA_SUCCESS)
            return result;
        const std::pair<const char*, const char*> values[] = {
            {CA_PROP_EVENT_ID, kEventId},
            // An alarm, which a desktop's volume for event sounds does not govern.
            {CA_PROP_MEDIA_ROLE, kMediaRole},
            {CA_PROP_APPLICATION_NAME, name.constData()},
            {CA_PROP_APPLICATION_ID, id.constData()},
            {CA_PROP_APPLICATION_ICON_NAME, id.constData()},
        };
        int result = CA_SUCCESS;
        for (const auto& [key, value] : values) {
            if (result == CA_SUCCESS) result = calls_->proplistSets(properties, key, value);
        }
        // The ring is the sound's id, which its end names.
        const auto soundId = static_cast<quint32>(ring);
        if (result == CA_SUCCESS) {
            result = calls_->contextPlayFull(context_, soundId, properties, &Player::Ended, this);
        }
        calls_->proplistDestroy(properties);
        if (result == CA_SUCCESS) playing_.insert(soundId);
        return result;
    }

    void Close() {
        if (context_ != nullptr) calls_->contextDestroy(context_);
        context_ = nullptr;
        playing_.clear();
    }

    const QString applicationName_;
    const QString applicationId_;
    // Loaded at the first ring.
    std::optional<CanberraCalls> calls_;
    ca_context* context_ = nullptr;
    std::set<quint32> playing_;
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
        connect(player_, &Player::ended, this, [this](quint64 ring) {
            // The ids are the rings' low 32 bits.
            if (static_cast<quint32>(ring) == static_cast<quint32>(ring_)) Finished(ring_);
        });
        connect(&startBound_, &QTimer::timeout, this, [this] {
            Settle(ring_, QStringLiteral("the sound server did not start the sound within %1 ms")
                              .arg(startBound_.interval()));
        });
        thread_->start();
    }
    // A ring still waiting on a hung server is settled by its bound first,
    // and an earlier ring goes on no more: neither its sound's end nor its
    // beeps start anything.
    ++ring_;
    settled_ = false;
    playing_ = false;
    beeps_.stop();
    startBound_.start();
    QMetaObject::invokeMethod(
        player_, [player = player_, ring = ring_] { player->Play(ring); }, Qt::QueuedConnection);
}

void AlarmSound::CancelSound() {
    if (player_ == nullptr) return;
    QMetaObject::invokeMethod(
        player_, [player = player_] { player->Cancel(); }, Qt::QueuedConnection);
}

}  // namespace brisvane::desktop

#include "alarm_sound_canberra.moc"
