/*
 * Tests RunEventHandler. It runs one event's handler and turns a raised run-time error or a
 * std::bad_alloc into one call of the report callback. It ignores any handler that arrives while
 * another handler, or that handler's error report, is still running. A FormGone thrown from either
 * callback ends the event quietly. The tests also check that EventHandlerRunning is cleared after
 * each event, so the next click runs, and they check the wording of RunTimeErrorMessage.
 */
#include "runtime/core/event_handler.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Runs the handler with a report callback that records only the error's number. A nullopt result
// means no report was asked for.
std::optional<RunTimeErrorNumber> Reported(const std::function<void()>& handler) {
    std::optional<RunTimeErrorNumber> reported;
    RunEventHandler(handler, [&](const RunTimeError& error) { reported = error.Number(); });
    return reported;
}

TEST(RunEventHandler, ReportsARunTimeErrorAndReturns) {
    // Called through a std::function, so the compiler cannot see that the
    // rest of the handler is never reached.
    const std::function<void()> raise = [] {
        RaiseRunTimeError(RunTimeErrorNumber::SubscriptOutOfRange);
    };
    // Stays false when the raise unwinds the handler before its last line.
    bool finished = false;
    const auto reported = Reported([&] {
        raise();
        finished = true;
    });
    EXPECT_EQ(reported, RunTimeErrorNumber::SubscriptOutOfRange);
    EXPECT_FALSE(finished);
}

TEST(RunEventHandler, ReportsRunningOutOfMemoryAsError7) {
    // std::bad_alloc is reported as OutOfMemory, which the test name calls error 7.
    EXPECT_EQ(Reported([] { throw std::bad_alloc(); }), RunTimeErrorNumber::OutOfMemory);
}

TEST(RunEventHandler, ReportsNothingWhenTheHandlerSucceeds) {
    bool ran = false;
    // A handler that returns normally runs fully and asks for no report.
    EXPECT_EQ(Reported([&] { ran = true; }), std::nullopt);
    EXPECT_TRUE(ran);
}

TEST(RunEventHandler, IgnoresAClickThatComesWhileAHandlerRuns) {
    std::vector<const char*> ran;
    const auto ignore = [](const RunTimeError&) {};
    // RunEventHandler returns whether the handler it was given ran at all.
    const bool outerRan = RunEventHandler(
        [&] {
            ran.push_back("outer");
            // The running flag stays set for the whole time the outer handler runs, which is why
            // the nested call returns false.
            EXPECT_TRUE(EventHandlerRunning());
            // A click arriving while the outer handler waits on a box.
            EXPECT_FALSE(RunEventHandler([&] { ran.push_back("inner"); }, ignore));
        },
        ignore);
    EXPECT_TRUE(outerRan);
    // The flag is cleared once the outer handler returns.
    EXPECT_FALSE(EventHandlerRunning());
    // The nested handler left no trace, because it never ran.
    EXPECT_EQ(ran, std::vector<const char*>{"outer"});
    // Once it has ended, the next click runs.
    EXPECT_TRUE(RunEventHandler([&] { ran.push_back("next"); }, ignore));
    EXPECT_EQ(ran, (std::vector<const char*>{"outer", "next"}));
}

TEST(RunEventHandler, IgnoresAClickWhileTheErrorBoxIsOpen) {
    bool innerRan = false;
    // The report callback runs while the guard is still held, so a handler started from inside it
    // is dropped like any nested click.
    RunEventHandler([] { RaiseRunTimeError(RunTimeErrorNumber::SubscriptOutOfRange); },
                    [&](const RunTimeError&) {
                        RunEventHandler([&] { innerRan = true; }, [](const RunTimeError&) {});
                    });
    EXPECT_FALSE(innerRan);
    // Once the error report has ended, a new handler runs again.
    EXPECT_TRUE(RunEventHandler([] {}, [](const RunTimeError&) {}));
}

TEST(RunEventHandler, EndsQuietlyWhenTheFormIsGone) {
    struct Case {
        const char* what;
        std::function<void()> handler;
        int errorBoxes; // error boxes asked for; the form being gone, none opens
    };
    // In the first case the handler itself throws FormGone, so the report callback is never
    // called. In the second, the overflow reaches the report callback, which counts one box and
    // then throws FormGone.
    const std::vector<Case> cases{
        {"at a box", [] { throw FormGone(); }, 0},
        {"at the error box", [] { RaiseRunTimeError(RunTimeErrorNumber::Overflow); }, 1},
    };
    for (const Case& formGoes : cases) {
        SCOPED_TRACE(formGoes.what);
        int errorBoxes = 0;
        bool finished = false;
        // In both cases the FormGone is absorbed and the call still reports that the handler ran.
        EXPECT_TRUE(RunEventHandler(
            [&] {
                formGoes.handler();
                finished = true;
            },
            [&](const RunTimeError&) {
                ++errorBoxes;
                throw FormGone();
            }));
        EXPECT_FALSE(finished);
        EXPECT_EQ(errorBoxes, formGoes.errorBoxes);
        EXPECT_TRUE(RunEventHandler([] {}, [](const RunTimeError&) {})) << "the next click runs";
    }
}

TEST(RunTimeErrorMessage, NamesTheNumberAndItsMeaning) {
    // The expected form is "Run-time error 'N':" followed by a blank line and the meaning, here
    // with 9 for SubscriptOutOfRange and 6 for Overflow.
    EXPECT_EQ(RunTimeErrorMessage(RunTimeErrorNumber::SubscriptOutOfRange),
              u"Run-time error '9':\n\nSubscript out of range");
    EXPECT_EQ(RunTimeErrorMessage(RunTimeErrorNumber::Overflow),
              u"Run-time error '6':\n\nOverflow");
}

} // namespace
