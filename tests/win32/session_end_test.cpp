// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/session_end.h"

#include "support/application_suite.h"

#include <QAbstractEventDispatcher>
#include <QByteArray>

#include <gtest/gtest.h>

#include <windows.h>

namespace brisvane::platform {
namespace {

class SessionEndTest : public testing::ApplicationSuite<> {
protected:
    // A message to one of the program's windows, as Qt's window procedure
    // hands it to the native filters before it answers the system.
    static bool Deliver(UINT message, WPARAM wParam, qintptr* result) {
        MSG msg{};
        msg.message = message;
        msg.wParam = wParam;
        msg.lParam = ENDSESSION_LOGOFF;
        return QAbstractEventDispatcher::instance()->filterNativeEvent(
            QByteArrayLiteral("windows_generic_MSG"), &msg, result);
    }
};

// The question lets the session end and ends nothing: another program may
// still refuse. The end itself ends the program before the message returns,
// since Windows ends the process then.
TEST_F(SessionEndTest, TheSessionsEndEndsTheProgramBeforeTheMessageReturns) {
    SessionEnd end;
    int endings = 0;
    QObject::connect(&end, &SessionEnd::ending, &end, [&endings] { ++endings; });

    qintptr result = 0;
    EXPECT_TRUE(Deliver(WM_QUERYENDSESSION, 0, &result));
    EXPECT_EQ(result, TRUE);
    EXPECT_EQ(endings, 0);

    // Refused by another program: the session goes on, and so does this one.
    EXPECT_TRUE(Deliver(WM_ENDSESSION, FALSE, &result));
    EXPECT_EQ(endings, 0);

    EXPECT_TRUE(Deliver(WM_ENDSESSION, TRUE, &result));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(endings, 1);
    EXPECT_TRUE(Deliver(WM_ENDSESSION, TRUE, &result));
    EXPECT_EQ(endings, 1);
}

// Other messages go on to Qt, and once the object has ended nothing of the
// session's end is taken from Qt.
TEST_F(SessionEndTest, OtherMessagesAndLaterEndsAreLeftToQt) {
    qintptr result = 0;
    {
        SessionEnd end;
        EXPECT_FALSE(Deliver(WM_PAINT, 0, &result));
    }
    EXPECT_FALSE(Deliver(WM_ENDSESSION, TRUE, &result));
}

}  // namespace
}  // namespace brisvane::platform
