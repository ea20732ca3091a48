// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/session_end.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>

#include <windows.h>

namespace brisvane::platform {

// Reads the messages Qt's windows get before Qt does. WM_QUERYENDSESSION
// asks whether the session may end: it may, and the program waits for the
// answer of every other program. WM_ENDSESSION says whether it does: the
// process is ended once the message returns, so the program ends now.
class SessionEnd::Watch : public QAbstractNativeEventFilter {
public:
    explicit Watch(SessionEnd* end) : end_(end) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~Watch() override {
        if (QCoreApplication* application = QCoreApplication::instance())
            application->removeNativeEventFilter(this);
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override {
        if (eventType != "windows_generic_MSG" && eventType != "windows_dispatcher_MSG")
            return false;
        const MSG* msg = static_cast<const MSG*>(message);
        switch (msg->message) {
            case WM_QUERYENDSESSION:
                *result = TRUE;
                return true;
            case WM_ENDSESSION:
                // FALSE: another program refused, and the session goes on.
                if (msg->wParam != FALSE) end_->End();
                *result = 0;
                return true;
            default:
                return false;
        }
    }

private:
    SessionEnd* const end_;
};

SessionEnd::SessionEnd(QObject* parent) : QObject(parent), watch_(std::make_unique<Watch>(this)) {}

SessionEnd::~SessionEnd() = default;

}  // namespace brisvane::platform
