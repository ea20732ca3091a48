// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/wake_timer.h"

#include "desktop/bus_connection.h"
#include "desktop/tell_once.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QHash>
#include <QLocale>
#include <QObject>
#include <QStringList>

#include <optional>
#include <utility>

namespace brisvane::desktop {
namespace {

const QString kSystemd = QStringLiteral("org.freedesktop.systemd1");
const QString kSystemdPath = QStringLiteral("/org/freedesktop/systemd1");
const QString kManager = QStringLiteral("org.freedesktop.systemd1.Manager");
const QString kOwnBusConnection = QStringLiteral("brisvane-wake-timer");
const QString kUnitExists = QStringLiteral("org.freedesktop.systemd1.UnitExists");
// How many job results are kept for a job whose path is not known yet: the
// manager may end a job before its caller has the answer that names it.
constexpr int kEarlyResults = 8;

// One property of a unit, as the service manager takes it: (sv).
struct UnitProperty {
    QString name;
    QDBusVariant value;
};

// A unit made along with the timer: (sa(sv)).
struct AuxiliaryUnit {
    QString name;
    QList<UnitProperty> properties;
};

// A command of a service: (sasb), the program, its arguments from argv[0],
// and whether its failure is ignored.
struct ExecCommand {
    QString path;
    QStringList arguments;
    bool ignoreFailure = false;
};

}  // namespace
}  // namespace brisvane::desktop

Q_DECLARE_METATYPE(brisvane::desktop::UnitProperty)
Q_DECLARE_METATYPE(brisvane::desktop::AuxiliaryUnit)
Q_DECLARE_METATYPE(brisvane::desktop::ExecCommand)

namespace brisvane::desktop {
namespace {

QDBusArgument& operator<<(QDBusArgument& out, const UnitProperty& property) {
    out.beginStructure();
    out << property.name << property.value;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, UnitProperty& property) {
    in.beginStructure();
    in >> property.name >> property.value;
    in.endStructure();
    return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const AuxiliaryUnit& unit) {
    out.beginStructure();
    out << unit.name << unit.properties;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, AuxiliaryUnit& unit) {
    in.beginStructure();
    in >> unit.name >> unit.properties;
    in.endStructure();
    return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const ExecCommand& command) {
    out.beginStructure();
    out << command.path << command.arguments << command.ignoreFailure;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, ExecCommand& command) {
    in.beginStructure();
    in >> command.path >> command.arguments >> command.ignoreFailure;
    in.endStructure();
    return in;
}

template <typename Value>
UnitProperty Property(const QString& name, const Value& value) {
    return UnitProperty{name, QDBusVariant(QVariant::fromValue(value))};
}

}  // namespace

// The wake-up's life: none, being made (StartTransientUnit and its job), set
// (the timer unit loaded), being taken off (StopUnit and its job). One call
// is on its way at a time; when it is done, what is wanted by then is done
// next, so a WakeAt that follows another replaces the first one's timer
// whatever order the answers come in.
class SystemWakeTimer::Timer : public QObject {
    Q_OBJECT

public:
    Timer(QString applicationId, QString busAddress, Report report)
        : program_(applicationId.section(u'.', -1)),
          timerUnit_(applicationId + QStringLiteral("-wake.timer")),
          serviceUnit_(applicationId + QStringLiteral("-wake.service")),
          tell_(std::move(report)),
          bus_(kOwnBusConnection, BusConnection::Bus::Session, std::move(busAddress)) {
        qDBusRegisterMetaType<UnitProperty>();
        qDBusRegisterMetaType<QList<UnitProperty>>();
        qDBusRegisterMetaType<AuxiliaryUnit>();
        qDBusRegisterMetaType<QList<AuxiliaryUnit>>();
        qDBusRegisterMetaType<ExecCommand>();
        qDBusRegisterMetaType<QList<ExecCommand>>();
    }

    ~Timer() override {
        // A wake-up for a program that no longer runs would wake the machine
        // for nothing.
        if (set_ || busy_) bus_.Close(Call(QStringLiteral("StopUnit"), {timerUnit_, kReplace}));
    }

    void WakeAt(const QDateTime& when) {
        // No time to wake at is no wake-up.
        wanted_ = when.isValid() ? std::optional<QDateTime>(when.toUTC()) : std::nullopt;
        Next();
    }

