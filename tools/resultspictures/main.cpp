// zemora-results-pictures LESSON_FOLDER OUT_FOLDER: runs two synthetic inspections of the staged demo airway
// through the session's assessment, as the simulator scores them with the lesson's own scoring and segment
// settings, and writes for each the results document ("results_good.rml", "results_poor.rml") with its pictures.
// The documents are rendered with zemora-document. Run it from the installation's bin/linux folder.
//   good: every segment in the lesson's order at a brisk pace, no wall contact;
//   poor: slow, in a muddled order (RB2 before RB1, then again; LB3 before LB1+2; LB8 before LB6), the lingula,
//   RB7, RB9, LB9 and LB10 left out (though some are glimpsed on the way), rubbing the wall.
// Exit status 0 on success, 1 on failure, 2 on usage.
#include "CameraTour.h"
#include "DemoCoverage.h"

#include "assessment/AssessmentSession.h"
#include "assessment/CoverageSetup.h"
#include "assessment/GoalEffects.h"
#include "assessment/RecordingTypes.h"
#include "assessment/Scoring.h"
#include "assessment/SessionPictures.h"
#include "assessment/TaskListSink.h"
#include "content/LessonDefinition.h"
#include "interaction/ActionTable.h"
#include "ui/menus/SessionResultsDocument.h"

#include <cstdio>
#include <fstream>
#include <string>

using namespace zemora;

namespace {

struct Discard : SessionResultSink {
    void sessionEnded(const SessionResult&) override {}
};

bool runInspection(const DemoCoverage& demo, const LessonDefinition& lesson, bool good, const std::string& out)
{
    NullTaskList tasks;
    NullGoalEffects effects;
    Discard results;
    AssessmentSession session(tasks, effects, results);
    GoalDefinition root;
    session.loadLesson(&root, GoalRules{}, &demo.areas, &lesson.scoringComponents, currentRecordingVersion());
    setUpCoverage(session, lesson, &demo.areas, demo.lines, 90.0f, demo.sight.get());
    session.start();
    PathPace pace;
    if (!good) {
        pace.speed = 9.0f;
        pace.lookSeconds = 2.5;
    }
    CameraTour path(demo.lines, pace, [&](double now, const ScopeFrameState& scope) {
        GoalFrameInputs goals;
        goals.scopeInserted = scope.insertion > 0.0f;
        goals.tipPosition = scope.tipPosition;
        session.frame(now, scope, goals);
    });
    path.enter();
    std::vector<std::string> order = lesson.coverage.order;
    if (!good) {
        order = {"RB2", "RB1", "RB3", "RB2", "RB4", "RB5", "RB6", "RB8", "RB10", "LB3", "LB1+2", "LB8", "LB6"};
        path.setTouch(35.0f);
    }
    for (const std::string& segment : order)
        path.inspect(segment);
    path.withdraw();
    session.metrics().finishMetrics();
    if (const SegmentCoverage* c = session.coverage()) {
        std::printf("looks:");
        for (int i : c->looks())
            std::printf(" %s", c->targets()[size_t(i)].name.c_str());
        std::printf("\n");
    }

    SessionResult result;
    GoalOutcome finished;
    finished.id = 4242;
    finished.achieved = true;
    result.finalScore = computeFinalScore(lesson.scoringComponents, session.metrics(), {finished},
                                          currentRecordingVersion(), &result.components);
    result.stars = starCount(result.finalScore);
    ResultsHeader header{"Ann Example", "Bronchoscopy", "04_AssessedInspection", "2026-12-13 21:30:00", {}};
    const std::string name = good ? "good" : "poor";
    for (const SessionPicture& p : drawSessionPictures(session.metrics(), demo.lines, lesson.coverage.order,
                                                        lesson.userOptions.pressureDisplaySource,
                                                        out + "results_" + name))
        header.pictures.push_back({p.heading, p.path});
    if (header.pictures.size() != 2)
        return false;
    std::ofstream file(out + "results_" + name + ".rml");
    file << sessionResultsDocument(header, result);
    std::printf("%s: %d%%, %d stars, session %.1f s\n", name.c_str(), result.finalScore, result.stars, path.now());
    for (const ComponentResult& c : result.components)
        std::printf("  %s: %s (%d%%)\n", c.name.c_str(), c.text.c_str(), c.percent);
    return bool(file);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: zemora-results-pictures LESSON_FOLDER OUT_FOLDER\n");
        return 2;
    }
    std::string out = argv[2];
    if (out.back() != '/')
        out += '/';
    const std::unique_ptr<DemoCoverage> demo = loadDemoCoverage("../..");
    if (!demo->error.empty()) {
        std::fprintf(stderr, "zemora-results-pictures: %s\n", demo->error.c_str());
        return 1;
    }
    LessonDefinition lesson;
    const ActionNameTable actions;
    ContentServices services;
    services.actions = &actions;
    if (!loadLessonDefinition(lesson, {argv[1], "../../media/models/"}, services)) {
        std::fprintf(stderr, "zemora-results-pictures: the lesson in %s cannot be read\n", argv[1]);
        return 1;
    }
    return runInspection(*demo, lesson, true, out) && runInspection(*demo, lesson, false, out) ? 0 : 1;
}
