// The handle table every object table is made of: handles from 1, the check, the full table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/handle_table.h"
#include "support/test_app.h"
#include "tessaril_host.h"

namespace {

// Tests the shared handle table with a table small enough to fill in three adds. Each test builds
// its own SmallTable, so handles start again from 1, while the fixture's runtime gathers the
// messages that Said reads and clears. Together the tests follow a handle from being given out,
// through the check that guards its use, to being given back.
constexpr int kCapacity = 4;  // handles 1 to 3

struct Entry {
  int x = 0;
  int y = 0;
  int history = 0;  // what a fresh entry forgets and a taken one keeps
};

struct SmallTable : tessaril::HandleTable<Entry, kCapacity> {
  // The two words go into the messages: the singular into "does not exist", the plural into
  // "Maximum number of". The number is the lowest handle the check accepts, so 0 lets entry 0
  // through and 1 refuses it.
  explicit SmallTable(int lowestChecked) : HandleTable({"thing", "things", lowestChecked}) {}
};

// The diagnostics written since the last call.
std::string Said() {
  std::string said = testapp::AllDiagnostics();
  testapp::ClearRecords();
  return said;
}

class HandleTableTest : public ::testing::Test {
 protected:
  // The running runtime only collects the diagnostics.
  void SetUp() override {
    ASSERT_TRUE(testapp::StartHeadless(testapp::MakeTempFolder("handles")));
    testapp::ClearRecords();
  }
  void TearDown() override { HostShutdown(); }
};

TEST_F(HandleTableTest, HandlesRunFromOneToCapacityLessOneThenTheTableIsFull) {
  SmallTable table(0);
  // The count includes entry 0, so it is also the next handle to be given out.
  EXPECT_EQ(table.Count(), 1) << "entry 0 is never handed out";
  EXPECT_EQ(table.Add("ThingAdd"), 1);
  EXPECT_EQ(table.Add("ThingAdd"), 2);
  EXPECT_EQ(table.Add("ThingAdd"), 3);
  EXPECT_EQ(Said(), "");
  EXPECT_TRUE(table.Filled());
  EXPECT_EQ(table.Add("ThingAdd"), 0);
  // The second argument replaces the table's own plural in the message.
  EXPECT_EQ(table.Add("OtherAdd", "Thing"), 0);
  EXPECT_EQ(Said(),
            "ThingAdd - Maximum number of things exceeded\n"
            "OtherAdd - Maximum number of Thing exceeded\n");
  EXPECT_EQ(table.Count(), kCapacity) << "a refused add takes no handle";
}

TEST_F(HandleTableTest, TheCheckLetsThroughExactlyTheHandlesGivenOut) {
  struct Case {
    int lowestChecked;
    int handle;
    bool holds;
  };
  // Two handles given out (1 and 2): the count, 3, is the first handle past the end.
  const std::vector<Case> cases = {
      {0, -1, false}, {0, 0, true},  {0, 1, true}, {0, 2, true}, {0, 3, false},
      {1, -1, false}, {1, 0, false}, {1, 1, true}, {1, 2, true}, {1, 3, false},
  };
  for (const Case& c : cases) {
    SmallTable table(c.lowestChecked);
    table.Add("ThingAdd");
    table.Add("ThingAdd");
    // Discards anything said while filling the table, so that the checks below see only their own
    // messages.
    Said();
    EXPECT_EQ(table.Holds(c.handle), c.holds) << c.lowestChecked << " " << c.handle;
    EXPECT_EQ(Said(), "") << "Holds writes nothing";
    EXPECT_EQ(table.Exists(c.handle, "ThingGetx"), c.holds) << c.lowestChecked << " " << c.handle;
    EXPECT_EQ(Said(), c.holds ? "" : "ThingGetx - thing does not exist\n");
  }
}

TEST_F(HandleTableTest, AddGivesAFreshEntryTakeKeepsWhatAGivenBackHandleHeld) {
  SmallTable table(0);
  const int taken = table.Take();
  // Leaves a mark in the entry. GiveBack only lowers the count from 2 to 1, so the second Take
  // finds the 7 still there, while Add clears the entry first.
  table[taken].history = 7;
  table.GiveBack();
  EXPECT_EQ(table.Count(), 1) << "the next object gets the given-back handle";
  EXPECT_EQ(table.Take(), taken);
  EXPECT_EQ(table[taken].history, 7);
  table.GiveBack();
  EXPECT_EQ(table.Add("ThingAdd"), taken);
  EXPECT_EQ(table[taken].history, 0);
}

TEST_F(HandleTableTest, PlaceSetterAndGettersCheckTheHandleFirst) {
  SmallTable table(1);
  const int thing = table.Add("ThingAdd");
  EXPECT_EQ(tessaril::SetEntryPlace(table, thing, "ThingSetxy", 5, -6), 0)
      << "the setter gives back 0 even on success";
  EXPECT_EQ(tessaril::EntryX(table, thing, "ThingGetx"), 5);
  EXPECT_EQ(tessaril::EntryY(table, thing, "ThingGety"), -6);
  EXPECT_EQ(Said(), "");
  // This table checks from 1, so handle 0 is refused; 2 and 3 below were never given out. The
  // getters then answer 0, which only the message tells apart from a real place at 0.
  EXPECT_EQ(tessaril::SetEntryPlace(table, 0, "ThingSetxy", 1, 1), 0);
  EXPECT_EQ(tessaril::EntryX(table, 2, "ThingGetx"), 0);
  EXPECT_EQ(tessaril::EntryY(table, 3, "ThingGety"), 0);
  EXPECT_EQ(Said(),
            "ThingSetxy - thing does not exist\n"
            "ThingGetx - thing does not exist\n"
            "ThingGety - thing does not exist\n");
  EXPECT_EQ(table[0].x, 0) << "a refused set changes nothing";
}

}  // namespace
