/*
 * Keys only pile up pending selection steps and value changes; refresh applies them once to the
 * lesson's models, editing the selected zone's value in place, and builds the read-out. Zones are
 * numbered in order across all models and their areas, and the selection wraps over that
 * numbering.
 */
#include "interaction/tools/SquishinessEditor.h"

#include "device/Format.h"

#include <algorithm>

namespace zemora {
namespace {

int channel(float c)
{
    // Rounds a 0..1 colour component to 0..255; for example 0.5 gives int(128.0) = 128, and
    // anything out of range is clamped.
    return std::clamp(int(c * 255.0f + 0.5f), 0, 255);
}

} // namespace

int squishZoneCount(const std::vector<ModelPlacement>& models)
{
    int count = 0;
    for (const ModelPlacement& model : models)
        for (const SquishArea& area : model.definition.squishAreas)
            count += int(area.zones.size());
    return count;
}

bool SquishinessEditor::key(const KeyChord& chord)
{
    const KeyStep step = movementKey(chord.code);
    // On the y axis, up has direction +1, so subtracting it moves the selection to the lower
    // index, the zone listed above.
    if (step.axis == 1)
        mPendingSteps -= step.direction;  // up selects the zone above
    else if (step.axis == 0)
        mPendingChange += float(step.direction);
    else
        return false;
    return true;
}

std::string SquishinessEditor::refresh(std::vector<ModelPlacement>& models)
{
    const int count = squishZoneCount(models);
    const float change = mPendingChange;
    mPendingChange = 0.0f;
    if (count == 0) {
        mPendingSteps = 0;
        mSelected = 0;
        return {};
    }
    // The double modulo keeps a negative sum in range: with 4 zones, selected 0 and pending -1,
    // (-1 % 4 + 4) % 4 = 3, the last zone.
    mSelected = ((mSelected + mPendingSteps) % count + count) % count;
    mPendingSteps = 0;

    std::string text;
    int index = 0;
    for (ModelPlacement& model : models) {
        bool named = false;
        for (SquishArea& area : model.definition.squishAreas) {
            if (area.zones.empty())
                continue;
            if (!named)
                text += " Model : " + model.definition.name + "\n";
            named = true;
            text += "  Material : " + area.material + "\n";
            for (SquishZone& zone : area.zones) {
                const bool selected = index++ == mSelected;
                if (selected)
                    zone.value = std::clamp(zone.value + change * kStep, 0.0f, kMaxValue);
                const std::string line =
                    formatText("   %0.2f [colour='FF%02X%02X%02X']%s[colour='FFFFFFFF']", zone.value,
                               channel(zone.colour.r), channel(zone.colour.g), channel(zone.colour.b),
                               ("#### " + zone.name).c_str());
                text += selected ? "[font='titleFontB'] =>" + line + "  <= [font='bodyFontA']\n" : line + "\n";
            }
        }
    }
    return text + "\n\nALT + UP/DOWN to select\nALT + LEFT/RIGHT to change";
}

} // namespace zemora
