/*
 * Looks a grade name up in kLayerGradeNames by linear search; the first match wins.
 */
#include "dialogs/LayerGrades.h"

#include "host/ui/EntryText.h"

int LayerGradeIndex(std::string_view name)
{
    for (std::size_t i = 0; i < kLayerGradeNames.size(); ++i)
        if (EqualsIgnoreCase(name, kLayerGradeNames[i]))
            return static_cast<int>(i);
    return -1;
}
