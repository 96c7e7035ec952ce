#include "PrintDocument.h"

#include "platform/MessageBox.h"
#include "platform/widgets/Graphics.h"
#include "platform/widgets/PrinterDialog.h"

#include <QDir>
#include <QRegularExpression>

void PrintDocument::appendTextBlock(const PrintLayoutTextBlockPtr& block)
{
    if (!AutoBreakup) {
        mTextBlockList.push_back(block);
        return;
    }
    // Line ends of every convention: notes may come from files written on other systems.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    for (const QString& line : block->Text.split(lineEnd)) {
        auto lineBlock = std::make_shared<PrintLayoutTextBlock>();
        lineBlock->Text = line;
        block->copyStyleTo(*lineBlock);
        mTextBlockList.push_back(std::move(lineBlock));
    }
}

bool PrintDocument::PrintPages(Graphics& g, const std::function<void(const PrintLayout&)>& pageDone)
{
    // Only the page being printed is kept: the next page takes over its overflow.
    PrintLayoutTextBlockList carried;
    // Every page has the same size, so the header is fitted to the first one.
    PrintLayoutTextBlockList header;
    bool firstPage = true;
    for (;;) {
        PrintLayout page;
        page.Column.push_back(std::make_shared<PrintLayoutColumn>());
        page.setScale(1.0);
        page.setupColumnsForDraw(g);
        PrintLayoutColumn& column = *page.Column.front();
        if (firstPage) {
            header = column.fitHeader(Header);
        }
        column.Header = header;
        column.appendItems(firstPage ? mTextBlockList : carried);
        firstPage = false;
        page.Draw(g);
        if (pageDone) {
            pageDone(page);
        }
        // Every page places at least one of the blocks handed to it, so this ends.
        const PrintLayoutColumnPtr clipping = page.getClippingColumn();
        if (!clipping) {
            return true;
        }
        carried = std::move(clipping->BlockOverflow);
        if (!g.NextPage()) {
            return false;
        }
    }
}

bool PrintDocument::Print()
{
    const std::unique_ptr<QPrinter> printer = PrinterDialog::Show();
    if (!printer) {
        return false;
    }
    const std::unique_ptr<Graphics> g = Graphics::OnPrinter(*printer);
    const bool printed = g && PrintPages(*g) && g->End();
    if (!printed) {
        const QString file = printer->outputFileName();
        MessageBox::Show(file.isEmpty()
                             ? QStringLiteral("Couldn't print to ") + printer->printerName()
                             : QStringLiteral("Couldn't write to file ") +
                                   QDir::toNativeSeparators(file));
    }
    return printed;
}
