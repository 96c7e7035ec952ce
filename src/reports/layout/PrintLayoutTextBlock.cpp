/*
 * Implements the block's style copy, measuring and painting. Both measure and Paint start with
 * prepare, which puts the block's font, size and face on the graphics context, turns Alignment 0
 * into 1 and takes AlignMargin's LeftMargin. A LeftMargin still at -1 after that is settled
 * differently by each caller: twice the text height when measured, 18 when painted first.
 * Measuring draws on a 1×1 picture of its own, so it leaves the caller's graphics context as it
 * was.
 */
#include "PrintLayoutTextBlock.h"

#include "PrintUnits.h"

#include "platform/Format.h"
#include "platform/widgets/Picture.h"

namespace {

constexpr QChar kTab = QChar(9);

// The left margin of a block painted before it was ever measured.
constexpr int64_t kUnmeasuredLeftMargin = 18;

} // namespace

void PrintLayoutTextBlock::copyStyleTo(PrintLayoutTextBlock& target) const
{
    target.AlignMargin = AlignMargin;
    target.Alignment = Alignment;
    target.Bold = Bold;
    target.identifier = identifier;
    target.LeftMargin = LeftMargin;
    target.Scale = Scale;
    target.Tabs = Tabs;
    target.TextFont = TextFont;
    target.TextSize = TextSize;
    target.Background = Background;
}

void PrintLayoutTextBlock::prepare(Graphics& g)
{
    g.setTextFont(TextFont);
    g.setTextSize(TextSize);
    g.setBold(Bold);
    if (Alignment == 0) {
        Alignment = 1;
    }
    if (AlignMargin) {
        LeftMargin = AlignMargin->LeftMargin;
    }
}

void PrintLayoutTextBlock::measure(int64_t& height, int64_t maxWidth)
{
    Picture picture(1, 1);
    Graphics& g = picture.graphics();
    prepare(g);
    g.setForeColor(Qt::black);
    if (LeftMargin == -1) {
        LeftMargin = PrintUnits::trunc(2 * g.TextHeight());
    }
    // The wrapping width is the available width less LeftMargin less 10, with saturating
    // arithmetic; e.g. maxWidth 500 and LeftMargin 24 give 466. Paint wraps at w less LeftMargin
    // without the 10, so painting has a little more room than measuring allowed for.
    const int64_t wrapWidth = PrintUnits::sub(PrintUnits::sub(maxWidth, LeftMargin), 10);
    // The descent (line height less ascent) is added to the wrapped text's height, and the sum is
    // truncated toward zero.
    height = PrintUnits::trunc((g.TextHeight() - g.TextAscent()) +
                               g.StringHeight(Text, static_cast<double>(wrapWidth)));
}

void PrintLayoutTextBlock::Paint(Graphics& g, int64_t x, int64_t y, int64_t w)
{
    prepare(g);
    if (LeftMargin == -1) {
        LeftMargin = kUnmeasuredLeftMargin;
    }
    const double lineHeight = g.TextHeight();
    const double left = static_cast<double>(x);
    const double top = static_cast<double>(y);
    const double width = static_cast<double>(w);
    const double wrapWidth = static_cast<double>(PrintUnits::sub(w, LeftMargin));

    // Tab layout needs both stops and a TAB in the text; text with stops but no TAB is painted as
    // plain text.
    if (!Tabs.isEmpty() && Text.contains(kTab)) {
        const QStringList stops = Tabs.split(QLatin1Char(','));
        const QStringList fields = Text.split(kTab);
        for (qsizetype i = 0; i < stops.size(); ++i) {
            // Val skips leading blanks; a stop past the block's width paints an empty band.
            const double stop = static_cast<double>(PrintUnits::trunc(Val(stops[i])));
            g.setForeColor(Background);
            // Each band runs from its stop to the block's right edge, from 3 above the top to 4
            // below the line; e.g. stop 200 in a width of 500 gives a band 300 wide. A stop with
            // no field left paints its band and an empty string.
            g.FillRect(left + stop, top - 3, width - stop, lineHeight + 7);
            g.setForeColor(Qt::black);
            g.DrawString(i < fields.size() ? fields[i] : QString(), left + stop, top + lineHeight,
                         wrapWidth);
        }
        // Returning here keeps the plain band and text from being painted over the tab fields.
        return;
    }

    g.setForeColor(Background);
    g.FillRect(left, top, width, lineHeight + 7);
    g.setForeColor(Qt::black);
    g.DrawString(Text, left, top + lineHeight, wrapWidth);
}
