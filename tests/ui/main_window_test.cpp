// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window's behaviour: start-up, the alarm entry, the timer and the
// ring, the menus, the end of the program and failures.

#include "main_window_fixture.h"

#include "engine/alarm_tick.h"
#include "ui/windows/credits_window.h"
#include "ui/windows/locator_window.h"

#include <QPointer>
#include <QSignalSpy>

#ifdef _WIN32
#define NOGDI  // its StartDoc macro would rename the engine's StartDoc
#include <windows.h>
// after windows.h, which it needs
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>

namespace brisvane::testing {
namespace {

// The most memory this process has held so far.
long PeakMemoryKilobytes() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<long>(counters.PeakWorkingSetSize / 1024);
#else
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#endif
}

using ui::LocatorWindow;

LocatorWindow* LocatorNamed(const ui::MainWindow& window, const char* name) {
    return window.findChild<LocatorWindow*>(QString::fromLatin1(name));
}

TEST_F(MainWindowTest, LoadHandsTheSavedSettingsToTheStateAndTheHiddenLocators) {
    WriteSettings({"/music/wake.mp3", "/opt/player/play", "/opt/player/", "play"});
    Start();

    const AlarmState& state = State();
    EXPECT_FALSE(state.AlarmTime);
    EXPECT_EQ(state.SongPath, "/music/wake.mp3");
    EXPECT_EQ(state.PlayerDir, "/opt/player/");
    EXPECT_EQ(state.PlayerFile, "play");
    EXPECT_EQ(Text("Label6"), QStringLiteral("/music/wake.mp3"));
    EXPECT_EQ(Text("Label7"), QStringLiteral("play"));
    EXPECT_EQ(Text("Label8"), QStringLiteral("/opt/player/"));

    LocatorWindow* song = LocatorNamed(*window, "Form4");
    LocatorWindow* player = LocatorNamed(*window, "Form3");
    ASSERT_NE(song, nullptr);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(song->Location(), "/music/wake.mp3");
    EXPECT_EQ(player->Location(), "/opt/player/play");
    EXPECT_FALSE(song->isVisible());
    EXPECT_FALSE(player->isVisible());

    // The alert window waits for the first tick; the entry box has the focus.
    EXPECT_EQ(Alert(), nullptr);
    EXPECT_EQ(window->focusWidget(), Find<QWidget>("Text1"));
    EXPECT_TRUE(Find<QRadioButton>("Option1")->isChecked());
    EXPECT_TRUE(timerRanFromLoad);
}

// The clock reads 06:00:00.250 at load: the first tick waits for 06:00:01.000;
// each later one sets the wait to the next second, so a late or an
// early wake-up puts the following tick back on pace.
TEST_F(MainWindowTest, TheTimerTicksAtEachSecondOfTheWallClock) {
    clock.SetMillisecond(250);
    Start();
    EXPECT_TRUE(timerRanFromLoad);
    EXPECT_EQ(Timer()->timerType(), Qt::PreciseTimer);
    EXPECT_EQ(Timer()->interval(), 750);

    Timer()->start();
    const struct {
        int second, millisecond, wait;
    } wakeUps[] = {{1, 1, 999}, {2, 4, 996}, {2, 999, 1}, {3, 1, 999}, {4, 503, 497}};
    for (const auto& wakeUp : wakeUps) {
        clock.Set(At(6, 0, wakeUp.second));
        clock.SetMillisecond(wakeUp.millisecond);
        FireTimer();
        EXPECT_EQ(Timer()->interval(), wakeUp.wait)
            << "woken at " << wakeUp.second << "." << wakeUp.millisecond;
        EXPECT_TRUE(Timer()->isActive());
    }

    // A stopped timer stays stopped when its handler runs.
    Timer()->stop();
    FireTimer();
    EXPECT_FALSE(Timer()->isActive());
}

TEST_F(MainWindowTest, TheTimerRunsTheTick) {
    Start();
    clock.Set(At(7, 15, 30));
    FireTimer();

    EXPECT_EQ(Text("Label1"), QStringLiteral("07:15:30"));
    EXPECT_EQ(State().ClockText, "07:15:30");
    // The first tick brings the alert window into being, hidden.
    ASSERT_NE(Alert(), nullptr);
    EXPECT_FALSE(Alert()->isVisible());
    EXPECT_EQ(AlertText("Label1(0)"), QStringLiteral("07:15:30"));
    EXPECT_EQ(AlertText("Label1(1)"), QString());
}

struct EntryCase {
    const char* name;
    const char* entry;
    bool pm;
    TimeOfDay armed;
    const char* shown;
};

void PrintTo(const EntryCase& entry, std::ostream* out) { *out << entry.name; }

class SetAlarmTest : public MainWindowTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(SetAlarmTest, ArmsTheTypedTimeAndShowsTheAlert) {
    const EntryCase& entry = GetParam();
    Start();
    clock.Set(At(5, 0));
    FireTimer();
    clock.Set(At(5, 0, 7));  // the alert shows the clock as the last tick left it

