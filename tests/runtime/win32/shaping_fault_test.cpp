#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <cwchar>
#include <iostream>
#include <string>
#include <string_view>

// Wine's text shaper, which the system's edit control draws its text with,
// as shaping_probe meets it in a process of its own: both ways the form's
// inputs shape a text (ScriptStringAnalyse, an edit control given it).
// The fault below backs the table's "win64" rows for a mark that begins a
// run (tests/program/user_actions.py): the test fails once Wine no longer
// has it, so that those rows can be made to agree.

namespace {

constexpr DWORD ProbeTimeoutMs = 60'000;

struct ProbeRun {
    DWORD exitCode = 0;
    std::string output;
};

std::wstring ProbePath() {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    path.erase(path.find_last_of(L"\\/") + 1);
    return path.append(L"shaping_probe.exe");
}

std::string ReadAll(HANDLE pipe) {
    std::string output;
    char buffer[512];
    DWORD read = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &read, nullptr) && read > 0)
        output.append(buffer, read);
    return output;
}

// The probe's output, as it wrote it, and how it ended.
ProbeRun RunProbe(std::wstring_view arguments) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE reading = nullptr;
    HANDLE writing = nullptr;
    if (!CreatePipe(&reading, &writing, &inherited, 0)) return {~0UL, "no pipe"};
    SetHandleInformation(reading, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writing;
    startup.hStdError = writing;
    std::wstring commandLine = L"\"" + ProbePath() + L"\" " + std::wstring(arguments);
    PROCESS_INFORMATION process{};
    const bool started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &process) != FALSE;
    CloseHandle(writing);
    ProbeRun run{~0UL, "the probe did not start"};
    if (started) {
        run.output = ReadAll(reading);
        if (WaitForSingleObject(process.hProcess, ProbeTimeoutMs) == WAIT_OBJECT_0)
            GetExitCodeProcess(process.hProcess, &run.exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(reading);
    std::cout << "shaping_probe " << std::string(arguments.begin(), arguments.end()) << ":\n"
              << run.output << std::flush;
    return run;
}

bool Mentions(std::string text, std::string_view part) {
    for (char& letter : text)
        letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    return text.find(part) != std::string::npos;
}

class ShapingFaultTest : public ::testing::TestWithParam<const wchar_t*> {};

// "v" and a Lao tone mark: the mark begins a Lao run of its own. Wine 8's
// mark-to-mark positioning looks at the glyph before it, at the index 0 - 1
// taken as unsigned: in a 64-bit process 8 GiB past the run's glyphs, where
// nothing is mapped. In a 32-bit process the address wraps round to the
// word just before them, which can be read.
TEST_P(ShapingFaultTest, AMarkThatBeginsARunFaultsInWinesShaperOnlyIn64BitProcesses) {
    const ProbeRun run = RunProbe(std::wstring(GetParam()) + L" 0076 0EC8");
    if constexpr (sizeof(void*) == 8) {
        EXPECT_EQ(run.exitCode, EXCEPTION_ACCESS_VIOLATION)
            << "Wine shapes the mark now: the table's win64 rows for it can expect what the "
               "other builds show";
        EXPECT_TRUE(Mentions(run.output, "gdi32.dll")) << "the fault is not in Wine's shaper";
    } else {
        EXPECT_EQ(run.exitCode, 0UL) << "the 32-bit program crashes on it too";
    }
}

// What the probe shows holds only with a probe that shapes other texts whole:
// names that begin a Cyrillic run with з or З, on their own or after Latin
// letters, and the same mark after a Lao letter.
TEST_P(ShapingFaultTest, NamesBeginningWithZeAndAMarkAfterItsLetterAreShapedWhole) {
    for (const wchar_t* text :
         {L"0437", L"0417", L"0076 0437", L"0437 043D 0430 0435 0432", L"0E81 0EC8"}) {
        const ProbeRun run = RunProbe(std::wstring(GetParam()) + L" " + text);
        EXPECT_EQ(run.exitCode, 0UL) << "text " << std::string(text, text + std::wcslen(text));
        EXPECT_TRUE(Mentions(run.output, "shaped whole"));
    }
}

INSTANTIATE_TEST_SUITE_P(BothWaysTheInputsShapeText, ShapingFaultTest,
                         ::testing::Values(L"analyse", L"edit"));

} // namespace
