#include "ContentFixture.h"

#include <tinyxml.h>

#include "content/DefinitionLoader.h"

using namespace zemora;
using namespace zemora::test;

namespace {

std::string attribute(const TiXmlElement* e, const char* name)
{
    const char* v = e ? e->Attribute(name) : nullptr;
    return v ? v : "<none>";
}

int countChildren(const TiXmlElement* e, const char* name)
{
    int n = 0;
    for (const TiXmlElement* c = e->FirstChildElement(name); c; c = c->NextSiblingElement(name))
        ++n;
    return n;
}

const TiXmlElement* childWith(const TiXmlElement* e, const char* name, const char* attr, const std::string& value)
{
    for (const TiXmlElement* c = e->FirstChildElement(name); c; c = c->NextSiblingElement(name))
        if (attribute(c, attr) == value)
            return c;
    return nullptr;
}

}  // namespace

class DefinitionLoaderTest : public ContentTest {
protected:
    const TiXmlElement* load(const std::string& file, const char* root = "scope", bool signature = true)
    {
        return loadDefinition(mDocument, signature, mFolder.str(), file, root);
    }
    TiXmlDocument mDocument;
};

TEST_F(DefinitionLoaderTest, LoadFailuresAreLoggedAndReturnNull)
{
    writeRaw("unsigned.dat", "<scope/>\n");
    writeSigned("other.dat", "<model/>\n");
    writeRaw("broken.dat", "<scope><a></scope>\n");
    const struct {
        const char* file;
        bool signature;
        const char* message;  // "" when nothing is logged
    } cases[] = {
        {"missing.dat", true, "ERROR: Failed to load/parse"},
        {"broken.dat", false, "ERROR: Failed to load/parse"},
        {"unsigned.dat", true, "ERROR: Invalid Signature for: \""},
        {"other.dat", true, ""},
    };
    for (const auto& c : cases) {
        mLog.clear();
        EXPECT_EQ(load(c.file, "scope", c.signature), nullptr) << c.file;
        if (*c.message)
            EXPECT_TRUE(mLog.contains(c.message)) << c.file;
        else
            EXPECT_TRUE(mLog.lines().empty()) << c.file;
    }
    EXPECT_TRUE(mLog.lines().empty());
    mLog.clear();
    load("unsigned.dat");
    EXPECT_TRUE(mLog.contains("ERROR: Invalid Signature for: \"" + mFolder.str() + "unsigned.dat\""));
    EXPECT_NE(load("unsigned.dat", "scope", false), nullptr);
}

TEST_F(DefinitionLoaderTest, TwoDefaultsFilesAndOwnContentLayer)
{
    writeSigned("a.dat", R"(<scope><item id_name="k" colour="a" size="a"/><item id_name="onlyA" v="1"/></scope>)");
    writeSigned("b.dat", R"(<scope><item id_name="k" colour="b" weight="b"/><item id_name="onlyB"/></scope>)");
    writeSigned("main.dat", R"(<scope name="main" defaults=" a.dat | b.dat "><item id_name="k" colour="own"/></scope>)");
    const TiXmlElement* root = load("main.dat");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(attribute(root, "name"), "main");
    const TiXmlElement* k = childWith(root, "item", "id_name", "k");
    EXPECT_EQ(attribute(k, "colour"), "own");
    EXPECT_EQ(attribute(k, "size"), "a");
    EXPECT_EQ(attribute(k, "weight"), "b");
    EXPECT_NE(childWith(root, "item", "id_name", "onlyA"), nullptr);
    EXPECT_NE(childWith(root, "item", "id_name", "onlyB"), nullptr);
    EXPECT_EQ(countChildren(root, "item"), 3);
    EXPECT_TRUE(mLog.lines().empty());
}

