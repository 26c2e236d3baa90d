#pragma once
// The question panel without the GUI library: the order the answers are shown in, the panel's layout from the
// measured texts, its opening and closing animation, the selection the handset's lever moves, which answers are
// ticked and when OK may be pressed. The GUI view shows what this class decides.
#include <functional>
#include <string>
#include <vector>

namespace zemora {

struct GoalDefinition;

// Indices into the goal's answers in the order they are shown. Unless the question keeps the document order, the
// answers are shuffled (`random` stands in for rand()), those marked last go to the end and those marked first to
// the front, each group keeping its shuffled order; an answer marked both ends up in front.
std::vector<int> answerOrder(const GoalDefinition& goal, const std::function<unsigned()>& random);

// Width in pixels of a text in the font it is drawn with.
using TextWidth = std::function<float(const std::string&)>;

// The text broken into lines at spaces so that each fits `width` (a word longer than the width gets a line of its
// own); explicit line breaks are kept. An empty text is one empty line.
std::vector<std::string> wrapLines(const std::string& text, float width, const TextWidth& measure);

struct PanelRect {
    float x = 0, y = 0, width = 0, height = 0;
};

// What the layout is computed from: the texts as shown and the windows' measures.
struct QuestionLayoutInput {
    std::vector<std::string> answers;  // in display order
    std::string question;
    float answersWidth = 0;    // pixel width of the answers' window
    float questionWidth = 0;   // pixel width of the question's window
    float titleHeight = 0;     // pixel height of the title window
    float lineHeight = 0;      // the font's line spacing
    bool pausesInputs = false; // the goal pauses the scope inputs while it asks
    TextWidth measure;         // the answers' font
    // The question's font when it differs from the answers' (line height 0 or no measure: the answers').
    float questionLineHeight = 0;
    TextWidth questionMeasure;
};

// The panel laid out in the content area's coordinates (0 at its top); the content area sits at the bottom of the
// panel and is `contentHeight` high.
struct QuestionLayout {
    float wrapWidth = 0;
    std::vector<PanelRect> answers;  // inside the answers' window, display order
    PanelRect answersArea;
    PanelRect question;
    bool questionCentred = false;
    PanelRect title;
    PanelRect buttons;
    float contentHeight = 0;
    int targetHeight = 0;  // the open panel's height
    bool pauseInstructions = false;  // which instruction text is shown (the one for paused scope inputs)
};

// The panel's content grows upward from the buttons; the open height is the larger of the content and the
// minimum (165 pixels when the scope inputs pause, 225 otherwise, leaving the picture's top free) plus 10.
QuestionLayout layoutQuestion(const QuestionLayoutInput& in);

enum class PanelState { Closed, Opening, Open, Closing };

// What the handset button does at the selection.
struct SelectionActivation {
    enum Kind { Nothing, ToggleAnswer, PressOk } kind = Nothing;
    int answer = -1;  // display index for ToggleAnswer
};

class QuestionPanel {
public:
    // Opens the panel for `answerCount` answers; a panel that is not closed collapses first.
    void show(int answerCount, bool multipleAnswers, int targetHeight, double nowMs, bool playback);
    // Starts closing `offsetSeconds` (whole seconds) from now; -1 has the panel closed at the next update.
    void close(double nowMs, int offsetSeconds);
    // Advances the 200 ms animation; returns the panel's height in pixels.
    int update(double nowMs);

    PanelState state() const { return mState; }
    bool isShown() const { return mState == PanelState::Opening || mState == PanelState::Open; }
    int height() const { return mHeight; }
    int targetHeight() const { return mTarget; }

    // The selection: 0 .. answers - 1 an answer, answers the OK button.
    int selection() const { return mSelection; }
    bool selectionOnOk() const { return mSelection == int(mSelected.size()); }
    // Moves the selection by `step` while the panel is open or opening, clamped to the answers and OK.
    void moveSelection(int step);
    // The handset's confirm button at the selection: toggle the answer or press an enabled OK.
    SelectionActivation activateSelection();

    // An answer's tick changed (by the mouse or the handset); a single-answer question keeps only that one.
    void answerChanged(int index, bool selected);
    const std::vector<bool>& selected() const { return mSelected; }
    // OK is pressable once an answer is ticked, never in playback.
    bool okEnabled() const { return mOkEnabled; }
    // Display indices of the ticked answers, in display order.
    std::vector<int> chosen() const;
    // Playback shows the recorded choice: exactly these answers ticked.
    void setSelected(const std::vector<bool>& selected);

private:
    PanelState mState = PanelState::Closed;
    bool mMultiple = false;
    bool mPlayback = false;
    int mTarget = 0;
    int mHeight = 0;
    double mAnimationStart = 0;
    int mSelection = 0;
    std::vector<bool> mSelected;
    bool mOkEnabled = false;
};

} // namespace zemora
