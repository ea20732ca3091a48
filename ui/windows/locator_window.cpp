// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/windows/locator_window.h"

#include "desktop/drives.h"
#include "desktop/message_box.h"
#include "engine/alarm_state.h"
#include "platform/short_path.h"
#include "platform/system_text.h"
#include "settings/settings_files.h"
#include "ui/failure_report.h"
#include "ui/single_window.h"
#include "ui/widgets/announcement.h"
#include "ui/widgets/captioned_frame.h"
#include "ui/widgets/file_browser_lists.h"
#include "ui/widgets/picture_button.h"
#include "ui/widgets/readable_colours.h"
#include "ui/widgets/twips.h"
#include "ui/widgets/window_look.h"
#include "ui/windows/locator_choice.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPalette>
#include <QShowEvent>

namespace brisvane::ui {
namespace {

// What tells the two locators apart.
struct LocatorLook {
    const char16_t* formName;
    const char16_t* caption;
    QSize clientSize;  // pixels
    const char16_t* driveName;
    const char16_t* directoryName;
    const char16_t* fileName;
    FilePattern pattern;
    const char16_t* captionLabel;
    const char16_t* banner;
    const char16_t* bannerReads;
    QPoint bannerAt;  // pixels
};

const LocatorLook kPlayerLook{u"Form3",
                              u"MP3 Player Locator",
                              TwipsSize(6525, 5355),
                              u"Drive1",
                              u"Dir1",
                              u"File1",
                              FilePattern::Programs,
                              u"Mp3 Player Location",
                              u":/pictures/player_locator_banner.png",
                              u"MP3 Player Locator",
                              TwipsPoint(120, 120)};
const LocatorLook kSongLook{u"Form4",
                            u"MP3 Song Locator",
                            TwipsSize(6480, 5385),
                            u"Drive2",
                            u"Dir2",
                            u"File2",
                            FilePattern::Mp3Files,
                            u"Mp3 Song Location",
                            u":/pictures/song_locator_banner.png",
                            u"Song Locator",
                            TwipsPoint(240, 120)};

const LocatorLook& LookOf(LocatorKind kind) {
    return kind == LocatorKind::Player ? kPlayerLook : kSongLook;
}

QString Text(const char16_t* text) { return QString::fromUtf16(text); }

QString Separator() { return QString::fromLatin1(platform::kPathSeparator); }

std::string WithTrailingSeparator(const std::string& directory) {
    const std::string separator = platform::kPathSeparator;
    if (directory.empty() ||
        directory.compare(directory.size() - separator.size(), separator.size(), separator) == 0)
        return directory;
    return directory + separator;
}

// Why "Ok" refuses a file that the settings files cannot name.
QString UnspellableReport(const QString& path) {
    return QStringLiteral(
               "\"%1\" cannot be stored: the settings are written in %2, which "
               "cannot spell its name, and its drive gives it no short (8.3) name "
               "that can. Nothing was stored. Rename the file or its folder, or "
               "choose another.")
        .arg(path, platform::SystemEncodingName());
}

// A frame drawn behind a list; its caption takes the window's colours.
void AddFrame(QWidget* window, const QString& objectName, const QString& caption,
              const QRect& geometry) {
    auto* frame = new CaptionedFrame(objectName, caption, window);
    frame->setGeometry(geometry);
    frame->setFont(SansSerifFont(8.25, true));
}

}  // namespace

LocatorWindow::LocatorWindow(LocatorKind kind, AlarmState& state, const WindowServices& services,
                             std::function<void()> showMain, QWidget* parent)
    : QWidget(parent, Qt::Window),
      kind_(kind),
      state_(state),
      services_(services),
      showMain_(std::move(showMain)) {
    const LocatorLook& look = LookOf(kind_);
    SetUpWindow(*this, Text(look.formName), Text(look.caption), look.clientSize);
}

LocatorWindow::~LocatorWindow() = default;

void LocatorWindow::setVisible(bool visible) {
    // Before the window first shows, so its controls show with it, and it
    // opens where it belongs: some desktops place a window only as it maps.
    if (visible && Label1 == nullptr) {
        if (!locationGiven_) location_ = SavedLocation();
        MakeControls();
        CentreOnScreen(*this);
    }
    QWidget::setVisible(visible);
}

void LocatorWindow::MakeControls() {
    const LocatorLook& look = LookOf(kind_);
    const QFont caption = SansSerifFont(8.25, true);
    const QFont regular = SansSerifFont(8.25, false);

    // Made bottom-most first: the frames only draw, and each list lies on top of its frame.
    AddFrame(this, QStringLiteral("Frame2"), QStringLiteral("Drive"),
             TwipsRect(240, 720, 2295, 735));
    AddFrame(this, QStringLiteral("Frame1"), QStringLiteral("Directory"),
             TwipsRect(240, 1560, 2295, 2655));
    AddFrame(this, QStringLiteral("Frame3"), QStringLiteral("File"),
             TwipsRect(2760, 1560, 3495, 2655));

    drive_ = new DriveList(this);
    directory_ = new DirectoryList(this);
    file_ = new FileList(look.pattern, this);
    // A screen reader names each list as its frame's caption reads.
    const struct {
        QWidget* list;
        const char16_t* name;
        const char16_t* frameCaption;
        QRect geometry;
    } lists[] = {{drive_, look.driveName, u"Drive", TwipsRect(360, 960, 2055, 315)},
                 {directory_, look.directoryName, u"Directory", TwipsRect(360, 1800, 2055, 2340)},
                 {file_, look.fileName, u"File", TwipsRect(2880, 1800, 3255, 2235)}};
    for (const auto& entry : lists) {
        entry.list->setObjectName(Text(entry.name));
        entry.list->setAccessibleName(Text(entry.frameCaption));
        entry.list->setGeometry(entry.geometry);
        entry.list->setFont(regular);
        UseSystemColours(*entry.list);
    }
    // Where a reader learns a drop-down list's label from the relations
    // (AT-SPI), the list's own name is the item it shows: an unseen label
    // reading as the frame's caption names it there.
    auto* driveLabel = new QLabel(QStringLiteral("Drive"), this);
    driveLabel->setObjectName(QStringLiteral("DriveListLabel"));
    driveLabel->setBuddy(drive_);
    driveLabel->hide();

    AddLabel(this, QStringLiteral("Label2"), TwipsRect(2880, 720, 2775, 255),
             Text(look.captionLabel), caption);
    Label1 = AddLabel(this, QStringLiteral("Label1"), TwipsRect(2880, 1080, 3375, 255),
                      platform::FromSystemText(location_), regular);
    const QPalette system = QApplication::palette();
    const QColor face = system.color(QPalette::Button);
    SetColours(*Label1, ReadableTextOn(face, system.color(QPalette::ButtonText)), face, true);
    SetSingleBorder(*Label1);

    AddPicture(this, QStringLiteral("Image1"), look.bannerAt, Text(look.banner),
               Text(look.bannerReads));
    auto* back = new PictureButton(QStringLiteral("Image2"), QStringLiteral(":/pictures/back.png"),
                                   QStringLiteral("Back"), this);
    back->move(TwipsPoint(1320, 4560));
    auto* ok = new PictureButton(QStringLiteral("Image3"), QStringLiteral(":/pictures/ok.png"),
                                 QStringLiteral("Ok"), this);
    ok->move(TwipsPoint(4080, 4560));

    // Tab runs drive, directory and file list, then "Back" and "Ok" as they
    // stand from left to right.
    setTabOrder(drive_, directory_);
    setTabOrder(directory_, file_);
    setTabOrder(file_, back);
    setTabOrder(back, ok);
    drive_->setFocus();

    connect(drive_, &DriveList::Change, this, &LocatorWindow::Drive1_Change);
    connect(directory_, &DirectoryList::Change, this, &LocatorWindow::Dir1_Change);
    connect(file_, &FileList::Click, this, &LocatorWindow::File1_Click);
    // Opening a directory and choosing a file change no control that has
    // the focus, so a screen reader would say nothing of them.
    announcement_ = new Announcement(QStringLiteral("ListAnnouncement"), this);
    connect(directory_, &DirectoryList::Opened, this, [this] {
        const QString path = directory_->Path();
        const QString name = QFileInfo(path).fileName();
        announcement_->Announce(QStringLiteral("Opened %1")
                                    .arg(name.isEmpty() ? QDir::toNativeSeparators(path) : name));
    });
    connect(file_, &FileList::Chosen, this,
            [this] { announcement_->Announce(QStringLiteral("Chose %1").arg(file_->FileName())); });
    connect(ok, &PictureButton::clicked, this, &LocatorWindow::Image3_Click);
    connect(back, &PictureButton::clicked, this, &LocatorWindow::Image2_Click);
}

std::string LocatorWindow::SavedLocation() const {
    if (services_.settings == nullptr) return {};
    return services_.settings->ReadSetting(kind_ == LocatorKind::Song ? kSongFile
                                                                      : kPlayerLocationFile);
}

void LocatorWindow::SetLocation(const std::string& location) {
    locationGiven_ = true;
    location_ = location;
    if (Label1 != nullptr) Label1->setText(platform::FromSystemText(location_));
}

std::string LocatorWindow::GetShortFileName(const QString& FileName) const {
    // Handed over whole: the 8-bit encoding may not spell the long name.
    return services_.shortPaths->Of(FileName.toStdString());
}

void LocatorWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (listsOpen_) return;
    listsOpen_ = true;
    OpenListsAtCurrentDirectory();
}

