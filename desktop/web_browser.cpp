#include "desktop/web_browser.h"

#ifdef _WIN32
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>
#else
#include <QDesktopServices>
#include <QUrl>
#endif

namespace brisvane::desktop {

bool OpenInBrowser(const QString& url) {
#ifdef _WIN32
    // The shell opens the address with the user's browser and returns at once;
    // results above 32 mean it started.
    const HINSTANCE result = ShellExecuteW(nullptr, L"open", reinterpret_cast<LPCWSTR>(url.utf16()),
                                           nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
#else
    // The user's browser through xdg-open, started detached: nothing waits for it.
    return QDesktopServices::openUrl(QUrl(url));
#endif
}

}  // namespace brisvane::desktop
