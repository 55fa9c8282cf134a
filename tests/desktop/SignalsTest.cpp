/*
 * Checks that a first termination signal turns into a close request run by the event loop, and
 * that a second one kills the process, though not before deferred writes are finished. The last
 * test covers what such a request does to a window with a modal dialog open.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>

#include "desktop/TerminationSignals.h"
#include "support/DeferredSignals.h"

namespace vantelm {
namespace {

TEST(TerminationSignals, ASignalBecomesACloseRequestInTheEventLoop) {
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        int requests = 0;
        const TTerminationSignals quitSignals([&] { ++requests; });
        raise(number);
        EXPECT_EQ(requests, 0) << "not inside the signal handler";
        QElapsedTimer waited;
        // The request arrives only while events are processed, so the loop pumps them until it
        // comes or two seconds pass.
        waited.start();
        while (requests == 0 && waited.elapsed() < 2000) QApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(requests, 1) << number;
    }
}

TEST(TerminationSignals, ASecondSignalEndsTheProgramAtOnce) {
    // The statement runs in a child process, so the kill spares the test run. Reaching
    // std::exit(0) would fail the test, as that is no death by signal.
    EXPECT_EXIT(
        {
            const TTerminationSignals quitSignals([] {});
            raise(SIGTERM);
            raise(SIGTERM);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");
}

// Not even a second signal cuts an archive's writes in two: the program ends
// once they are done.
TEST(TerminationSignals, ASecondSignalInTheMiddleOfAnArchivesWritesEndsTheProgramAfterThem) {
    EXPECT_EXIT(
        {
            const TTerminationSignals quitSignals([] {});
            {
                const TSignalsDeferred writes;
                raise(SIGTERM);
                raise(SIGTERM);
                std::fputs("writes done", stderr);
            }
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "writes done");
}

TEST(TerminationSignals, CloseRequestCancelsModalDialogsThenClosesTheWindow) {
    QWidget window;
    window.show();
    QDialog dialog(&window);
    dialog.setModal(true);
    dialog.show();
    // Without a modal dialog up, the checks below would prove nothing about cancelling one.
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    CloseAsRequested(window);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace vantelm
