// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/web_browser.h"

#ifdef _WIN32
#include "platform/desktop_launcher.h"

#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>
#else
#include "platform/detached_program.h"

#include <QDesktopServices>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>

#include <sys/wait.h>
#endif

namespace brisvane::desktop {

#ifdef _WIN32

void OpenInBrowser(const QString& url, BrowserFailed failed) {
    // The shell opens the address with the user's browser and returns at once.
    const HINSTANCE code = ShellExecuteW(nullptr, L"open", reinterpret_cast<LPCWSTR>(url.utf16()),
                                         nullptr, nullptr, SW_SHOWNORMAL);
    const LaunchResult result = platform::ShellExecuteResult(reinterpret_cast<INT_PTR>(code));
    if (!result.Started() && failed) failed(QString::fromStdString(LaunchFailureReason(result)));
}

#else

namespace {

using platform::DetachedEnd;

// How an opener's end reads to the user; empty when it opened the address.
QString OpenerEndText(const DetachedEnd& end) {
    if (end.failed != DetachedEnd::Failed::Nothing) {
        return QStringLiteral("xdg-open could not be started (error %1)").arg(end.error);
    }
    const int status = end.status;
    if (WIFSIGNALED(status)) {
        return QStringLiteral("xdg-open was stopped by signal %1").arg(WTERMSIG(status));
    }
    switch (WEXITSTATUS(status)) {
        case 0:
            return QString();
        case 3:
            return QStringLiteral("xdg-open found no web browser (exit status 3)");
        case 4:
            return QStringLiteral("the web browser could not open it (xdg-open exit status 4)");
        default:
            return QStringLiteral("xdg-open failed (exit status %1)").arg(WEXITSTATUS(status));
    }
}

// Starts xdg-open with the address and reports, once it has ended, whether
// it found a browser. The opener is never waited for here, and goes on when
// this program ends. False when not even the start could be tried.
bool StartOpener(const QString& opener, const QString& url, const BrowserFailed& failed) {
    platform::DetachedProgram program;
    program.path = QFile::encodeName(opener).toStdString();
    program.arguments.push_back(url.toUtf8().toStdString());
    program.reportEnd = true;
    return platform::StartDetached(program, [failed](const DetachedEnd& end) {
               const QString reason = OpenerEndText(end);
               if (!reason.isEmpty() && failed) failed(reason);
           }) == 0;
}

}  // namespace

void OpenInBrowser(const QString& url, BrowserFailed failed) {
    // The desktop's own opener, watched for its answer. Without one, Qt's
    // services try the browsers they know.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!opener.isEmpty() && StartOpener(opener, url, failed)) return;
    if (!QDesktopServices::openUrl(QUrl(url)) && failed) {
        failed(QStringLiteral("no web browser could be started"));
    }
}

#endif

}  // namespace brisvane::desktop
