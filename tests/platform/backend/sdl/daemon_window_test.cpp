// The window id a screen-saver daemon hands over: what it writes is taken, anything else is not.
#include "platform/backend/sdl/daemon_window.h"

#include <gtest/gtest.h>

namespace {

using plat::sdl::ParseWindowId;

TEST(DaemonWindowId, DecimalAndHexIdsAreTakenAndNothingElse) {
    const struct {
        const char* text;
        std::optional<uint32_t> id;
    } cases[] = {
        {"12582919", 12582919u},
        {"0xC00007", 0xC00007u},
        {"0Xc00007", 0xC00007u},
        {"0x1FFFFFFF", 0x1FFFFFFFu}, // the largest X resource id
        {"536870911", 0x1FFFFFFFu},
        {"007", 7u}, // leading zeros are still decimal
        {nullptr, std::nullopt},
        {"", std::nullopt},
        {"0", std::nullopt},
        {"0x0", std::nullopt},
        {"0x", std::nullopt},
        {"x12", std::nullopt},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"5\n", std::nullopt},
        {"12abc", std::nullopt},
        {"0xC0000G", std::nullopt},
        {"0x20000000", std::nullopt}, // beyond 29 bits
        {"536870912", std::nullopt},
        {"99999999999999999999999", std::nullopt}, // would wrap a 64-bit value
        {"0x10000000000000001", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseWindowId(c.text), c.id) << (c.text ? c.text : "(null)");
}

} // namespace
