// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QLabel;
class QWidget;

namespace brisvane::ui {

// What a screen reader is told about the program's own controls, through
// Qt's accessibility interfaces:
// - a picture button is a push button named by its word, with a Press
//   action that does what a click does;
// - a display (DisplayLabel) is named by its caption and reads its value as
//   its text, each character with its place on the screen;
// - the drive list (DriveList) is a drop-down list whose value, also read
//   as its text, is the drive it shows;
// - a ReadableLineEdit reads as Qt's line edit, its text read whole;
// - an Announcement is a notification, which readers speak as it appears;
// - every window other than the main one is a window named by its caption.
// The windows' constructors call this; only the first call installs.
void InstallAccessibility();

// The caption above a control names it for a screen reader, which also
// learns that the caption labels it.
void NameAfterCaption(QWidget& control, QLabel& caption);

}  // namespace brisvane::ui
