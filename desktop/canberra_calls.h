// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <canberra.h>

#include <optional>

namespace brisvane::desktop {

// The libcanberra calls the alarm sound makes, taken from the library when
// the first ring plays rather than linked: measured, the library and the
// five it brings (ltdl, tdb, vorbis, vorbisfile, ogg) cost every start about
// a third of a megabyte of memory and 0.6 ms, for a sound many runs never
// play.
struct CanberraCalls {
    decltype(&ca_context_create) contextCreate = nullptr;
    decltype(&ca_context_destroy) contextDestroy = nullptr;
    decltype(&ca_context_change_props) contextChangeProps = nullptr;
    decltype(&ca_context_play_full) contextPlayFull = nullptr;
    decltype(&ca_context_cancel) contextCancel = nullptr;
    decltype(&ca_proplist_create) proplistCreate = nullptr;
    decltype(&ca_proplist_destroy) proplistDestroy = nullptr;
    decltype(&ca_proplist_sets) proplistSets = nullptr;
    decltype(&ca_strerror) strerror = nullptr;
};

// libcanberra by its soname, the one the header belongs to.
inline constexpr char kCanberraLibrary[] = "libcanberra.so.0";

// Opens the library `fileName` and takes every call from it; the library
// then stays loaded until the program ends. Returns nothing, with the
// reason in `error`, when it cannot be opened or lacks a call.
std::optional<CanberraCalls> LoadCanberra(const QString& fileName, QString* error);

}  // namespace brisvane::desktop
