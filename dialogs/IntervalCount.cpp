/*
 * Fills an interval count box with 10 to 100 in tens; null is ignored.
 */
#include "dialogs/IntervalCount.h"

#include "host/ui/Controls.h"

using namespace host;

void FillIntervalEntries(IComboBox* box)
{
    if (box == nullptr)
        return;
    for (const char* entry : {"10", "20", "30", "40", "50", "60", "70", "80", "90", "100"})
        box->AddString(entry);
    box->SetCurSel(0);
}
