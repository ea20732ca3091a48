// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "desktop/message_box.h"

namespace brisvane::ui {

// Passes failure reports on one at a time. The timer keeps ticking while a
// report is open, so a tick that fails again would otherwise stack a new
// modal report every 500 ms; those repeats are dropped.
class OneReportAtATime : public desktop::MessageBox {
public:
    explicit OneReportAtATime(const desktop::MessageBox& messages) : messages_(messages) {}

    void Show(QWidget* parent, const QString& text) const override {
        if (open_) return;
        open_ = true;
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{open_};
        messages_.Show(parent, text);
    }

private:
    const desktop::MessageBox& messages_;
    mutable bool open_ = false;
};

}  // namespace brisvane::ui