TEST_F(DefinitionLoaderTest, SiblingsWithoutIdentity)
{
    writeSigned("one.dat", R"(<scope><tube v="default"/></scope>)");
    writeSigned("two.dat", R"(<scope><tube v="first"/><tube v="second"/></scope>)");
    writeSigned("pair.dat", R"(<scope defaults="one.dat"><tube w="own1"/><tube w="own2"/></scope>)");
    writeSigned("single.dat", R"(<scope defaults="two.dat"><tube w="own"/></scope>)");

    const TiXmlElement* pair = load("pair.dat");
    ASSERT_NE(pair, nullptr);
    ASSERT_EQ(countChildren(pair, "tube"), 2);
    EXPECT_EQ(attribute(pair->FirstChildElement("tube"), "v"), "default");
    EXPECT_EQ(attribute(pair->FirstChildElement("tube"), "w"), "own1");
    EXPECT_EQ(attribute(pair->FirstChildElement("tube")->NextSiblingElement("tube"), "w"), "own2");

    mLog.clear();
    const TiXmlElement* single = load("single.dat");
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(mLog.lines().size(), 1u);
    EXPECT_TRUE(mLog.contains("there can be only one!"));
    EXPECT_EQ(attribute(single->FirstChildElement("tube"), "w"), "own");
    EXPECT_EQ(attribute(single->FirstChildElement("tube"), "v"), "first");
}

TEST_F(DefinitionLoaderTest, DuplicateIdentityInOneFileIsReported)
{
    writeSigned("d.dat", R"(<scope><b id="1"/></scope>)");
    writeSigned("dup.dat", R"(<scope defaults="d.dat"><b id="1" x="1"/><b id="1" x="2"/></scope>)");
    const TiXmlElement* root = load("dup.dat");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(mLog.contains("Multiple sibling elements with the same name \"b\" and id \"1\""));
    EXPECT_EQ(countChildren(root, "b"), 2);
}

TEST_F(DefinitionLoaderTest, RemovalDirectives)
{
    writeSigned("d.dat", R"(<scope><area id_name="x"/><area id_name="y"/><sphere/><sphere/></scope>)");
    const struct {
        const char* directive;
        int areas;
        int spheres;
    } cases[] = {
        {R"(<REMOVE_MATCHING_DEFAULT_LOADED_ELEMENTS type="area"/>)", 1, 2},
        {R"(<REMOVE_MATCHING_DEFAULT_LOADED_ELEMENTS type="area" id="x"/>)", 2, 2},
        {R"(<REMOVE_MATCHING_DEFAULT_LOADED_ELEMENTS type="sphere" id="ALL"/>)", 3, 0},
        {R"(<REMOVE_MATCHING_DEFAULT_LOADED_ELEMENTS type="nothing"/>)", 3, 2},
    };
    for (const auto& c : cases) {
        // The element's own area "z" is merged after the removals, so it always survives.
        writeSigned("r.dat", std::string(R"(<scope defaults="d.dat"><area id_name="z"/>)") + c.directive + "</scope>");
        const TiXmlElement* root = load("r.dat");
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(countChildren(root, "area"), c.areas) << c.directive;
        EXPECT_EQ(countChildren(root, "sphere"), c.spheres) << c.directive;
        EXPECT_NE(childWith(root, "area", "id_name", "z"), nullptr);
    }
}

TEST_F(DefinitionLoaderTest, NestedRemovalsReachMatchingChildren)
{
    writeSigned("d.dat", R"(<scope><tube><len id_name="a"/><len id_name="b"/></tube></scope>)");
    writeSigned("r.dat", R"(<scope defaults="d.dat"><tube><REMOVE_MATCHING_DEFAULT_LOADED_ELEMENTS type="len"
                            id="a"/></tube></scope>)");
    const TiXmlElement* root = load("r.dat");
    ASSERT_NE(root, nullptr);
    const TiXmlElement* tube = root->FirstChildElement("tube");
    EXPECT_EQ(childWith(tube, "len", "id_name", "a"), nullptr);
    EXPECT_NE(childWith(tube, "len", "id_name", "b"), nullptr);
}

TEST_F(DefinitionLoaderTest, FaultyDefaultsEntriesAreSkipped)
{
    writeSigned("good.dat", R"(<scope><g/></scope>)");
    writeSigned("model.dat", R"(<model><m/></model>)");
    writeRaw("unsigned.dat", "<scope><u/></scope>\n");
    writeSigned("main.dat", R"(<scope defaults="missing.dat|model.dat|unsigned.dat|good.dat"><own/></scope>)");
    const TiXmlElement* root = load("main.dat");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->FirstChildElement("g"), nullptr);
    EXPECT_NE(root->FirstChildElement("own"), nullptr);
    EXPECT_EQ(root->FirstChildElement("m"), nullptr);
    EXPECT_EQ(root->FirstChildElement("u"), nullptr);
    EXPECT_TRUE(mLog.contains("Error loading defaults file \""));
    EXPECT_TRUE(mLog.contains("missing.dat\" while parsing \"main.dat\"."));
    EXPECT_TRUE(mLog.contains("does not contain \"scope\" element while parsing \"main.dat\"."));
    EXPECT_TRUE(mLog.contains("unsigned.dat\""));
    EXPECT_TRUE(mLog.contains("ERROR: Invalid Signature for: \""));
}

