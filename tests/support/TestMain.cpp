#include "tests/support/TestHome.h"

#include <gmock/gmock.h>

#ifdef DOVANE_GUI_TESTS
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv) {
#ifdef DOVANE_PLAIN_TESTS
    testing_support::initBase(); // these tests start no engine and no program of the build
#else
    testing_support::initProcess();
#endif
    TestApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
