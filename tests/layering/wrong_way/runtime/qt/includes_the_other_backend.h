#pragma once

// One backend that includes another, and another's toolkit.
#include <emscripten.h>

#include "runtime/win32/win32_text.h"
