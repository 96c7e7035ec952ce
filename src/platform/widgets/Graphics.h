#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPageRanges>
#include <QPainter>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QPaintDevice;
class QPrinter;

// A graphics context: draws on a printed page or a picture, with a current font (name, size
// and bold face) and a drawing colour that the text, fill and line operations use.
//
// Units are points, 72 to the inch, on every device this program draws on (pictures and
// printers alike), so a text measured on a picture takes the same room on a printed page.
// Font names and sizes follow CanvasKit::Font: "System" is the application's font,
// "SmallSystem" the same two points smaller, a size of 0 the font's own size.
//
// Texts are wrapped at word boundaries (a word wider than the line is broken anywhere); a
// wrapping width of 0 or less does not wrap. Line ends in a text ("\n", "\r" or "\r\n") start
// a new line.
class Graphics
{
public:
    // Draws on `device`, whose drawing area is `width` × `height` units. `nextPage` advances
    // the device to a new page and answers whether it could; without one there is no next
    // page. The device must have a resolution of 72 dots per inch (see Picture and
    // OnPrinter).
    Graphics(QPaintDevice& device, double width, double height,
             std::function<bool()> nextPage = {});
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // A context on the pages of `printer`, whose resolution it sets to 72 dots per inch: its
    // width and height are those of the printable area, NextPage starts a new sheet. When the
    // user chose a range of pages in the printer dialog, pages outside it are drawn nowhere and
    // take no sheet. Answers nothing when the printer cannot start (an output file that cannot
    // be written).
    static std::unique_ptr<Graphics> OnPrinter(QPrinter& printer);

    double Width() const { return mWidth; }
    double Height() const { return mHeight; }
    // Advances to a new page; false when the device has no next page or could not start it.
    bool NextPage();
    // The number of the page being drawn, from 1.
    int PageNumber() const { return mPageNumber; }
    // Ends drawing; answers whether the device took everything drawn: a printer has written
    // its pages, and a PDF file is whole (Qt does not report a write that failed, such as on a
    // full disk). Drawing after End does nothing.
    bool End();

    const QString& TextFont() const { return mTextFont; }
    void setTextFont(const QString& name);
    int64_t TextSize() const { return mTextSize; }
    void setTextSize(int64_t size);
    bool Bold() const { return mBold; }
    void setBold(bool bold);
    const QColor& ForeColor() const { return mForeColor; }
    void setForeColor(const QColor& colour) { mForeColor = colour; }

    // The height of one line of the current font, and its ascent.
    double TextHeight();
    double TextAscent();
    // The height of `text` wrapped at `wrapWidth`: one line's height for every line it takes,
    // one line for an empty text.
    double StringHeight(const QString& text, double wrapWidth);

    // Fills a rectangle with the drawing colour; a width or height of 0 or less fills nothing.
    void FillRect(double left, double top, double width, double height);
    // The outline of a rectangle in the drawing colour, one unit wide, covering the units
    // from left to left + width - 1 and from top to top + height - 1.
    void DrawRect(int64_t left, int64_t top, int64_t width, int64_t height);
    // A line one unit wide from (x1, y1) to (x2, y2), both ends included.
    void DrawLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
    // Draws `text` in the current font and the drawing colour, its first baseline at
    // (left, baseline), wrapped at `wrapWidth`.
    void DrawString(const QString& text, double left, double baseline, double wrapWidth);

private:
    const QFont& font();
    const QFontMetricsF& metrics();
    // The painter, begun on the first drawing: measuring alone never starts one. None on a
    // page outside the chosen range.
    QPainter* painter();
    bool begin();
    bool isPrintedPage() const;

    QPaintDevice& mDevice;
    double mWidth;
    double mHeight;
    std::function<bool()> mNextPage;
    QPainter mPainter;
    bool mEnded = false;
    bool mFailed = false;
    // The PDF file a printer writes, checked when drawing ends.
    QString mPdfFile;
    // The pages chosen for printing (none: every page), the page being drawn, and whether a
    // chosen page already stands on the device's current sheet.
    QPageRanges mPrintedPages;
    int mPageNumber = 1;
    bool mSheetTaken = true;

    QString mTextFont;
    int64_t mTextSize = 0;
    bool mBold = false;
    QColor mForeColor = Qt::black;
    std::optional<QFont> mFont;
    std::optional<QFontMetricsF> mMetrics;
};
