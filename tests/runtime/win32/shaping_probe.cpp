// Shapes one text as the form's inputs shape it, in a process of its own, and
// says what happened: ShapingFaultTest runs it and reads its output and exit
// code. A fault in the system's code ends it with the fault's code, after a
// line that tells where it lies; no debugger is started and no dialog shown.
//
//     shaping_probe analyse 0076 0EC8   ScriptStringAnalyse in the form's font
//     shaping_probe edit 0076 0EC8      an edit control, as the form's, given the text
//
// The text is given as its UTF-16 code units in hexadecimal.
#include <usp10.h>
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <string_view>

#include "runtime/win32/win32_dpi.h"

namespace {

constexpr int ScreenDpi = 96;

LONG WINAPI ReportFault(EXCEPTION_POINTERS* fault) {
    const EXCEPTION_RECORD& record = *fault->ExceptionRecord;
    HMODULE module = nullptr;
    wchar_t moduleName[MAX_PATH] = L"?";
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                               GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<LPCWSTR>(record.ExceptionAddress), &module))
        GetModuleFileNameW(module, moduleName, MAX_PATH);
    const ULONG_PTR address = record.NumberParameters >= 2 ? record.ExceptionInformation[1] : 0;
    std::printf("fault: exception 0x%08lx in %ls, at 0x%llx\n", record.ExceptionCode, moduleName,
                static_cast<unsigned long long>(address));
    std::fflush(stdout);
    TerminateProcess(GetCurrentProcess(), record.ExceptionCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

std::wstring TextOf(int count, wchar_t** units) {
    std::wstring text;
    for (int i = 0; i < count; ++i)
        text += static_cast<wchar_t>(std::wcstoul(units[i], nullptr, 16));
    return text;
}

std::string CodePoints(std::wstring_view text) {
    std::string shown;
    for (wchar_t unit : text) {
        char point[16];
        std::snprintf(point, sizeof point, "%sU+%04X", shown.empty() ? "" : " ",
                      static_cast<unsigned>(unit));
        shown += point;
    }
    return shown;
}

// The flags the system's edit control shapes its text with.
bool Analyse(HFONT font, const std::wstring& text) {
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, font);
    SCRIPT_STRING_ANALYSIS analysis = nullptr;
    const int length = static_cast<int>(text.size());
    const HRESULT result = ScriptStringAnalyse(screen, text.c_str(), length, length * 3 / 2 + 16,
                                               -1, SSA_FALLBACK | SSA_GLYPHS | SSA_LINK, 0, nullptr,
                                               nullptr, nullptr, nullptr, nullptr, &analysis);
    std::printf("ScriptStringAnalyse: 0x%08lx\n", static_cast<unsigned long>(result));
    if (analysis != nullptr) ScriptStringFree(&analysis);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    return SUCCEEDED(result);
}

bool ShowInEdit(HFONT font, const std::wstring& text) {
    HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                                WS_POPUP | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL, 0, 0, 200, 24,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (edit == nullptr) return false;
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SetWindowTextW(edit, text.c_str());
    UpdateWindow(edit);
    const int held = GetWindowTextLengthW(edit);
    std::printf("the edit control holds %d of %zu UTF-16 units\n", held, text.size());
    DestroyWindow(edit);
    return held == static_cast<int>(text.size());
}

} // namespace

// The entry point of a console program given its arguments in UTF-16 (-municode).
int wmain(int argc, wchar_t** argv);

int wmain(int argc, wchar_t** argv) {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(ReportFault);
    if (argc < 3) {
        std::printf("usage: shaping_probe analyse|edit UNIT...\n");
        return 2;
    }
    const std::wstring_view way = argv[1];
    const std::wstring text = TextOf(argc - 2, argv + 2);
    HFONT font = CreateMessageFontForDpi(ScreenDpi);
    LOGFONTW face{};
    GetObjectW(font, sizeof face, &face);
    std::printf("%s-bit process, the form's font %ls, text %s\n", sizeof(void*) == 8 ? "64" : "32",
                face.lfFaceName, CodePoints(text).c_str());
    std::fflush(stdout);
    const bool whole = way == L"edit" ? ShowInEdit(font, text) : Analyse(font, text);
    std::printf("%s\n", whole ? "shaped whole" : "not shaped");
    DeleteObject(font);
    return whole ? 0 : 1;
}
