#pragma once

#include "PrintLayoutColumn.h"

#include <QString>
#include <cstdint>
#include <vector>

class Graphics;

// One printed page: columns side by side that share the page's width.
class PrintLayout
{
public:
    // The page's columns, left to right.
    std::vector<PrintLayoutColumnPtr> Column;
    // Not used by the engine: the sizes live in the columns.
    int64_t Height = 0;
    int64_t Width = 0;

    // Paints every column at its place: column i at x = Width × i + 18, y = 18.
    void Draw(Graphics& g);
    // The first column, left to right, that kept blocks for the next page; none when none did.
    PrintLayoutColumnPtr getClippingColumn() const;
    // True when a column kept blocks for the next page.
    bool isClipping() const;
    void setNotesFiller(bool on);
    void setScale(double scale);
    void setTextFont(const QString& name);
    // Sizes every column from the page: each gets an equal share of its width and its whole
    // height.
    void setupColumnsForDraw(Graphics& g);
};
