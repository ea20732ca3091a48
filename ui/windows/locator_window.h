// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/window_services.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QLabel;

namespace brisvane {
struct AlarmState;
}

namespace brisvane::ui {

class Announcement;
class DirectoryList;
class DriveList;
class FileList;

enum class LocatorKind { Player, Song };

// The player locator (Form3) or the song locator (Form4): drive, directory
// and file lists, the location field, "Ok" and "Back". Both are made hidden at
// start-up, so they cost start-up nearly nothing: the controls are made when
// the window is first shown, and the lists then open at the program's current
// directory; no directory is listed or watched before.
class LocatorWindow : public QWidget {
    Q_OBJECT

public:
    // `showMain` makes sure the main window exists and shows it ("Ok", "Back").
    LocatorWindow(LocatorKind kind, AlarmState& state, const WindowServices& services,
                  std::function<void()> showMain, QWidget* parent);
    ~LocatorWindow() override;

    // The location field's value, in the system's 8-bit encoding; the main
    // window hands it the saved value at start-up. A window made again later,
    // which is handed nothing, reads the saved value as it is first shown.
    // The field shows it as text (a byte that is no character shows as a
    // replacement character), and "Ok" stores these bytes, never the text shown.
    void SetLocation(const std::string& location);
    const std::string& Location() const { return location_; }

    // The short form of a path (on systems without short names, its canonical
    // path) in the system's 8-bit encoding, as the system gives it; the empty
    // text for a path that does not exist. Throws platform::UnspellablePath
    // when not even the short form can be written in that encoding.
    std::string GetShortFileName(const QString& FileName) const;

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The song locator's handlers bear these names with Drive2, Dir2 and File2.
    void Drive1_Change();
    void Dir1_Change();
    void File1_Click();
    void Image3_Click();  // "Ok"
    void Image2_Click();  // "Back"

    void MakeControls();
    std::string SavedLocation() const;
    void OpenListsAtCurrentDirectory();
    void StoreChoice();
    QString ClickedPath() const;  // the long path of the file last clicked

    // The file last clicked in this showing of the window.
    struct ClickedFile {
        QString directory;
        QString fileName;
        bool unspellable;  // not even its short path fits the 8-bit encoding
    };

    LocatorKind kind_;
    AlarmState& state_;
    const WindowServices& services_;
    std::function<void()> showMain_;
    DriveList* drive_ = nullptr;
    DirectoryList* directory_ = nullptr;
    FileList* file_ = nullptr;
    QLabel* Label1 = nullptr;               // the location field, made with the other controls
    Announcement* announcement_ = nullptr;  // tells a screen reader what the lists did
    std::string location_;                  // what it holds
    bool locationGiven_ = false;
    std::optional<ClickedFile> clicked_;
    bool listsOpen_ = false;
};

}  // namespace brisvane::ui
