/*
 * Tests for the content linter. The fixture puts a signed model and a signed scope into an install
 * tree before each test. Each test then writes lessons or single files, runs lintPath on a folder
 * or a file, and searches the collected (file, message) problems by substring. lintExitStatus is
 * expected to give 0 when nothing is found, 1 when problems are found (including a file that is
 * not content) and 2 when the path cannot be read.
 */
#include "ContentFixture.h"

#include "DefinitionLint.h"

using namespace zemora;
using namespace zemora::test;

namespace {

// One area, Trachea, with a positive radius and one entry point, Mouth, so lessons that name these
// pass and any other name is reported as unknown.
const char kModel[] = R"(<model name="Airway"><areas><area id_name="Trachea" radius="5"/></areas>
  <entry_points><entry_point id_name="Mouth"/></entry_points></model>)";
const char kScope[] = R"(<scope name="Adult"><tube><diameter value="5"/></tube></scope>)";

}  // namespace

class LintTest : public ContentTest {
protected:
    // Runs before every test, so any lesson that names airway.model or adult.scope resolves to a
    // signed file.
    LintTest()
    {
        writeSigned("install/media/models/airway.model", kModel);
        writeSigned("install/media/scopes/adult.scope", kScope);
    }

    // Wraps the body in a tutorial element with a trailing lighting element and returns the
    // written file's path, so a test can lint either the folder or the file.
    std::string lesson(const std::string& name, const std::string& body)
    {
        return writeSigned("install/tutorials/lab/course/" + name + "/tutorial.dat",
                           "<tutorial>" + body + "<lighting/></tutorial>");
    }

    LintReport lint(const std::string& path)
    {
        LintReport report;
        lintPath(path, report);
        return report;
    }

    // Matches against "file: message", so one text can pin both the file and the message, as the
    // check for the lesson path plus "goal 1" does.
    static bool reports(const LintReport& report, const std::string& text)
    {
        for (const auto& [file, message] : report.problems)
            if ((file + ": " + message).find(text) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(LintTest, CleanLessonFolderPasses)
{
    // SCOPE_REMOVED is accepted as a goal area, and LIDOCAINE and NONE as actions, even though the
    // model defines no such names.
    const std::string file = lesson("good", R"(<scope value="adult.scope"/><scene><model file="airway.model"/></scene>
        <goals><goal id="1" area="Trachea"/><goal id="3" require_action="LIDOCAINE"/><goal id="4" require_action="NONE"/>
        <goal id="2" area="SCOPE_REMOVED"/></goals>)");
    const LintReport report = lint(path("install/tutorials/lab/course/good"));
    // The streamed message is built only when the check fails, so front() is read only when
    // problems is non-empty.
    EXPECT_TRUE(report.problems.empty()) << report.problems.front().first << ": " << report.problems.front().second;
    EXPECT_EQ(lintExitStatus(report), 0);
    EXPECT_EQ(lintExitStatus(lint(file)), 0);
}

TEST_F(LintTest, ProblemsAreReportedPerFile)
{
    // Unsigned on purpose: referencing it from the lesson must yield the invalid-signature error.
    writeRaw("install/media/models/unsigned.model", "<model/>\n");
    // A bend of 270 and a neck shorter than its tip each give a problem filed under odd.scope, not
    // under the lesson that uses it.
    writeSigned("install/media/scopes/odd.scope", R"(<scope><tube><max_bend up="270"/><length neck="1" tip="3"/>
        </tube></scope>)");
    lesson("bad", R"(<scope value="odd.scope"/><scene><model file="airway.model"/><model file="unsigned.model"/>
        </scene><oxygen_saturation><low_alarm value="120"/></oxygen_saturation>
        <view_setup><scope><allowed_entry_points><entry_point id_name="Ear"/></allowed_entry_points></scope>
        </view_setup><goals><goal id="1" area="Tracea" random_area_set="nope"/>
        <goal id="2" score="5"><multichoice question="Which?"><answer id="1" text="This" correct="true"/>
        </multichoice></goal><goal id="3" require_action="LIDOKAINE"/></goals>
        <segment_coverage><segment area="Trachea"/><segment area="RB11"/></segment_coverage>)");
    // Linting the whole tutorials root still reaches the lesson and the model and scope it
    // references.
    const LintReport report = lint(path("install/tutorials"));
    EXPECT_EQ(lintExitStatus(report), 1);
    const std::string lessonFile = path("install/tutorials/lab/course/bad/tutorial.dat");
    // Substrings, checked in any order; several come from a single goal, so each fault in a goal
    // is reported separately.
    const char* expected[] = {
        "ERROR: Invalid Signature for: ",
        "ERROR: undefined entry point name in tutorial: Ear",
        "allows no entry point",
        "goal 1 names the unknown area \"Tracea\"",
        "goal 1 names the unknown area set \"nope\"",
        "goal 2 asks a question but has no area or action, so it is never asked",
        "goal 3 requires the unknown action \"LIDOKAINE\", so it is never achieved",
        "segment_coverage segment \"RB11\" names the unknown area \"RB11\"",
        "oxygen low_alarm is 120, outside [0, 100]",
        "odd.scope: ERROR: scope",
        "odd.scope: max_bend up is 270",
    };
    for (const char* text : expected)
        EXPECT_TRUE(reports(report, text)) << text;
    EXPECT_TRUE(reports(report, lessonFile + ": goal 1"));
    // Trachea exists in airway.model, so only the RB11 segment may be reported.
    EXPECT_FALSE(reports(report, "segment \"Trachea\"")) << "an area the model has";
}

TEST_F(LintTest, SingleFilesAndExitStatuses)
{
    const std::string model = path("install/media/models/airway.model");
    EXPECT_EQ(lintExitStatus(lint(model)), 0);
    // The area has no radius attribute and the entry point E appears twice, which yields two
    // distinct problems.
    writeSigned("install/media/models/dup.model", R"(<model><areas><area id_name="A"/></areas><entry_points>
        <entry_point id_name="E"/><entry_point id_name="E"/></entry_points></model>)");
    const LintReport dup = lint(path("install/media/models/dup.model"));
    EXPECT_TRUE(reports(dup, "area \"A\" has a sphere without a positive radius"));
    EXPECT_TRUE(reports(dup, "entry point \"E\" is defined more than once"));

    // A near plane beyond the far plane is reported for the global config file.
    writeSigned("Zemora.config", R"(<config><clipping_planes near="5" far="1"/></config>)");
    EXPECT_TRUE(reports(lint(path("Zemora.config")), "clipping planes"));

    const std::string text = writeRaw("notes.txt", "hello");
    EXPECT_EQ(lintExitStatus(lint(text)), 1);

    // A path that does not exist yields status 2 rather than 1, with a "cannot be read" problem
    // under that path.
    const LintReport missing = lint(path("nothing-here"));
    EXPECT_EQ(lintExitStatus(missing), 2);
    EXPECT_TRUE(reports(missing, "nothing-here: cannot be read"));
}