    void Cancel() {
        wanted_.reset();
        Next();
    }

private slots:
    // (u id, o job, s unit, s result), heard from anyone on the bus: only the
    // service manager that answered our call is believed.
    void JobRemoved(const QDBusMessage& message) {
        if (message.service() != manager_ && !manager_.isEmpty()) return;
        const QVariantList arguments = message.arguments();
        if (arguments.size() != 4) return;
        const QDBusObjectPath job = arguments.at(1).value<QDBusObjectPath>();
        const QString result = arguments.at(3).toString();
        if (job.path() == job_) {
            JobDone(result);
            return;
        }
        earlyResults_.insert(job.path(), result);
        if (earlyResults_.size() > kEarlyResults) earlyResults_.erase(earlyResults_.begin());
    }

    void BusLost() {
        bus_.Close();
        ++generation_;
        busy_ = false;
        job_.clear();
    }

private:
    static inline const QString kReplace = QStringLiteral("replace");

    // Does the next step towards what is wanted, unless a step is on its way.
    void Next() {
        if (busy_) return;
        if (!bus_.IsOpen()) {
            // Nothing set and nothing wanted needs no bus.
            if (!bus_.IsOpening() && (wanted_ || set_)) Connect();
            return;
        }
        if (set_ && (!wanted_ || placed_ != *wanted_)) {
            Remove();
        } else if (!set_ && wanted_ && refused_ != *wanted_) {
            // A time refused is asked for again only as another: at the next
            // arming or ring.
            Make(*wanted_);
        }
    }

    void Connect() {
        bus_.Open(
            [this](QDBusConnection& bus) {
                bus.connect(QString(), kSystemdPath, kManager, QStringLiteral("JobRemoved"), this,
                            SLOT(JobRemoved(QDBusMessage)));
                bus.connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"),
                            QStringLiteral("org.freedesktop.DBus.Local"),
                            QStringLiteral("Disconnected"), this, SLOT(BusLost()));
            },
            [this](const QString& error, bool /*hung*/) {
                if (error.isEmpty()) {
                    Next();
                } else if (wanted_) {
                    // Tried again at the next WakeAt.
                    Tell(error);
                }
            });
    }

    void Make(const QDateTime& when) {
        const QString calendar =
            QLocale::c().toString(when, QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
            QStringLiteral(" UTC");
        const QList<UnitProperty> timer{
            Property(QStringLiteral("Description"),
                     QStringLiteral("%1 wakes the machine for the alarm").arg(program_)),
            Property(QStringLiteral("OnCalendar"), calendar),
            Property(QStringLiteral("WakeSystem"), true),
            Property(QStringLiteral("AccuracyUSec"), qulonglong{1000000}),
            // Gone once it has elapsed: the next arming makes a new one.
            Property(QStringLiteral("RemainAfterElapse"), false),
        };
        // The program itself rings; the service only gives the timer a unit
        // to start.
        const QList<UnitProperty> service{
            Property(QStringLiteral("Description"),
                     QStringLiteral("%1's wake-up, which does nothing itself").arg(program_)),
            Property(QStringLiteral("Type"), QStringLiteral("oneshot")),
            Property(QStringLiteral("ExecStart"),
                     QList<ExecCommand>{
                         {QStringLiteral("/bin/true"), {QStringLiteral("/bin/true")}, false}}),
        };
        const QList<AuxiliaryUnit> auxiliary{{serviceUnit_, service}};
        Send(Call(QStringLiteral("StartTransientUnit"),
                  {timerUnit_, QStringLiteral("fail"), QVariant::fromValue(timer),
                   QVariant::fromValue(auxiliary)}),
             [this, when](const QDBusMessage& reply) {
                 refused_ = QDateTime();
                 if (reply.type() == QDBusMessage::ErrorMessage &&
                     reply.errorName() == kUnitExists && !retried_) {
                     // A timer left by an earlier run, or not yet unloaded
                     // after its stop: taken off, then made again.
                     retried_ = true;
                     set_ = true;
                     placed_ = QDateTime();
                     return Finished();
                 }
                 retried_ = false;
                 if (reply.type() == QDBusMessage::ErrorMessage) {
                     Tell(QStringLiteral("the service manager refused the timer (%1: %2)")
                              .arg(reply.errorName(), reply.errorMessage()));
                     refused_ = when;
                     return Finished();
                 }
                 set_ = true;
                 placed_ = when;
                 AwaitJob(reply, [this, when](const QString& result) {
                     if (result != QStringLiteral("done")) {
                         Tell(QStringLiteral("the wake-up timer did not start (its job ended "
                                             "\"%1\"; before version 254 systemd lets no user's "
                                             "timer wake the machine)")
                                  .arg(result));
                         // A failed unit stays loaded until it is reset.
                         bus_.Connection().send(
                             Call(QStringLiteral("ResetFailedUnit"), {timerUnit_}));
                         set_ = false;
                         refused_ = when;
                     }
                     Finished();
                 });
             });
    }

    void Remove() {
        Send(Call(QStringLiteral("StopUnit"), {timerUnit_, kReplace}),
             [this](const QDBusMessage& reply) {
                 // An error (no such unit: it elapsed, or was never made)
                 // leaves nothing to wait for.
                 AwaitJob(reply, [this](const QString& /*result*/) {
                     // Stopped or gone either way; a unit still loaded shows
                     // as UnitExists at the next start.
                     set_ = false;
                     Finished();
                 });
             });
    }

    // Sends `call`; `answered` gets its reply.
    void Send(const QDBusMessage& call, std::function<void(const QDBusMessage&)> answered) {
        busy_ = true;
        const qulonglong generation = ++generation_;
        auto* watcher = new QDBusPendingCallWatcher(
            bus_.Connection().asyncCall(call,
                                        static_cast<int>(BusConnection::AnswerTimeout().count())),
            this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, generation, answered = std::move(answered)](QDBusPendingCallWatcher* done) {
                    done->deleteLater();
                    // An answer on a bus since lost.
                    if (generation != generation_ || !busy_) return;
                    const QDBusMessage reply = done->reply();
                    if (reply.type() == QDBusMessage::ReplyMessage) manager_ = reply.service();
                    answered(reply);
                });
    }

