#include "PrintLayoutColumn.h"

#include "PrintUnits.h"

#include "platform/widgets/Graphics.h"

#include <algorithm>
#include <vector>

namespace {

// Blocks start this far below the top of a column, and this far apart.
constexpr int64_t kTopMargin = 18;
constexpr int64_t kBlockGap = 7;

// Note lines: their first line lies this far below the last block's gap, then this far apart.
constexpr int64_t kNotesStart = 5;
constexpr int64_t kNotesSpacing = 20 + 20 / 3;

// A page header takes at most this share of the column's height (one part in four).
constexpr int64_t kHeaderShare = 4;

const QString& ellipsis()
{
    static const QString text(QChar(0x2026));
    return text;
}

// The height of a block of `block`'s style holding `text`.
int64_t heightWithText(const PrintLayoutTextBlock& block, const QString& text, int64_t width)
{
    PrintLayoutTextBlock probe;
    block.copyStyleTo(probe);
    probe.Text = text;
    int64_t h = 0;
    probe.measure(h, width);
    return h;
}

// `text` cut after its first `length` UTF-16 units, trailing blanks dropped, with an ellipsis.
QString cutText(const QString& text, qsizetype length)
{
    QStringView kept = QStringView(text).left(length);
    while (!kept.isEmpty() && kept.back().isSpace()) {
        kept.chop(1);
    }
    return kept.toString() + ellipsis();
}

// A copy of `block` whose text is cut to the longest start that, with an ellipsis, measures no
// more than `target` (at least the ellipsis alone).
PrintLayoutTextBlockPtr cutToHeight(const PrintLayoutTextBlock& block, int64_t target,
                                    int64_t width)
{
    const QString& text = block.Text;
    // The first `low` units fit with the ellipsis, the first `high` do not (the whole text did
    // not fit).
    qsizetype low = 0;
    qsizetype high = text.size();
    while (high - low > 1) {
        qsizetype middle = low + (high - low) / 2;
        // Never between the two halves of a surrogate pair.
        if (text.at(middle - 1).isHighSurrogate() && text.at(middle).isLowSurrogate()) {
            ++middle;
            if (middle >= high) {
                break;
            }
        }
        if (heightWithText(block, cutText(text, middle), width) <= target) {
            low = middle;
        } else {
            high = middle;
        }
    }
    auto cut = std::make_shared<PrintLayoutTextBlock>();
    block.copyStyleTo(*cut);
    cut->Text = cutText(text, low);
    return cut;
}

} // namespace

PrintLayoutTextBlockList PrintLayoutColumn::fitHeader(const PrintLayoutTextBlockList& header) const
{
    const int64_t width = availableWidth();
    std::vector<int64_t> heights;
    int64_t bottom = kTopMargin;
    for (const PrintLayoutTextBlockPtr& block : header) {
        int64_t h = 0;
        block->measure(h, width);
        heights.push_back(h);
        bottom = PrintUnits::add(PrintUnits::add(bottom, h), kBlockGap);
    }
    const int64_t limit = Height / kHeaderShare;
    PrintLayoutTextBlockList fitted = header;
    for (size_t i = 0; i < header.size() && bottom > limit; ++i) {
        const int64_t oneLine = heightWithText(*header[i], ellipsis(), width);
        if (heights[i] <= oneLine) {
            continue;
        }
        const int64_t target =
            std::max(oneLine, PrintUnits::sub(heights[i], PrintUnits::sub(bottom, limit)));
        fitted[i] = cutToHeight(*header[i], target, width);
        int64_t h = 0;
        fitted[i]->measure(h, width);
        bottom = PrintUnits::sub(bottom, PrintUnits::sub(heights[i], h));
    }
    return fitted;
}

int64_t PrintLayoutColumn::availableWidth() const
{
    return PrintUnits::sub(Width, 18);
}

