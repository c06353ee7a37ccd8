// The line for output that never arrived names a cause only when a write set
// one: a stream can fail with errno still 0, and strerror(0) is "Success".
#include "platform/output_failure.h"

#include <gtest/gtest.h>

#include <cerrno>

TEST(OutputFailureLine, NamesTheCauseOnlyWhenOneWasSet) {
  EXPECT_EQ(murlo::OutputFailureLine("murlo", ENOSPC),
            "murlo: cannot write the output: No space left on device");
  EXPECT_EQ(murlo::OutputFailureLine("murlo-pack", 0), "murlo-pack: cannot write the output");
}
