// The fixture every platform-backed test starts from: a fresh emulated machine.
#pragma once

#include "platform/testapi/platform_test.h"

#include <gtest/gtest.h>

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override { plat::test::Reset(); }
    void TearDown() override { plat::test::Reset(); }
};
