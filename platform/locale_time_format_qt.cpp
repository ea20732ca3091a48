// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/locale_time_format.h"

#include "platform/time_format_pattern.h"

#include <QLocale>
#include <QTime>

#include <cstdlib>

namespace brisvane::platform {
namespace {

// POSIX precedence for the time category: LC_ALL, then LC_TIME, then LANG.
std::string LocaleNameFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset: with LC_ALL="" and LC_TIME=de_DE.UTF-8, the second
        // one wins.
        if (value != nullptr && value[0] != '\0') return value;
    }
    return "C";
}

QLocale LocaleNamed(const std::string& name) {
    if (name.empty() || name == "C" || name == "POSIX") return QLocale::c();
    // "de_DE.UTF-8@euro" names the locale de_DE.
    const std::string bare = name.substr(0, name.find_first_of(".@"));
    // Without a suffix find_first_of gives npos, so substr keeps the whole name.
    return QLocale(QString::fromLatin1(bare.data(), static_cast<qsizetype>(bare.size())));
}

}  // namespace

struct LocaleTimeFormat::Impl {
    QLocale locale;
    QString pattern;
};

LocaleTimeFormat::LocaleTimeFormat() : LocaleTimeFormat(LocaleNameFromEnvironment()) {}

LocaleTimeFormat::LocaleTimeFormat(const std::string& localeName)
    : impl_(std::make_unique<Impl>()) {
    impl_->locale = LocaleNamed(localeName);
    // Worked out once here, as the locale never changes afterwards; FormatTimeOfDay reuses it on
    // each call.
    impl_->pattern = ClockPattern(impl_->locale.timeFormat(QLocale::LongFormat));
}

// Defined where Impl is complete, which unique_ptr needs to delete it.
LocaleTimeFormat::~LocaleTimeFormat() = default;

std::string LocaleTimeFormat::FormatTimeOfDay(TimeOfDay t) const {
    // Seconds since midnight become milliseconds: 3661 gives 3661000, or 01:01:01. QTime is valid
    // only for t from 0 to 86399.
    const QTime time = QTime::fromMSecsSinceStartOfDay(t * 1000);
    return impl_->locale.toString(time, impl_->pattern).toLocal8Bit().toStdString();
}

}  // namespace brisvane::platform
