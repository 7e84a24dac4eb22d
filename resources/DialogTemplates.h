#pragma once
// The module's three dialog templates.
#include <vector>

#include "host/ui/DialogTemplate.h"

const DialogTemplate& HistogramDialogTemplate();
const DialogTemplate& MeanVarianceDialogTemplate();
const DialogTemplate& TrendSurfaceDialogTemplate();

std::vector<DialogTemplate> ModuleDialogTemplates();
