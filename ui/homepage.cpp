#include "ui/homepage.h"

#include "desktop/message_box.h"

namespace brisvane::ui {

void RunHomepageCommand(QWidget* parent, const WindowServices& services) {
    const QString address = services.homepageUrl + QStringLiteral("index.html");
    // Nothing checks for a network; only a browser that cannot be started is reported.
    if (!services.openUrl(address)) {
        services.messages->Show(
            parent, QStringLiteral("Could not start a web browser for %1.").arg(address));
    }
}

}  // namespace brisvane::ui
