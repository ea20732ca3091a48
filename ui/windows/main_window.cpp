// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/windows/main_window.h"

#include "alarm/alarm_clock.h"
#include "platform/system_text.h"
#include "settings/settings_files.h"
#include "ui/failure_report.h"
#include "ui/widgets/accessibility.h"
#include "ui/widgets/captioned_frame.h"
#include "ui/widgets/display_label.h"
#include "ui/widgets/picture_button.h"
#include "ui/widgets/readable_colours.h"
#include "ui/widgets/readable_line_edit.h"
#include "ui/widgets/tick_cursor_blink.h"
#include "ui/widgets/twips.h"
#include "ui/widgets/window_look.h"
#include "ui/windows/homepage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRadioButton>

namespace brisvane::ui {
namespace {

using platform::FromSystemText;

constexpr QSize kClientSize = TwipsSize(5490, 3375);

// White "MS Sans Serif" 8.25 point bold on black.
QFont SmallFont() { return SansSerifFont(8.25, true); }
// The displays and the entry box.
QFont LargeFont() { return ArialFont(14.25, true); }

// The kinds of control the window is made of.
enum class Kind { Option, Entry, Frame, Caption, Display, Hidden, Picture, Panel };

struct ControlLook {
    Kind kind;
    const char16_t* name;
    QRect geometry;                  // pixels
    const char16_t* text = nullptr;  // an option's or a caption's text, a picture's word
    const char16_t* picture = nullptr;
    QColor colour = kWhite;  // a display's figures
};

// The controls, top-most first: each lies over those after it. Every one is
// the client area's own child, placed in its coordinates; Frame1 only draws
// the captioned border, and the option buttons lie on top of it.
const ControlLook kControls[] = {
    {Kind::Option, u"Option2", TwipsRect(4080, 1920, 615, 375), u"PM"},
    {Kind::Option, u"Option1", TwipsRect(3480, 1920, 615, 375), u"AM"},
    {Kind::Entry, u"Text1", TwipsRect(3120, 840, 1575, 360)},
    {Kind::Frame, u"Frame1", TwipsRect(3360, 1680, 1455, 735), u"AM/PM"},
    {Kind::Caption, u"Label4", TwipsRect(720, 1440, 1215, 255), u"Alarm Set"},
    {Kind::Display, u"Label1", TwipsRect(720, 840, 1815, 375), nullptr, nullptr, kBlue},
    {Kind::Hidden, u"Label8", TwipsRect(1200, 3240, 3015, 255)},
    {Kind::Hidden, u"Label7", TwipsRect(1200, 3240, 3015, 255)},
    {Kind::Hidden, u"Label6", TwipsRect(960, 3240, 3375, 495)},
    {Kind::Picture, u"Image2", TwipsRect(2880, 2640, 1830, 450), u"Set Alarm",
     u":/pictures/set_alarm.png"},
    {Kind::Picture, u"Image1", TwipsRect(600, 2640, 855, 420), u"Exit", u":/pictures/exit.png"},
    {Kind::Display, u"Label2", TwipsRect(720, 1920, 1815, 375), nullptr, nullptr, kRed},
    {Kind::Caption, u"Label5", TwipsRect(3120, 360, 1815, 255), u"Enter Alarm Time"},
    {Kind::Caption, u"Label3", TwipsRect(720, 360, 1215, 255), u"Current Time"},
    {Kind::Panel, u"Label9", TwipsRect(600, 720, 2055, 615)},
    {Kind::Panel, u"Label10", TwipsRect(3000, 720, 1815, 615)},
    {Kind::Panel, u"Label11", TwipsRect(600, 1800, 2055, 615)},
};

// A screen reader names the entry box and the two displays by the captions
// above them: control, caption.
const char16_t* const kCaptioned[][2] = {
    {u"Text1", u"Label5"}, {u"Label1", u"Label3"}, {u"Label2", u"Label4"}};

// Tab runs from the entry box to the AM/PM group, then on to "Set Alarm",
// the two displays (to be read) and "Exit".
const char16_t* const kTabOrder[] = {u"Text1",  u"Option1", u"Option2", u"Image2",
                                     u"Label1", u"Label2",  u"Image1"};

QString Text(const char16_t* text) {
    return text != nullptr ? QString::fromUtf16(text) : QString();
}

void Style(QLabel& label, const QColor& textColour, const QColor& background, bool border,
           Qt::Alignment alignment) {
    label.setAlignment(alignment | Qt::AlignTop);
    SetColours(label, textColour, background, true);
    if (border) SetSingleBorder(label);
}

QLineEdit* MakeEntry(QWidget* client) {
    auto* entry = new ReadableLineEdit(client);
    entry->setFont(LargeFont());
    entry->setAlignment(Qt::AlignCenter);
    // The system's text colour on white, with the system's own frame. A
    // dark desktop's light text would vanish on the white: it turns dark.
    const QPalette system = QApplication::palette();
    QPalette palette = entry->palette();
    palette.setColor(QPalette::Window, system.color(QPalette::Window));
    palette.setColor(QPalette::WindowText, system.color(QPalette::WindowText));
    palette.setColor(QPalette::Text, ReadableTextOn(kWhite, system.color(QPalette::Text)));
    palette.setColor(QPalette::Base, kWhite);
    entry->setPalette(palette);
    return entry;
}

QWidget* MakeControl(QWidget* client, const ControlLook& look) {
    const QString name = Text(look.name);
    const QString text = Text(look.text);
    QWidget* made = nullptr;
    switch (look.kind) {
        case Kind::Option: {
            auto* option = new QRadioButton(text, client);
            option->setFont(SmallFont());
            SetColours(*option, kWhite, kBlack, true);
            made = option;
            break;
        }
        case Kind::Entry:
            made = MakeEntry(client);
            break;
        case Kind::Frame: {
            auto* frame = new CaptionedFrame(name, text, client);
            frame->setFont(SmallFont());
            SetColours(*frame, kWhite, kBlack, true);
            made = frame;
            break;
        }
        case Kind::Caption:
        case Kind::Hidden:
        case Kind::Panel: {
            const bool panel = look.kind == Kind::Panel;
            QLabel* label = AddLabel(client, name, look.geometry, text, SmallFont());
            Style(*label, kWhite, kBlack, panel, Qt::AlignLeft);
            if (look.kind == Kind::Hidden) label->hide();
            made = label;
            break;
        }
        case Kind::Display: {
            auto* display = new DisplayLabel(client);
            display->setTextFormat(Qt::PlainText);
            display->setFont(LargeFont());
            Style(*display, look.colour, kWhite, true, Qt::AlignHCenter);
            made = display;
            break;
        }
        case Kind::Picture:
            // Exactly the size of its picture, at the table's corner.
            made = new PictureButton(name, Text(look.picture), text, client);
            made->move(look.geometry.topLeft());
            return made;
    }
    made->setObjectName(name);
    made->setGeometry(look.geometry);
    return made;
}

}  // namespace

MainWindow::MainWindow(AlarmClock& alarm, const WindowServices& services, QWidget* parent)
    : QMainWindow(parent),
      alarm_(alarm),
      services_(services),
      reports_(*services.messages),
      alert_([this] { return MakeAlert(); }),
      playerLocator_([this] {
          return new LocatorWindow(
              LocatorKind::Player, alarm_.Settings(), services_, [this] { ShowMainWindow(); },
              this);
      }),
      songLocator_([this] {
          return new LocatorWindow(
              LocatorKind::Song, alarm_.Settings(), services_, [this] { ShowMainWindow(); }, this);
      }),
      credits_([this] {
          return new CreditsWindow(
              services_, [this] { ShowMainWindow(); }, this);
      }) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Brisvane "));
    setWindowIcon(QIcon(QString::fromUtf16(kIconPath)));

