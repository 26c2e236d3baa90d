#pragma once
// A document language for tests: remembers every call the renderer makes, in order, and translates by a small
// table (texts not in it stay as they are).
#include "ui/document/DocumentText.h"

#include <map>
#include <string>
#include <vector>

namespace zemora::test {

class RecordingDocumentText final : public DocumentText {
public:
    void setTranslateEnabled(bool enabled) override
    {
        mEnabled = enabled;
        mCalls.push_back(enabled ? "enabled" : "disabled");
    }
    std::string prepareDocument(const std::string& rml) override
    {
        mCalls.push_back("prepare");
        return rml;
    }
    std::string translateDocumentText(const std::string& text) override
    {
        mTexts.push_back(text);
        const auto found = mTable.find(text);
        return mEnabled && found != mTable.end() ? found->second : text;
    }

    std::map<std::string, std::string> mTable;
    std::vector<std::string> mCalls;
    std::vector<std::string> mTexts;
    bool mEnabled = true;
};

} // namespace zemora::test
