// A named function without CALLBACK: the right parameters, the wrong calling
// convention on 32-bit Windows.
#include <windows.h>

namespace {

BOOL CountWindow(HWND, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

} // namespace

int CountTopLevelWindows() {
    int count = 0;
    EnumWindows(CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}
