// Reads arbitrary text as a tag mark-up document, writes it and reads what was written: the
// tags read back must be the tags written, and writing them again must give the same text.
// Then the first tags of the text, each closed in turn as mark-up is written, are nested one
// by one (AddTag), written, and nested again from what was written: the same tags must come
// back. (A tag nested inside a tag of its own name is left out: nesting reads such an outer
// tag again from its text, which keeps none of the closing tags already nested in it.)
#include "help/HTMLTag.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdlib>

namespace {

// Nesting reruns over every child at each step; a few dozen tags are plenty to explore it.
constexpr qsizetype kMostTagsToNest = 40;

void expect(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

void expectSame(const HTMLTag& a, const HTMLTag& b)
{
    expect(a.GetTagName() == b.GetTagName());
    expect(a.isClose() == b.isClose());
    expect(a.AttributeCount() == b.AttributeCount());
    for (int64_t i = 0; i < a.AttributeCount(); ++i) {
        const QString name = a.GetAttribute(i);
        expect(name == b.GetAttribute(i));
        expect(a.GetValue(name, QString()) == b.GetValue(name, QString()));
    }
    expect(a.TagCount(QString()) == b.TagCount(QString()));
    for (int64_t i = 0; i < a.TagCount(QString()); ++i) {
        expectSame(*a.TagList(i), *b.TagList(i));
    }
}

QStringList tagsOf(const QString& text)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QStringList found;
    for (const QRegularExpressionMatch& m : tag.globalMatch(text)) {
        found << m.captured();
    }
    return found;
}

// The opening tags of the list in order (but those whose name is open already), each closing
// tag of the list replaced by the closing tag of the innermost tag still open, and the tags
// left open closed at the end.
QStringList wellFormed(const QStringList& tags)
{
    QStringList out;
    QStringList open;
    for (const QString& tag : tags) {
        const HTMLTagPtr read = HTMLTag::Make(tag);
        if (!read->isClose()) {
            if (!open.contains(read->GetTagName(), Qt::CaseInsensitive)) {
                out << tag;
                open << read->GetTagName();
            }
        } else if (!open.isEmpty()) {
            out << QStringLiteral("</%1>").arg(open.takeLast());
        }
    }
    while (!open.isEmpty()) {
        out << QStringLiteral("</%1>").arg(open.takeLast());
    }
    return out;
}

HTMLTagPtr nested(const QStringList& tags)
{
    const HTMLTagPtr root = HTMLTag::Make();
    for (const QString& tag : tags) {
        root->AddTag(tag);
    }
    return root;
}

QString childrenText(const HTMLTag& tag)
{
    QString text;
    for (int64_t i = 0; i < tag.TagCount(QString()); ++i) {
        text += tag.TagList(i)->GetStream();
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const HTMLTagPtr read = HTMLTag::Make(text);
    const QString written = read->GetStream();
    const HTMLTagPtr again = HTMLTag::Make(written);
    expectSame(*read, *again);
    expect(again->GetStream() == written);

    const HTMLTagPtr first = nested(wellFormed(tagsOf(text).mid(0, kMostTagsToNest)));
    const QString firstText = childrenText(*first);
    const HTMLTagPtr second = nested(tagsOf(firstText));
    expectSame(*first, *second);
    expect(childrenText(*second) == firstText);
    return 0;
}
