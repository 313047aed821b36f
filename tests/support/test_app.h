// A configurable application for tests: each call-in runs whatever the test set for it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace testapp {

struct Hooks {
  std::function<void()> start;
  std::function<void()> frame;
  std::function<void()> exit;
};

// The hooks the call-ins run; reset by StartHeadless.
Hooks& Current();
int ExitCalls();

// Everything the runtime wrote to the diagnostic sink and the message boxes it showed.
std::vector<std::string>& Diagnostics();
std::vector<std::string>& MessageBoxes();  // "caption|text"
std::string AllDiagnostics();
void ClearRecords();

// A fresh headless runtime on `folder` (created if missing) running `start` as AppStart.
bool StartHeadless(const std::string& folder, std::function<void()> start = {},
                   std::function<void()> frame = {});

// A fresh temporary folder for one test, removed by the fixture at the end.
std::string MakeTempFolder(const std::string& tag);

}  // namespace testapp
