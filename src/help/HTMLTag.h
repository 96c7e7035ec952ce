#pragma once

#include "platform/FolderItem.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class HTMLTag;
using HTMLTagPtr = std::shared_ptr<HTMLTag>;

// One tag of a small tag mark-up: a name, `name="value"` attributes whose values carry "%"
// escapes, child tags, and a text written after the children.
//
// Reading a document configures this object from the first tag of the text and makes every
// later opening tag a child, in the order met; closing tags are dropped and nothing is nested
// while reading. Text between tags is ignored. A tag named "!--" followed by a blank is a
// comment: it holds its text as one attribute with an empty name. A text that does not begin
// with "<", given to AddStream or SetStream, makes the object plain data, written back as it
// stands. Children are nested between an opening tag and its closing tag only on request
// (ParseTagList, run by AddTag).
//
// Escapes in values: "%13" a carriage return, "%34" a double quote, "%60" "<", "%62" ">".
// Values are stored escaped as read (or as encodeValue made them); GetValue decodes them.
// Names are compared ignoring letter case.
//
// Reading takes time in proportion to the text's length; no input can make it read outside
// the text, loop or fail. Indexes out of range answer an empty name or no tag.
//
// Tags are made through Make(), which constructs the object and then runs Constructor(), so
// that a subclass's Open event is raised.
class HTMLTag
{
public:
    template<typename T = HTMLTag> static std::shared_ptr<T> Make()
    {
        auto tag = std::make_shared<T>();
        tag->Constructor();
        return tag;
    }
    // A tag read from a document: the first tag of the text, with the later ones as children.
    template<typename T = HTMLTag> static std::shared_ptr<T> Make(const QString& text)
    {
        auto tag = std::make_shared<T>();
        tag->Constructor(text);
        return tag;
    }

    HTMLTag() = default;
    virtual ~HTMLTag();
    HTMLTag(const HTMLTag&) = delete;
    HTMLTag& operator=(const HTMLTag&) = delete;

    // The text last given to SetStream; nothing reads it.
    QString debugString;
    // A child marked so is left out when its parent is written.
    bool MarkAsDeleted = false;
    // Written after the children; reading never fills it.
    QString Text;
    // Documents are read from and written as Base64 (of the text's UTF-8 bytes).
    bool UseBase64Encoding = false;

    // Empties the attributes and children, sets the name to "META", then raises Open.
    void Constructor();
    // Constructor(), then ParseDocument(text).
    void Constructor(const QString& text);

    // Reads a document into this object without clearing it first: the first tag replaces the
    // name and adds its attributes, every later opening tag is appended as a child. A text
    // without "<" changes nothing. Raises FinishParseDocument at the end.
    void ParseDocument(const QString& text);
    // Reads the whole file (UTF-8) as a document. Answers false, and reads and creates
    // nothing, when the file does not exist or cannot be read.
    bool ParseDocument(const FolderItem& file, bool flag = false, const QString& fileType = {});
    // Reads one tag, or plain data, into this object without clearing it first.
    void AddStream(const QString& text);
    // Empties the object (name, attributes, children, plain-data flag), then reads one tag or
    // plain data into it.
    void SetStream(const QString& text);

    // Appends a child, then nests the children (ParseTagList).
    void AddTag(HTMLTagPtr tag);
    void AddTag(const QString& text);
    // With an empty name the number of children; otherwise the number of children of that name.
    int64_t TagCount(const QString& name) const;
    // The child at the index, or nullptr when there is none.
    HTMLTagPtr TagList(int64_t index) const;
    // With an empty name every child; otherwise the children of that name, in order. The list
    // is a new one; the tags in it are the children themselves.
    std::vector<HTMLTagPtr> TagList(const QString& name) const;
    // Moves the children that lie between an opening tag and the first later closing tag of
    // its name into a new tag of that name, each such group in turn. The closing tag becomes
    // the last child of the tag it closes.
    void ParseTagList();

    QString GetTagName() const { return mTagName; }
    // Stores the name as given; a blank name stores "META".
    void SetTagName(const QString& name);
    // True when the tag was read as a closing tag.
    bool isClose() const { return mCloseTag; }
    bool isPlainData() const { return mPlainData; }

    int64_t AttributeCount() const;
    // The name of the attribute at the index, or an empty text when there is none.
    QString GetAttribute(int64_t index) const;
    // True when an attribute has exactly this name (letter case aside).
    bool AttributeFound(const QString& name) const;
    // The decoded value of the first attribute of that name (both trimmed), or the default.
    QString GetValue(const QString& name, const QString& defaultValue) const;
    // Gives every attribute named `oldName` the name `newName` and the value, escaped;
    // appends one when none has it. A blank new name keeps the old one.
    void ChangeAttribute(const QString& oldName, const QString& newName, const QString& value);
    void SetValue(const QString& name, const QString& value);
    void AddAttribute(const QString& name, const QString& value);
    // Removes the first attribute of that name; nothing when there is none.
    void RemoveAttribute(const QString& name);

    static QString encodeValue(const QString& text);
    static QString decodeValue(const QString& text);

    // The tag, its children (but those marked deleted) and its Text as mark-up.
    QString GetStream() const;
    // Writes GetStream() (as Base64 in lines of 76 when UseBase64Encoding is set) to the file
    // through a temporary file renamed over it, so a failed write leaves the old file whole.
    // Answers whether the file now holds the text.
    bool WriteDocument(const FolderItem& file, const QString& fileType = {}) const;
    // A deep copy of the name, the first value of each named attribute, the Text and the
    // children; flags are not copied.
    HTMLTagPtr getCopy(bool flag = false) const;

protected:
    // Events a subclass may answer; the base versions mean "not answered".
    // After the attributes of a tag have been read (not for comments or plain data).
    virtual void FinishParse() {}
    // After ParseDocument has read the whole text.
    virtual void FinishParseDocument() {}
    // At the end of Constructor().
    virtual void Open() {}
    // For each child ParseDocument is about to append; true keeps it out of the children.
    virtual bool StoreParsedTagExternally(const HTMLTagPtr& tag);

private:
    struct Attribute
    {
        QString name;
        QString value; // stored escaped
    };

    void ParseStream(const QString& text);
    void readComment(const QString& text, qsizetype firstBlank);
    void readAttributes(const QString& text);
    void appendStream(QString& out) const;
    bool closedByLastChild() const;

    std::vector<Attribute> mAttributes;
    // The text of a plain-data object.
    QString mPlainText;
    bool mCloseTag = false;
    bool mPlainData = false;
    std::vector<HTMLTagPtr> mTagArray;
    QString mTagName = QStringLiteral("META");
};
