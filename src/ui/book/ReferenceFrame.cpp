/*
 * Holds the fixed data for the reference drawing: the view points with their frame positions and
 * picture numbers, and the labels with their style, alignment, frame position and airway branch.
 * It also converts frame units into fractions of the drawing. The tables are function-local
 * statics built on first call and returned by reference, so their order is the order in which
 * markers and labels are created.
 */
#include "ui/book/ReferenceFrame.h"

namespace zemora::book {

// The factors are 1/kFrameWidth and 1/kFrameHeight written out. For example, the trachea's frame
// point (1568, 739) becomes about (0.409, 0.186) of the drawing, whatever the drawing's pixel
// size.
RelativePoint relativeOf(float frameX, float frameY)
{
    return {frameX * 0.0002610966f, frameY * 0.00025157232f};
}

// A view point's index in this array is what the marker events carry. Its number, here index + 1,
// names its snapshot picture. The name is both the marker's window name and the untranslated title
// shown when the point is selected, so names must stay distinct.
const std::array<ViewPoint, kViewPointCount>& viewPoints()
{
    // Where the drawing shows each airway (tools/lungmap draws it from the demo airway and its tests hold these
    // places to it): the trachea in the upper middle, the right lung's bronchi on the drawing's left, the left
    // lung's on its right, each near the name that stands beside it.
    static const std::array<ViewPoint, kViewPointCount> points = {{
        {1, "Trachea", 1568, 739},
        {2, "Right Main Bronchus", 1416, 1821},
        {3, "Right Upper Lobe", 1102, 2050},
        {4, "Bronchus Intermedius", 1202, 2387},
        {5, "Right Middle Lobe", 1088, 2768},
        {6, "Right Lower Lobe", 1116, 2859},
        {7, "R8: Anterior", 1025, 3173},
        {8, "R9-10: Lateral & Posterior", 922, 3192},
        {9, "Left Main Bronchus", 2112, 2001},
        {10, "Superior Division", 2929, 2254},
        {11, "Lingular Division", 2966, 2470},
        {12, "Left Lower Lobe", 2717, 2637},
        {13, "L8: Antromedial", 2836, 2993},
        {14, "L9-10: Lateral & Posterior", 2952, 3005},
    }};
    return points;
}

// Each text is translated for display and also forms the window name "LungLabel_" + text, so no
// two entries may share a text. The x coordinate is read against the alignment: for Right it is
// where the text ends, for Left where it starts, and for Centre its middle.
const std::array<Label, kLabelCount>& labels()
{
    using S = LabelStyle;
    using A = LabelAlign;
    static const std::array<Label, kLabelCount> table = {{
        {"Trachea", S::Bold, A::Left, 1910, 978, "Trachea"},
        {"Right Upper Lobe", S::Bold, A::Right, 1215, 2059, "RightUpperLobeBronchus"},
        {"Right Middle Lobe", S::Bold, A::Right, 1133, 2443, "MiddleLobeBronchus"},
        {"Right Lower Lobe", S::Bold, A::Right, 876, 2980, "RightLowerLobeBronchus"},
        {"Bronchus Intermedius", S::Bold, A::Right, 1211, 2270, "BronchusIntermedius"},
        {"Right Main Bronchus", S::Bold, A::Right, 1519, 1685, "RightMainBronchus"},
        {"Superior Division", S::Bold, A::Left, 2830, 2135, "LeftUpperDivision"},
        {"Lingular Division", S::Bold, A::Left, 2896, 2297, "LingularBronchus"},
        {"Left Main Bronchus", S::Bold, A::Left, 1984, 1805, "LeftMainBronchus"},
        {"Left Upper Lobe", S::Bold, A::Left, 2242, 2027, "LeftUpperLobeBronchus"},
        {"Left Lower Lobe", S::Bold, A::Left, 2892, 2720, "LeftLowerLobeBronchus"},
        {"L1+2 Apicoposterior", S::Plain, A::Centre, 2660, 1224, "LB1+2"},
        {"L3 Anterior", S::Plain, A::Left, 3412, 1902, "LB3"},
        {"L4 Superior lingula", S::Plain, A::Left, 3663, 2447, "LB4"},
        {"L5 Inferior lingula", S::Plain, A::Left, 3603, 2593, "LB5"},
        {"L6 Superior basal", S::Plain, A::Right, 2540, 3098, "LB6"},
        {"L8 Anteromedial basal", S::Plain, A::Left, 3402, 3201, "LB8"},
        {"L9 Lateral basal", S::Plain, A::Left, 3395, 3691, "LB9"},
        {"L10 Posterior basal", S::Plain, A::Left, 3036, 3856, "LB10"},
        {"R1 Apical", S::Plain, A::Right, 1355, 1020, "RB1"},
        {"R2 Posterior", S::Plain, A::Right, 1001, 1278, "RB2"},
        {"R3 Anterior", S::Plain, A::Right, 450, 1829, "RB3"},
        {"R4 Lateral", S::Plain, A::Right, 228, 2839, "RB4"},
        {"R5 Medial", S::Plain, A::Right, 130, 2602, "RB5"},
        {"R6 Superior basal", S::Plain, A::Left, 1320, 2928, "RB6"},
        {"R7 Medial basal", S::Plain, A::Left, 1313, 3244, "RB7"},
        {"R8 Anterior basal", S::Plain, A::Right, 230, 3232, "RB8"},
        {"R9 Lateral basal", S::Plain, A::Right, 390, 3566, "RB9"},
        {"R10 Posterior basal", S::Plain, A::Right, 800, 3780, "RB10"},
    }};
    return table;
}

// Builds "imageset/name" from the number; for example, 3 gives kSnapshotImageset + "/3".
std::string snapshotImageName(int number)
{
    return std::string(kSnapshotImageset) + "/" + std::to_string(number);
}

} // namespace zemora::book