TEST_F(DefinitionLoaderTest, DefaultsCyclesAreCutWithAnError)
{
    writeSigned("self.dat", R"(<scope defaults="self.dat"><own/></scope>)");
    writeSigned("a.dat", R"(<scope defaults="b.dat"><fromA/></scope>)");
    writeSigned("b.dat", R"(<scope defaults="sub/../a.dat"><fromB/></scope>)");
    writeSigned("c.dat", R"(<scope defaults="a.dat|a.dat"><fromC/></scope>)");
    const struct {
        const char* file;
        std::vector<const char*> children;
    } cases[] = {
        {"self.dat", {"own"}},
        {"a.dat", {"fromA", "fromB"}},
        {"c.dat", {"fromA", "fromB", "fromC"}},  // naming one file twice is no cycle
    };
    for (const auto& c : cases) {
        mLog.clear();
        const TiXmlElement* root = load(c.file);
        ASSERT_NE(root, nullptr) << c.file;
        for (const char* name : c.children)
            EXPECT_NE(root->FirstChildElement(name), nullptr) << c.file << " " << name;
        EXPECT_TRUE(mLog.contains("is already being expanded")) << c.file;
    }
}

TEST_F(DefinitionLoaderTest, LongDefaultsChainsStopAtAFixedDepth)
{
    for (int i = 0; i < 40; ++i)
        writeSigned("d" + std::to_string(i) + ".dat", "<scope defaults=\"d" + std::to_string(i + 1) + ".dat\"><c" +
                                                          std::to_string(i) + "/></scope>");
    const TiXmlElement* root = load("d0.dat");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->FirstChildElement("c0"), nullptr);
    EXPECT_NE(root->FirstChildElement("c31"), nullptr);
    EXPECT_EQ(root->FirstChildElement("c32"), nullptr);
    EXPECT_TRUE(mLog.contains("nests more than 32 files deep"));
}

TEST_F(DefinitionLoaderTest, DefaultsNamesAreRelativeToTheirOwnFile)
{
    writeSigned("shared/base.dat", R"(<scope defaults="deeper/root.dat"><base/></scope>)");
    writeSigned("shared/deeper/root.dat", R"(<scope><root/></scope>)");
    writeSigned("lesson/main.dat", R"(<scope defaults="../shared/base.dat"/>)");
    const TiXmlElement* root = loadDefinition(mDocument, true, mFolder.str() + "lesson", "main.dat", "scope");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->FirstChildElement("base"), nullptr);
    EXPECT_NE(root->FirstChildElement("root"), nullptr);
    EXPECT_TRUE(mLog.lines().empty());
}

TEST_F(DefinitionLoaderTest, DeepNestingIsRefusedNotOverflowed)
{
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    writeRaw("deep.dat", deep);
    EXPECT_EQ(load("deep.dat", "a", false), nullptr);
    EXPECT_TRUE(mLog.contains("ERROR: Failed to load/parse"));
}

TEST_F(DefinitionLoaderTest, RootPeeks)
{
    const struct {
        const char* xml;
        const char* priority;
    } priorities[] = {
        {R"(<tutorial priority="5"/>)", "0005"},
        {R"(<tutorial priority="-3"/>)", "9998"},
        {R"(<tutorial priority="10000"/>)", "9999"},
        {R"(<tutorial/>)", "9998"},
        {R"(<tutorial priority="x"/>)", "9998"},
    };
    for (const auto& c : priorities)
        EXPECT_EQ(readDefinitionPriority(writeRaw("p.dat", c.xml)), c.priority) << c.xml;
    EXPECT_EQ(readDefinitionPriority(path("missing.dat")), "9998");

    const std::string file = writeRaw("t.dat", R"(<tutorial id="L1" fallback_folder="lab:/base/lesson">
        <description value="first"/><description value="second"/></tutorial>)");
    EXPECT_EQ(readDefinitionId(file), "L1");
    EXPECT_EQ(readDefinitionDescription(file), "first");
    EXPECT_EQ(readFallbackFolder(file), "../../tutorials/lab/base/lesson");
    EXPECT_EQ(readDefinitionId(path("missing.dat")), "");
}
