#pragma once

#include "reports/layout/PrintLayoutTextBlock.h"

#include "platform/widgets/Picture.h"

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace printtest {

// A block as the printed report makes one.
inline PrintLayoutTextBlockPtr block(const QString& text, bool bold = false,
                                     const QString& tabs = QString(),
                                     const QColor& background = QColor(255, 255, 255),
                                     const QString& font = QStringLiteral("System"))
{
    auto b = std::make_shared<PrintLayoutTextBlock>();
    b->Text = text;
    b->Bold = bold;
    b->Tabs = tabs;
    b->Background = background;
    b->TextFont = font;
    b->Scale = 1.0;
    return b;
}

// The height a block measures at `maxWidth`, measured on a copy so the block itself keeps its
// unsettled fields.
inline int64_t heightOf(const PrintLayoutTextBlock& b, int64_t maxWidth)
{
    PrintLayoutTextBlock copy = b;
    int64_t h = 0;
    copy.measure(h, maxWidth);
    return h;
}

inline bool isInk(QRgb pixel)
{
    return qGray(pixel) < 128;
}

// Whether any pixel of `area` (clipped to the image) is ink.
inline bool hasInk(const QImage& image, const QRect& area)
{
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (isInk(image.pixel(x, y))) {
                return true;
            }
        }
    }
    return false;
}

// Whether every pixel of `area` is `colour`.
inline bool isAll(const QImage& image, const QRect& area, const QColor& colour)
{
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (image.pixelColor(x, y).rgb() != colour.rgb()) {
                return false;
            }
        }
    }
    return !r.isEmpty();
}

// The leftmost column of `area` that holds ink, or -1.
inline int firstInkColumn(const QImage& image, const QRect& area)
{
    const QRect r = area.intersected(image.rect());
    for (int x = r.left(); x <= r.right(); ++x) {
        if (hasInk(image, QRect(x, r.top(), 1, r.height()))) {
            return x;
        }
    }
    return -1;
}

// The text of every page of a PDF file, as `pdftotext -layout` reads it.
inline QStringList pagesOfPdf(const QString& pdf)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, "-"});
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed: " << pdftotext.readAllStandardError().toStdString();
        return {};
    }
    QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split('\f');
    pages.removeLast(); // after the last page's form feed
    return pages;
}

} // namespace printtest
