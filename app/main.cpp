// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's entry: wires the real platform services into the main
// window and runs the event loop until "Exit" or the main window's close box.

#include "app/program.h"
#include "desktop/alarm_sound.h"
#include "desktop/beep.h"
#include "desktop/drives.h"
#include "desktop/message_box.h"
#include "desktop/ring_notice.h"
#include "desktop/single_instance.h"
#include "desktop/sleep_inhibitor.h"
#include "desktop/tell_once.h"
#include "desktop/wake_timer.h"
#include "desktop/web_browser.h"
#include "platform/desktop_launcher.h"
#include "platform/local_clock.h"
#include "platform/locale_time_format.h"
#include "platform/qt_platform_choice.h"
#include "platform/session_end.h"
#include "platform/short_path.h"
#include "settings/settings_files.h"
#include "ui/failure_report.h"
#include "ui/widgets/window_look.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <exception>

namespace {

// A failure that escapes every handler leaves the program unable to go on:
// it is reported like any other, then the program ends.
class ReportingApplication : public QApplication {
public:
    ReportingApplication(int& argc, char** argv, const brisvane::desktop::MessageBox& messages)
        : QApplication(argc, argv), messages_(messages) {}

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            Fail(brisvane::ui::FailureText(std::current_exception()));
        }
        return false;
    }

    void Fail(const QString& report) {
        if (failed_) return;
        failed_ = true;
        messages_.Show(nullptr, report);
        QCoreApplication::exit(1);
    }

private:
    const brisvane::desktop::MessageBox& messages_;
    bool failed_ = false;
};

}  // namespace

// The program's name and its desktop entry's, which is also its icon's: the
// sound server, the notification server and logind are told who is ringing
// and who keeps the machine awake.
constexpr char16_t kProgramName[] = u"Brisvane";
constexpr char16_t kDesktopEntryName[] = u"org.example.Brisvane";

int main(int argc, char** argv) {
    // The window class the desktop entry's StartupWMClass names, whatever
    // name the program was started by.
    QCoreApplication::setApplicationName(QStringLiteral("brisvane"));
    const brisvane::desktop::ModalMessageBox messages;
    brisvane::platform::QtPlatformChoice platformChoice;
    // Said plainly before Qt would abort, blaming the installation.
    if (!platformChoice.Found()) {
        std::fprintf(stderr,
                     "%s needs a desktop session: no X server or Wayland compositor was found\n",
                     qPrintable(QString::fromUtf16(kProgramName)));
        return 1;
    }
    ReportingApplication app(argc, argv, messages);
    platformChoice.Withdraw();
    // The end of the session (SIGTERM, SIGINT, SIGHUP; Windows' end of
    // session) ends the program as "Exit" does.
    brisvane::platform::SessionEnd sessionEnd;
    QGuiApplication::setDesktopFileName(QString::fromUtf16(kDesktopEntryName));
    QApplication::setWindowIcon(QIcon(QString::fromUtf16(brisvane::ui::kIconPath)));

    // One program per user: a second start brings the first one's main
    // window to the front and ends.
    brisvane::desktop::SingleInstance instance(
        brisvane::desktop::SingleInstance::UserSocketName(QString::fromUtf16(kDesktopEntryName)));
    QString instanceProblem;
    if (instance.Claim(&instanceProblem) ==
        brisvane::desktop::SingleInstance::Start::AlreadyRunning) {
        if (!instanceProblem.isEmpty()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(QString::fromUtf16(kProgramName)),
                         qPrintable(instanceProblem));
        }
        return 0;
    }
    // Without a safe claim the program runs all the same, and says so.
    const auto mayRunTwice = [](const QString& problem) {
        return QStringLiteral("A later start of Brisvane may run beside this one: %1.")
            .arg(problem);
    };
    if (!instanceProblem.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(QString::fromUtf16(kProgramName)),
                     qPrintable(mayRunTwice(instanceProblem)));
    }

    try {
        const brisvane::platform::LocalClock clock;
        const brisvane::platform::LocaleTimeFormat format;
        const brisvane::platform::DesktopLauncher launcher;
        const brisvane::SettingsStore settings(brisvane::DefaultSettingsFolder(),
                                               brisvane::EarlierSettingsFolder());
        // Each reaches its server only when first used: at the first ring
        // and the first arming.
        brisvane::desktop::AlarmSound sound(QString::fromUtf16(kProgramName),
                                            QString::fromUtf16(kDesktopEntryName),
                                            &brisvane::desktop::DefaultBeep);
        // Why a ring sounded the plain beep, said once: each ring of a run
        // without a sound server would say the same.
        QObject::connect(&sound, &brisvane::desktop::AlarmSound::fellBack, &app,
                         [tell = brisvane::desktop::TellOnce()](const QString& reason) mutable {
                             tell(QStringLiteral("%1: the alarm sounds as the plain beep: %2")
                                      .arg(QString::fromUtf16(kProgramName), reason));
                         });
        const QString name = QString::fromUtf16(kProgramName);
        const QString entryName = QString::fromUtf16(kDesktopEntryName);
        brisvane::desktop::SystemSleepInhibitor sleepLock(name);
        brisvane::desktop::SystemSleepInhibitor lidLock(
            name, brisvane::desktop::SystemSleepInhibitor::What::LidSwitch);
        brisvane::desktop::SystemWakeTimer wakeTimer(entryName);
        brisvane::desktop::DesktopRingNotice ringNotice(name, entryName);
        const brisvane::platform::SystemShortPaths shortPaths;
        const brisvane::desktop::SystemWebBrowser browser;
        const brisvane::desktop::SystemDrives drives;

        const brisvane::app::ProgramServices services(
            brisvane::ui::WindowServices(clock, format, launcher, settings, messages, shortPaths,
                                         browser, drives, QStringLiteral(BRISVANE_HOMEPAGE_URL)),
            sleepLock, lidLock, wakeTimer, ringNotice, sound);

        brisvane::app::Program program(services);
        QObject::connect(&instance, &brisvane::desktop::SingleInstance::raiseRequested,
                         &program.Window(), &brisvane::ui::MainWindow::ShowMainWindow);
        QObject::connect(&program, &brisvane::app::Program::ended, &app,
                         [] { QCoreApplication::exit(0); });
        QObject::connect(&sessionEnd, &brisvane::platform::SessionEnd::ending, &program.Window(),
                         &brisvane::ui::MainWindow::EndProgram);
        // A "quit" request ends the program as "Exit" does.
        QObject::connect(&instance, &brisvane::desktop::SingleInstance::quitRequested,
                         &program.Window(), &QWidget::close);
        program.Start();
        QString listenProblem;
        instance.Listen(&listenProblem);
        if (!listenProblem.isEmpty()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(QString::fromUtf16(kProgramName)),
                         qPrintable(mayRunTwice(listenProblem)));
        }
        for (const QString& problem : {instanceProblem, listenProblem}) {
            if (!problem.isEmpty()) program.Window().ReportOnceShown(mayRunTwice(problem));
        }
        return QApplication::exec();
    } catch (...) {
        app.Fail(brisvane::ui::FailureText(std::current_exception()));
    }
    return 1;
}
