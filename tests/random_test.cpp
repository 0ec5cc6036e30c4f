#include <gtest/gtest.h>

#include "platform/platform.h"

TEST(Random, Placeholder) { EXPECT_EQ(ColorFromRgb(256, 0, 0), 0u); }
