// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

class QSocketNotifier;
class QThread;

namespace brisvane::desktop {

// A connection of the program's own to a D-Bus bus, reached without ever
// making the calling thread wait on the bus's daemon.
//
// Qt's connectToBus waits for the daemon's answer, and so does every later
// step of Qt's bus code while one connection is being made: Qt serves every
// bus from one thread of its own, and a daemon that accepts the socket but
// does not answer (stopped, or hung) holds that thread, measured for more
// than 100 s, and with it every bus of the program and any thread that asks
// Qt for a connection meanwhile. So the daemon is first asked to answer on a
// socket of this object's own (one line of the bus's authentication, without
// waiting: the daemon's reply is enough), and only a daemon that answers is
// handed to Qt, on a worker thread, with the signal subscriptions made there
// too. Calls on the connection once it is open return at once (asyncCall,
// callWithCallback, send); their answers come within AnswerTimeout().
class BusConnection : public QObject {
    Q_OBJECT

public:
    enum class Bus { Session, System };
    // Runs on the worker thread with the new connection, before it is handed
    // over: the place to subscribe to signals (never naming a service, whose
    // owner Qt would look up and wait for).
    using Prepare = std::function<void(QDBusConnection& bus)>;
    // Runs on this object's thread, from its event loop: `error` is empty
    // when the bus is open; `hung` tells a daemon that took the socket and
    // did not answer from one that is not there.
    using Opened = std::function<void(const QString& error, bool hung)>;

    // How long the daemon and the services on the bus are given to answer.
    static std::chrono::milliseconds AnswerTimeout();
    // Tests shorten it.
    static void SetAnswerTimeout(std::chrono::milliseconds timeout);

    // `name` is the connection's own name in Qt; `address` names the bus, or
    // is empty for the session or system bus of the environment.
    BusConnection(QString name, Bus bus, QString address, QObject* parent = nullptr);
    ~BusConnection() override;
    BusConnection(const BusConnection&) = delete;
    BusConnection& operator=(const BusConnection&) = delete;

    // Starts reaching the bus; `opened` runs once it is open or has failed.
    // Does nothing while the bus is open or being reached.
    void Open(Prepare prepare, Opened opened);
    // Lets the connection go (a bus that went away, or the end); an Open
    // under way is forgotten.
    void Close();
    // The same, with `farewell` sent first on an open bus and given a moment
    // for its answer on the worker thread: the last word before the end.
    void Close(const QDBusMessage& farewell);

    bool IsOpen() const { return open_; }
    bool IsOpening() const { return opening_; }
    // The open connection: call only while IsOpen().
    QDBusConnection& Connection() { return *connection_; }
    // The bus's name in messages: "system bus" or "session bus".
    QString BusName() const;

private:
    void Probe(const QString& address);
    void EndProbe();
    void Hand();
    void Finished(qulonglong attempt, const QDBusConnection& connection);
    void Fail(const QString& error, bool hung);
    QString ResolvedAddress() const;
    QThread* Worker();

    const QString name_;
    const Bus bus_;
    const QString address_;
    Prepare prepare_;
    Opened opened_;
    QTimer deadline_;
    // The probe's socket, watched for the daemon's answer.
    std::unique_ptr<QSocketNotifier> probe_;
    QThread* worker_ = nullptr;
    QObject* workerContext_ = nullptr;
    std::unique_ptr<QDBusConnection> connection_;
    // Read by the worker: false once the owner, whose objects `prepare`
    // subscribes, is going.
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
    qulonglong attempt_ = 0;
    bool opening_ = false;
    bool open_ = false;
};

}  // namespace brisvane::desktop
