#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// A two-dimensional array indexed (row, column) from 0. Resizing keeps the values of the cells
// that remain; cells that are added start as T{}. Reads outside the array answer T{} and writes
// outside it are ignored, so that a stale index can never reach memory that is not the array's.
template<typename T> class Matrix
{
public:
    int64_t Rows() const { return mRows; }
    int64_t Columns() const { return mColumns; }

    bool Contains(int64_t row, int64_t column) const
    {
        return row >= 0 && row < mRows && column >= 0 && column < mColumns;
    }

    T value(int64_t row, int64_t column) const
    {
        return Contains(row, column) ? T(mCells[index(row, column)]) : T{};
    }

    void setValue(int64_t row, int64_t column, T value)
    {
        if (Contains(row, column)) {
            mCells[index(row, column)] = std::move(value);
        }
    }

    // Negative sizes count as 0.
    void Resize(int64_t rows, int64_t columns)
    {
        rows = rows < 0 ? 0 : rows;
        columns = columns < 0 ? 0 : columns;
        if (rows == mRows && columns == mColumns) {
            return;
        }
        std::vector<T> cells(static_cast<std::size_t>(rows * columns));
        for (int64_t r = 0; r < rows && r < mRows; ++r) {
            for (int64_t c = 0; c < columns && c < mColumns; ++c) {
                cells[static_cast<std::size_t>(r * columns + c)] = mCells[index(r, c)];
            }
        }
        mCells = std::move(cells);
        mRows = rows;
        mColumns = columns;
    }

    void Fill(const T& value)
    {
        for (std::size_t i = 0; i < mCells.size(); ++i) {
            mCells[i] = value;
        }
    }

private:
    std::size_t index(int64_t row, int64_t column) const
    {
        return static_cast<std::size_t>(row * mColumns + column);
    }

    int64_t mRows = 0;
    int64_t mColumns = 0;
    std::vector<T> mCells;
};
