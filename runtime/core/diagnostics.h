// Diagnostic output: formatted lines to the host's sink or the platform's debug output.
#pragma once

namespace tessaril {

// Longest diagnostic text; longer output is cut.
inline constexpr int kDiagnosticMaxLength = 255;

using DiagnosticSink = void (*)(const char* text);
using MessageBoxSink = void (*)(const char* caption, const char* text);

void SetDiagnosticSink(DiagnosticSink sink);
void SetMessageBoxSink(MessageBoxSink sink);
MessageBoxSink CurrentMessageBoxSink();

// Hands an already formatted text to the sink or the platform's debug output.
void EmitDiagnostic(const char* text);

}  // namespace tessaril
