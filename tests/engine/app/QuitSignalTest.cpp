/*
 * Checks what SIGINT and SIGTERM do once the quit handler is in place: the first signal leaves a
 * request to be taken, a second one kills the process, and uninstalling restores the earlier
 * handler. The signals are really raised, so the fatal case runs in a child process, and the other
 * tests uninstall before they end.
 */
#include "engine/app/QuitSignal.h"

#include <gtest/gtest.h>

#include <csignal>

namespace qv {
namespace {

extern "C" void SomeoneElsesHandler(int) {}

TEST(QuitSignalTest, ASecondSignalEndsAHungQuit) {
    for (int sig : {SIGINT, SIGTERM}) {
        // Only death by the signal itself passes, so exit code 3 or 4 fails the test and shows
        // which step went wrong.
        EXPECT_EXIT(
            {
                QuitSignal::Install();
                std::raise(sig);
                if (!QuitSignal::TakeRequest()) {
                    std::_Exit(3);  // the first signal must only ask
                }
                std::raise(sig);  // the game is still "quitting": this one must end it
                std::_Exit(4);
            },
            ::testing::KilledBySignal(sig), "");
    }
}

TEST(QuitSignalTest, TheFirstSignalIsRememberedPastUninstallForTheExitStatus) {
    for (int sig : {SIGINT, SIGTERM}) {
        QuitSignal::Install();
        // On the SIGTERM pass SIGINT is still remembered from the first pass, so this zero shows
        // that Install clears it.
        EXPECT_EQ(QuitSignal::ReceivedSignal(), 0);
        std::raise(sig);
        EXPECT_TRUE(QuitSignal::TakeRequest());
        QuitSignal::Uninstall();
        EXPECT_EQ(QuitSignal::ReceivedSignal(), sig)
            << "the exit status is chosen after the backend shut down";
    }
    QuitSignal::Install();
    EXPECT_EQ(QuitSignal::ReceivedSignal(), 0) << "a new run starts uninterrupted";
    QuitSignal::Uninstall();
}

TEST(QuitSignalTest, UninstallPutsBackWhatWasThere) {
    struct sigaction mine {};
    mine.sa_handler = SomeoneElsesHandler;
    sigemptyset(&mine.sa_mask);
    struct sigaction before {};
    sigaction(SIGTERM, &mine, &before);

    QuitSignal::Install();
    QuitSignal::Install();  // idempotent: must not save its own handler as "previous"
    QuitSignal::Uninstall();
    struct sigaction now {};
    // A null new action only reads the current handler.
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SomeoneElsesHandler);
    EXPECT_FALSE(QuitSignal::TakeRequest());

    sigaction(SIGTERM, &before, nullptr);
}

}  // namespace
}  // namespace qv
