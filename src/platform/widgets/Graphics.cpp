#include "Graphics.h"

#include "CanvasKit.h"

#include <QFile>
#include <QPrinter>
#include <QTextLayout>
#include <algorithm>

namespace {

// Line ends of every convention start a new line, as QTextLayout does for its own separator.
QString withLineSeparators(QString text)
{
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

// Lays `layout` out in lines wrapped at `wrapWidth` (none at 0 or less), `lineHeight` apart
// from 0; answers the number of lines.
int layOutLines(QTextLayout& layout, double wrapWidth, double lineHeight)
{
    const bool wraps = wrapWidth > 0;
    QTextOption option;
    option.setWrapMode(wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Qt bounds the width to what its fixed-point numbers hold.
        line.setLineWidth(wraps ? wrapWidth : 1e7);
        line.setPosition(QPointF(0, lines * lineHeight));
        ++lines;
    }
    layout.endLayout();
    return lines;
}

// Positions and sizes of lines and outlines are bounded far beyond any page before they reach
// the drawing steps, whose arithmetic would otherwise overflow.
int64_t bounded(int64_t v)
{
    constexpr int64_t limit = int64_t(1) << 31;
    return std::clamp(v, -limit, limit);
}

// Whether the PDF file at `path` ends with its trailer, as a file written to its end does.
bool isWholePdf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 5) {
        return false;
    }
    file.seek(std::max<qint64>(0, file.size() - 64));
    return file.readAll().trimmed().endsWith("%%EOF");
}

} // namespace

Graphics::Graphics(QPaintDevice& device, double width, double height,
                   std::function<bool()> nextPage)
    : mDevice(device), mWidth(width), mHeight(height), mNextPage(std::move(nextPage))
{
}

Graphics::~Graphics()
{
    End();
}

std::unique_ptr<Graphics> Graphics::OnPrinter(QPrinter& printer)
{
    printer.setResolution(72);
    const QRectF area = printer.pageRect(QPrinter::DevicePixel);
    auto g = std::make_unique<Graphics>(printer, area.width(), area.height(),
                                        [&printer] { return printer.newPage(); });
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        g->mPdfFile = printer.outputFileName();
    }
    // Pages from ... to ... chosen in the dialog are for the program to pick out; lists of
    // pages go to the printer itself (Qt hands them to CUPS), which then gets every page.
    if (printer.printRange() == QPrinter::PageRange) {
        g->mPrintedPages = printer.pageRanges();
        g->mSheetTaken = g->isPrintedPage();
    }
    // A printer starts when painting begins: that is where an unwritable file shows.
    if (!g->begin()) {
        return nullptr;
    }
    return g;
}

bool Graphics::isPrintedPage() const
{
    return mPrintedPages.isEmpty() || mPrintedPages.contains(mPageNumber);
}

bool Graphics::NextPage()
{
    if (mEnded || !mNextPage) {
        return false;
    }
    ++mPageNumber;
    if (!isPrintedPage()) {
        return true;
    }
    if (!mSheetTaken) {
        mSheetTaken = true;
        return true;
    }
    return mNextPage();
}

bool Graphics::End()
{
    if (mEnded) {
        return !mFailed;
    }
    mEnded = true;
    if (mPainter.isActive() && !mPainter.end()) {
        mFailed = true;
    }
    if (!mFailed && !mPdfFile.isEmpty() && !isWholePdf(mPdfFile)) {
        mFailed = true;
    }
    return !mFailed;
}

void Graphics::setTextFont(const QString& name)
{
    if (name != mTextFont) {
        mTextFont = name;
        mFont.reset();
        mMetrics.reset();
    }
}

void Graphics::setTextSize(int64_t size)
{
    if (size != mTextSize) {
        mTextSize = size;
        mFont.reset();
        mMetrics.reset();
    }
}

void Graphics::setBold(bool bold)
{
    if (bold != mBold) {
        mBold = bold;
        mFont.reset();
        mMetrics.reset();
    }
}

const QFont& Graphics::font()
{
    if (!mFont) {
        QFont f = CanvasKit::Font(mTextFont, mTextSize);
        f.setBold(mBold);
        mFont = f;
    }
    return *mFont;
}

const QFontMetricsF& Graphics::metrics()
{
    if (!mMetrics) {
        mMetrics.emplace(font(), &mDevice);
    }
    return *mMetrics;
}

bool Graphics::begin()
{
    if (mEnded) {
        return false;
    }
    if (!mPainter.isActive() && !mPainter.begin(&mDevice)) {
        mEnded = true;
        mFailed = true;
        return false;
    }
    return true;
}

QPainter* Graphics::painter()
{
    return isPrintedPage() && begin() ? &mPainter : nullptr;
}

double Graphics::TextHeight()
{
    return metrics().height();
}

double Graphics::TextAscent()
{
    return metrics().ascent();
}

double Graphics::StringHeight(const QString& text, double wrapWidth)
{
    QTextLayout layout(withLineSeparators(text), font(), &mDevice);
    return std::max(layOutLines(layout, wrapWidth, TextHeight()), 1) * TextHeight();
}

void Graphics::FillRect(double left, double top, double width, double height)
{
    if (QPainter* g = painter()) {
        CanvasKit::FillRect(*g, left, top, width, height, mForeColor);
    }
}

void Graphics::DrawRect(int64_t left, int64_t top, int64_t width, int64_t height)
{
    if (QPainter* g = painter()) {
        CanvasKit::FrameRect(*g, bounded(left), bounded(top), bounded(width), bounded(height),
                             mForeColor);
    }
}

void Graphics::DrawLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2)
{
    if (QPainter* g = painter()) {
        CanvasKit::DrawLine(*g, bounded(x1), bounded(y1), bounded(x2), bounded(y2), mForeColor);
    }
}

void Graphics::DrawString(const QString& text, double left, double baseline, double wrapWidth)
{
    QPainter* g = painter();
    if (!g || text.isEmpty()) {
        return;
    }
    QTextLayout layout(withLineSeparators(text), font(), &mDevice);
    if (layOutLines(layout, wrapWidth, TextHeight()) == 0) {
        return;
    }
    g->setPen(mForeColor);
    layout.draw(g, QPointF(left, baseline - layout.lineAt(0).ascent()));
}
