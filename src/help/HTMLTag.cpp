#include "HTMLTag.h"

#include "platform/SafeFile.h"

#include <QFile>
#include <algorithm>

namespace {

constexpr QChar kBlank(u' ');
constexpr QChar kOpen(u'<');
constexpr QChar kClose(u'>');
constexpr QChar kEquals(u'=');
constexpr QChar kDoubleQuote(u'"');
constexpr QChar kSingleQuote(u'\'');
constexpr int kBase64LineLength = 76;

// Finds the next occurrence of one character in a text. Searches whose starting points never
// go back examine each character at most once, which keeps a tag with a great many attributes,
// or one huge value, to one pass over its text.
class NextOf
{
public:
    NextOf(const QString& text, QChar c) : mText(text), mChar(c) {}

    // The first index at or after `from` that holds the character, or -1.
    qsizetype at(qsizetype from)
    {
        from = std::max<qsizetype>(from, 0);
        if (from < mLastFrom) {
            return mText.indexOf(mChar, from);
        }
        mLastFrom = from;
        if (mHit >= from) {
            return mHit;
        }
        // Everything examined before mScanned held no occurrence at or after `from`.
        qsizetype i = std::max(from, mScanned);
        const qsizetype size = mText.size();
        const QChar* data = mText.constData();
        while (i < size && data[i] != mChar) {
            ++i;
        }
        if (i < size) {
            mHit = i;
            mScanned = i + 1;
            return i;
        }
        mScanned = size;
        return -1;
    }

private:
    const QString& mText;
    QChar mChar;
    qsizetype mLastFrom = 0;
    qsizetype mHit = -1;
    qsizetype mScanned = 0;
};

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Every run of blanks reduced to one blank.
QString collapseBlanks(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == kBlank && !out.isEmpty() && out.back() == kBlank) {
            continue;
        }
        out.append(c);
    }
    return out;
}

struct Escape
{
    QChar character;
    QLatin1StringView code;
};
// In the order in which they are applied.
constexpr Escape kEscapes[] = {
    {QChar(13), QLatin1StringView("%13")},
    {kDoubleQuote, QLatin1StringView("%34")},
    {kOpen, QLatin1StringView("%60")},
    {kClose, QLatin1StringView("%62")},
};

} // namespace

HTMLTag::~HTMLTag()
{
    // Children are let go one level at a time, so that a deeply nested tag does not end in
    // one nested destructor call per level.
    std::vector<HTMLTagPtr> pending = std::move(mTagArray);
    while (!pending.empty()) {
        HTMLTagPtr tag = std::move(pending.back());
        pending.pop_back();
        if (tag.use_count() == 1) {
            for (HTMLTagPtr& child : tag->mTagArray) {
                pending.push_back(std::move(child));
            }
            tag->mTagArray.clear();
        }
    }
}

void HTMLTag::Constructor()
{
    mAttributes.clear();
    mPlainText.clear();
    mTagArray.clear();
    mTagName = QStringLiteral("META");
    Open();
}

void HTMLTag::Constructor(const QString& text)
{
    Constructor();
    ParseDocument(text);
}

bool HTMLTag::StoreParsedTagExternally(const HTMLTagPtr&)
{
    return false;
}

void HTMLTag::ParseDocument(const QString& document)
{
    QString decoded;
    if (UseBase64Encoding) {
        decoded = QString::fromUtf8(QByteArray::fromBase64(document.toLatin1()));
    }
    const QString& text = UseBase64Encoding ? decoded : document;

    qsizetype search = 0;
    int64_t fragments = 0;
    for (;;) {
        const qsizetype open = text.indexOf(kOpen, search);
        if (open < 0) {
            break;
        }
        const qsizetype close = text.indexOf(kClose, open);
        if (close < 0) {
            break;
        }
        search = close;
        // The fragment begins with "<" and ends with ">", so there is nothing to trim.
        const QString fragment = text.mid(open, close - open + 1);
        if (++fragments == 1) {
            ParseStream(fragment);
            continue;
        }
        HTMLTagPtr child = Make(fragment);
        if (child->isClose() || StoreParsedTagExternally(child)) {
            continue;
        }
        mTagArray.push_back(std::move(child));
    }
    FinishParseDocument();
}

