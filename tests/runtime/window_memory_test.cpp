// The window's settings file: where it lies, what it may hold, and its text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/device.h"
#include "support/headless_fixture.h"
#include "tessaril.h"
#include "tools/window_memory.h"

namespace {

// Sets an environment variable for one test and puts the old value back at the end.
class ScopedEnv {
 public:
  // A null value removes the variable for the scope. The name is kept as a pointer, so it has to
  // outlive the object, as a string literal does.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    // The text is copied because the pointer from getenv may stop being valid once setenv or
    // unsetenv changes the variable.
    if (had_) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // A variable that did not exist is removed again, not left empty. Nested objects for one name
  // unwind in reverse order: noHome puts "/home/ada" back first, then home puts back the value
  // from before the test.
  ~ScopedEnv() {
    if (had_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

TEST(WindowMemoryTest, TheFileLiesInTheUsersConfigurationFolder) {
  ScopedEnv home("HOME", "/home/ada");
  {
    ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(tessaril::WindowMemoryPath("cakeline"), "/cfg/cakeline/window.conf");
    // A name with a separator, a step to the parent or no text at all gives an empty path instead
    // of a file elsewhere.
    EXPECT_EQ(tessaril::WindowMemoryPath("a/b"), "");
    EXPECT_EQ(tessaril::WindowMemoryPath(".."), "");
    EXPECT_EQ(tessaril::WindowMemoryPath(""), "");
  }
  {
    ScopedEnv config("XDG_CONFIG_HOME", "relative/cfg");  // not absolute: not taken
    EXPECT_EQ(tessaril::WindowMemoryPath("hello"), "/home/ada/.config/hello/window.conf");
  }
  ScopedEnv config("XDG_CONFIG_HOME", nullptr);
  EXPECT_EQ(tessaril::WindowMemoryPath("hello"), "/home/ada/.config/hello/window.conf");
  // XDG_CONFIG_HOME is still unset here, so without HOME there is no folder left to build on.
  ScopedEnv noHome("HOME", nullptr);
  EXPECT_EQ(tessaril::WindowMemoryPath("hello"), "");
}

TEST(WindowMemoryTest, WhatItWritesItReadsBack) {
  tessaril::WindowMemory m;
  m.zoom = 2;
  m.hasPlace = true;
  m.x = -40;
  m.y = 1200;
  m.hasOrientation = true;
  // Portrait is landscape == false, so only hasOrientation tells a kept portrait from no
  // orientation at all.
  m.landscape = false;
  const std::string text = tessaril::FormatWindowMemory(m);
  EXPECT_EQ(text,
            "# The device window as it was when the app last ended.\n"
            "zoom 2\nx -40\ny 1200\norientation portrait\n");
  tessaril::WindowMemory back;
  std::string error;
  ASSERT_TRUE(tessaril::ParseWindowMemory(text, &back, &error)) << error;
  EXPECT_EQ(back.zoom, 2);
  EXPECT_TRUE(back.hasPlace);
  EXPECT_EQ(back.x, -40);
  EXPECT_EQ(back.y, 1200);
  EXPECT_TRUE(back.hasOrientation);
  EXPECT_FALSE(back.landscape);
}

TEST(WindowMemoryTest, PartsMayBeMissing) {
  tessaril::WindowMemory m;
  std::string error;
  ASSERT_TRUE(
      tessaril::ParseWindowMemory("\n# nothing else\n\norientation landscape\n", &m, &error));
  // Zero means that no zoom was kept. It cannot come from a file, since the parser refuses "zoom
  // 0".
  EXPECT_EQ(m.zoom, 0);
  EXPECT_FALSE(m.hasPlace);
  EXPECT_TRUE(m.hasOrientation);
  EXPECT_TRUE(m.landscape);
}

TEST(WindowMemoryTest, ADamagedFileSaysWhere) {
  // The error must equal the second text exactly. A bad line is named by its number, counted from
  // 1; a place without its y is a fault of the file as a whole, so the message gives the rule
  // instead.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"zoom 4\n", "line 1"},
      {"zoom 0\n", "line 1"},
      {"zoom two\n", "line 1"},
      {"zoom\n", "line 1"},
      {"zoom 1\nx 1 2\ny 3\n", "line 2"},
      {"x 1\ny 1\nwidth 3\n", "line 3"},
      {"x 2000000\ny 0\n", "line 1"},
      {"orientation upside-down\n", "line 1"},
      {"x 10\n", "a place needs both x and y"},
      {"\x7f\x45LF\x02\x01", "line 1"},
  };
  for (const auto& [text, where] : cases) {
    tessaril::WindowMemory m;
    std::string error;
    EXPECT_FALSE(tessaril::ParseWindowMemory(text, &m, &error)) << text;
    EXPECT_EQ(error, where) << text;
  }
}

TEST(WindowMemoryTest, AMissingFileHoldsNothingAndADamagedOneIsNotUsed) {
  const std::string folder = testapp::MakeTempFolder("window_memory");
  const std::string path = folder + "/window.conf";
  tessaril::WindowMemory kept = tessaril::BeginWindowMemory(path, "app");
  EXPECT_EQ(kept.zoom, 0);
  EXPECT_FALSE(kept.hasPlace);

  // The temporary stream closes at the end of the statement, so the text is on disk before
  // BeginWindowMemory reads it.
  std::ofstream(path) << "zoom 2\nx 5\n";
  testing::internal::CaptureStderr();
  kept = tessaril::BeginWindowMemory(path, "app");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "app: the window settings '" + path +
                "' are damaged (a place needs both x and y); they are not used\n");
  // The line "zoom 2" is valid by itself, yet it is dropped with the rest: a damaged file is
  // refused as a whole.
  EXPECT_EQ(kept.zoom, 0);

  std::ofstream(path) << "zoom 2\nx 5\ny 6\n";
  kept = tessaril::BeginWindowMemory(path, "app");
  EXPECT_EQ(kept.zoom, 2);
  EXPECT_EQ(kept.x, 5);
  EXPECT_EQ(kept.y, 6);
  tessaril::EndWindowMemory();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

// A test calls Start first, then Keep, then RestoreWindowOrientation, so the kept value meets an
// orientation the app has already settled.
class KeptOrientationTest : public testapp::HeadlessFixture {
 protected:
  // Keeps `orientation` in a settings file and turns the memory on, as a windowed start does.
  void Keep(const char* orientation) {
    const std::string path = folder_ + "/window.conf";
    std::ofstream(path) << "orientation " << orientation << "\n";
    tessaril::BeginWindowMemory(path, "app");
  }
  // The memory ends before the base class deletes the folder that holds its file. The base call
  // has to stay, since it also shuts the runtime down.
  void TearDown() override {
    tessaril::EndWindowMemory();
    HeadlessFixture::TearDown();
  }
};

TEST_F(KeptOrientationTest, ComesBackForAnAppThatAllowsBoth) {
  Start([] { AutoRotateInit(3, nullptr); });
  // Without this check the test could pass on a runtime that was in landscape from the start.
  ASSERT_FALSE(tessaril::IsLandscape());
  Keep("landscape");
  tessaril::RestoreWindowOrientation();
  EXPECT_TRUE(tessaril::IsLandscape());
}

TEST_F(KeptOrientationTest, NeverOverrulesTheApp) {
  Start([] { LandscapeSet(); });
  // The kept value is the opposite of the app's choice, so a restore that wrongly took effect
  // would show.
  Keep("portrait");
  tessaril::RestoreWindowOrientation();
  EXPECT_TRUE(tessaril::IsLandscape());
}

}  // namespace
