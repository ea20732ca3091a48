// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/windows/alert_window.h"

#include "ui/single_window.h"
#include "ui/widgets/announcement.h"
#include "ui/widgets/picture_button.h"
#include "ui/widgets/twips.h"
#include "ui/widgets/window_look.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

namespace brisvane::ui {
namespace {

// As opaque is false, the black passed on is not painted: the window's own background shows around
// the text.
QLabel* AddTransparentLabel(QWidget* window, const QString& name, const QRect& geometry,
                            const QString& text, const QColor& colour, const QFont& font) {
    QLabel* label = AddLabel(window, name, geometry, text, font);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    SetColours(*label, colour, kBlack, false);
    return label;
}

}  // namespace

AlertWindow::AlertWindow(std::function<void()> showMain, QWidget* parent)
    : QWidget(parent, Qt::Window), showMain_(std::move(showMain)) {
    SetUpWindow(*this, QStringLiteral("Form2"), QStringLiteral("Full Screen Alert "),
                TwipsSize(11715, 8595));
    CentreOnScreen(*this);

    auto* back = new PictureButton(QStringLiteral("Image1"), QStringLiteral(":/pictures/back.png"),
                                   QStringLiteral("Back"), this);
    back->move(TwipsRect(5400, 7320, 1080, 435).topLeft());
    wakeAt_ = AddTransparentLabel(this, QStringLiteral("Label2"), TwipsRect(2880, 4200, 6135, 855),
                                  QStringLiteral("Wake At:"), kRed, ArialFont(36, true));
    const QFont figures = ArialFont(68.25, true);
    lower_ = AddTransparentLabel(this, QStringLiteral("Label1(1)"),
                                 TwipsRect(1440, 5280, 8775, 2415), QString(), kWhite, figures);
    upper_ = AddTransparentLabel(this, QStringLiteral("Label1(0)"),
                                 TwipsRect(1440, 1320, 8775, 2415), QString(), kWhite, figures);
    announcement_ = new Announcement(QStringLiteral("RingAnnouncement"), lower_);
    // "Back" lies over the bottom edge of the lower text and takes the clicks there.
    StackTopMostFirst({back, wakeAt_, lower_, upper_});

    connect(back, &PictureButton::clicked, this, &AlertWindow::Image1_Click);

    keyGuard_ = new QTimer(this);
    keyGuard_->setObjectName(QStringLiteral("KeyGuard"));
    keyGuard_->setSingleShot(true);
    keyGuard_->setInterval(kKeyGuardMilliseconds);
    connect(keyGuard_, &QTimer::timeout, this, &AlertWindow::keysCount);
}

AlertWindow::~AlertWindow() = default;

void AlertWindow::SetUpperText(const QString& text) { upper_->setText(text); }

void AlertWindow::SetLowerText(const QString& text) {
    // Words spoken before are no longer what the window shows.
    announcement_->Withdraw();
    lower_->setText(text);
}

// Reads the label at the time of the call, so SetLowerText must come first; called afterwards, it
// withdraws the announcement.
void AlertWindow::AnnounceLowerText() { announcement_->Announce(lower_->text()); }

void AlertWindow::AnnounceWakeAt() {
    if (lower_->text().isEmpty()) return;
    announcement_->Announce(wakeAt_->text() + QLatin1Char(' ') + lower_->text());
}

// Showing comes first, because a hidden window cannot be activated.
void AlertWindow::ShowMaximizedInFront() {
    showMaximized();
    raise();
    activateWindow();
}

void AlertWindow::ShowRinging() {
    keyGuard_->start();
    ShowMaximizedInFront();
    // The window itself holds the focus, so that no control does; it is no
    // stop of the Tab chain.
    setFocus(Qt::OtherFocusReason);
}

bool AlertWindow::KeysGuarded() const { return keyGuard_->isActive(); }

bool AlertWindow::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            // Keys that the window takes itself (Tab among them) do nothing
            // while the guard lasts; keys of a control with the focus never
            // come here.
            if (keyGuard_->isActive()) {
                event->accept();
                return true;
            }
            break;
        default:
            break;
    }
    return QWidget::event(event);
}

// Given no duration, the alert lasts until the window becomes active; on an active window it does
// nothing.
void AlertWindow::DemandAttention() { QApplication::alert(this); }

// The base handler runs first because closed is emitted only for an event that is still accepted
// after it. Qt hides the window after this handler returns, so directly connected slots run before
// that.
void AlertWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted()) emit closed();
}

// The class uses showMain_ only here; closeEvent does not call it.
void AlertWindow::Image1_Click() { CloseAndShowMain(*this, showMain_); }

}  // namespace brisvane::ui
