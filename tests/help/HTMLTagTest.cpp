#include "help/HTMLTag.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A tag in one line: an optional "/" for a closing tag, the name, the attributes with their
// decoded values in parentheses, the children in braces. A value of a repeated name shows the
// first value of that name.
QString describe(const HTMLTag& tag)
{
    QString out = (tag.isClose() ? QStringLiteral("/") : QString()) + tag.GetTagName() + "(";
    for (int64_t i = 0; i < tag.AttributeCount(); ++i) {
        const QString name = tag.GetAttribute(i);
        out += (i ? " " : "") + name + "=" + tag.GetValue(name, QStringLiteral("?"));
    }
    out += ")";
    if (tag.TagCount(QString()) > 0) {
        out += "{";
        for (int64_t i = 0; i < tag.TagCount(QString()); ++i) {
            out += (i ? "|" : "") + describe(*tag.TagList(i));
        }
        out += "}";
    }
    return out;
}

// The tags of a text, as the writer wrote them: every "<" up to the next ">".
QStringList fragments(const QString& text)
{
    QStringList found;
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    for (const QRegularExpressionMatch& m : tag.globalMatch(text)) {
        found << m.captured();
    }
    return found;
}

TEST(HTMLTagReading, Documents)
{
    const struct
    {
        const char* text;
        const char* expected;
    } cases[] = {
        {"", "META()"},
        {"no tags at all > here", "META()"},
        {"<book>", "book()"},
        // Closing tags are dropped; children are flat.
        {"<book><topic title=\"A\" text=\"x\"></topic><topic title='B'>",
         "book(){topic(title=A text=x)|topic(title=B)}"},
        {"<book><a><b></b></a>", "book(){a()|b()}"},
        // A file that begins with a topic: that topic is the book tag.
        {"<topic title=\"A\"><topic title=\"B\">", "topic(title=A){topic(title=B)}"},
        // Text between tags, and ">" there, are ignored.
        {"<book> words > more <t a=\"1\"> tail", "book(){t(a=1)}"},
        // A stray "<" between tags spoils the next tag.
        {"<book>a < b <topic title=\"A\">", "book(){(b <topic title=A)}"},
        // Unquoted values end at the next blank or at ">".
        {"<t title=Hello>", "t(title=Hello)"},
        {"<t a=1 b=\"x y\">", "t(a=1 b=x y)"},
        // A blank after "=" gives an empty value.
        {"<t a= 'x'>", "t(a=)"},
        // Only a blank separates the name from the attributes.
        {"<t\ttitle=\"A\">", "t\ttitle=\"A\"()"},
        // A nameless first value has an empty name.
        {"<t =x>", "t(=x)"},
        // Blanks before "=" do no harm.
        {"<t a  =\"1\">", "t(a=1)"},
        // Single quotes, double quotes inside them, and a raw "<".
        {"<t a='say \"hi\"' b=\"1<2\">", "t(a=say \"hi\" b=1<2)"},
        // The first ">" ends the tag, also inside a quoted value.
        {"<t a=\"x>y\" b=\"2\">", "t()"},
        // A value whose closing quote is missing ends the attributes.
        {"<t a=\"1\" b=\"x c=2>", "t(a=1)"},
        // Comments: the text after the blank, blanks run together, the last character
        // before ">" dropped.
        {"<book><!--   hello    world -->", "book(){!--(= hello world -)}"},
        {"<!-- >", "!--(=)"},
        {"<book><!--x a=1>", "book(){!--x(a=1)}"},
        // A closing tag as the first tag.
        {"</book a=\"1\"><t>", "/book(a=1){t()}"},
        {"< >", "()"},
        {"<>", "()"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const HTMLTagPtr tag = HTMLTag::Make(QString::fromUtf8(c.text));
        EXPECT_EQ(describe(*tag), QString::fromUtf8(c.expected));
    }
}

TEST(HTMLTagReading, NamesAndValuesAreFoundIgnoringCaseAndTrimmed)
{
    const HTMLTagPtr tag =
        HTMLTag::Make(QStringLiteral("<T Title=\"A\" title=\"B\" text=\"one%13two\">"));
    EXPECT_EQ(tag->GetValue(QStringLiteral("TITLE"), QString()), "A");
    EXPECT_EQ(tag->GetValue(QStringLiteral("  title "), QString()), "A");
    EXPECT_EQ(tag->GetValue(QStringLiteral("text"), QString()), "one\rtwo");
    // The default comes back unchanged, escapes and all.
    EXPECT_EQ(tag->GetValue(QStringLiteral("missing"), QStringLiteral("%13")), "%13");
    EXPECT_TRUE(tag->AttributeFound(QStringLiteral("TEXT")));
    EXPECT_FALSE(tag->AttributeFound(QStringLiteral(" text")));

    const HTMLTagPtr book = HTMLTag::Make(QStringLiteral("<b><Topic><topic><p>"));
    EXPECT_EQ(book->TagCount(QStringLiteral("TOPIC")), 2);
    EXPECT_EQ(book->TagCount(QString()), 3);
    EXPECT_EQ(book->TagList(QStringLiteral("topic")).size(), 2u);
    EXPECT_EQ(book->TagList(QString()).size(), 3u);
}

TEST(HTMLTagReading, ANamelessValueAfterAnAttributeTakesItsName)
{
    const HTMLTagPtr tag = HTMLTag::Make(QStringLiteral("<t a=1 =2>"));
    ASSERT_EQ(tag->AttributeCount(), 2);
    EXPECT_EQ(tag->GetAttribute(1), "a");
    tag->RemoveAttribute(QStringLiteral("a"));
    EXPECT_EQ(tag->GetValue(QStringLiteral("a"), QString()), "2");
}

TEST(HTMLTagReading, IndexesOutOfRangeGiveNothing)
{
    const HTMLTagPtr tag = HTMLTag::Make(QStringLiteral("<t a=\"1\"><c>"));
    for (const int64_t index : {int64_t(-1), int64_t(1), INT64_MIN, INT64_MAX}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(tag->TagList(index), nullptr);
        EXPECT_EQ(tag->GetAttribute(index), QString());
    }
    EXPECT_NE(tag->TagList(0), nullptr);
    EXPECT_EQ(tag->GetAttribute(0), "a");
}

TEST(HTMLTagReading, ASecondDocumentAddsToTheFirst)
{
    const HTMLTagPtr tag = HTMLTag::Make(QStringLiteral("<a x=\"1\"><c>"));
    tag->ParseDocument(QStringLiteral("<b y=\"2\"><d>"));
    EXPECT_EQ(describe(*tag), "b(x=1 y=2){c()|d()}");
}

TEST(HTMLTagReading, StreamsMakeOneTagOrPlainData)
{
    const HTMLTagPtr tag = HTMLTag::Make(QStringLiteral("<a x=\"1\"><c>"));
    tag->AddStream(QStringLiteral("<b y=\"2\">"));
    EXPECT_EQ(describe(*tag), "b(x=1 y=2){c()}");

    tag->SetStream(QStringLiteral("<e z=\"3\">"));
    EXPECT_EQ(describe(*tag), "e(z=3)");
    EXPECT_EQ(tag->debugString, "<e z=\"3\">");

    tag->SetStream(QStringLiteral("just text"));
    EXPECT_TRUE(tag->isPlainData());
    EXPECT_EQ(tag->GetTagName(), "");
    EXPECT_EQ(tag->AttributeCount(), 0);
    EXPECT_EQ(tag->GetStream(), "just text");

    // Texts that are not bounded by ">" still end.
    for (const char* text : {"<", "<abc", "<a b=\"1", "<!-- x", "<!--  "}) {
        SCOPED_TRACE(text);
        const HTMLTagPtr t = HTMLTag::Make();
        t->SetStream(QString::fromUtf8(text));
        EXPECT_FALSE(t->isPlainData());
    }
}

// Counts the events a subclass may answer, and keeps topics named "skip" out of the list.
class CountingTag : public HTMLTag
{
public:
    int opens = 0;
    int finishParse = 0;
    int finishDocument = 0;
    QStringList offered;

protected:
    void Open() override { ++opens; }
    void FinishParse() override { ++finishParse; }
    void FinishParseDocument() override { ++finishDocument; }
    bool StoreParsedTagExternally(const HTMLTagPtr& tag) override
    {
        offered << tag->GetTagName();
        return tag->GetTagName() == "skip";
    }
};

TEST(HTMLTagReading, EventsAreRaisedToTheSubclass)
{
    const struct
    {
        const char* text;
        int finishParse;
        QStringList offered;
        int children;
    } cases[] = {
        {"", 0, {}, 0},
        {"no tags", 0, {}, 0},
        {"<book><topic></topic><skip><topic>", 1, {"topic", "skip", "topic"}, 2},
        {"<!-- comment --><topic>", 0, {"topic"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto tag = HTMLTag::Make<CountingTag>(QString::fromUtf8(c.text));
        EXPECT_EQ(tag->opens, 1);
        EXPECT_EQ(tag->finishDocument, 1);
        EXPECT_EQ(tag->finishParse, c.finishParse);
        EXPECT_EQ(tag->offered, c.offered);
        EXPECT_EQ(tag->TagCount(QString()), c.children);
    }
}

TEST(HTMLTagEscapes, DecodeAndEncode)
{
    const struct
    {
        QString stored;
        QString decoded;
    } decoding[] = {
        {"%1334", "\r34"},    {"ends in %", "ends in %"},
        {"%6", "%6"},         {"%62%60%34%13", "><\"\r"},
        {"%%34", "%\""},      {"100%", "100%"},
        {"%14%35", "%14%35"},
    };
    for (const auto& c : decoding) {
        SCOPED_TRACE(c.stored.toStdString());
        EXPECT_EQ(HTMLTag::decodeValue(c.stored), c.decoded);
    }
    const QString raw = QStringLiteral("a\rb\"c<d>e\nf%");
    EXPECT_EQ(HTMLTag::encodeValue(raw), "a%13b%34c%60d%62e\nf%");
    EXPECT_EQ(HTMLTag::decodeValue(HTMLTag::encodeValue(raw)), raw);
}

TEST(HTMLTagAttributes, ChangeRenameAndRemove)
{
    const HTMLTagPtr tag = HTMLTag::Make(QStringLiteral("<t Title=\"A\" x=\"1\" TITLE=\"B\">"));
    tag->SetValue(QStringLiteral("title"), QStringLiteral("x>y"));
    EXPECT_EQ(describe(*tag), "t(title=x>y x=1 title=x>y)");
    EXPECT_EQ(tag->GetAttribute(2), "title");
    EXPECT_TRUE(tag->GetStream().contains("title=\"x%62y\""));

    tag->ChangeAttribute(QStringLiteral(" x "), QStringLiteral("y"), QStringLiteral("2"));
    EXPECT_EQ(describe(*tag), "t(title=x>y y=2 title=x>y)");
    // A blank new name keeps the old one; a blank old name takes the new one.
    tag->ChangeAttribute(QStringLiteral("y"), QString(), QStringLiteral("3"));
    tag->ChangeAttribute(QString(), QStringLiteral("z"), QStringLiteral("4"));
    tag->ChangeAttribute(QString(), QStringLiteral("  "), QStringLiteral("5"));
    tag->AddAttribute(QStringLiteral(" w "), QStringLiteral("6"));
    EXPECT_EQ(describe(*tag), "t(title=x>y y=3 title=x>y z=4 w=6)");

    tag->RemoveAttribute(QStringLiteral("TITLE"));
    tag->RemoveAttribute(QStringLiteral("nothing"));
    EXPECT_EQ(describe(*tag), "t(y=3 title=x>y z=4 w=6)");

    tag->SetTagName(QStringLiteral("  "));
    EXPECT_EQ(tag->GetTagName(), "META");
    tag->SetTagName(QStringLiteral(" topic "));
    EXPECT_EQ(tag->GetTagName(), " topic ");
}

TEST(HTMLTagWriting, Streams)
{
    const struct
    {
        const char* read;
        const char* written;
    } cases[] = {
        {"", "<META>"},
        {"<topic title=\"A\"><p>", "<topic title=\"A\"><p></topic>"},
        // A value holding a double quote is written in single quotes.
        {"<t a='say \"hi\"'>", "<t a='say \"hi\"'>"},
        // A comment comes back as it was read.
        {"<book><!-- hello -->", "<book><!-- hello --></book>"},
        // A nameless value is written so that it reads back without a name.
        {"<t a=1  =2>", "<t a=\"1\"  =\"2\">"},
        {"</book><t>", "</book><t></book>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        EXPECT_EQ(HTMLTag::Make(QString::fromUtf8(c.read))->GetStream(),
                  QString::fromUtf8(c.written));
    }

    const HTMLTagPtr tag = HTMLTag::Make(QStringLiteral("<t><a><b>"));
    tag->Text = QStringLiteral("after");
    tag->TagList(0)->MarkAsDeleted = true;
    tag->TagList(1)->MarkAsDeleted = true;
    EXPECT_EQ(tag->TagCount(QString()), 2);
    EXPECT_EQ(tag->GetStream(), "<t>after</t>");
    tag->Text.clear();
    EXPECT_EQ(tag->GetStream(), "<t></t>");
}

// What is written reads back as the same tags.
TEST(HTMLTagWriting, WhatIsWrittenReadsBackTheSame)
{
    const char* documents[] = {
        "<book><topic title=\"A\" text=\"x%13y\"></topic><topic title='B'>",
        "<book>a < b <topic title=\"A\">",
        "<t a=1 b=\"x y\" c='q\"' d=x'\"y>",
        "<book><!--   hello    world --><!-- ><!--x a=1>",
        "<t =x a=1  =2 =3>",
        "</book a=\"1\"><t>",
        "<t a x=\"1\" 'q=\"2\">",
        "< a=\"1\"><>< >",
        "<t a=\"<<\" b=\"%%34%1\">",
        "<b\u00e9 \u00fc=\"\u20ac\">",
    };
    for (const char* text : documents) {
        SCOPED_TRACE(text);
        const HTMLTagPtr first = HTMLTag::Make(QString::fromUtf8(text));
        const QString written = first->GetStream();
        const HTMLTagPtr again = HTMLTag::Make(written);
        EXPECT_EQ(describe(*again), describe(*first));
        EXPECT_EQ(again->GetStream(), written);
    }
}

TEST(HTMLTagNesting, ClosingTagsNestTheTagsBetween)
{
    const HTMLTagPtr tag = HTMLTag::Make();
    for (const char* fragment : {"<a>", "<b>", "</b>"}) {
        tag->AddTag(QString::fromUtf8(fragment));
    }
    EXPECT_EQ(describe(*tag), "META(){a()|b(){/b()}}");
    // The closing tag is written as one, standing for its parent's.
    EXPECT_EQ(tag->GetStream(), "<META><a><b></b></META>");

    const struct
    {
        QStringList fragments;
        const char* nested;
    } cases[] = {
        {{"<book>", "<ch n=\"1\">", "<p>", "</p>", "</ch>", "<ch n=\"2\">", "</ch>", "</book>"},
         "book(){ch(n=1){p(){/p()}|/ch()}|ch(n=2){/ch()}|/book()}"},
        // An inner tag of the same name leaves the outer one unnested.
        {{"<a>", "<a>", "</a>", "</a>"}, "a()|a(){/a()}"},
        {{"<x>", "</y>", "<y>"}, "x()|/y()|y()"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fragments.join("").toStdString());
        const HTMLTagPtr root = HTMLTag::Make();
        for (const QString& fragment : c.fragments) {
            root->AddTag(fragment);
        }
        const QString described = describe(*root);
        EXPECT_EQ(described, QStringLiteral("META(){%1}").arg(c.nested));

        // Written, then nested again tag by tag, it comes back the same.
        QStringList written = fragments(root->GetStream());
        written.removeFirst(); // the root's own tags
        if (written.last() == "</META>") {
            written.removeLast();
        }
        const HTMLTagPtr again = HTMLTag::Make();
        for (const QString& fragment : written) {
            again->AddTag(fragment);
        }
        EXPECT_EQ(describe(*again), described);
        EXPECT_EQ(again->GetStream(), root->GetStream());
    }
}

TEST(HTMLTagCopy, DeepCopyOfNamedAttributesTextAndChildren)
{
    const HTMLTagPtr tag =
        HTMLTag::Make(QStringLiteral("<t a=\"1\" A=\"2\" b=\"%13\"><!-- note --><c x=\"y\">"));
    tag->Text = QStringLiteral("tail");
    tag->MarkAsDeleted = true;
    tag->UseBase64Encoding = true;
    const HTMLTagPtr copy = tag->getCopy();
    // Repeated names become one attribute with the first value and the last spelling; the comment's
    // nameless text is not copied.
    EXPECT_EQ(describe(*copy), "t(A=1 b=\r){!--()|c(x=y)}");
    EXPECT_EQ(copy->Text, "tail");
    EXPECT_FALSE(copy->MarkAsDeleted);
    EXPECT_FALSE(copy->UseBase64Encoding);
    EXPECT_NE(copy->TagList(1), tag->TagList(1));
    copy->TagList(1)->SetValue(QStringLiteral("x"), QStringLiteral("changed"));
    EXPECT_EQ(tag->TagList(1)->GetValue(QStringLiteral("x"), QString()), "y");
}

// Reading takes time in proportion to the text: a text of a megabyte reads at once, however
// its tags and attributes are made (a reader that searched the rest of the text for every
// attribute would take minutes here and run into the test's time limit).
TEST(HTMLTagReading, LargeTextsAreReadWhole)
{
    const int size = 1 << 20;
    const QString manyTags = QStringLiteral("<book>") + QString("<t a=\"1\">").repeated(size / 10);
    EXPECT_EQ(HTMLTag::Make(manyTags)->TagCount(QString()), size / 10);

    const QString hugeValue =
        QStringLiteral("<t a=\"") + QString(size, u'x') + QStringLiteral("\">");
    EXPECT_EQ(HTMLTag::Make(hugeValue)->GetValue(QStringLiteral("a"), QString()).size(), size);

    // Many unquoted attributes, with no quote anywhere after them.
    const QString unquoted = QStringLiteral("<t") + QString(" a=1").repeated(size / 2) + ">";
    EXPECT_EQ(HTMLTag::Make(unquoted)->AttributeCount(), size / 2);

    const QString equals = QStringLiteral("<t ") + QString(size, u'=') + QStringLiteral(">");
    EXPECT_EQ(HTMLTag::Make(equals)->AttributeCount(), 1);
    const QString comment = QStringLiteral("<!-- ") + QString(size, u' ') + QStringLiteral("x-->");
    EXPECT_EQ(HTMLTag::Make(comment)->GetValue(QString(), QString()), " x-");
}

class HTMLTagFileTest : public ::testing::Test
{
protected:
    FolderItem file(const QString& name) const { return FolderItem(dir.path() + "/" + name); }
    QTemporaryDir dir;
};

TEST_F(HTMLTagFileTest, WriteThenReadAFile)
{
    for (const bool base64 : {false, true}) {
        SCOPED_TRACE(base64);
        const HTMLTagPtr tag = HTMLTag::Make(
            QStringLiteral("<book lang=\"fr\"><topic title=\"\u00c9t\u00e9\" text=\"a%13b\">"
                           "<topic title=\"%34q%34\">"));
        tag->UseBase64Encoding = base64;
        const FolderItem target = file(base64 ? "book.b64" : "book.text");
        ASSERT_TRUE(tag->WriteDocument(target, QStringLiteral("TextSpreadsheet")));

        const QByteArray bytes = testfile::read(target.NativePath());
        if (base64) {
            for (const QByteArray& line : bytes.split('\n')) {
                EXPECT_LE(line.size(), 76);
            }
            EXPECT_FALSE(bytes.contains("topic"));
        } else {
            EXPECT_EQ(QString::fromUtf8(bytes), tag->GetStream());
        }
        const HTMLTagPtr again = HTMLTag::Make();
        again->UseBase64Encoding = base64;
        ASSERT_TRUE(again->ParseDocument(target, false, QString()));
        EXPECT_EQ(describe(*again), describe(*tag));
    }
}

TEST_F(HTMLTagFileTest, AMissingFileIsReportedAndNotMade)
{
    const HTMLTagPtr tag = HTMLTag::Make(QStringLiteral("<keep>"));
    for (const FolderItem& missing :
         {file("missing.text"), file("no/such/folder/x"), FolderItem(), FolderItem(dir.path())}) {
        SCOPED_TRACE(missing.NativePath().toStdString());
        EXPECT_FALSE(tag->ParseDocument(missing, false, QString()));
    }
    EXPECT_FALSE(file("missing.text").Exists());
    EXPECT_EQ(describe(*tag), "keep()");
    EXPECT_FALSE(tag->WriteDocument(file("no/such/folder/x")));
    EXPECT_FALSE(tag->WriteDocument(FolderItem()));
}

TEST_F(HTMLTagFileTest, AFailedWriteLeavesTheOldFileWhole)
{
    const FolderItem target = file("book.text");
    const QByteArray old = "<book><topic title=\"old\">";
    testfile::write(target.NativePath(), old);
    const HTMLTagPtr tag = HTMLTag::Make(QStringLiteral("<book>"));
    tag->Text = QString(4096, u'x');
    {
        FileSizeLimit full(1024); // as a full disk would
        EXPECT_FALSE(tag->WriteDocument(target));
    }
    EXPECT_EQ(testfile::read(target.NativePath()), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"book.text"});
}

} // namespace