    SetAlarm(QString::fromLatin1(entry.entry), entry.pm);

    EXPECT_EQ(State().AlarmTime, entry.armed);
    EXPECT_EQ(Text("Label2"), QString::fromLatin1(entry.shown));
    EXPECT_TRUE(messages.shown.isEmpty());
    ASSERT_NE(Alert(), nullptr);
    EXPECT_TRUE(Alert()->isVisible());
    EXPECT_TRUE(Alert()->isMaximized());
    EXPECT_EQ(AlertText("Label1(0)"), QStringLiteral("05:00:00"));
    EXPECT_EQ(AlertText("Label1(1)"), QString::fromLatin1(entry.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, SetAlarmTest,
    ::testing::Values(EntryCase{"Morning", "6:30", false, At(6, 30), "06:30:00"},
                      EntryCase{"Evening", "6:30", true, At(18, 30), "18:30:00"},
                      EntryCase{"TwentyFourHourHourWinsOverAm", "18:30", false, At(18, 30),
                                "18:30:00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, AnInvalidEntryDisarmsAfterTheMessageAndStillShowsTheAlert) {
    Start();
    clock.Set(At(9, 0));
    SetAlarm(QStringLiteral("6:30"));
    ASSERT_TRUE(State().AlarmTime);

    // The timer keeps ticking while the message is open; those ticks find
    // no alarm armed, so the past 6:30 does not ring.
    messages.whileOpen = [this] { FireTimer(); };
    SetAlarm(QStringLiteral("half past six"));

    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("The time you entered was not valid.")});
    EXPECT_EQ(beeps, 0);
    EXPECT_TRUE(launcher.launches.empty());
    EXPECT_FALSE(State().AlarmTime);
    EXPECT_EQ(Find<QLineEdit>("Text1")->text(), QString());
    EXPECT_EQ(Text("Label2"), QString());
    ASSERT_NE(Alert(), nullptr);
    EXPECT_TRUE(Alert()->isVisible());
    EXPECT_EQ(AlertText("Label1(0)"), QStringLiteral("09:00:00"));
    EXPECT_EQ(AlertText("Label1(1)"), QString());
}

// The inhibitor is held with every arming and released by an invalid entry,
// before its message waits for the user, and by "Exit".
TEST_F(MainWindowTest, TheMachineIsKeptAwakeWhileAnAlarmIsArmed) {
    Start();
    clock.Set(At(22, 0));
    SetAlarm(QStringLiteral("6:30"));
    SetAlarm(QStringLiteral("7:15"));
    EXPECT_EQ(sleepInhibitor.calls, (QStringList{QStringLiteral("Hold(Alarm set for 06:30:00)"),
                                                 QStringLiteral("Hold(Alarm set for 07:15:00)")}));

    QStringList whileMessageOpen;
    messages.whileOpen = [&] { whileMessageOpen = sleepInhibitor.calls; };
    SetAlarm(QStringLiteral("25:00"));
    ASSERT_FALSE(whileMessageOpen.isEmpty());
    EXPECT_EQ(whileMessageOpen.last(), QStringLiteral("Release()"));
    EXPECT_EQ(sleepInhibitor.calls.last(), QStringLiteral("Release()"));

    messages.whileOpen = nullptr;
    SetAlarm(QStringLiteral("6:30"));
    EXPECT_EQ(sleepInhibitor.calls.last(), QStringLiteral("Hold(Alarm set for 06:30:00)"));
    sleepInhibitor.calls.clear();
    Click(Find<QWidget>("Image1"));
    EXPECT_EQ(sleepInhibitor.calls, QStringList{QStringLiteral("Release()")});
}

TEST_F(MainWindowTest, EnterInTheEntryBoxArmsNothing) {
    Start();
    QLineEdit* text1 = Find<QLineEdit>("Text1");
    QTest::keyClicks(text1, QStringLiteral("6:30"));
    QTest::keyClick(text1, Qt::Key_Return);
    QTest::keyClick(text1, Qt::Key_Enter);

    EXPECT_FALSE(State().AlarmTime);
    EXPECT_EQ(Alert(), nullptr);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(MainWindowTest, TheRingBeepsWritesWakeUpAndStartsThePlayer) {
    WriteSettings({"/music/wake.mp3", "/opt/player/play", "/opt/player/", "play"});
    Start();
    clock.Set(At(6, 29, 59));
    SetAlarm(QStringLiteral("6:30"));

    // During the alarm's own second every tick is skipped.
    clock.Set(At(6, 30));
    FireTimer();
    EXPECT_EQ(beeps, 0);

    clock.Set(At(6, 30, 1));
    FireTimer();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(AlertText("Label1(1)"), QString::fromLatin1(kWakeUpText));
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].file, "play");
    EXPECT_EQ(launcher.launches[0].parameters, "/music/wake.mp3");
    EXPECT_EQ(launcher.launches[0].directory, "/opt/player/");

    // Once a day: the next ticks ring no more.
    clock.Set(At(6, 30, 2));
    FireTimer();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(launcher.launches.size(), 1u);
}

// The texts a label showed each time it painted.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QLabel& label) : label_(label) { label.installEventFilter(this); }
    QStringList painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted.append(label_.text());
        return QObject::eventFilter(watched, event);
    }

private:
    QLabel& label_;
};

