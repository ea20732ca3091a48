// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// SingleWindow hands out one window at a time, and never one that is closing.

#include "ui/single_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace brisvane::testing {
namespace {

// A window that may refuse to close.
class Refusing : public QWidget {
public:
    // Qt::Window keeps it a top-level window although it has a parent; without the flag it would
    // be embedded in the owner.
    explicit Refusing(QWidget* parent) : QWidget(parent, Qt::Window) {}
    bool refuse = false;

protected:
    void closeEvent(QCloseEvent* event) override {
        if (refuse) {
            event->ignore();
        } else {
            QWidget::closeEvent(event);
        }
    }
};

class SingleWindowTest : public ::testing::Test {
protected:
    ~SingleWindowTest() override {
        // Deletes the windows still parented to the owner while the other members are alive.
        owner.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<QWidget> owner = std::make_unique<QWidget>();
    // Counts runs of the factory below, so a test can tell a new window from a reused one.
    int made = 0;
    ui::SingleWindow<Refusing> single{[this] {
        ++made;
        return new Refusing(owner.get());
    }};
};

TEST_F(SingleWindowTest, AClosedWindowWaitingForDeletionIsNotHandedOutAgain) {
    Refusing& first = single.Show();
    const QPointer<Refusing> closing(&first);
    ASSERT_TRUE(first.close());
    ASSERT_FALSE(closing.isNull()) << "deleted only once the event loop runs";

    Refusing& second = single.Show();
    // The closed window still exists here, so its address cannot have been reused and the
    // comparison is sound.
    EXPECT_NE(&second, closing.data());
    EXPECT_EQ(made, 2);
    // No event loop runs in the test, so the pending deletion is delivered by hand; it must not
    // disturb the second window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull());
    EXPECT_EQ(&single.Get(), &second);
    EXPECT_TRUE(second.isVisible());
}

TEST_F(SingleWindowTest, AWindowThatRefusedToCloseIsStillTheOne) {
    Refusing& window = single.Show();
    window.refuse = true;
    EXPECT_FALSE(window.close());
    EXPECT_EQ(&single.Get(), &window);

    window.refuse = false;
    EXPECT_TRUE(window.close());
    EXPECT_NE(&single.Get(), &window);
    EXPECT_EQ(made, 2);
}

TEST_F(SingleWindowTest, ADeletedWindowIsMadeAfresh) {
    // Get makes window 1, deleted here without a close; the next Get makes window 2. The count is
    // checked because a new window may reuse the old address.
    delete &single.Get();
    single.Get();
    EXPECT_EQ(made, 2);
}

}  // namespace
}  // namespace brisvane::testing
