#pragma once
// The interval count box 5034 of the dialogs: the histogram's number of intervals,
// or the statistics interval of the trend surface's peak feature.

#include "standardize/SettingRules.h"

namespace host {
class IComboBox;
} // namespace host

// Offers 10, 20, ..., 100 and selects 10.
void FillIntervalEntries(host::IComboBox* box);
