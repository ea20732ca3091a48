// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/canberra_calls.h"

#include <QLibrary>

#include <type_traits>

namespace brisvane::desktop {

// Resolves the sound library's functions by name at run time into a table of typed pointers, all
// or nothing: the caller gets a full table, or nothing and a reason. `error` must point to a
// string, since both failure paths write through it.
std::optional<CanberraCalls> LoadCanberra(const QString& fileName, QString* error) {
    QLibrary library(fileName);
    if (!library.load()) {
        *error = library.errorString();
        return std::nullopt;
    }
    CanberraCalls calls;
    bool complete = true;
    const auto take = [&](auto& call, const char* name) {
        // `call` is a reference to a field, so the reference is stripped to cast to that field's
        // own pointer type.
        call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(library.resolve(name));
        // Only the first missing name is reported: with the second and fifth absent, `error` names
        // the second.
        if (call == nullptr && complete) {
            complete = false;
            *error = QStringLiteral("%1 has no %2").arg(library.fileName(), QLatin1String(name));
        }
    };
    take(calls.contextCreate, "ca_context_create");
    take(calls.contextDestroy, "ca_context_destroy");
    take(calls.contextChangeProps, "ca_context_change_props");
    take(calls.contextPlayFull, "ca_context_play_full");
    take(calls.contextCancel, "ca_context_cancel");
    take(calls.proplistCreate, "ca_proplist_create");
    take(calls.proplistDestroy, "ca_proplist_destroy");
    take(calls.proplistSets, "ca_proplist_sets");
    take(calls.strerror, "ca_strerror");
    if (!complete) {
        // Another library by that name: none of its calls is made.
        library.unload();
        return std::nullopt;
    }
    // QLibrary's destructor does not unload, so these pointers stay valid after `library` goes out
    // of scope.
    return calls;
}

}  // namespace brisvane::desktop
