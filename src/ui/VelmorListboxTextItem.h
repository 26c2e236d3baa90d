#pragma once
// The entry of every list and combo box: white text, the program's selection colour, and its untranslated text
// kept beside the shown one for comparisons and re-translation. The guest user's name is always translated.
#include <CEGUI/widgets/ListboxTextItem.h>

#include <string>

namespace zemora {

class VelmorListboxTextItem : public CEGUI::ListboxTextItem {
public:
    VelmorListboxTextItem(const std::string& text, int id, bool translated);
    ~VelmorListboxTextItem() override;

    const std::string& originalText() const { return mOriginalText; }

private:
    std::string mOriginalText;
};

} // namespace zemora