    // The client area below the menu bar. Its controls sit at fixed places,
    // so resizing the window moves none of them.
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    SetColours(*client, kWhite, kBlack, true);
    setCentralWidget(client);
    BuildControls(client);
    BuildMenus();
    resize(kClientSize.width(), kClientSize.height() + menuBar()->sizeHint().height());
    CentreOnScreen(*this);

    RunHandler([this] { Form_Load(); });
    // While the entry has the focus its cursor blinks on the tick's wake-ups.
    cursorBlink_ = new TickCursorBlink(*Text1, *services_.clock);
    FollowAlarm();
}

MainWindow::~MainWindow() {
    // The other windows hold references to this one's state and services, so
    // they go while those still exist, not later with the base class.
    const QList<QWidget*> children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (child->isWindow()) delete child;
    }
}

void MainWindow::BuildControls(QWidget* client) {
    QHash<QString, QWidget*> made;
    for (const ControlLook& look : kControls)
        made.insert(Text(look.name), MakeControl(client, look));
    const auto control = [&made](const char16_t* name) { return made.value(Text(name)); };
    // Raised from the bottom up, so the first listed lies on top.
    for (auto it = std::rbegin(kControls); it != std::rend(kControls); ++it)
        control(it->name)->raise();

    Option1 = static_cast<QRadioButton*>(control(u"Option1"));
    Option1->setChecked(true);
    Text1 = static_cast<QLineEdit*>(control(u"Text1"));
    Label1 = static_cast<DisplayLabel*>(control(u"Label1"));
    Label2 = static_cast<DisplayLabel*>(control(u"Label2"));
    Label6 = static_cast<QLabel*>(control(u"Label6"));
    Label7 = static_cast<QLabel*>(control(u"Label7"));
    Label8 = static_cast<QLabel*>(control(u"Label8"));

    for (const auto& [named, caption] : kCaptioned) {
        NameAfterCaption(*control(named), *static_cast<QLabel*>(control(caption)));
    }
    // The entry box starts with the focus. Enter in it does nothing: only
    // "Set Alarm" arms.
    for (std::size_t i = 1; i < std::size(kTabOrder); ++i) {
        setTabOrder(control(kTabOrder[i - 1]), control(kTabOrder[i]));
    }
    Text1->setFocus();

    connect(static_cast<PictureButton*>(control(u"Image2")), &PictureButton::clicked, this,
            &MainWindow::Image2_Click);
    connect(static_cast<PictureButton*>(control(u"Image1")), &PictureButton::clicked, this,
            &MainWindow::Image1_Click);
}

