// A lambda converts only to a function of the default calling convention,
// which on 32-bit Windows is not the one Windows calls back with.
#include <windows.h>

int CountTopLevelWindows() {
    int count = 0;
    EnumWindows(
        [](HWND, LPARAM counted) {
            ++*reinterpret_cast<int*>(counted);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}
