#pragma once
#include <string>

// Path helpers of the index that callers outside it do not need.
namespace MailIndex {

// The path standardised lexically, trailing "/" removed, but not normalised: the form used to
// reach the folder on disk (Linux file systems keep the bytes of a name as they were written).
std::string standardizedRoot(const std::string& root);

// The folder that holds every index file, ending in "/".
std::string indexFolder();

} // namespace MailIndex
