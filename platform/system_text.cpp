// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/system_text.h"

#ifdef _WIN32
#include "platform/system_text_win32.h"
#else
#include <QStringEncoder>
#endif

namespace brisvane::platform {

QString FromSystemText(const std::string& text) {
    // The size is passed along, so a zero byte inside the text does not end it.
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToSystemText(const QString& text) { return text.toLocal8Bit().toStdString(); }

#ifdef _WIN32

std::optional<std::string> ToSystemTextExactly(const QString& text) {
    return AnsiFromWide(text.toStdWString());
}

QString SystemEncodingName() { return QStringLiteral("code page %1").arg(AnsiCodePage()); }

#else

std::optional<std::string> ToSystemTextExactly(const QString& text) {
    QStringEncoder encoder(QStringConverter::System);
    // encode() returns a lazy object; storing it as a QByteArray runs the conversion. With auto,
    // hasError() below would be asked before anything was encoded.
    const QByteArray bytes = encoder.encode(text);
    // A lone surrogate, for instance, has no UTF-8 form and sets the error.
    if (encoder.hasError()) return std::nullopt;
    return bytes.toStdString();
}

QString SystemEncodingName() { return QStringLiteral("UTF-8"); }

#endif

}  // namespace brisvane::platform
