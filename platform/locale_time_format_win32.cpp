// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/locale_time_format.h"

#include <windows.h>

#include <cstdio>

namespace brisvane::platform {
namespace {

// The invariant locale's long time format, for names Windows does not know.
constexpr const wchar_t* kInvariantPicture = L"HH:mm:ss";

// "en-US" stays as it is; a POSIX name such as "de_DE.UTF-8@euro" becomes
// "de-DE"; "", "C" and "POSIX" name the invariant locale, whose name is "".
std::wstring WindowsLocaleName(const std::string& name) {
    const std::string bare = name.substr(0, name.find_first_of(".@"));
    if (bare == "C" || bare == "POSIX") return {};
    std::wstring wide;
    for (const char c : bare) {
        wide += c == '_' ? L'-' : static_cast<wchar_t>(static_cast<unsigned char>(c));
    }
    return wide;
}

// The locale's long time format picture; empty when the locale is unknown.
// `flags` may hold LOCALE_NOUSEROVERRIDE, to leave out the user's own choice.
std::wstring LongTimePicture(const wchar_t* locale, LCTYPE flags) {
    wchar_t picture[128] = {};
    const int length = GetLocaleInfoEx(locale, LOCALE_STIMEFORMAT | flags, picture, 128);
    if (length <= 1) return {};
    return std::wstring(picture, static_cast<std::size_t>(length - 1));
}

// The tick needs a different text for every second, so a picture without
// seconds gets them after its minutes, with the separator the minutes have.
std::wstring WithSeconds(const std::wstring& picture) {
    bool quoted = false;
    std::size_t minutesStart = std::wstring::npos;
    std::size_t minutesEnd = std::wstring::npos;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        const wchar_t c = picture[i];
        if (c == L'\'') quoted = !quoted;
        if (quoted) continue;
        if (c == L's') return picture;
        if (c == L'm') {
            if (minutesEnd != i) minutesStart = i;
            minutesEnd = i + 1;
        }
    }
    if (minutesEnd == std::wstring::npos) return kInvariantPicture;

    std::wstring separator = L":";
    if (minutesStart > 0) {
        const wchar_t before = picture[minutesStart - 1];
        if (before != L'\'' && before != L'h' && before != L'H') separator.assign(1, before);
    }
    std::wstring result = picture;
    result.insert(minutesEnd, separator + L"ss");
    return result;
}

// Plain spaces for the no-break ones: the narrow one has no ANSI form.
void MakeSpacesPlain(std::wstring& text) {
    for (wchar_t& c : text) {
        if (c == L'\u00A0' || c == L'\u202F') c = L' ';
    }
}

std::string ToAnsi(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int wideLength = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, text.data(), length, nullptr, nullptr);
    return text;
}

}  // namespace

struct LocaleTimeFormat::Impl {
    bool userDefault = true;
    std::wstring name;     // the named locale, when not the user's
    std::wstring picture;  // always with hours, minutes and seconds

    const wchar_t* Locale() const { return userDefault ? LOCALE_NAME_USER_DEFAULT : name.c_str(); }
};

LocaleTimeFormat::LocaleTimeFormat() : impl_(std::make_unique<Impl>()) {
    impl_->picture = LongTimePicture(LOCALE_NAME_USER_DEFAULT, 0);
    if (impl_->picture.empty()) impl_->picture = kInvariantPicture;
    impl_->picture = WithSeconds(impl_->picture);
}

LocaleTimeFormat::LocaleTimeFormat(const std::string& localeName)
    : impl_(std::make_unique<Impl>()) {
    impl_->userDefault = false;
    impl_->name = WindowsLocaleName(localeName);
    // A named locale's own format, whatever the user has made of it.
    impl_->picture = LongTimePicture(impl_->name.c_str(), LOCALE_NOUSEROVERRIDE);
    if (impl_->picture.empty()) {
        impl_->name = LOCALE_NAME_INVARIANT;
        impl_->picture = kInvariantPicture;
    }
    impl_->picture = WithSeconds(impl_->picture);
}

LocaleTimeFormat::~LocaleTimeFormat() = default;

std::string LocaleTimeFormat::FormatTimeOfDay(TimeOfDay t) const {
    // Only the time fields are shown; any valid date will do for the rest.
    SYSTEMTIME time = {};
    time.wYear = 2000;
    time.wMonth = 1;
    time.wDay = 1;
    time.wHour = static_cast<WORD>(t / 3600);
    time.wMinute = static_cast<WORD>(t / 60 % 60);
    time.wSecond = static_cast<WORD>(t % 60);

    const wchar_t* locale = impl_->Locale();
    const wchar_t* picture = impl_->picture.c_str();
    const int length = GetTimeFormatEx(locale, 0, &time, picture, nullptr, 0);
    if (length > 1) {
        std::wstring wide(static_cast<std::size_t>(length), L'\0');
        if (GetTimeFormatEx(locale, 0, &time, picture, wide.data(), length) == length) {
            wide.resize(static_cast<std::size_t>(length - 1));
            MakeSpacesPlain(wide);
            const std::string text = ToAnsi(wide);
            if (!text.empty()) return text;
        }
    }
    // Never one text for every second, whatever the system did.
    char fallback[16];
    std::snprintf(fallback, sizeof fallback, "%02d:%02d:%02d", time.wHour, time.wMinute,
                  time.wSecond);
    return fallback;
}

}  // namespace brisvane::platform
