#pragma once
#include <gtest/gtest.h>

#include <QString>

namespace testing_support {

// The base folder of this test binary: a fresh temporary folder set as DOVANE_HOME before
// anything reads it, removed when the binary ends.
QString baseDir();

// Sets up the process for tests: time zone and DOVANE_HOME.
void initBase();

// initBase, and the build tree as the install prefix, so engines and programs are found there.
void initProcess();

// This build tree (bin/, libexec/dovane/, share/dovane/) and the checkout it was built from.
QString buildDir();
QString sourceDir();

// Empties the base folder, so every test starts with no support files.
void clearBase();

// Writes `data` to `path`, creating its folders. Fails the test when it cannot.
void writeFile(const QString& path, const QByteArray& data);
QByteArray readFile(const QString& path);

} // namespace testing_support

// A test that starts with an empty base folder.
class HomeTest : public ::testing::Test {
protected:
    void SetUp() override { testing_support::clearBase(); }
};
