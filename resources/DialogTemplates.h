/*
 * Declares an accessor for each of four dialog templates, and a function that returns a vector of
 * templates by value.
 */
#pragma once
// The module's dialog templates.
#include <vector>

#include "host/ui/DialogTemplate.h"

const host::DialogTemplate& HistogramDialogTemplate();
const host::DialogTemplate& MeanVarianceDialogTemplate();
const host::DialogTemplate& TrendSurfaceDialogTemplate();
const host::DialogTemplate& TwoPointDialogTemplate();

std::vector<host::DialogTemplate> ModuleDialogTemplates();
