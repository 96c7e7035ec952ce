#pragma once

#include "PrintLayoutTextBlock.h"

#include <QString>
#include <cstdint>
#include <memory>

class Graphics;
class PrintLayoutColumn;

using PrintLayoutColumnPtr = std::shared_ptr<PrintLayoutColumn>;

// One column of a printed page. It places its header blocks and then the blocks handed to it
// from the top down while they fit, keeps the first block that does not fit and every block
// after it (for a following column, or for the next page), and paints what it placed.
class PrintLayoutColumn
{
public:
    // The blocks that did not fit, in order, when no following column takes them.
    PrintLayoutTextBlockList BlockOverflow;
    // True when this column kept blocks in BlockOverflow.
    bool Clipping = false;
    // Blocks placed before the items: the document's header blocks, the same on every page.
    PrintLayoutTextBlockList Header;
    // Usable height and width, set from the page.
    int64_t Height = 0;
    int64_t Width = 0;
    // Not used by the engine.
    QString identifier;
    // Rules lines for handwritten notes below the last block.
    bool NotesFiller = false;
    // A column that receives the blocks that do not fit here.
    PrintLayoutColumnPtr overflow;
    // Set by setScale; layout and painting do not read it.
    double Scale = 0.0;
    // The blocks placed in this column, in order.
    PrintLayoutTextBlockList TextBlock;

    // Lays out the header blocks and then `items`. A block fits when its bottom is no lower
    // than Height; once one block has not fitted, every later one goes too. So that every
    // page moves the printing on, the first item is placed even when it does not fit (it is
    // cut at the column's bottom). Header blocks that do not fit are left off this column and
    // are not carried on: they stand at the top of every page anyway.
    void appendItems(const PrintLayoutTextBlockList& items);
    // The header blocks as they are to stand at the top of this column. A header that would
    // take more than a quarter of the column's height is cut: its blocks lose lines from their
    // end, the first block first, each down to one line, so that a report's title of any length
    // still leaves its column heading (the last block) whole and most of the page to the body.
    // A cut block is a copy whose last line ends with an ellipsis; the others are answered as
    // they are.
    PrintLayoutTextBlockList fitHeader(const PrintLayoutTextBlockList& header) const;
    // Paints the placed blocks with the column's top-left corner at (x, y), then the note
    // lines when NotesFiller is set.
    void Paint(Graphics& g, int64_t x, int64_t y);
    // Empties TextBlock here and in the following columns and clears Clipping; Header and
    // BlockOverflow keep their blocks.
    void removeAllObjects();
    // Sets Scale here and on every placed block, then in the following columns.
    void setScale(double scale);
    // Sets the font of every placed block, then in the following columns.
    void setTextFont(const QString& name);

    // The width at which the column's blocks are measured and painted.
    int64_t availableWidth() const;
};
