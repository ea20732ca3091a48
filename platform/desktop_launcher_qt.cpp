#include "platform/desktop_launcher.h"

#include "platform/system_text.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace brisvane::platform {
namespace {

// Result codes in the manner of the Windows shell: above 32 means started.
constexpr std::int32_t kStarted = 42;
constexpr std::int32_t kFileNotFound = 2;
constexpr std::int32_t kNotStarted = 0;

// The shell looks for the file in the working directory first, then on PATH.
QString ResolveProgram(const QString& file, const QString& directory) {
    const QFileInfo inDirectory(directory.isEmpty() ? QDir::current() : QDir(directory), file);
    if (inDirectory.isFile() && inDirectory.isExecutable()) return inDirectory.absoluteFilePath();
    if (file.contains(u'/')) return {};
    return QStandardPaths::findExecutable(file);
}

}  // namespace

std::int32_t DesktopLauncher::Open(const std::string& file, const std::string& parameters,
                                   const std::string& directory) const {
    try {
        const QString program =
            file.empty() ? QString()
                         : ResolveProgram(FromSystemText(file), FromSystemText(directory));
        if (program.isEmpty()) return kFileNotFound;

        // One argument, exactly as stored, and no shell in between.
        QStringList arguments;
        if (!parameters.empty()) arguments << FromSystemText(parameters);

        // startDetached forks twice: no zombie, and the player outlives us.
        const bool started = QProcess::startDetached(program, arguments, FromSystemText(directory));
        return started ? kStarted : kNotStarted;
    } catch (...) {
        return kNotStarted;
    }
}

}  // namespace brisvane::platform