bool HTMLTag::ParseDocument(const FolderItem& file, bool, const QString&)
{
    // A file that is not there is not made: reading never writes.
    if (file.isNull() || !file.Exists() || file.isFolder()) {
        return false;
    }
    QFile in(file.NativePath());
    if (!in.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) {
        return false;
    }
    ParseDocument(QString::fromUtf8(bytes));
    return true;
}

void HTMLTag::AddStream(const QString& text)
{
    ParseStream(text);
}

void HTMLTag::SetStream(const QString& text)
{
    mAttributes.clear();
    mPlainText.clear();
    mTagArray.clear();
    mPlainData = false;
    mTagName.clear();
    debugString = text;
    ParseStream(text);
}

void HTMLTag::ParseStream(const QString& text)
{
    if (!text.startsWith(kOpen)) {
        mAttributes.clear();
        mPlainText = text;
        mTagArray.clear();
        mPlainData = true;
        mTagName.clear();
        return;
    }
    // The name ends at the first blank only; a tab or a line break does not end it. A text
    // with neither a blank nor ">" (never one of a document's) has the rest for its name.
    const qsizetype blank = text.indexOf(kBlank);
    qsizetype nameEnd = blank;
    if (nameEnd < 0) {
        nameEnd = text.indexOf(kClose);
    }
    if (nameEnd < 0) {
        nameEnd = text.size();
    }
    mTagName = text.mid(1, nameEnd - 1).trimmed();
    if (mTagName.startsWith(u'/')) {
        mCloseTag = true;
        mTagName.remove(0, 1);
    }
    if (mTagName == QLatin1String("!--") && blank >= 0) {
        readComment(text, blank);
        return;
    }
    readAttributes(text);
    FinishParse();
}

void HTMLTag::readComment(const QString& text, qsizetype firstBlank)
{
    // The comment's text runs from after the first blank to the character before the one that
    // precedes the first ">": of "-->" the last hyphen and ">" are dropped. A comment too
    // short for that holds an empty text; one without ">" holds the rest of its text.
    const qsizetype close = text.indexOf(kClose, firstBlank);
    const qsizetype start = firstBlank + 1;
    const qsizetype end = close < 0 ? text.size() : close - 1;
    const QString value = end > start ? collapseBlanks(text.mid(start, end - start)) : QString();
    mAttributes.clear();
    mAttributes.push_back({QString(), value});
    mTagArray.clear();
}

void HTMLTag::readAttributes(const QString& text)
{
    NextOf blankAt(text, kBlank);
    NextOf equalsAt(text, kEquals);
    NextOf doubleQuoteAt(text, kDoubleQuote);
    NextOf singleQuoteAt(text, kSingleQuote);
    NextOf closeAt(text, kClose);

    const qsizetype passes = text.count(kEquals) + 1;
    qsizetype search = 0;
    QString name;
    for (qsizetype pass = 0; pass < passes; ++pass) {
        const qsizetype blank = blankAt.at(search);
        if (blank < 0) {
            break;
        }
        const qsizetype equals = equalsAt.at(blank + 1);
        if (equals < 0) {
            break;
        }
        if (equals - blank > 1) {
            name = text.mid(blank + 1, equals - blank - 1).trimmed();
        }

        // The delimiter: a double quote, else a single quote that comes first, else a blank
        // when one comes before the quote or there is no quote, else ">" when the chosen
        // delimiter does not come before the first ">".
        QChar delimiter = kDoubleQuote;
        qsizetype start = doubleQuoteAt.at(equals);
        const qsizetype single = singleQuoteAt.at(equals);
        if (single >= 0 && (start < 0 || single < start)) {
            delimiter = kSingleQuote;
            start = single;
        }
        const qsizetype blankAfter = blankAt.at(equals);
        if (start < 0 || (blankAfter >= 0 && blankAfter < start)) {
            delimiter = kBlank;
            start = equals;
        }
        const qsizetype firstClose = closeAt.at(equals);
        const qsizetype delimiterAt = delimiter == kBlank ? blankAfter : start;
        if (firstClose < 0 || delimiterAt < 0 || delimiterAt > firstClose) {
            delimiter = kClose;
            start = equals;
        }

        qsizetype end = -1;
        if (delimiter == kDoubleQuote) {
            end = doubleQuoteAt.at(start + 1);
        } else if (delimiter == kSingleQuote) {
            end = singleQuoteAt.at(start + 1);
        } else if (delimiter == kBlank) {
            end = blankAt.at(start + 1);
        } else {
            end = closeAt.at(start + 1);
        }
        if (end < 0) {
            break;
        }
        mAttributes.push_back({name, text.mid(start + 1, end - start - 1)});
        search = end;
    }
}

