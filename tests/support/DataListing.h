#pragma once
// The listing of a data file as its text file gets it, one line a string.
#include <string>
#include <vector>

class CDataFile;

namespace vnk::test {

// The results block of the listing alone: no memo, parameters or numeric data.
std::vector<std::string> ResultsListing(const CDataFile& file);

} // namespace vnk::test
