/*
 * Checks the file-type registry that _Initialize fills: it must list three types in a fixed order,
 * and each list entry and its named accessor must carry the same name, extension and type/creator
 * codes, with empty MIME and conformance fields and the imported flag set. A second _Initialize
 * must rebuild the list rather than append to it.
 */
#include "platform/FileTypes.h"

#include <gtest/gtest.h>

TEST(FileTypes, DeclaredInOrderWithTheirCodes)
{
    FileTypes::_Initialize();
    const struct
    {
        const FileType& accessor;
        const char* name;
        const char* extensions;
        const char* macType;
        const char* macCreator;
    } expected[] = {
        {FileTypes::HourvaneData(), "HourvaneData", ".hvndb", "Hrvn", "Hrvn"},
        {FileTypes::TextSpreadsheet(), "TextSpreadsheet", ".txt", "TEXT", ""},
        {FileTypes::HourvaneScript(), "Hourvane Script", ".hvns", "HVNs", "Hrvn"},
    };
    const std::vector<FileType>& all = FileTypes::pAllFileTypes();
    ASSERT_EQ(all.size(), 3u);
    for (size_t i = 0; i < all.size(); ++i) {
        const auto& e = expected[i];
        SCOPED_TRACE(e.name);
        // The list entry and the accessor are checked against the same row, so a disagreement
        // between the two places fails here.
        for (const FileType* t : {&all[i], &e.accessor}) {
            EXPECT_EQ(t->Name, e.name);
            EXPECT_EQ(t->Extensions, e.extensions);
            EXPECT_EQ(t->MacType, e.macType);
            EXPECT_EQ(t->MacCreator, e.macCreator);
            EXPECT_TRUE(t->MIMEType.isEmpty());
            EXPECT_TRUE(t->ConformsTo.isEmpty());
            EXPECT_TRUE(t->Imported);
        }
    }
    // Declaring again starts the list afresh rather than adding to it.
    FileTypes::_Initialize();
    EXPECT_EQ(FileTypes::pAllFileTypes().size(), 3u);
}
