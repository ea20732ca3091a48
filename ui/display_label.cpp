/*
 * Calls InstallAccessibility from the constructor, so each new label repeats the call.
 */
#include "ui/display_label.h"

#include "ui/accessibility.h"

namespace brisvane::ui {

DisplayLabel::DisplayLabel(QWidget* parent) : QLabel(parent) { InstallAccessibility(); }

}  // namespace brisvane::ui