void ProcessEvents() {
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
}

// The clock display, which Tab reaches, paints once for each new time: a
// second paint every second would wake the program again for nothing.
TEST_F(MainWindowTest, EachTickPaintsTheClockDisplayOnce) {
    Start();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ProcessEvents();
    PaintWatch watch(*Find<QLabel>("Label1"));

    for (const int second : {10, 11, 12}) {
        clock.Set(At(7, 15, second));
        FireTimer();
        ProcessEvents();
    }

    EXPECT_EQ(watch.painted, (QStringList{QStringLiteral("07:15:10"), QStringLiteral("07:15:11"),
                                          QStringLiteral("07:15:12")}));
}

// The ring's new time is on the screen before the beep, the alert and the
// player, which take milliseconds; those still come in the ring's order.
TEST_F(MainWindowTest, TheRingComesJustAfterTheClockDisplayIsPainted) {
    WriteSettings({"/music/wake.mp3", "/opt/player/play", "/opt/player/", "play"});
    Start();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    clock.Set(At(6, 29, 59));
    SetAlarm(QStringLiteral("6:30"));
    Alert()->hide();
    ProcessEvents();
    PaintWatch watch(*Find<QLabel>("Label1"));
    QStringList paintedAtBeep;
    QString lowerTextAtBeep;
    bool alertShownAtBeep = true;
    std::size_t launchesAtBeep = 1;
    sound.play = [&] {
        ++beeps;
        paintedAtBeep = watch.painted;
        lowerTextAtBeep = AlertText("Label1(1)");
        alertShownAtBeep = Alert()->isVisible();
        launchesAtBeep = launcher.launches.size();
    };

    clock.Set(At(6, 30, 1));
    FireTimer();

    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(paintedAtBeep, QStringList{QStringLiteral("06:30:01")});
    EXPECT_NE(lowerTextAtBeep, QString::fromLatin1(kWakeUpText));
    EXPECT_FALSE(alertShownAtBeep);
    EXPECT_EQ(launchesAtBeep, 0u);
    EXPECT_TRUE(Alert()->isVisible());
    EXPECT_EQ(AlertText("Label1(1)"), QString::fromLatin1(kWakeUpText));
    EXPECT_EQ(AlertText("Label1(0)"), QStringLiteral("06:30:01"));
    EXPECT_EQ(launcher.launches.size(), 1u);
}

// With the alert in front, as arming leaves it, its time is the one the
// user sees: it too is painted before the ring's work.
TEST_F(MainWindowTest, WithTheAlertInFrontItsTimeIsPaintedBeforeTheRing) {
    Start();
    window->show();
    clock.Set(At(6, 29, 59));
    SetAlarm(QStringLiteral("6:30"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Alert()));
    ProcessEvents();
    auto* time = Alert()->findChild<QLabel*>(QStringLiteral("Label1(0)"));
    ASSERT_NE(time, nullptr);
    PaintWatch watch(*time);
    QStringList paintedAtBeep;
    sound.play = [&] {
        ++beeps;
        paintedAtBeep = watch.painted;
    };

    clock.Set(At(6, 30, 1));
    FireTimer();

    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(paintedAtBeep, QStringList{QStringLiteral("06:30:01")});
}

