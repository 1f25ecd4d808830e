#pragma once
// The run's box for a failed link, as the user reads it: the sentence, then what to check.
#include <string>

namespace vnk::test {

inline const std::string kRunLinkFailed =
    "Link failed.\n\nCheck that the instrument is switched on and that its cable is connected, "
    "then try again. The data shown are kept.";

} // namespace vnk::test
