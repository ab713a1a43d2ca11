#include <QApplication>
#include <gtest/gtest.h>

// One application object for every GUI test, on the offscreen platform
// unless another is asked for, so the tests need no display. A test program
// built with GUI_TESTS_SCALE_FACTOR shows its windows at that scale, as a
// HiDPI screen does; it must be set before the application object exists.
// Built with GUI_TESTS_FONTCONFIG_FILE, it reads the tests' own font
// configuration (tests/fonts.conf.in) instead of the machine's,
// whoever starts it: what the tests measure does not depend on which fonts
// the machine happens to prefer.
int main(int argc, char** argv) {
#ifdef GUI_TESTS_SCALE_FACTOR
    qputenv("QT_SCALE_FACTOR", GUI_TESTS_SCALE_FACTOR);
#endif
#ifdef GUI_TESTS_FONTCONFIG_FILE
    qputenv("FONTCONFIG_FILE", GUI_TESTS_FONTCONFIG_FILE);
#endif
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    // The build lists the tests (for ctest) in the environment of whoever
    // builds, whose QT_QPA_PLATFORM may name their own desktop: listing
    // needs no application, so it reaches no display.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
