// The game starts on the real assets and reports its state as JSON.
#include "game_fixture.h"

namespace gametest {
namespace {

using StartupTest = GameFixture;

TEST_F(StartupTest, StateIsReportedUnderTheGameNames) {
  Start();
  const nlohmann::json state = State();
  EXPECT_EQ(state["screen"], "MainMenu");
  EXPECT_EQ(state["phase"], 1);
  EXPECT_EQ(state["livesOption"], 3);
  EXPECT_EQ(state["lives"], 5);
  EXPECT_EQ(state["level"], 1);
  EXPECT_EQ(state["highScores"].size(), 7u);
}

}  // namespace
}  // namespace gametest