void LocatorWindow::closeEvent(QCloseEvent* event) {
    clicked_.reset();
    QWidget::closeEvent(event);
}

void LocatorWindow::OpenListsAtCurrentDirectory() {
    const QStringList drives = services_.drives ? services_.drives->Browsable() : QStringList();
    drive_->SetDrives(drives);
    const QString start = QDir::currentPath();
    const QString drive = DriveOf(start, drives);
    if (!directory_->SetPath(start, drive)) directory_->SetPath(drive, drive);
    drive_->SetDrive(directory_->Drive());
}

void LocatorWindow::Drive1_Change() {
    // A drive that cannot be read leaves the directory list where it was, and
    // the drive list snaps back to the drive it shows.
    directory_->SetPath(drive_->Drive(), drive_->Drive());
    drive_->SetDrive(directory_->Drive());
}

void LocatorWindow::Dir1_Change() { file_->SetPath(directory_->Path()); }

void LocatorWindow::File1_Click() {
    clicked_ = ClickedFile{file_->Path(), file_->FileName(), false};
    try {
        SetLocation(GetShortFileName(ClickedPath()));
    } catch (const platform::UnspellablePath&) {
        // The field shows the file as the list does; "Ok" refuses it.
        clicked_->unspellable = true;
        SetLocation({});
        Label1->setText(ClickedPath());
    }
}

