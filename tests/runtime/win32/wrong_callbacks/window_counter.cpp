// A named callback with the right parameters, of the calling convention
// COUNTER_CONVENTION: CALLBACK, as Windows calls it, or nothing, the
// compiler's default, which on 32-bit Windows is another.
#include <windows.h>

namespace {

BOOL COUNTER_CONVENTION CountWindow(HWND, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

} // namespace

int CountTopLevelWindows() {
    int count = 0;
    EnumWindows(CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}
