// Date arrays and local date-time arithmetic.
#include <gtest/gtest.h>

#include <vector>

#include "game/core/DateArray.h"

namespace {

// Pins down how stored date arrays turn into local moments and how those moments behave in
// arithmetic. ArrToDateTime gets valid and broken arrays, then DateTimeToArr is checked against
// it, so the two forms stay interchangeable down to the second. The last test steps over day,
// month, leap-day and year ends, measures spans in seconds, and checks the next midnight and the
// ordering. The tests share no state; each builds its values on the spot.
TEST(DateArray, ArraysOfSixOrThreeGiveTheirMomentAnythingElseTheFixedDate) {
    struct Case {
        std::vector<int> array;
        LocalDateTime expected;
    };
    const LocalDateTime fallback{1995, 9, 21, 0, 0, 0, 0};
    for (const Case& c : {
             Case{{2020, 4, 12, 5, 27, 0}, {2020, 4, 12, 5, 27, 0, 0}},
             Case{{2080, 4, 12, 5, 27, 0}, {2080, 4, 12, 5, 27, 0, 0}},
             Case{{2020, 4, 12}, {2020, 4, 12, 0, 0, 0, 0}},
             Case{{2024, 2, 29, 23, 59, 59}, {2024, 2, 29, 23, 59, 59, 0}},
             Case{{1, 2}, fallback},
             Case{{}, fallback},
             Case{{2020, 4, 12, 5, 27, 0, 0}, fallback},
             // Moments that do not exist read as the fixed date rather than a made-up time.
             Case{{2020, 13, 1, 0, 0, 0}, fallback},
             Case{{2020, 0, 1}, fallback},
             Case{{2021, 4, 31}, fallback},
             Case{{2023, 2, 29}, fallback},
             Case{{2020, 4, 12, 24, 0, 0}, fallback},
             Case{{2020, 4, 12, 5, 60, 0}, fallback},
             Case{{2020, 4, 12, 5, 27, -1}, fallback},
         }) {
        EXPECT_EQ(ArrToDateTime(c.array), c.expected) << testing::PrintToString(c.array);
    }
}

TEST(DateArray, DateTimeToArrIsTheInverse) {
    LocalDateTime t{2026, 12, 22, 23, 4, 5, 678};
    EXPECT_EQ(DateTimeToArr(t), (std::vector<int>{2026, 12, 22, 23, 4, 5}));
    // The array has no place for milliseconds, so the 678 is lost and the moment comes back with
    // 0; the inverse holds to whole seconds.
    LocalDateTime back = ArrToDateTime(DateTimeToArr(t));
    EXPECT_EQ(back, (LocalDateTime{2026, 12, 22, 23, 4, 5, 0}));
}

TEST(DateArray, ArithmeticCrossesDaysMonthsAndLeapYears) {
    LocalDateTime t{2023, 12, 31, 23, 59, 59, 0};
    EXPECT_EQ(t.AddSeconds(1), (LocalDateTime{2024, 1, 1, 0, 0, 0, 0}));
    // 86400 seconds is one day at the same hour: from 28 February it lands on the 29th in 2024,
    // but on 1 March in 2023.
    EXPECT_EQ((LocalDateTime{2024, 2, 28, 12, 0, 0, 0}).AddSeconds(86400),
              (LocalDateTime{2024, 2, 29, 12, 0, 0, 0}));
    EXPECT_EQ((LocalDateTime{2023, 2, 28, 12, 0, 0, 0}).AddSeconds(86400),
              (LocalDateTime{2023, 3, 1, 12, 0, 0, 0}));
    EXPECT_EQ((LocalDateTime{2024, 3, 1, 0, 0, 0, 0}).AddSeconds(-1),
              (LocalDateTime{2024, 2, 29, 23, 59, 59, 0}));

    LocalDateTime left{2026, 5, 5, 10, 0, 0, 0};
    EXPECT_DOUBLE_EQ((LocalDateTime{2026, 5, 5, 13, 10, 0, 0}).SecondsSince(left), 3 * 3600 + 600);
    // May has 31 days, so the same hour one month later is 31 * 86400 = 2678400 seconds away.
    EXPECT_DOUBLE_EQ((LocalDateTime{2026, 6, 5, 10, 0, 0, 0}).SecondsSince(left), 31 * 86400.0);
    // The default record's logout time lies in 2080: the absence is negative.
    EXPECT_LT((LocalDateTime{2026, 5, 5, 10, 0, 0, 0}).SecondsSince(ArrToDateTime({2080, 4, 12, 5, 27, 0})),
              0);

    EXPECT_EQ((LocalDateTime{2026, 12, 31, 18, 30, 15, 500}).NextMidnight(),
              (LocalDateTime{2027, 1, 1, 0, 0, 0, 0}));
    // Starting exactly at midnight must give the following midnight, not the same one: 1 January
    // 2027, which is half a second plus one full day after 30 December 23:59:59.500.
    EXPECT_DOUBLE_EQ((LocalDateTime{2026, 12, 31, 0, 0, 0, 0})
                         .NextMidnight()
                         .SecondsSince(LocalDateTime{2026, 12, 30, 23, 59, 59, 500}),
                     86400.5);
    EXPECT_LT((LocalDateTime{2026, 1, 1, 0, 0, 0, 0}), (LocalDateTime{2026, 1, 1, 0, 0, 0, 1}));
}

}  // namespace