    // Runs `ended` with the result of the job the reply names, once the
    // manager has ended it; at once for an error.
    void AwaitJob(const QDBusMessage& reply, std::function<void(const QString&)> ended) {
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            ended(QStringLiteral("error"));
            return;
        }
        const QString job = reply.arguments().at(0).value<QDBusObjectPath>().path();
        jobEnded_ = std::move(ended);
        if (const auto early = earlyResults_.constFind(job); early != earlyResults_.cend()) {
            const QString result = *early;
            earlyResults_.clear();
            JobEnded(result);
            return;
        }
        job_ = job;
    }

    void JobDone(const QString& result) {
        job_.clear();
        JobEnded(result);
    }

    void JobEnded(const QString& result) {
        earlyResults_.clear();
        const std::function<void(const QString&)> ended = std::move(jobEnded_);
        jobEnded_ = nullptr;
        if (ended) ended(result);
    }

    void Finished() {
        busy_ = false;
        Next();
    }

    static QDBusMessage Call(const QString& method, const QVariantList& arguments) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(kSystemd, kSystemdPath, kManager, method);
        call.setArguments(arguments);
        return call;
    }

    void Tell(const QString& reason) {
        tell_(QStringLiteral("%1: this machine cannot wake itself for the alarm, which rings when "
                             "the machine is next awake: %2")
                  .arg(program_, reason));
    }

    const QString program_;
    const QString timerUnit_;
    const QString serviceUnit_;
    TellOnce tell_;
    BusConnection bus_;
    // The wake-up asked for, in UTC; none after Cancel.
    std::optional<QDateTime> wanted_;
    // The time of the timer that is set, and the last one refused.
    QDateTime placed_;
    QDateTime refused_;
    QString manager_;
    QString job_;
    std::function<void(const QString&)> jobEnded_;
    QHash<QString, QString> earlyResults_;
    qulonglong generation_ = 0;
    bool set_ = false;
    bool busy_ = false;
    bool retried_ = false;
};

SystemWakeTimer::SystemWakeTimer(QString applicationId, QString busAddress, Report report)
    : timer_(std::make_unique<Timer>(std::move(applicationId), std::move(busAddress),
                                     std::move(report))) {}

SystemWakeTimer::~SystemWakeTimer() = default;

void SystemWakeTimer::WakeAt(const QDateTime& when) { timer_->WakeAt(when); }

void SystemWakeTimer::Cancel() { timer_->Cancel(); }

}  // namespace brisvane::desktop

#include "wake_timer_systemd.moc"
