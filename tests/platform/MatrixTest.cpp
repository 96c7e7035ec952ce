/*
 * Checks Matrix. Resize keeps each cell inside both the old and the new size and gives added cells
 * the default value, and a negative size leaves no rows. Reads outside the bounds give the default
 * and writes there change nothing. setValue keeps its own copy of the value.
 */
#include "platform/Matrix.h"
#include "platform/Date.h"

#include <gtest/gtest.h>

TEST(Matrix, ResizingKeepsTheCellsThatRemain)
{
    Matrix<int> m;
    EXPECT_EQ(m.Rows(), 0);
    EXPECT_EQ(m.Columns(), 0);
    m.Resize(6, 7);
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 7; ++c) {
            EXPECT_EQ(m.value(r, c), 0);
            m.setValue(r, c, r * 10 + c);
        }
    }
    m.Resize(5, 7);
    EXPECT_EQ(m.value(4, 6), 46);
    m.Resize(6, 3);
    EXPECT_EQ(m.value(4, 2), 42);
    EXPECT_EQ(m.value(5, 0), 0); // added again: starts afresh
    m.Resize(2, 8);
    EXPECT_EQ(m.value(1, 2), 12);
    EXPECT_EQ(m.value(1, 7), 0);
    m.Resize(-3, 4);
    EXPECT_EQ(m.Rows(), 0);
    EXPECT_FALSE(m.Contains(0, 0));
}

TEST(Matrix, CellsOutsideAreNeitherReadNorWritten)
{
    Matrix<bool> flags;
    flags.Resize(2, 2);
    flags.Fill(true);
    const struct
    {
        int64_t row, column;
    } outside[] = {{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {1, 3}, {INT64_MAX, 0}, {INT64_MIN, 1}};
    for (const auto& o : outside) {
        SCOPED_TRACE(testing::Message() << o.row << "," << o.column);
        EXPECT_FALSE(flags.Contains(o.row, o.column));
        EXPECT_FALSE(flags.value(o.row, o.column));
        flags.setValue(o.row, o.column, false);
    }
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) {
            EXPECT_TRUE(flags.value(r, c));
        }
    }

    // Dates are kept as values of their own.
    Matrix<Date> dates;
    dates.Resize(1, 2);
    Date d(2024, 3, 1);
    dates.setValue(0, 1, d);
    // Changing the local date after setValue must leave the stored cell at day 1.
    d.setDay(20);
    EXPECT_EQ(dates.value(0, 1).Day(), 1);
}
