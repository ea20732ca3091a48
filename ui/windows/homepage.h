// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/window_services.h"

class QWidget;

namespace brisvane::ui {

// The homepage command: opens the homepage's index.html in the user's
// browser without waiting; when no browser opens it, that is reported, at
// once or when the desktop's opener gives up, over `parent` if it still exists.
void RunHomepageCommand(QWidget* parent, const WindowServices& services);

}  // namespace brisvane::ui
