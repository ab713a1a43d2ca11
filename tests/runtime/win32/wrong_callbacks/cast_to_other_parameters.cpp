// A cast that makes a function of other parameters pass for a callback.
#include <windows.h>

namespace {

BOOL CALLBACK NoteWindow(HWND) { return TRUE; }

} // namespace

void NoteTopLevelWindows() { EnumWindows(reinterpret_cast<WNDENUMPROC>(&NoteWindow), 0); }
