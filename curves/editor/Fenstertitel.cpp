/*
 * Sets a window's title from a base text and the file path, and stores that path in the caller's
 * variable.
 */
#include "curves/editor/Fenstertitel.h"

#include "platform/ui/ui.h"
#include "platform/util/util.h"

void FenstertitelSetzen(int panel, const std::string& basis, const std::string& pfad,
                        std::string& dateiname) {
    dateiname = pfad;
    std::string name;
    util::SplitPath(pfad, nullptr, nullptr, &name);
    ui::SetPanelAttribute(panel, ui::attr::kTitle, pfad.empty() ? basis : basis + " - " + name);
}