struct NotStartedCase {
    const char* name;
    SavedSettings saved;
    LaunchResult::Outcome result;
    const char* report;
};

void PrintTo(const NotStartedCase& c, std::ostream* out) { *out << c.name; }

class PlayerNotStartedTest : public MainWindowTest,
                             public ::testing::WithParamInterface<NotStartedCase> {};

// A player that does not start is reported once the tick is over, naming the
// program, its folder and the reason; the ring itself went on as always.
TEST_P(PlayerNotStartedTest, IsReportedAfterTheRingWhichGoesOn) {
    WriteSettings(GetParam().saved);
    launcher.result = LaunchResult::Failed(GetParam().result);
    Start();
    clock.Set(At(6, 59));
    SetAlarm(QStringLiteral("7:00"));
    int beepsWhenReported = -1;
    QString lowerTextWhenReported;
    messages.whileOpen = [&] {
        beepsWhenReported = beeps;
        lowerTextWhenReported = AlertText("Label1(1)");
        // Ticks go on while the report is open; they start nothing more.
        clock.Advance(1);
        FireTimer();
    };

    clock.Set(At(7, 0, 1));
    FireTimer();
    EXPECT_TRUE(messages.shown.isEmpty()) << "not while keys typed at the ring could close it";
    PassTheKeyGuard();

    EXPECT_EQ(messages.shown, QStringList{QString::fromUtf8(GetParam().report)});
    EXPECT_EQ(beepsWhenReported, 1);
    EXPECT_EQ(lowerTextWhenReported, QString::fromLatin1(kWakeUpText));
    EXPECT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(Text("Label1"), QStringLiteral("07:00:02"));
    EXPECT_EQ(State().AlarmTime, At(7, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Results, PlayerNotStartedTest,
    ::testing::Values(
        NotStartedCase{"Missing",
                       {"/music/wake.mp3", "/opt/player/play", "/opt/player/", "play"},
                       LaunchResult::Outcome::NoSuchProgram,
                       "The alarm rang, but the MP3 player \"play\" could not be started from "
                       "the folder \"/opt/player/\": no program of that name is in the folder "
                       "or on the search path."},
        NotStartedCase{"NotExecutable",
                       {"/music/wake.mp3", "/opt/player/play", "/opt/player/", "play"},
                       LaunchResult::Outcome::NotExecutable,
                       "The alarm rang, but the MP3 player \"play\" could not be started from "
                       "the folder \"/opt/player/\": it may not be run: it is not marked as a "
                       "program, or access to it was denied."},
        // An "Ok" cut short between two writes: the new folder, the old name,
        // which is no player at all.
        NotStartedCase{"FolderAndFileApart",
                       {"/music/wake.mp3", "/opt/new/vlc", "/opt/new/", "play"},
                       LaunchResult::Outcome::NoSuchProgram,
                       "The alarm rang, but no MP3 player is set, so no song was played. Choose "
                       "one with \"Set MP3 Player...\" in the Preferences menu."},
        NotStartedCase{"FolderGone",
                       {"/music/wake.mp3", "/gone/play", "/gone/", "play"},
                       LaunchResult::Outcome::NoSuchFolder,
                       "The alarm rang, but the MP3 player \"play\" could not be started from "
                       "the folder \"/gone/\": the folder does not exist."},
        NotStartedCase{"NoPlayerChosen",
                       {"/music/wake.mp3", "", "", ""},
                       LaunchResult::Outcome::NoSuchProgram,
                       "The alarm rang, but no MP3 player is set, so no song was played. Choose "
                       "one with \"Set MP3 Player...\" in the Preferences menu."}),
    [](const auto& info) { return std::string(info.param.name); });

// The system may answer after the tick, once it has tried to run the player:
// that answer is reported when it comes, and a start reports nothing.
TEST_F(MainWindowTest, APlayerThatFailsAfterTheTickIsReportedThen) {
    WriteSettings({"/music/wake.mp3", "/opt/player/play", "/opt/player/", "play"});
    launcher.answerLater = true;
    Start();
    clock.Set(At(6, 59));
    SetAlarm(QStringLiteral("7:00"));
    clock.Set(At(7, 0, 1));
    FireTimer();
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_TRUE(messages.shown.isEmpty());
    PassTheKeyGuard();

    launcher.launches[0].done(
        LaunchResult::OtherFailure("it is not a program this system can run"));
    EXPECT_EQ(messages.shown,
              QStringList{QStringLiteral(
                  "The alarm rang, but the MP3 player \"play\" could not be started from the "
                  "folder \"/opt/player/\": it is not a program this system can run.")});

    // The next day's ring starts it and hears that it started.
    messages.shown.clear();
    clock.SetDay(clock.Now().day + 1);
    clock.Set(At(7, 0, 1));
    FireTimer();
    ASSERT_EQ(launcher.launches.size(), 2u);
    launcher.launches[1].done(LaunchResult());
    EXPECT_TRUE(messages.shown.isEmpty());
}

// A saved name holding a NUL byte names no file: a hand-edited player file or
// folder starts nothing, and a song starts the player without it. Either is
// reported after the ring, naming the byte where it stands.
TEST_F(MainWindowTest, ASavedNameHoldingANulByteIsReportedAtTheRing) {
    using namespace std::string_literals;
    const struct {
        const char* name;
        SavedSettings saved;
        bool launched;
        const char* report;
    } cases[] = {
        {"PlayerFile",
         {"/music/wake.mp3", "/opt/player/rec\0order"s, "/opt/player/", "rec\0order"s},
         false,
         "The alarm rang, but the MP3 player \"rec\u2400order\" could not be started from the "
         "folder \"/opt/player/\": the saved player name holds a NUL byte."},
        {"PlayerDir",
         {"/music/wake.mp3", "/opt/\0player/play"s, "/opt/\0player/"s, "play"},
         false,
         "The alarm rang, but the MP3 player \"play\" could not be started from the folder "
         "\"/opt/\u2400player/\": the saved player name holds a NUL byte."},
        {"Song",
         {"/music/wa\0ke.mp3"s, "/opt/player/play", "/opt/player/", "play"},
         true,
         "The alarm rang and the MP3 player \"play\" was started, but without the song: the "
         "saved song name holds a NUL byte."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written as a hand-edited file holds it, past the saver's refusal.
        const std::pair<const char*, const std::string&> files[] = {
            {kSongFile, c.saved.Song},
            {kPlayerLocationFile, c.saved.PlayerLocation},
            {kPlayerDirFile, c.saved.PlayerDir},
            {kPlayerFileFile, c.saved.PlayerFile},
        };
        for (const auto& [name, value] : files) {
            const QString path = settingsFolder.filePath(QString::fromLatin1(name));
            std::ofstream(QFile::encodeName(path).toStdString(), std::ios::binary)
                << value << "\r\n";
        }
        launcher.launches.clear();
        messages.shown.clear();
        Start();
        ASSERT_EQ(State().PlayerFile, c.saved.PlayerFile);
        ASSERT_EQ(State().SongPath, c.saved.Song);
        clock.Set(At(6, 59));
        SetAlarm(QStringLiteral("7:00"));
        clock.Set(At(7, 0, 1));
        FireTimer();
        PassTheKeyGuard();

        EXPECT_EQ(messages.shown, QStringList{QString::fromUtf8(c.report)});
        if (c.launched) {
            ASSERT_EQ(launcher.launches.size(), 1u);
            EXPECT_EQ(launcher.launches[0].parameters, "");
        } else {
            EXPECT_TRUE(launcher.launches.empty());
        }
    }
}

// What the settings files hold reaches the player byte for byte, also where
// the bytes are no text of the system's encoding; the hidden labels show
// such a byte as a replacement character.
TEST_F(MainWindowTest, TheRingHandsTheSavedBytesToThePlayerUnchanged) {
    const SavedSettings saved{"/music/caf\xE9.mp3", "/opt/pl\xE4yer/pl\xE4y", "/opt/pl\xE4yer/",
                              "pl\xE4y"};
    WriteSettings(saved);
    Start();
#ifdef _WIN32
    // Windows reads the bytes in its ANSI code page, where \xE9 is é.
    EXPECT_EQ(Text("Label6"), QStringLiteral("/music/caf\u00E9.mp3"));
#else
    EXPECT_EQ(Text("Label6"), QStringLiteral("/music/caf\uFFFD.mp3"));
#endif
    clock.Set(At(6, 59));
    SetAlarm(QStringLiteral("7:00"));
    clock.Set(At(7, 0, 1));
    FireTimer();

    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].file, saved.PlayerFile);
    EXPECT_EQ(launcher.launches[0].parameters, saved.Song);
    EXPECT_EQ(launcher.launches[0].directory, saved.PlayerDir);
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Start-up reads only the first line of each file, up to the longest value:
// files of 200 MB each cost no more than small ones.
TEST_F(MainWindowTest, StartUpWithHugeSettingsFilesIsQuickAndSmall) {
    constexpr std::uintmax_t kHuge = 200u * 1024 * 1024;
    for (const char* name : {kSongFile, kPlayerLocationFile, kPlayerDirFile, kPlayerFileFile}) {
        const std::filesystem::path file =
            std::filesystem::path(settingsFolder.path().toStdString()) / name;
        { std::ofstream(file, std::ios::binary) << "x"; }
        std::filesystem::resize_file(file, kHuge);  // sparse: quick to make, no disk used
    }
    const long before = PeakMemoryKilobytes();
    const auto started = std::chrono::steady_clock::now();
    Start();
    const auto took = std::chrono::steady_clock::now() - started;
    const long grew = PeakMemoryKilobytes() - before;

    EXPECT_EQ(State().SongPath, "");
    EXPECT_EQ(State().PlayerFile, "");
    EXPECT_LT(took, std::chrono::milliseconds(1000));
    EXPECT_LT(grew, 64 * 1024) << "kilobytes";
    std::cout << "start-up with four 200 MB settings files: "
              << std::chrono::duration_cast<std::chrono::microseconds>(took).count()
              << " us, peak memory grew by " << grew << " kB\n";
}

TEST_F(MainWindowTest, TheAlertWindowLivesFromTickToBackOrCloseBox) {
    Start();
    window->show();
    clock.Set(At(8, 0));
    FireTimer();
    ui::AlertWindow* first = Alert();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->isVisible());

    // "Back" destroys it and shows the main window.
    SetAlarm(QStringLiteral("9:00"));
    ASSERT_TRUE(Alert()->isVisible());
    window->hide();
    Click(Alert()->findChild<QWidget*>(QStringLiteral("Image1")));
    EXPECT_EQ(Alert(), nullptr);
    EXPECT_TRUE(window->isVisible());

    // The next tick makes it afresh, hidden, its old texts gone.
    clock.Set(At(8, 0, 1));
    FireTimer();
    ASSERT_NE(Alert(), nullptr);
    EXPECT_FALSE(Alert()->isVisible());
    EXPECT_EQ(AlertText("Label1(0)"), QStringLiteral("08:00:01"));
    EXPECT_EQ(AlertText("Label1(1)"), QString());

    // The close box destroys it too, but shows nothing.
    SetAlarm(QStringLiteral("9:00"));
    window->hide();
    EXPECT_TRUE(Alert()->close());
    EXPECT_EQ(Alert(), nullptr);
    EXPECT_FALSE(window->isVisible());
}

// However the alert window left the screen before, the ring brings it up in
// front with "WAKE UP !!!", and tells the desktop beside it.
struct GoneCase {
    const char* name;
    std::function<void(ui::AlertWindow&)> leave;
};

void PrintTo(const GoneCase& c, std::ostream* out) { *out << c.name; }

class RingAfterAlertGoneTest : public MainWindowTest,
                               public ::testing::WithParamInterface<GoneCase> {};

TEST_P(RingAfterAlertGoneTest, BringsTheAlertUpAndSendsTheRingNotice) {
    Start();
    window->show();
    clock.Set(At(6, 29));
    SetAlarm(QStringLiteral("6:30"));
    GetParam().leave(*Alert());
    const bool showing = Alert() != nullptr && Alert()->isVisible();
    clock.Set(At(6, 29, 30));
    FireTimer();
    ASSERT_NE(Alert(), nullptr);
    EXPECT_EQ(Alert()->isVisible(), showing) << "an ordinary tick shows no alert";
    EXPECT_TRUE(ringNotice.calls.isEmpty());

    clock.Set(At(6, 30, 1));
    FireTimer();
    ui::AlertWindow* alert = Alert();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_TRUE(alert->isMaximized());
    EXPECT_EQ(AlertText("Label1(1)"), QString::fromLatin1(kWakeUpText));
    EXPECT_EQ(AlertText("Label1(0)"), QStringLiteral("06:30:01"));
    EXPECT_EQ(ringNotice.calls, QStringList{QStringLiteral("Show(06:30:00)")});
    EXPECT_EQ(window->findChildren<ui::AlertWindow*>().size(), 1);

    // Picking the notice brings the alert back in front.
    alert->showMinimized();
    ASSERT_TRUE(ringNotice.picked);
    ringNotice.picked();
    EXPECT_TRUE(alert->isVisible());
    EXPECT_TRUE(alert->isMaximized());
    EXPECT_FALSE(alert->isMinimized());
}

INSTANTIATE_TEST_SUITE_P(
    , RingAfterAlertGoneTest,
    ::testing::Values(
        GoneCase{"StillShowing", [](ui::AlertWindow&) {}},
        GoneCase{"HiddenBehindTheMainWindow", [](ui::AlertWindow& alert) { alert.hide(); }},
        GoneCase{"ClosedByBack",
                 [](ui::AlertWindow& alert) {
                     QTest::mouseClick(alert.findChild<QWidget*>(QStringLiteral("Image1")),
                                       Qt::LeftButton);
                 }},
        GoneCase{"ClosedByTheCloseBox", [](ui::AlertWindow& alert) { alert.close(); }}),
    [](const ::testing::TestParamInfo<GoneCase>& info) { return std::string(info.param.name); });

// The notice goes with the alert it points to, once, and not before a ring.
TEST_F(MainWindowTest, TheRingNoticeIsWithdrawnWhenTheAlertCloses) {
    Start();
    window->show();
    clock.Set(At(6, 29));
    SetAlarm(QStringLiteral("6:30"));
    Click(Alert()->findChild<QWidget*>(QStringLiteral("Image1")));
    EXPECT_TRUE(ringNotice.calls.isEmpty()) << "no notice out, none to withdraw";

    const struct {
        const char* how;
        std::function<void(ui::AlertWindow&)> close;
    } closes[] = {{"Back",
                   [](ui::AlertWindow& alert) {
                       QTest::mouseClick(alert.findChild<QWidget*>(QStringLiteral("Image1")),
                                         Qt::LeftButton);
                   }},
                  {"close box", [](ui::AlertWindow& alert) { alert.close(); }}};
    int day = 0;
    for (const auto& each : closes) {
        SCOPED_TRACE(each.how);
        ringNotice.calls.clear();
        clock.SetDay(kFirstDay + ++day);
        clock.Set(At(6, 30, 1));
        FireTimer();
        ASSERT_NE(Alert(), nullptr);
        each.close(*Alert());
        EXPECT_EQ(Alert(), nullptr);
        EXPECT_EQ(ringNotice.calls,
                  (QStringList{QStringLiteral("Show(06:30:00)"), QStringLiteral("Withdraw()")}));
        // A notice picked after that brings no alert back.
        ringNotice.picked();
        EXPECT_EQ(Alert(), nullptr);
    }

    // "Exit" while the alert rings takes the notice away too.
    ringNotice.calls.clear();
    clock.SetDay(kFirstDay + ++day);
    FireTimer();
    Click(Find<QWidget>("Image1"));
    EXPECT_EQ(ringNotice.calls,
              (QStringList{QStringLiteral("Show(06:30:00)"), QStringLiteral("Withdraw()")}));
}

// "Back" closes the alert window, which is deleted only once the event loop
// runs; a "Set Alarm" before that gets a fresh window, not the closing one.
TEST_F(MainWindowTest, SetAlarmRightAfterBackShowsAFreshAlertThatStays) {
    Start();
    window->show();
    clock.Set(At(8, 0));
    FireTimer();
    SetAlarm(QStringLiteral("9:00"));
    ui::AlertWindow* closing = Alert();
    ASSERT_NE(closing, nullptr);
    QPointer<ui::AlertWindow> watched(closing);

    Click(closing->findChild<QWidget*>(QStringLiteral("Image1")));
    SetAlarm(QStringLiteral("9:30"));  // before any deletion

    ui::AlertWindow* alert = Alert();  // deletions done
    EXPECT_TRUE(watched.isNull());
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(AlertText("Label1(1)"), QStringLiteral("09:30:00"));
    EXPECT_EQ(window->findChildren<ui::AlertWindow*>().size(), 1);
}

TEST_F(MainWindowTest, TheMenusShowOneCopyOfEachWindow) {
    Start();
    window->show();
    struct Item {
        const char* action;
        const char* window;
    };
    for (const Item& item :
         {Item{"mnump3", "Form3"}, Item{"mnusong", "Form4"}, Item{"mnucredits", "Form5"}}) {
        SCOPED_TRACE(item.action);
        QAction* action = Find<QAction>(item.action);
        action->trigger();
        const QList<QWidget*> shown =
            window->findChildren<QWidget*>(QString::fromLatin1(item.window));
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0]->isVisible());
        EXPECT_TRUE(shown[0]->isWindow());
        action->trigger();
        EXPECT_EQ(window->findChildren<QWidget*>(QString::fromLatin1(item.window)), shown);
    }
}

