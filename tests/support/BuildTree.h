#pragma once

// Where this build tree and its sources lie. Kept out of the compile flags, so a clean checkout
// at another path compiles the tests to the same objects and the compiler cache serves them.
namespace testing_support {

const char* buildTree();  // holds bin/, libexec/dovane/ and share/dovane/
const char* sourceTree(); // the checkout

} // namespace testing_support
