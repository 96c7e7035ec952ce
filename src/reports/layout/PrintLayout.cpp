/*
 * Models a page of columns side by side. setupColumnsForDraw must size the columns from the device
 * before they lay out blocks; Draw then paints each column at its offset. The setters pass their
 * value on to every column.
 */
#include "PrintLayout.h"

#include "PrintUnits.h"

#include "platform/widgets/Graphics.h"

void PrintLayout::Draw(Graphics& g)
{
    for (size_t i = 0; i < Column.size(); ++i) {
        // With a column width of 300, column 1 starts at x = 300 × 1 + 18 = 318.
        const int64_t x =
            PrintUnits::add(PrintUnits::mul(Column[i]->Width, static_cast<int64_t>(i)), 18);
        Column[i]->Paint(g, x, 18);
    }
}

PrintLayoutColumnPtr PrintLayout::getClippingColumn() const
{
    for (const PrintLayoutColumnPtr& column : Column) {
        if (column->Clipping) {
            return column;
        }
    }
    return nullptr;
}

bool PrintLayout::isClipping() const
{
    return getClippingColumn() != nullptr;
}

void PrintLayout::setNotesFiller(bool on)
{
    for (const PrintLayoutColumnPtr& column : Column) {
        column->NotesFiller = on;
    }
}

void PrintLayout::setScale(double scale)
{
    for (const PrintLayoutColumnPtr& column : Column) {
        column->setScale(scale);
    }
}

void PrintLayout::setTextFont(const QString& name)
{
    for (const PrintLayoutColumnPtr& column : Column) {
        column->setTextFont(name);
    }
}

void PrintLayout::setupColumnsForDraw(Graphics& g)
{
    // With no columns there is nothing to divide the width among, so nothing is set.
    if (Column.empty()) {
        return;
    }
    // A page 612 wide with two columns gives each column 306.
    const int64_t width = PrintUnits::trunc(g.Width() / static_cast<double>(Column.size()));
    const int64_t height = PrintUnits::trunc(g.Height());
    for (const PrintLayoutColumnPtr& column : Column) {
        column->Width = width;
        column->Height = height;
    }
}