void HTMLTag::AddTag(HTMLTagPtr tag)
{
    if (!tag) {
        return;
    }
    mTagArray.push_back(std::move(tag));
    ParseTagList();
}

void HTMLTag::AddTag(const QString& text)
{
    mTagArray.push_back(Make(text));
    ParseTagList();
}

int64_t HTMLTag::TagCount(const QString& name) const
{
    if (name.isEmpty()) {
        return static_cast<int64_t>(mTagArray.size());
    }
    return std::count_if(mTagArray.begin(), mTagArray.end(),
                         [&](const HTMLTagPtr& tag) { return sameName(tag->mTagName, name); });
}

HTMLTagPtr HTMLTag::TagList(int64_t index) const
{
    if (index < 0 || index >= static_cast<int64_t>(mTagArray.size())) {
        return nullptr;
    }
    return mTagArray[static_cast<size_t>(index)];
}

std::vector<HTMLTagPtr> HTMLTag::TagList(const QString& name) const
{
    if (name.isEmpty()) {
        return mTagArray;
    }
    std::vector<HTMLTagPtr> found;
    for (const HTMLTagPtr& tag : mTagArray) {
        if (sameName(tag->mTagName, name)) {
            found.push_back(tag);
        }
    }
    return found;
}

void HTMLTag::ParseTagList()
{
    std::vector<HTMLTagPtr> children = std::move(mTagArray);
    mTagArray.clear();
    std::vector<HTMLTagPtr> result;
    size_t first = 0;
    while (first < children.size()) {
        const HTMLTagPtr tag = children[first];
        size_t match = first + 1;
        while (match < children.size() && !sameName(children[match]->mTagName, tag->mTagName)) {
            ++match;
        }
        if (match < children.size() && children[match]->isClose()) {
            // The new parent is read again from the text of the opening tag; the children
            // up to and including the closing tag move into it, nesting in turn.
            HTMLTagPtr parent = Make(tag->GetStream());
            result.push_back(parent);
            for (size_t i = first + 1; i <= match; ++i) {
                parent->AddTag(children[i]);
            }
            first = match + 1;
        } else {
            result.push_back(tag);
            ++first;
        }
    }
    mTagArray = std::move(result);
}

void HTMLTag::SetTagName(const QString& name)
{
    mTagName = name.trimmed().isEmpty() ? QStringLiteral("META") : name;
}

int64_t HTMLTag::AttributeCount() const
{
    return static_cast<int64_t>(mAttributes.size());
}

QString HTMLTag::GetAttribute(int64_t index) const
{
    if (index < 0 || index >= AttributeCount()) {
        return QString();
    }
    return mAttributes[static_cast<size_t>(index)].name;
}

bool HTMLTag::AttributeFound(const QString& name) const
{
    return std::any_of(mAttributes.begin(), mAttributes.end(),
                       [&](const Attribute& a) { return sameName(a.name, name); });
}

QString HTMLTag::GetValue(const QString& name, const QString& defaultValue) const
{
    const QString wanted = name.trimmed();
    for (const Attribute& a : mAttributes) {
        if (sameName(a.name.trimmed(), wanted)) {
            return decodeValue(a.value);
        }
    }
    return defaultValue;
}

void HTMLTag::ChangeAttribute(const QString& oldName, const QString& newName, const QString& value)
{
    QString from = oldName.trimmed();
    QString to = newName.trimmed();
    if (to.isEmpty()) {
        to = from;
    }
    if (from.isEmpty()) {
        from = to;
    }
    if (to.isEmpty()) {
        return;
    }
    const QString encoded = encodeValue(value);
    bool changed = false;
    for (Attribute& a : mAttributes) {
        if (sameName(a.name.trimmed(), from)) {
            a.name = to;
            a.value = encoded;
            changed = true;
        }
    }
    if (!changed) {
        mAttributes.push_back({to, encoded});
    }
}

void HTMLTag::SetValue(const QString& name, const QString& value)
{
    ChangeAttribute(name, name, value);
}

