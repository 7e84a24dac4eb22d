/*
 * Declares an accessor for each of the four dialogs, plus the by-value list that module start
 * hands to the chain.
 */
#pragma once
// The module's dialog templates.
#include <vector>

#include "host/ui/DialogTemplate.h"

const DialogTemplate& HistogramDialogTemplate();
const DialogTemplate& MeanVarianceDialogTemplate();
const DialogTemplate& TrendSurfaceDialogTemplate();
const DialogTemplate& TwoPointDialogTemplate();

std::vector<DialogTemplate> ModuleDialogTemplates();
