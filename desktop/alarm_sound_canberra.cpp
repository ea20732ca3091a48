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
class AlarmSound::Player : public QObject {
    Q_OBJECT

public:
    Player(QString applicationName, QString applicationId)
        : applicationName_(std::move(applicationName)), applicationId_(std::move(applicationId)) {}
    ~Player() override { Close(); }

    void Play() {
        const int result = Start();
        if (result != CA_SUCCESS) {
            // A server that went away is looked for afresh at the next ring.
            Close();
            emit failed(QString::fromUtf8(ca_strerror(result)));
        }
    }

signals:
    void failed(const QString& reason);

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

AlarmSound::AlarmSound(QString applicationName, QString applicationId,
                       std::function<void()> platformBeep, QObject* parent)
    : QObject(parent),
      applicationName_(std::move(applicationName)),
      applicationId_(std::move(applicationId)),
      platformBeep_(std::move(platformBeep)) {}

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
        connect(player_, &Player::failed, this, &AlarmSound::FallBack);
        thread_->start();
    }
    QMetaObject::invokeMethod(player_, &Player::Play, Qt::QueuedConnection);
}

void AlarmSound::FallBack(const QString& reason) {
    platformBeep_();
    emit fellBack(reason);
}

}  // namespace brisvane::desktop

#include "alarm_sound_canberra.moc"