void HTMLTag::AddAttribute(const QString& name, const QString& value)
{
    ChangeAttribute(name, name, value);
}

void HTMLTag::RemoveAttribute(const QString& name)
{
    const QString wanted = name.trimmed();
    const auto found =
        std::find_if(mAttributes.begin(), mAttributes.end(),
                     [&](const Attribute& a) { return sameName(a.name.trimmed(), wanted); });
    if (found != mAttributes.end()) {
        mAttributes.erase(found);
    }
}

QString HTMLTag::encodeValue(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const auto escape = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                         [c](const Escape& e) { return e.character == c; });
        if (escape != std::end(kEscapes)) {
            out.append(escape->code);
        } else {
            out.append(c);
        }
    }
    return out;
}

QString HTMLTag::decodeValue(const QString& text)
{
    // One pass does what one pass per escape would: an escape is "%" and two digits, and
    // what replaces one is neither, so no replacement can make or spoil another escape.
    QString out;
    out.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (text[i] == u'%' && i + 2 < size) {
            const QStringView code = QStringView(text).mid(i, 3);
            const auto escape = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                             [code](const Escape& e) { return code == e.code; });
            if (escape != std::end(kEscapes)) {
                out.append(escape->character);
                i += 2;
                continue;
            }
        }
        out.append(text[i]);
    }
    return out;
}

bool HTMLTag::closedByLastChild() const
{
    // A closing tag nested into the tag it closes stands for the tag's own closing tag.
    if (mTagArray.empty() || !Text.isEmpty()) {
        return false;
    }
    const HTMLTag& last = *mTagArray.back();
    return !last.MarkAsDeleted && last.mCloseTag && !last.mPlainData &&
           sameName(last.mTagName, mTagName);
}

void HTMLTag::appendStream(QString& out) const
{
    if (mPlainData) {
        out += mPlainText;
        return;
    }
    out += mCloseTag ? QStringLiteral("</") : QStringLiteral("<");
    out += mTagName;
    const bool comment = mTagName == QLatin1String("!--");
    for (const Attribute& a : mAttributes) {
        out += kBlank;
        if (a.name.isEmpty()) {
            if (comment) {
                // The reader drops the character before ">"; give it one to drop, so that
                // "<!-- text -->" is written back as it was read.
                out += a.value;
                out += u'-';
                continue;
            }
            // Another blank before "=", so that the name read back is empty rather than the
            // name of the attribute before.
            out += kBlank;
        } else {
            out += a.name;
        }
        out += kEquals;
        // A value read between double quotes holds none; one read between single quotes may.
        // Set values hold none either: they are stored escaped.
        const QChar quote = a.value.contains(kDoubleQuote) ? kSingleQuote : kDoubleQuote;
        out += quote;
        out += a.value;
        out += quote;
    }
    out += kClose;
    for (const HTMLTagPtr& child : mTagArray) {
        if (!child->MarkAsDeleted) {
            child->appendStream(out);
        }
    }
    out += Text;
    if ((!mTagArray.empty() || !Text.isEmpty()) && !closedByLastChild()) {
        out += QStringLiteral("</");
        out += mTagName;
        out += kClose;
    }
}

QString HTMLTag::GetStream() const
{
    QString out;
    appendStream(out);
    return out;
}

bool HTMLTag::WriteDocument(const FolderItem& file, const QString&) const
{
    if (file.isNull()) {
        return false;
    }
    QByteArray bytes = GetStream().toUtf8();
    if (UseBase64Encoding) {
        const QByteArray encoded = bytes.toBase64();
        bytes.clear();
        for (qsizetype i = 0; i < encoded.size(); i += kBase64LineLength) {
            bytes += encoded.mid(i, kBase64LineLength);
            bytes += '\n';
        }
    }
    return SafeFile::Write(file, bytes);
}

HTMLTagPtr HTMLTag::getCopy(bool) const
{
    HTMLTagPtr copy = Make();
    copy->SetTagName(mTagName);
    copy->Text = Text;
    for (const Attribute& a : mAttributes) {
        copy->SetValue(a.name, GetValue(a.name, QString()));
    }
    for (const HTMLTagPtr& child : mTagArray) {
        copy->AddTag(child->getCopy());
    }
    return copy;
}