QString LocatorWindow::ClickedPath() const {
    return QDir::toNativeSeparators(clicked_->directory) + Separator() + clicked_->fileName;
}

void LocatorWindow::Image3_Click() {
    // Nothing clicked in this showing: nothing to store, and "Ok" leaves as "Back" does.
    if (!clicked_) {
        CloseAndShowMain(*this, showMain_);
        return;
    }
    // A file the settings files cannot name is refused: nothing is stored,
    // and the window stays open for another choice.
    if (clicked_->unspellable) {
        services_.messages->Show(this, UnspellableReport(ClickedPath()));
        return;
    }
    // A file that cannot be written is reported and the window stays open to try again.
    if (RunReportingFailures(this, *services_.messages, [this] { StoreChoice(); })) {
        CloseAndShowMain(*this, showMain_);
    }
}

void LocatorWindow::Image2_Click() { CloseAndShowMain(*this, showMain_); }

void LocatorWindow::StoreChoice() {
    if (kind_ == LocatorKind::Song) {
        StoreSongChoice(location_, state_, *services_.settings);
        return;
    }
    // Only the directory is shortened; the file keeps its name as the list
    // shows it, unless the 8-bit encoding cannot spell that: then it is the
    // short name that ends the location.
    const std::string directory =
        GetShortFileName(QDir::toNativeSeparators(clicked_->directory) + Separator());
    std::optional<std::string> file = platform::ToSystemTextExactly(clicked_->fileName);
    if (!file) file = location_.substr(location_.rfind(platform::kPathSeparator) + 1);
    StorePlayerChoice({location_, WithTrailingSeparator(directory), *file}, state_,
                      *services_.settings);
}

}  // namespace brisvane::ui
