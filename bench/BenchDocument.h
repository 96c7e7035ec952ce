#pragma once

#include "BenchData.h"
#include "documents/HVNDocument.h"
#include "platform/FolderItem.h"

#include <memory>

// The benchmarks' data file, opened once for every benchmark of the run; nil when it could not
// be opened.
inline const HVNDocumentPtr& benchDocument()
{
    static const HVNDocumentPtr doc = [] {
        auto d = std::make_shared<HVNDocument>();
        if (!d->Open(FolderItem(benchDataFile().path))) {
            d.reset();
        }
        return d;
    }();
    return doc;
}