void MainWindow::BuildMenus() {
    const auto addMenu = [this](const QString& name, const QString& title) {
        QMenu* menu = menuBar()->addMenu(title);
        menu->setObjectName(name);
        return menu;
    };
    const auto addItem = [this](QMenu* menu, const QString& name, const QString& text,
                                void (MainWindow::*handler)()) {
        QAction* item = menu->addAction(text);
        item->setObjectName(name);
        connect(item, &QAction::triggered, this, handler);
    };
    const auto addSeparator = [](QMenu* menu, const QString& name) {
        menu->addSeparator()->setObjectName(name);
    };

    QMenu* preferences = addMenu(QStringLiteral("mnupref"), QStringLiteral("&Preferences"));
    addItem(preferences, QStringLiteral("mnump3"), QStringLiteral("Set MP3 Player..."),
            &MainWindow::mnump3_Click);
    addSeparator(preferences, QStringLiteral("space1"));
    addItem(preferences, QStringLiteral("mnusong"), QStringLiteral("Set Wake-up Song..."),
            &MainWindow::mnusong_Click);

    QMenu* credits = addMenu(QStringLiteral("mnucred"), QStringLiteral("&Credits"));
    addItem(credits, QStringLiteral("mnucredits"), QStringLiteral("Credtis..."),
            &MainWindow::mnucredits_Click);

    QMenu* help = addMenu(QStringLiteral("mnuhlep"), QStringLiteral("&Help"));
    addItem(help, QStringLiteral("mnuonline"), QStringLiteral("Online Help..."),
            &MainWindow::mnuonline_Click);
    addSeparator(help, QStringLiteral("sub2"));
    addItem(help, QStringLiteral("mnuquillon"), QStringLiteral("Quillon Inc. Homepage..."),
            &MainWindow::mnuquillon_Click);
}

void MainWindow::Form_Load() {
    AlarmState& state = alarm_.Settings();
    state.AlarmTime.reset();
    const SavedSettings saved = services_.settings->LoadSettings();
    state.SongPath = saved.Song;
    // Both locators come into being hidden, holding the saved values.
    songLocator_.Get().SetLocation(saved.Song);
    playerLocator_.Get().SetLocation(saved.PlayerLocation);
    state.PlayerDir = saved.PlayerDir;
    state.PlayerFile = saved.PlayerFile;
    ShowPlayerSettings();
}

void MainWindow::FollowAlarm() {
    connect(&alarm_, &AlarmClock::clockTextChanged, Label1, &DisplayLabel::SetValue);
    connect(&alarm_, &AlarmClock::alarmTextChanged, Label2, &DisplayLabel::SetValue);
    connect(&alarm_, &AlarmClock::alertUpperTextChanged, this,
            [this](const QString& text) { alert_.Get().SetUpperText(text); });
    connect(&alarm_, &AlarmClock::alertLowerTextChanged, this,
            [this](const QString& text) { alert_.Get().SetLowerText(text); });
    connect(&alarm_, &AlarmClock::alertRequested, this, [this] {
        if (ended_) return;
        AlertWindow& alert = alert_.Get();
        alert.ShowMaximizedInFront();
        alert.AnnounceWakeAt();
    });
    connect(&alarm_, &AlarmClock::invalidTimeEntered, this, &MainWindow::ShowInvalidTimeMessage);
    connect(&alarm_, &AlarmClock::entryCleared, Text1, &QLineEdit::clear);
    connect(&alarm_, &AlarmClock::tickFailed, this, [this](const std::exception_ptr& failure) {
        RunHandler([&failure] { std::rethrow_exception(failure); });
    });
    // A ring's failures wait for the end of its tick: a message box opened
    // inside the ring would run further ticks before the ring had finished.
    connect(&alarm_, &AlarmClock::ringing, this, [this] { ringReportsWait_ = true; });
    connect(&alarm_, &AlarmClock::ticked, this, [this] {
        cursorBlink_->OnTick();
        ringReportsWait_ = false;
        ReportRingFailures();
    });
}

