// DebugPrint and the routing of diagnostics and message boxes to sinks or the platform.
#include "core/diagnostics.h"

#include <cstdarg>
#include <cstdio>

#include "core/runtime.h"
#include "tessaril.h"

namespace tessaril {
namespace {
// Null means no sink is set, so handing null to a setter restores the fallback to the backend.
DiagnosticSink g_diagnosticSink = nullptr;
MessageBoxSink g_messageBoxSink = nullptr;
}  // namespace

void SetDiagnosticSink(DiagnosticSink sink) { g_diagnosticSink = sink; }
void SetMessageBoxSink(MessageBoxSink sink) { g_messageBoxSink = sink; }
MessageBoxSink CurrentMessageBoxSink() { return g_messageBoxSink; }

void EmitDiagnostic(const char* text) {
  if (g_diagnosticSink != nullptr) {
    g_diagnosticSink(text);
  } else if (HaveBackend()) {
    CurrentBackend().DebugOutput(text);
  } else {
    // With neither sink nor backend, text still reaches stderr; fputs adds no newline, so callers
    // end their own lines.
    std::fputs(text, stderr);
  }
}

}  // namespace tessaril

void DebugPrint(const char* format, ...) {
  // The extra byte holds the terminating zero: vsnprintf cuts a 300-character text to its first
  // 255.
  char text[tessaril::kDiagnosticMaxLength + 1];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  tessaril::EmitDiagnostic(text);
}
