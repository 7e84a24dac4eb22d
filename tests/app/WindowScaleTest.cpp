// The main window at the scale factor the run sets (1, 1.5, 2) on a 1600x1000 screen.
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "tests/app/AppFixture.h"

namespace apptest {
namespace {

using WindowScaleTest = AppTest;

TEST_F(WindowScaleTest, TheMainWindowOpensInsideTheScreen)
{
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    const QRect available = window_->screen()->availableGeometry();
    EXPECT_TRUE(available.contains(window_->frameGeometry()))
        << window_->frameGeometry().width() << "x" << window_->frameGeometry().height() << " on "
        << available.width() << "x" << available.height() << " at scale " << qgetenv("QT_SCALE_FACTOR").toStdString();
    EXPECT_GE(window_->width(), std::min(1200, available.width() - 40)) << "as large as the screen allows";
}

} // namespace
} // namespace apptest
