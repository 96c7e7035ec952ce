#pragma once

#include <QColor>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class Graphics;
class PrintLayoutTextBlock;

using PrintLayoutTextBlockPtr = std::shared_ptr<PrintLayoutTextBlock>;
// Blocks are shared: a list holds references, and the same block may stand in several lists
// (the header blocks of every page).
using PrintLayoutTextBlockList = std::vector<PrintLayoutTextBlockPtr>;

// One styled stretch of printed text, as a rule one line: the unit of every printed report. A
// block measures its own wrapped height and paints itself into a page at a place and width
// given by its caller, in the units of the graphics context (points).
//
// Plain text is painted at the block's left edge on a band of `Background` one line tall plus
// 7. With `Tabs` set and a TAB in `Text`, the n-th TAB-separated field of the text is painted at
// the n-th tab stop instead, each on its own band from its stop to the block's right edge;
// fields beyond the last stop are not painted.
class PrintLayoutTextBlock
{
public:
    // When set, this block takes that block's LeftMargin at the start of every measure and
    // every Paint.
    PrintLayoutTextBlockPtr AlignMargin;
    // Placement of plain text: 1 at the block's left edge; 0 counts as 1 (measure and Paint
    // store 1 in its place). Other values paint as 1.
    int64_t Alignment = 1;
    // The band painted behind the text.
    QColor Background = QColor(255, 255, 255);
    bool Bold = false;
    // A tag: a column draws a square title box at the left edge of a block tagged "title".
    QString identifier;
    // Width held back from the wrapping width; -1 until the first measure or Paint settles it.
    // The text is not indented by it.
    int64_t LeftMargin = -1;
    // Kept and copied with the style; measuring and painting do not read it.
    double Scale = 0.0;
    // Tab stops: comma-separated offsets from the block's left edge, "0, 200, 275".
    QString Tabs;
    // The text; with tab stops its fields are separated by TAB.
    QString Text;
    // Font name for the graphics context ("System", "SmallSystem" or a family).
    QString TextFont;
    // Font size in points; 0 is the font's own size.
    int64_t TextSize = 0;

    PrintLayoutTextBlock() = default;

    // Copies every field but Text into `target`; AlignMargin is copied as a reference, so both
    // blocks then follow the same block.
    void copyStyleTo(PrintLayoutTextBlock& target) const;
    // The height of the block's text wrapped for the available width `maxWidth`, measured on
    // a picture of its own. Settles Alignment and, at the first call, LeftMargin.
    void measure(int64_t& height, int64_t maxWidth);
    // Paints the block into `g` with its top-left corner at (x, y) in the available width
    // `w`. Leaves `g` in the block's font, size and face, drawing in black.
    void Paint(Graphics& g, int64_t x, int64_t y, int64_t w);

private:
    // Applies the block's font to `g`, settles Alignment and takes AlignMargin's LeftMargin.
    void prepare(Graphics& g);
};
