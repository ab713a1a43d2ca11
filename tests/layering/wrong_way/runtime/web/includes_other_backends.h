#pragma once

// The page's backend including the other backends and their toolkits; its
// own toolkit's header is fine.
#include <QWidget>
#include <emscripten.h>
#include <windows.h>

#include "runtime/qt/qt_text.h"
