/*
 * Builds the review as markup for resultsDocument. The markup opens with a question block and a
 * header row. Then comes one row per answer in the goal's own order, holding a grey bullet, the
 * answer text, an optional note in brackets, the trainee's mark and the correct mark. The score
 * closes it as a whole percentage. isChosen fills the "You said" column, and reviewStyle sizes the
 * style sheet from the dialog width.
 */
#include "ui/question/QuestionReviewDocument.h"

#include "content/GoalDefinition.h"
#include "ui/menus/SessionResultsDocument.h"

#include <algorithm>
#include <cmath>

namespace zemora {

namespace {

const char* const kGreyDash = "<img src=\"gui/img/GreyDash.png\"/>";
const char* const kGreenTick = "<img src=\"gui/img/GreenTick.png\"/>";
const char* const kRedCross = "<img src=\"gui/img/RedCross.png\"/>";

std::string reviewStyle(int width)
{
    // The block is the width less its 50-pixel paddings on each side. The answer column gets what
    // the 150 and 100 pixel columns and those paddings leave. With the 800 floor that is at least
    // 700 and 450; for example, 1000 gives 900 and 650.
    const std::string block = std::to_string(width - 100);
    const std::string column = std::to_string(width - 350);
    return "f6 { display: block; background-color: #f6f6f6; margin-bottom: 5px; padding-left: 50px; "
           "padding-right: 50px; width: " + block + "px; }\n"
           "ans_row { display: block; }\n"
           "ans_col0 { display: inline-block; width: 0px; }\n"
           // The columns of a row hang from its top on lines as tall as the marks, so a row is as tall as its
           // tallest column and the next row starts below it.
           "ans_col1 { display: inline-block; width: " + column + "px; position: relative; vertical-align: top; "
           "line-height: 36px; }\n"
           "ans_col2 { display: inline-block; width: 150px; vertical-align: top; line-height: 36px; }\n"
           "ans_col3 { display: inline-block; width: 100px; vertical-align: top; line-height: 36px; }\n"
           // The bullet hangs in the block's left padding, level with the answer's first line.
           "ans_col1 img { position: absolute; left: -35px; top: 5px; margin: 0px; }\n"
           "ans_col2 img { margin: 5px 0px 5px 25px; vertical-align: top; }\n"
           "ans_col3 img { margin: 5px 0px 5px 25px; vertical-align: top; }\n"
           "note { color: #03aef5; font-size: 80%; }\n";
}

} // namespace

bool isChosen(const AnswerDefinition& answer, const std::vector<ChosenAnswer>& chosen)
{
    return std::any_of(chosen.begin(), chosen.end(), [&](const ChosenAnswer& c) {
        // A negative recorded id matches by text alone, so every answer with that text counts as
        // chosen. Otherwise only ids are compared.
        return c.id < 0 ? c.text == answer.text : c.id == answer.id;
    });
}

std::string questionReviewDocument(const GoalDefinition& goal, float fraction, const std::vector<ChosenAnswer>& chosen,
                                   int dialogWidth)
{
    const auto T = escapedTranslation;
    std::string body = "<br/><f6><h2>" + T("Question:") + "</h2>" + T(goal.questionText) + "<br/><br/></f6>";
    body += "<f6><ans_row><ans_col0></ans_col0><ans_col1><h2>" + T("Answer") + "</h2></ans_col1><ans_col2><h2>" +
            T("You said:") + "</h2></ans_col2><ans_col3><h2>" + T("Correct:") + "</h2></ans_col3></ans_row>";
    for (const AnswerDefinition& answer : goal.answers) {
        body += "<ans_row><ans_col1><img src=\"gui/img/BulletGrey.png\"/>" + T(answer.text);
        if (!answer.note.empty())
            body += " <note>[" + T(answer.note) + "]</note>";
        // There are three cases. An answer not chosen shows a grey dash whether it was correct or
        // not, a chosen correct answer shows a green tick, and a chosen wrong one shows a red
        // cross.
        const char* said = !isChosen(answer, chosen) ? kGreyDash : answer.correct ? kGreenTick : kRedCross;
        body += std::string("</ans_col1><ans_col2>") + said + "</ans_col2><ans_col3>" +
                (answer.correct ? kGreenTick : kGreyDash) + "</ans_col3></ans_row>";
    }
    // The fraction is scaled to a percentage and rounded to the nearest whole number, halves away
    // from zero; for example, 0.666 gives 67 and 0.125 gives 13.
    const long score = std::lround(double(fraction) * 100.0);
    body += "</f6><h1>" + T("Question Score: ") + std::to_string(score) + "%</h1><br/>";
    // A dialog narrower than 800 pixels, or a zero or negative width, is laid out as 800.
    return resultsDocument(reviewStyle(std::max(dialogWidth, 800)), body);
}

} // namespace zemora
