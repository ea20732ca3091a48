// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/detached_program.h"

#include "support/application_suite.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <vector>

namespace brisvane::platform {
namespace {

class DetachedProgramTest : public testing::ApplicationSuite<> {};

// The end of a program watched for it comes once, with its wait status,
// however long the event loop runs on after it.
TEST_F(DetachedProgramTest, TheEndIsReportedOnceWithItsStatus) {
    struct Case {
        const char* name;
        const char* script;
        bool signalled;
        int value;  // the exit status, or the signal
    };
    const Case cases[] = {
        {"Exit0", "exit 0", false, 0},
        {"Exit3", "exit 3", false, 3},
        {"Killed", "kill -TERM $$", true, SIGTERM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DetachedProgram program;
        program.path = "/bin/sh";
        program.arguments = {"-c", c.script};
        program.reportEnd = true;
        std::vector<DetachedEnd> ends;
        ASSERT_EQ(StartDetached(program, [&ends](const DetachedEnd& end) { ends.push_back(end); }),
                  0);
        ASSERT_TRUE(QTest::qWaitFor([&ends] { return !ends.empty(); }, 10000));
        for (int round = 0; round < 50; ++round) QCoreApplication::processEvents();
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0].failed, DetachedEnd::Failed::Nothing);
        EXPECT_EQ(WIFSIGNALED(ends[0].status), c.signalled);
        EXPECT_EQ(c.signalled ? WTERMSIG(ends[0].status) : WEXITSTATUS(ends[0].status), c.value);
    }
}

}  // namespace
}  // namespace brisvane::platform
