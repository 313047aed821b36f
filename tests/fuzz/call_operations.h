// The call fuzzer's table of operations: every operation of the application interface.
#pragma once

#include "call_arguments.h"

namespace callfuzz {

// Calls one operation, chosen by the input, with arguments from the input. Aborts when a
// result breaks what the interface promises.
void CallOne(Arguments& arguments);

// Lets the callbacks the runtime calls back into make calls of their own (one level deep);
// null stops that.
void SetCallbackArguments(Arguments* arguments);

}  // namespace callfuzz
