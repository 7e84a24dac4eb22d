/*
 * Sets up and takes down the application's main window for a test, on a private copy of the demo
 * field so that tests may write to it. SetUp builds the parts in the order they depend on each
 * other and TearDown releases them from the window back to the folder. The helpers read the
 * installed well store, which has to exist for WellCount and WellName.
 */
#include "tests/app/AppFixture.h"

#include <algorithm>

#include <unistd.h>

#include "host/qt/QtControls.h"
#include "resources/Module.h"
#include "tests/host/qt/QtTestSupport.h"

using namespace host;

namespace apptest {

// The values are copied, so a result can be kept and compared after the store has changed. Without
// an installed store the map is empty.
std::map<std::string, std::vector<double>> CurveOfEveryWell(const std::string& curve)
{
    std::map<std::string, std::vector<double>> values;
    CWellDataManager* store = CWellDataManager::Instance();
    for (int i = 0; store != nullptr && i < store->GetWellPosition()->GetCount(); ++i) {
        const std::string well = store->GetWellPosition()->GetName(i);
        CWellLog* log = store->GetWellLog(well);
        CWellLogColumn* column = log != nullptr ? log->GetColumn(curve) : nullptr;
        if (column != nullptr && column->GetDataBuf() != nullptr)
            values[well].assign(column->GetDataBuf(), column->GetDataBuf() + column->GetCount());
    }
    return values;
}

CFieldCopy::CFieldCopy(const std::string& name)
    // The process id keeps runs of the suite from several checkouts at once apart.
    : folder_(std::filesystem::temp_directory_path() / ("curvestd-app-" + std::to_string(::getpid()) + "-" + name))
{
    // A folder left by an aborted run would make the copy fail on files that already exist.
    std::filesystem::remove_all(folder_);
    std::filesystem::copy(std::filesystem::path(CURVESTD_SOURCE_DIR) / "demo" / "field", folder_,
                          std::filesystem::copy_options::recursive);
}

CFieldCopy::~CFieldCopy()
{
    // The overload with an error code does not throw; an exception leaving a destructor would end
    // the program.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::string AppTest::TestName() const
{
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The name becomes part of a folder name, where a slash would start a subfolder.
    std::replace(name.begin(), name.end(), '/', '-'); // parameterized tests
    return name;
}

void AppTest::SetUp()
{
    // Qt needs its application object before the first widget is made.
    TestApplication();
    field_ = std::make_unique<CFieldCopy>(TestName());
    StartCurveStdModule(chain_);
    toolkit_ = std::make_unique<CQtToolkit>(chain_);
    progress_ = std::make_unique<CQtProgressWindow>();
    installed_ = std::make_unique<ScopedProcessDialog>(progress_.get());
    // The settings live in the copied folder, so a test neither reads nor changes the user's own.
    settings_ = std::make_unique<QSettings>(FromUtf8((field_->Folder() / "settings.ini").string()), QSettings::IniFormat);
    window_ = std::make_unique<CMainWindow>(*toolkit_, settings_.get());
    ASSERT_TRUE(window_->OpenProject(FromUtf8(field_->Folder().string())));
}

void AppTest::TearDown()
{
    // The window goes first because it uses the toolkit and the settings.
    window_.reset();
    CWellDataManager::Install(nullptr);
    // The installation holds a pointer to the progress window and so ends before it.
    installed_.reset();
    progress_.reset();
    // QSettings may write its file when destroyed, so it goes before the folder is removed.
    settings_.reset();
    field_.reset();
}

int AppTest::WellCount() const
{
    return CWellDataManager::Instance()->GetWellPosition()->GetCount();
}

std::string AppTest::WellName(int index) const
{
    return CWellDataManager::Instance()->GetWellPosition()->GetName(index);
}

} // namespace apptest
