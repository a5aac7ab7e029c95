#include "tests/support/TestHome.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <string>
#include <string_view>

#ifdef DOVANE_WEB_TESTS
#include "platform/WebSandbox.h"
#include "ui/webview/WebViews.h"
#endif

#ifdef DOVANE_GUI_TESTS
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

namespace {

constexpr std::string_view kTestsOf = "--tests-of=";

std::string_view fileName(std::string_view path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// A test program holds the tests of several files, and ctest runs each file's tests as a test of
// its own: --tests-of=NAME keeps the tests written in the file NAME (it replaces any filter).
// False when no test comes from that file, so a misnamed file cannot pass by running nothing.
bool keepTestsOf(std::string_view file) {
    std::string filter;
    const auto* unit = ::testing::UnitTest::GetInstance();
    for (int s = 0; s < unit->total_test_suite_count(); ++s) {
        const auto* suite = unit->GetTestSuite(s);
        for (int t = 0; t < suite->total_test_count(); ++t) {
            const auto* info = suite->GetTestInfo(t);
            if (fileName(info->file()) != file) continue;
            if (!filter.empty()) filter += ':';
            filter += std::string(info->test_suite_name()) + '.' + info->name();
        }
    }
    if (filter.empty()) return false;
    GTEST_FLAG_SET(filter, filter);
    return true;
}

} // namespace

int main(int argc, char** argv) {
#ifdef DOVANE_PLAIN_TESTS
    testing_support::initBase(); // these tests start no engine and no program of the build
#else
    testing_support::initProcess();
#endif
#ifdef DOVANE_WEB_TESTS
    platform::allowWebTestsAsRoot();
    Ui::prepareWebViews();
#endif
    TestApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!arg.starts_with(kTestsOf)) continue;
        const auto file = arg.substr(kTestsOf.size());
        if (!keepTestsOf(file)) {
            std::fprintf(stderr, "no test of this program comes from %.*s\n",
                         static_cast<int>(file.size()), file.data());
            return 1;
        }
    }
    return RUN_ALL_TESTS();
}
