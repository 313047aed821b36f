// The keyboard path and the edit-field entry points the shell calls.
#pragma once

namespace tessaril {

// One character message: maps the code and hands it to the focused field or takes the exit path.
void KeyboardChar(int code, bool shift);
// Ends text entry in the focused field (every pointer press starts with this).
void EditEndFocus();
// True while an edit field has the focus, that is while character messages reach a field.
bool EditHasFocus();

}  // namespace tessaril
