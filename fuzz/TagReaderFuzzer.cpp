// Feeds arbitrary text to the tag mark-up reader: as a document, as a Base64 document and as
// one tag, then reads everything the help window would read of it. Nothing may crash, hang,
// leak or read out of bounds.
#include "help/HTMLTag.h"

#include <QString>
#include <cstdint>

namespace {

void readEverything(const HTMLTag& tag)
{
    for (int64_t i = -1; i <= tag.AttributeCount(); ++i) {
        const QString name = tag.GetAttribute(i);
        tag.GetValue(name, QString());
        tag.AttributeFound(name);
    }
    tag.GetValue(QStringLiteral("title"), QString());
    tag.GetValue(QStringLiteral("text"), QString());
    for (int64_t i = -1; i <= tag.TagCount(QString()); ++i) {
        if (const HTMLTagPtr child = tag.TagList(i)) {
            readEverything(*child);
            tag.TagCount(child->GetTagName());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const HTMLTagPtr document = HTMLTag::Make(text);
    readEverything(*document);
    document->GetStream();

    const HTMLTagPtr encoded = HTMLTag::Make();
    encoded->UseBase64Encoding = true;
    encoded->ParseDocument(text);
    readEverything(*encoded);

    const HTMLTagPtr one = HTMLTag::Make();
    one->SetStream(text);
    readEverything(*one);
    one->AddStream(text);
    one->GetStream();
    HTMLTag::decodeValue(text);
    HTMLTag::encodeValue(text);
    return 0;
}