void MainWindow::Image1_Click() { EndProgram(); }

void MainWindow::Image2_Click() {
    RunHandler([this] { alarm_.Arm(platform::ToSystemText(Text1->text()), Option1->isChecked()); });
}

void MainWindow::mnump3_Click() {
    RunHandler([this] { playerLocator_.Show(); });
}

void MainWindow::mnusong_Click() {
    RunHandler([this] { songLocator_.Show(); });
}

void MainWindow::mnucredits_Click() {
    RunHandler([this] { credits_.Show(); });
}

void MainWindow::mnuonline_Click() {
    RunHandler([this] { RunHomepageCommand(this, services_); });
}

void MainWindow::mnuquillon_Click() {
    RunHandler([this] { RunHomepageCommand(this, services_); });
}

void MainWindow::ShowInvalidTimeMessage() {
    services_.messages->Show(this, QStringLiteral("The time you entered was not valid."));
}

void MainWindow::ReportRingFailure(const QString& report) {
    if (ended_) return;
    ringFailures_.Add(report);
    if (!ringReportsWait_) ReportRingFailures();
}

void MainWindow::ReportRingFailures() {
    AlertWindow* alert = alert_.Existing();
    // A report over a ringing alert waits for its keys to count: a key
    // typed in the first moments must not close it unread. It stays over
    // the alert, not over the main window behind it.
    if (alert != nullptr && alert->KeysGuarded()) {
        connect(alert, &AlertWindow::keysCount, this, &MainWindow::ReportRingFailures,
                Qt::UniqueConnection);
        return;
    }
    QWidget* parent = alert != nullptr && alert->isVisible() ? static_cast<QWidget*>(alert) : this;
    ringFailures_.ReportAll(parent, reports_);
}

void MainWindow::ReportOnceShown(const QString& report) {
    QMetaObject::invokeMethod(
        this,
        [this, report] {
            if (!ended_) reports_.Show(this, report);
        },
        Qt::QueuedConnection);
}

void MainWindow::ShowRingingAlert(const QString& text) {
    if (ended_) return;
    AlertWindow& alert = alert_.Get();
    alert.SetLowerText(text);
    alert.ShowRinging();
    // The desktop may keep another window in front: the alert then asks for attention.
    alert.DemandAttention();
    alert.AnnounceLowerText();
}

void MainWindow::RaiseAlert() {
    if (ended_) return;
    if (AlertWindow* shown = alert_.Existing()) shown->ShowMaximizedInFront();
}

AlertWindow* MainWindow::MakeAlert() {
    auto* alert = new AlertWindow([this] { ShowMainWindow(); }, this);
    connect(alert, &AlertWindow::closed, this, &MainWindow::alertClosed);
    connect(alert, &QObject::destroyed, this, &MainWindow::FollowCover, Qt::QueuedConnection);
    alert->installEventFilter(this);
    return alert;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowStateChange:
        case QEvent::ActivationChange:
        case QEvent::Move:
        case QEvent::Resize:
            FollowCover();
            break;
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) FollowCover();
}

void MainWindow::FollowCover() {
    // The alert in front: active, maximized or full screen over this window.
    // An alert the desktop left behind another window is not active, and
    // this window is then painted as ever.
    const AlertWindow* alert = alert_.Existing();
    const bool covered =
        alert != nullptr && alert->isVisible() && alert->isActiveWindow() &&
        (alert->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0 &&
        !(alert->windowState() & Qt::WindowMinimized) &&
        alert->frameGeometry().contains(frameGeometry());
    QWidget* client = centralWidget();
    if (client->updatesEnabled() == !covered) return;
    client->setUpdatesEnabled(!covered);
}

void MainWindow::ShowMainWindow() {
    if (ended_) return;
    ShowPlayerSettings();
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    EndProgram();
}

void MainWindow::RunHandler(const std::function<void()>& handler) {
    if (ended_) return;
    RunReportingFailures(this, reports_, handler);
}

void MainWindow::EndProgram() {
    if (ended_) return;
    ended_ = true;
    alarm_.Stop();
    // The other windows are this one's children and are destroyed with it;
    // they leave the screen now, whatever they were showing. Nothing is saved.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isWindow()) child->hide();
    }
    hide();
    emit programEnded();
}

void MainWindow::ShowPlayerSettings() {
    const AlarmState& state = alarm_.State();
    Label6->setText(FromSystemText(state.SongPath));
    Label7->setText(FromSystemText(state.PlayerFile));
    Label8->setText(FromSystemText(state.PlayerDir));
}

}  // namespace brisvane::ui