void PrintLayoutColumn::appendItems(const PrintLayoutTextBlockList& items)
{
    // The column's own lists change as it lays out: lay out a copy of one handed back to it.
    if (&items == &Header || &items == &TextBlock || &items == &BlockOverflow) {
        const PrintLayoutTextBlockList copy = items;
        appendItems(copy);
        return;
    }
    PrintLayoutTextBlockList misfits;
    Clipping = false;
    BlockOverflow.clear();

    const int64_t width = availableWidth();
    int64_t y = kTopMargin;
    bool overflowing = false;
    auto place = [&](const PrintLayoutTextBlockPtr& block, int64_t h) {
        TextBlock.push_back(block);
        y = PrintUnits::add(PrintUnits::add(y, h), kBlockGap);
    };

    for (const PrintLayoutTextBlockPtr& block : Header) {
        if (overflowing) {
            break;
        }
        int64_t h = 0;
        block->measure(h, width);
        if (PrintUnits::add(y, h) > Height) {
            overflowing = true;
        } else {
            place(block, h);
        }
    }

    bool placedItem = false;
    for (const PrintLayoutTextBlockPtr& block : items) {
        // A block after the first misfit goes too, whatever its size, so it is not measured.
        if (overflowing && placedItem) {
            misfits.push_back(block);
            continue;
        }
        int64_t h = 0;
        block->measure(h, width);
        if (placedItem && PrintUnits::add(y, h) > Height) {
            overflowing = true;
            misfits.push_back(block);
            continue;
        }
        if (PrintUnits::add(y, h) > Height) {
            overflowing = true;
        }
        place(block, h);
        placedItem = true;
    }

    if (misfits.empty()) {
        return;
    }
    if (overflow) {
        overflow->appendItems(misfits);
    } else {
        Clipping = true;
        BlockOverflow = std::move(misfits);
    }
}

void PrintLayoutColumn::Paint(Graphics& g, int64_t x, int64_t y)
{
    const int64_t width = availableWidth();
    int64_t titleSide = 0;
    for (const PrintLayoutTextBlockPtr& block : TextBlock) {
        int64_t h = 0;
        block->measure(h, width);
        block->Paint(g, x, y, width);
        if (block->identifier.compare(QLatin1String("title"), Qt::CaseInsensitive) == 0) {
            if (titleSide == 0) {
                titleSide = PrintUnits::trunc((g.TextHeight() - g.TextAscent()) + g.TextHeight());
            }
            g.setForeColor(Qt::black);
            g.DrawRect(x, PrintUnits::add(y, 1), titleSide, titleSide);
        }
        y = PrintUnits::add(PrintUnits::add(y, h), kBlockGap);
    }

    if (!NotesFiller) {
        return;
    }
    // Lines below the bottom of the page would not be seen; stopping there also keeps a
    // column far taller than its page from ruling for ever.
    const int64_t pageBottom = PrintUnits::trunc(g.Height());
    const int64_t right = PrintUnits::sub(PrintUnits::add(x, Width), 25);
    g.setForeColor(Qt::black);
    y = PrintUnits::add(y, kNotesStart);
    while (PrintUnits::sub(Height, y) >= 15 && y <= pageBottom) {
        const int64_t lineY = PrintUnits::add(y, 20);
        g.DrawLine(x, lineY, right, lineY);
        y = PrintUnits::add(y, kNotesSpacing);
    }
}

void PrintLayoutColumn::removeAllObjects()
{
    TextBlock.clear();
    if (overflow) {
        overflow->removeAllObjects();
    }
    Clipping = false;
}

void PrintLayoutColumn::setScale(double scale)
{
    Scale = scale;
    for (const PrintLayoutTextBlockPtr& block : TextBlock) {
        block->Scale = scale;
    }
    if (overflow) {
        overflow->setScale(scale);
    }
}

void PrintLayoutColumn::setTextFont(const QString& name)
{
    for (const PrintLayoutTextBlockPtr& block : TextBlock) {
        block->TextFont = name;
    }
    if (overflow) {
        overflow->setTextFont(name);
    }
}
