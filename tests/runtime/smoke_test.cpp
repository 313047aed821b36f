// The smallest application: starts headless, runs frames, shuts down.
#include <gtest/gtest.h>

#include "support/test_app.h"
#include "tessaril.h"
#include "tessaril_host.h"

TEST(Smoke, StartsRunsAndStops) {
  const std::string folder = testapp::MakeTempFolder("smoke");
  ASSERT_TRUE(testapp::StartHeadless(folder, [] { LandscapeSet(); }));
  HostRunFrames(3);
  EXPECT_EQ(HostFrameCount(), 3);
  HostShutdown();
}
