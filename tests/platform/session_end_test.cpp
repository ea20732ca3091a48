// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/session_end.h"

#include "support/application_suite.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <signal.h>

#include <thread>

namespace brisvane::platform {
namespace {

constexpr int kWaitMilliseconds = 10000;

// Counts the signals that reach the handler the test had before.
volatile sig_atomic_t earlierHandlerCalls = 0;
void EarlierHandler(int) { earlierHandlerCalls = earlierHandlerCalls + 1; }

class SessionEndTest : public testing::ApplicationSuite<> {
protected:
    // The signals as the test found them, put back after each test.
    void SetUp() override {
        for (int i = 0; i < 3; ++i) ::sigaction(kSignals[i], nullptr, &before_[i]);
    }
    void TearDown() override {
        for (int i = 0; i < 3; ++i) ::sigaction(kSignals[i], &before_[i], nullptr);
    }

    static void SetHandler(int signal, void (*handler)(int)) {
        struct sigaction action {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }

    static void (*HandlerOf(int signal))(int) {
        struct sigaction action {};
        ::sigaction(signal, nullptr, &action);
        return action.sa_handler;
    }

    static constexpr int kSignals[3] = {SIGTERM, SIGINT, SIGHUP};

private:
    struct sigaction before_[3]{};
};

// Each signal asks for the end, which comes from the event loop once the
// handler has returned, never from inside it.
TEST_F(SessionEndTest, EachSignalEndsTheProgramFromTheEventLoop) {
    for (const int signal : kSignals) {
        SCOPED_TRACE(signal);
        SessionEnd end;
        QSignalSpy ending(&end, &SessionEnd::ending);
        ASSERT_EQ(::raise(signal), 0);
        EXPECT_EQ(ending.size(), 0);
        EXPECT_TRUE(ending.wait(kWaitMilliseconds));
        EXPECT_EQ(ending.size(), 1);
    }
}

// A signal that another thread takes (a library's) is routed the same way,
// and a second signal, as a hang-up followed by a terminate, ends nothing
// a second time.
TEST_F(SessionEndTest, ASignalOnAnotherThreadEndsTheProgramOnce) {
    SessionEnd end;
    QSignalSpy ending(&end, &SessionEnd::ending);
    std::thread([] { ::raise(SIGHUP); }).join();
    ASSERT_EQ(::raise(SIGTERM), 0);
    EXPECT_TRUE(ending.wait(kWaitMilliseconds));
    QCoreApplication::processEvents();
    EXPECT_EQ(ending.size(), 1);
}

// A program started with a signal ignored (nohup) keeps ignoring it, and the
// end of the object gives every signal its earlier handler back.
TEST_F(SessionEndTest, AnIgnoredSignalStaysIgnoredAndTheEarlierHandlersComeBack) {
    SetHandler(SIGHUP, SIG_IGN);
    SetHandler(SIGINT, &EarlierHandler);
    SetHandler(SIGTERM, SIG_DFL);
    {
        SessionEnd end;
        QSignalSpy ending(&end, &SessionEnd::ending);
        EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
        EXPECT_NE(HandlerOf(SIGINT), &EarlierHandler);
        ASSERT_EQ(::raise(SIGHUP), 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(ending.size(), 0);
    }
    EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
    EXPECT_EQ(HandlerOf(SIGINT), &EarlierHandler);
    EXPECT_EQ(HandlerOf(SIGTERM), SIG_DFL);
    earlierHandlerCalls = 0;
    ASSERT_EQ(::raise(SIGINT), 0);
    EXPECT_EQ(earlierHandlerCalls, 1);
}

}  // namespace
}  // namespace brisvane::platform