TEST_F(MainWindowTest, ExitAndTheCloseBoxEndTheProgramWhateverIsOpen) {
    for (const bool exitPicture : {true, false}) {
        SCOPED_TRACE(exitPicture ? "Exit" : "close box");
        Start();
        window->show();
        Timer()->start();
        Find<QAction>("mnump3")->trigger();
        SetAlarm(QStringLiteral("6:30"));
        const QList<QWidget*> open = {Alert(), LocatorNamed(*window, "Form3")};
        QSignalSpy ended(window, &ui::MainWindow::programEnded);

        if (exitPicture) {
            Click(Find<QWidget>("Image1"));
        } else {
            EXPECT_TRUE(window->close());
        }

        EXPECT_EQ(ended.count(), 1);
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(Timer()->isActive());
        for (const QWidget* other : open) {
            EXPECT_FALSE(other->isVisible()) << other->objectName().toStdString();
        }
        // No further handler runs.
        const int beepsBefore = beeps;
        clock.Set(At(7, 0));
        FireTimer();
        EXPECT_EQ(beeps, beepsBefore);
    }
}

// The report is a modal box whose event loop keeps the timer running; it
// opens once the tick is over, and those ticks start no second player.
TEST_F(MainWindowTest, ABeepThatFailsIsReportedAfterTheRingWhichStartsThePlayerOnce) {
    sound.play = [] { throw std::runtime_error("The beep failed: Device or resource busy"); };
    WriteSettings({"/music/wake.mp3", "/opt/player/play", "/opt/player/", "play"});
    Start();
    clock.Set(At(6, 59));
    SetAlarm(QStringLiteral("7:00"));
    QString lowerTextWhenReported;
    messages.whileOpen = [this, &lowerTextWhenReported] {
        lowerTextWhenReported = AlertText("Label1(1)");
        FireTimer();
        clock.Advance(1);
        FireTimer();
    };

    clock.Set(At(7, 0, 1));
    FireTimer();
    PassTheKeyGuard();

    EXPECT_EQ(messages.shown,
              QStringList{QStringLiteral("The beep failed: Device or resource busy")});
    EXPECT_EQ(lowerTextWhenReported, QString::fromLatin1(kWakeUpText));
    EXPECT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(Text("Label1"), QStringLiteral("07:00:02"));
}

