// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QGroupBox>

namespace brisvane::ui {

// A frame that only draws an etched border with its caption set into the top
// line, the same under every style. It holds no controls: the controls it
// surrounds are its window's own children, lying on top of it.
class CaptionedFrame : public QGroupBox {
    Q_OBJECT

public:
    CaptionedFrame(const QString& objectName, const QString& caption, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace brisvane::ui
