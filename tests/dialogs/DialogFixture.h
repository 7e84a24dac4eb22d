#pragma once
// Small fields built in code and the dialogs opened on them in the headless toolkit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/ui/DialogScript.h"
#include "host/ui/HeadlessToolkit.h"
#include "host/ui/ResourceChain.h"
#include "host/wells/WellData.h"
#include "tests/standardize/MemoryField.h"
#include "resources/Module.h"
#include "resources/ResourceIds.h"

namespace dialogtest {

using namespace ResourceId;

using fieldfixture::AddCurve;
using fieldfixture::FieldWell;
using fieldfixture::KeyWellField;
using fieldfixture::M;
using fieldfixture::MakeField;
using fieldfixture::Pick;

inline void ExpectValuesNear(const std::vector<double>& actual, const std::vector<double>& expected,
                             double tolerance)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << i;
}

// The values of a well's curve, empty when the well or the curve is missing.
inline std::vector<double> CurveValues(const std::string& well, const std::string& curve)
{
    host::CWellLog* log = host::CWellDataManager::Instance()->GetWellLog(well);
    host::CWellLogColumn* column = log != nullptr ? log->GetColumn(curve) : nullptr;
    if (column == nullptr || column->GetDataBuf() == nullptr)
        return {};
    return {column->GetDataBuf(), column->GetDataBuf() + column->GetCount()};
}

// The module's templates on a headless toolkit, and a store installed for the test.
class DialogTest : public ::testing::Test {
protected:
    DialogTest() { StartCurveStdModule(chain_); }

    void Install(std::unique_ptr<host::CWellDataManager> store) { host::CWellDataManager::Install(std::move(store)); }
    ~DialogTest() override { host::CWellDataManager::Install(nullptr); }

    // Opens a dialog of the class on the desktop; the script plays the user.
    template <class Dialog>
    std::unique_ptr<Dialog> Open()
    {
        auto dialog = std::make_unique<Dialog>(&toolkit_.Desktop());
        EXPECT_TRUE(dialog->Create());
        return dialog;
    }

    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> texts;
        for (const host::ShownMessage& message : toolkit_.Messages())
            texts.push_back(message.text);
        return texts;
    }

    host::CResourceChain chain_;
    host::CHeadlessToolkit toolkit_{chain_};
};

inline std::vector<std::string> Column(host::CDialogScript& script, int column)
{
    host::IGridCtrl& grid = script.Grid(kGridWell);
    std::vector<std::string> texts;
    for (int row = 1; row < grid.GetRowCount(); ++row)
        texts.push_back(grid.GetItemText(row, column));
    return texts;
}

inline void Flag(host::CDialogScript& script, int row, int column)
{
    script.EditCell(kGridWell, row, column, "TRUE");
}

} // namespace dialogtest
