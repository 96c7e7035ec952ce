#pragma once

#include "PrintLayout.h"
#include "PrintLayoutTextBlock.h"

#include <functional>

class Graphics;

// A printable document of text blocks: header blocks repeated at the top of every page and
// body blocks in order. Print asks for a printer and prints one page after another until
// every body block is placed, each page one column wide.
class PrintDocument
{
public:
    // Splits every appended block into one block per line of its text.
    bool AutoBreakup = true;
    // Blocks placed at the top of every page, in order; callers fill this list or replace it.
    // Printed, a header taller than a quarter of the page is cut to fit it (see
    // PrintLayoutColumn::fitHeader); the list itself is not changed.
    PrintLayoutTextBlockList Header;

    PrintDocument() = default;

    // Adds body text. With AutoBreakup every line of the block's text becomes a block of its
    // own, with the block's style; the given block itself is not kept, so later changes to it
    // do not reach the document. Without AutoBreakup the block itself is kept.
    void appendTextBlock(const PrintLayoutTextBlockPtr& block);
    // Opens the printer dialog and prints every page. False when the user cancelled (nothing
    // is printed) or the printer failed, which the user is told.
    bool Print();

    // Lays the document out on the pages of `g` and paints them, one after another; after
    // painting a page, hands it to `pageDone`. Only the page being printed is kept. Answers
    // false when the device could not start a new page.
    bool PrintPages(Graphics& g, const std::function<void(const PrintLayout&)>& pageDone = {});

    // The body blocks in order.
    const PrintLayoutTextBlockList& TextBlockList() const { return mTextBlockList; }

private:
    PrintLayoutTextBlockList mTextBlockList;
};
