// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/windows/credits_window.h"

#include "ui/single_window.h"
#include "ui/widgets/click_label.h"
#include "ui/widgets/picture_button.h"
#include "ui/widgets/twips.h"
#include "ui/widgets/window_look.h"
#include "ui/windows/homepage.h"

#include <QLabel>

namespace brisvane::ui {
namespace {

// Who the credits name; the pictures show the same words.
constexpr char16_t kCreditsReads[] = u"Brisvane V 1.0, Product Design, Ellis Marrow";
constexpr char16_t kContactReads[] = u"E-Mail: ellis.marrow@quillon.example";

}  // namespace

CreditsWindow::CreditsWindow(const WindowServices& services, std::function<void()> showMain,
                             QWidget* parent)
    : QWidget(parent, Qt::Window), services_(services), showMain_(std::move(showMain)) {
    SetUpWindow(*this, QStringLiteral("Form5"), QStringLiteral("Brisvane Credits"),
                TwipsSize(5100, 4170));
    // Before the first show: some desktops place a window only as it maps.
    CentreOnScreen(*this);

    // Made bottom-most first: the black panel lies under all the others.
    QLabel* panel = AddLabel(this, QStringLiteral("Label1"), TwipsRect(240, 240, 4575, 3135),
                             QString(), font());
    SetColours(*panel, kWhite, kBlack, true);
    SetSingleBorder(*panel);

    AddPicture(this, QStringLiteral("Image1"), TwipsPoint(1080, 360),
               QStringLiteral(":/pictures/credits.png"), QString::fromUtf16(kCreditsReads));
    auto* back = new PictureButton(QStringLiteral("Image2"), QStringLiteral(":/pictures/back.png"),
                                   QStringLiteral("Back"), this);
    back->move(TwipsPoint(1920, 3600));
    AddPicture(this, QStringLiteral("Image3"), TwipsPoint(480, 2160),
               QStringLiteral(":/pictures/contact_banner.png"), QString::fromUtf16(kContactReads));

    // The address is plain text: no underline, no hand pointer, no tooltip.
    auto* link = new ClickLabel(services_.homepageUrl, this);
    link->setObjectName(QStringLiteral("Label2"));
    link->setTextFormat(Qt::PlainText);
    link->setFont(ArialFont(9.75, true, false));
    link->setGeometry(TwipsRect(480, 3000, 4095, 255));
    link->setAlignment(Qt::AlignCenter);
    link->setCursor(Qt::ArrowCursor);
    SetColours(*link, kWhite, kBlack, true);

    QLabel* goTo =
        AddLabel(this, QStringLiteral("Label3"), TwipsRect(480, 2640, 3975, 255),
                 QStringLiteral("For Updates And Help Goto:"), ArialFont(12, true, true));
    goTo->setAlignment(Qt::AlignCenter);
    SetColours(*goTo, kBlue, kBlack, true);

    // Tab runs from the address to "Back", top to bottom.
    setTabOrder(link, back);

    connect(link, &ClickLabel::clicked, this, &CreditsWindow::Label2_Click);
    connect(back, &PictureButton::clicked, this, &CreditsWindow::Image2_Click);
}

CreditsWindow::~CreditsWindow() = default;

void CreditsWindow::Label2_Click() { RunHomepageCommand(this, services_); }

void CreditsWindow::Image2_Click() { CloseAndShowMain(*this, showMain_); }

}  // namespace brisvane::ui
