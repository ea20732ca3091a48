// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/locale_time_format.h"

#include "platform/system_text.h"
#include "platform/time_format_pattern.h"

#include <QLocale>
#include <QTime>

#include <cstdlib>
#include <utility>

namespace brisvane::platform {
namespace {

QLocale LocaleNamed(const std::string& name) {
    if (name.empty() || name == "C" || name == "POSIX") return QLocale::c();
    // "de_DE.UTF-8@euro" names the locale de_DE.
    const std::string bare = name.substr(0, name.find_first_of(".@"));
    return QLocale(QString::fromLatin1(bare.data(), static_cast<qsizetype>(bare.size())));
}

#ifdef _WIN32
// The user's locale with the long time format of their own choice (sTimeFormat
// in HKCU\Control Panel\International), which Qt's system locale asks Windows
// for.
QLocale UsersLocale() { return QLocale::system(); }
#else
// POSIX precedence for the time category: LC_ALL, then LC_TIME, then LANG.
std::string LocaleNameFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0') return value;
    }
    return "C";
}

QLocale UsersLocale() { return LocaleNamed(LocaleNameFromEnvironment()); }
#endif

}  // namespace

struct LocaleTimeFormat::Impl {
    explicit Impl(QLocale l)
        : locale(std::move(l)), pattern(ClockPattern(locale.timeFormat(QLocale::LongFormat))) {}

    QLocale locale;
    QString pattern;
};

LocaleTimeFormat::LocaleTimeFormat() : impl_(std::make_unique<Impl>(UsersLocale())) {}

LocaleTimeFormat::LocaleTimeFormat(const std::string& localeName)
    : impl_(std::make_unique<Impl>(LocaleNamed(localeName))) {}

// Defined where Impl is complete, which unique_ptr needs to delete it.
LocaleTimeFormat::~LocaleTimeFormat() = default;

std::string LocaleTimeFormat::FormatTimeOfDay(TimeOfDay t) const {
    const QTime time = QTime::fromMSecsSinceStartOfDay(t * 1000);
    return ToSystemText(impl_->locale.toString(time, impl_->pattern));
}

}  // namespace brisvane::platform
