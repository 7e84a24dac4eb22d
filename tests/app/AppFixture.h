#pragma once
// The host window over a fresh copy of the demo field, with the module's templates on
// the widget toolkit and the progress window installed, as the application runs them.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QSettings>
#include <gtest/gtest.h>

#include "app/MainWindow.h"
#include "host/ProcessDialog.h"
#include "host/qt/QtProgressWindow.h"
#include "host/qt/QtToolkit.h"
#include "host/ui/ResourceChain.h"
#include "host/wells/WellData.h"

namespace apptest {

// Every well's values of a curve in the installed store, by well name; wells without
// the curve are left out.
std::map<std::string, std::vector<double>> CurveOfEveryWell(const std::string& curve);

// A copy of demo/field in a folder of its own, removed with the object.
class CFieldCopy {
public:
    explicit CFieldCopy(const std::string& name);
    ~CFieldCopy();
    CFieldCopy(const CFieldCopy&) = delete;
    CFieldCopy& operator=(const CFieldCopy&) = delete;
    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string TestName() const;
    int WellCount() const;
    std::string WellName(int index) const;

    std::unique_ptr<CFieldCopy> field_;
    host::CResourceChain chain_;
    std::unique_ptr<host::CQtToolkit> toolkit_;
    std::unique_ptr<host::CQtProgressWindow> progress_;
    std::unique_ptr<host::ScopedProcessDialog> installed_;
    std::unique_ptr<QSettings> settings_;
    std::unique_ptr<CMainWindow> window_;
};

} // namespace apptest
