// A configurable application for tests: call-ins that run hooks, and recording sinks.
#include "support/test_app.h"

#include <filesystem>
#include <random>

#include <unistd.h>

#include "tessaril.h"
#include "tessaril_host.h"

namespace testapp {
namespace {
// Connects the runtime's plain call-ins to the hooks of the running test and records what the
// runtime reports. The sinks and call-ins take no context argument, so hooks, counter and records
// are globals, renewed by StartHeadless.
Hooks g_hooks;
int g_exitCalls = 0;
std::vector<std::string> g_diagnostics;
std::vector<std::string> g_boxes;

void RecordDiagnostic(const char* text) { g_diagnostics.emplace_back(text); }
void RecordBox(const char* caption, const char* text) {
  g_boxes.push_back(std::string(caption) + "|" + text);
}
}  // namespace

Hooks& Current() { return g_hooks; }
int ExitCalls() { return g_exitCalls; }
std::vector<std::string>& Diagnostics() { return g_diagnostics; }
std::vector<std::string>& MessageBoxes() { return g_boxes; }

std::string AllDiagnostics() {
  std::string all;
  for (const std::string& line : g_diagnostics) all += line;
  return all;
}

void ClearRecords() {
  g_diagnostics.clear();
  g_boxes.clear();
}

bool StartHeadless(const std::string& folder, std::function<void()> start,
                   std::function<void()> frame) {
  // The old runtime ends before the hooks and records are replaced, so whatever it still calls
  // does not count for the new test.
  HostShutdown();
  std::filesystem::create_directories(folder);
  g_hooks = Hooks{std::move(start), std::move(frame), {}};
  g_exitCalls = 0;
  ClearRecords();
  // The sinks are set before the start so that messages from the start itself are recorded.
  HostSetDiagnosticSink(RecordDiagnostic);
  HostSetMessageBoxSink(RecordBox);
  return HostStartHeadless(folder.c_str()) == 1;
}

std::string MakeTempFolder(const std::string& tag) {
  // The fixed seed repeats its numbers in each process; the process id keeps parallel runs apart.
  static std::mt19937 generator(12345);
  const auto base = std::filesystem::temp_directory_path() / "tessaril-tests";
  const auto folder =
      base / (tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(generator()));
  std::filesystem::create_directories(folder);
  return folder.string() + "/";
}

}  // namespace testapp

void AppStart(void) {
  // Calling an empty std::function throws, so an unset hook is skipped.
  if (testapp::Current().start) testapp::Current().start();
}
void AppFrame(void) {
  if (testapp::Current().frame) testapp::Current().frame();
}
void AppExit(void) {
  ++testapp::g_exitCalls;
  if (testapp::Current().exit) testapp::Current().exit();
}
