// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/player_report.h"

#include "platform/system_text.h"

namespace brisvane::app {

using platform::FromSystemText;

// Turns the outcome of a player launch into one sentence for the user, taking the cases in order:
// started, no player set, failed to start. An empty result tells the caller to report nothing, so
// a start with its song must return one.
QString PlayerNotStartedText(const AlarmState& state, const PlayerStart& start) {
    // A NUL byte is shown, not taken for the end of the name.
    const auto shown = [](const std::string& text) {
        return FromSystemText(text).replace(QChar(u'\0'), QChar(u'\u2400'));
    };
    const QString songLeftOut = QStringLiteral("the saved song name holds a NUL byte");
    if (start.launch.Started()) {
        if (!start.songLeftOut) return QString();
        // Both values go in through one arg call, which fills the places in a single pass: a "%2"
        // inside a file name stays as it is.
        return QStringLiteral(
                   "The alarm rang and the MP3 player \"%1\" was started, but without the song: "
                   "%2.")
            .arg(shown(state.PlayerFile), songLeftOut);
    }
    // Comes before the failure texts, which would otherwise quote an empty name.
    if (state.PlayerFile.empty()) {
        return QStringLiteral(
            "The alarm rang, but no MP3 player is set, so no song was played. Choose one with "
            "\"Set MP3 Player...\" in the Preferences menu.");
    }
    QString reason = QString::fromStdString(LaunchFailureReason(start.launch));
    // A song left out does not replace the launch failure; both are told in one reason.
    if (start.songLeftOut) reason += QStringLiteral(", and ") + songLeftOut;
    if (state.PlayerDir.empty()) {
        return QStringLiteral("The alarm rang, but the MP3 player \"%1\" could not be started: %2.")
            .arg(shown(state.PlayerFile), reason);
    }
    return QStringLiteral(
               "The alarm rang, but the MP3 player \"%1\" could not be started from the folder "
               "\"%2\": %3.")
        .arg(shown(state.PlayerFile), shown(state.PlayerDir), reason);
}

}  // namespace brisvane::app