// A clock that fails while `failing` is set.
class FailingClock : public Clock {
public:
    LocalTime Now() const override {
        if (failing) throw std::runtime_error("The clock could not be read");
        return {kFirstDay, At(7, 0, 5)};
    }
    bool failing = true;
};

TEST_F(MainWindowTest, AFailingTickIsReportedOnceAndTheProgramGoesOnArmed) {
    FailingClock failingClock;
    failingClock.failing = false;
    services.clock = &failingClock;
    Start();
    window->show();
    SetAlarm(QStringLiteral("8:00"));
    QSignalSpy ended(window, &ui::MainWindow::programEnded);

    // The timer keeps ticking while the report is open and every tick fails
    // again; those failures must not stack further reports.
    failingClock.failing = true;
    int reportsOpened = 0;
    messages.whileOpen = [&] {
        if (reportsOpened++ > 0) return;
        FireTimer();
        FireTimer();
    };
    FireTimer();
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("The clock could not be read")});

    failingClock.failing = false;
    FireTimer();
    EXPECT_EQ(Text("Label1"), QStringLiteral("07:00:05"));
    EXPECT_EQ(State().AlarmTime, At(8, 0));
    EXPECT_EQ(ended.count(), 0);
    EXPECT_TRUE(window->isVisible());
}

}  // namespace
}  // namespace brisvane::testing
