#pragma once
// Where the benchmarks find this build's engine, its script and the demo mailbox maker.
#include "tests/support/BuildTree.h"

#include <QString>

namespace bench_paths {

// The build tree (the install prefix of its engine and programs).
inline QString buildTree() {
    return QString::fromUtf8(testing_support::buildTree());
}

// A path under the build tree or the checkout, given relative to it.
inline QString inBuild(const char* relative) {
    return buildTree() + u'/' + QLatin1String(relative);
}
inline QString inSource(const char* relative) {
    return QString::fromUtf8(testing_support::sourceTree()) + u'/' + QLatin1String(relative);
}

} // namespace bench_paths
