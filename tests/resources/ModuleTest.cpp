/*
 * Runs the module's start and stop on one resource chain that already holds a host template, and
 * checks after each step which templates can be found. The module's templates are absent, present,
 * absent and present again, and a start or stop that repeats the one before returns false.
 */
#include <gtest/gtest.h>

#include "host/ui/ResourceChain.h"
#include "resources/Module.h"
#include "resources/ResourceIds.h"

using namespace host;

namespace {

TEST(Module, StartAddsTheFourTemplatesAndStopTakesThemOut)
{
    CResourceChain chain;
    DialogTemplate hostDialog;
    // Differs from the module's ids, so finding it after the stop shows that the host's entry was
    // left alone.
    hostDialog.id = 100;
    chain.Add("host", {hostDialog});
    for (int id : {ResourceId::kHistogramDialog, ResourceId::kMeanVarianceDialog, ResourceId::kTrendSurfaceDialog,
                   ResourceId::kTwoPointDialog})
        EXPECT_EQ(chain.Find(id), nullptr);

    EXPECT_TRUE(StartCurveStdModule(chain));
    EXPECT_EQ(chain.Find(ResourceId::kHistogramDialog)->title, "曲线标准化-直方图法");
    EXPECT_EQ(chain.Find(ResourceId::kMeanVarianceDialog)->title, "曲线标准化-均值方差法");
    EXPECT_EQ(chain.Find(ResourceId::kTrendSurfaceDialog)->title, "曲线标准化-趋势面法");
    EXPECT_EQ(chain.Find(ResourceId::kTwoPointDialog)->title, "曲线标准化-两点法");
    EXPECT_FALSE(StartCurveStdModule(chain)); // once per chain

    EXPECT_TRUE(StopCurveStdModule(chain));
    for (int id : {ResourceId::kHistogramDialog, ResourceId::kMeanVarianceDialog, ResourceId::kTrendSurfaceDialog,
                   ResourceId::kTwoPointDialog})
        EXPECT_EQ(chain.Find(id), nullptr);
    EXPECT_NE(chain.Find(100), nullptr); // the host's own templates stay
    EXPECT_FALSE(StopCurveStdModule(chain));

    EXPECT_TRUE(StartCurveStdModule(chain)); // loaded again after an unload
    EXPECT_NE(chain.Find(ResourceId::kHistogramDialog), nullptr);
}

} // namespace
