// GoogleTest main for tests that need widgets: one QApplication for the whole
// run, headless unless a platform is chosen, and the Fusion style so that
// pixel comparisons do not depend on the desktop.
#include <QApplication>
#include <QStyleFactory>

#include <cstdlib>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
