/*
 * Reads a lesson's scene tree, and recursively every model definition file it places, into a
 * SceneDefinition. SceneReader walks the nodes, and each `model` element becomes a placement
 * appended to the scene's models. That placement's file is then loaded and read, and its areas may
 * place further models, so reading recurses through readPlacement, loadModel, readModel and
 * readAreas. Areas, path segments and entry points from every model collect in scene-wide lists
 * that refer to placements by index. A stack of the files being read stops a model from nesting
 * itself.
 */
#include "content/SceneDefinition.h"

#include <tinyxml.h>

#include <algorithm>

#include "content/DefinitionLoader.h"
#include "content/ValueReaders.h"
#include "platform/Log.h"

namespace zemora {

namespace {

std::string trim(const std::string& text)
{
    // Strips spaces, tabs and line ends from both ends; text of only whitespace gives an empty
    // string.
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

struct SceneReader {
    // The reader holds only references; it lives for one load call and must not outlive the scene,
    // channels or folder it was given.
    SceneDefinition& mScene;
    const PhysiologyChannels& mChannels;
    const std::string& mFolder;
    std::vector<std::string> mLoading;  // model files being read, outermost first, so a model cannot contain itself

    bool loadModel(int index);
    void readModel(int index, const TiXmlElement* root);
    int readPlacement(const TiXmlElement* element, const Vector3& defaultOffset);
    void readAreas(const TiXmlElement* areas, int owner);
    void readNode(const TiXmlElement* element, SceneNodeDefinition& node);
};

int SceneReader::readPlacement(const TiXmlElement* element, const Vector3& defaultOffset)
{
    ModelPlacement p;
    p.offset = defaultOffset;
    readString(element, "file", p.file);
    // Offset and orientation are read from the element's own attributes first, and from an
    // `offset` or `orientation` child only when those don't read; defaultOffset is the offset's
    // starting value.
    if (readVector3(element, p.offset) != kRead)
        readVector3(element->FirstChildElement("offset"), p.offset);
    if (readYawPitchRoll(element, p.orientation) != kRead)
        readYawPitchRoll(element->FirstChildElement("orientation"), p.orientation);
    // A `scale` attribute scales all three axes alike; otherwise a `scale` child may give them per
    // axis.
    float scale = 1.0f;
    if (readFloat(element, "scale", scale) == kRead)
        p.scale = {scale, scale, scale};
    else
        readVector3(element->FirstChildElement("scale"), p.scale);
    mScene.models.push_back(std::move(p));
    // The index is taken before loadModel, which can append further placements and reallocate
    // models, so later access goes through the index.
    const int index = static_cast<int>(mScene.models.size()) - 1;
    loadModel(index);
    // Areas under the placement element belong to this placement too and are read after the model
    // file's own areas, even when the file failed to load.
    readAreas(element->FirstChildElement("areas"), index);
    return index;
}

void SceneReader::readAreas(const TiXmlElement* areas, int owner)
{
    if (!areas)
        return;
    for (const TiXmlElement* e = areas->FirstChildElement("area"); e; e = e->NextSiblingElement("area")) {
        std::string name;
        readString(e, "id_name", name);
        // Areas with the same name merge: their spheres and attached models add up, and
        // owningModel becomes the latest owner.
        AreaDefinition& area = mScene.areas[name];  // map references survive later insertions
        area.name = name;
        area.owningModel = owner;
        for (const TiXmlElement* s = e->FirstChildElement("sphere"); s; s = s->NextSiblingElement("sphere")) {
            Sphere sphere;
            readFloat(s, "x", sphere.centre.x);
            readFloat(s, "y", sphere.centre.y);
            readFloat(s, "z", sphere.centre.z);
            readFloat(s, "radius", sphere.radius);
            area.spheres.push_back(sphere);
        }
        // With no `sphere` children, the area element's own x, y, z and radius give one sphere;
        // this fallback is skipped when an earlier area of the same name already added spheres.
        if (area.spheres.empty()) {
            Sphere sphere;
            readFloat(e, "x", sphere.centre.x);
            readFloat(e, "y", sphere.centre.y);
            readFloat(e, "z", sphere.centre.z);
            readFloat(e, "radius", sphere.radius);
            area.spheres.push_back(sphere);
        }
        for (const TiXmlElement* m = e->FirstChildElement("model"); m; m = m->NextSiblingElement("model")) {
            // An attached model without its own offset sits at the mean of the area's sphere
            // centres: spheres at (0, 0, 0) and (4, 2, 0) give (2, 1, 0).
            Vector3 mean;
            for (const Sphere& s : area.spheres) {
                mean.x += s.centre.x / static_cast<float>(area.spheres.size());
                mean.y += s.centre.y / static_cast<float>(area.spheres.size());
                mean.z += s.centre.z / static_cast<float>(area.spheres.size());
            }
            const int attached = readPlacement(m, mean);
            mScene.areas[name].attachedModels.push_back(attached);
        }
    }
}

void SceneReader::readNode(const TiXmlElement* element, SceneNodeDefinition& node)
{
    readString(element, "name", node.name);
    readYawPitchRoll(element->FirstChildElement("orientation"), node.orientation);
    readVector3(element->FirstChildElement("offset"), node.offset);
    readVector3(element->FirstChildElement("scale"), node.scale);
    // Models under a node start from the node's offset when they give none.
    for (const TiXmlElement* m = element->FirstChildElement("model"); m; m = m->NextSiblingElement("model"))
        node.models.push_back(readPlacement(m, node.offset));
    for (const TiXmlElement* c = element->FirstChildElement("node"); c; c = c->NextSiblingElement("node")) {
        // The child is appended before it is read, and the recursive call adds only to that
        // child's own children, so the reference from back() stays valid.
        node.children.emplace_back();
        readNode(c, node.children.back());
    }
}

void readMeshes(const TiXmlElement* meshes, const PhysiologyChannels& channels, ModelDefinition& model)
{
    for (const TiXmlElement* e = meshes->FirstChildElement("mesh"); e; e = e->NextSiblingElement("mesh")) {
        MeshDefinition mesh;
        readString(e, "id_name", mesh.name);
        readString(e, "file", mesh.file);
        readString(e, "physics", mesh.physics);
        std::string flags;
        readString(e, "flags", flags);
        size_t start = 0;
        // Flags are split at commas and trimmed; the loop runs once past the last comma, so
        // "BLOOD, SALIVA" yields "BLOOD" then "SALIVA", and empty flags yield one empty token that
        // matches nothing.
        while (start <= flags.size()) {
            const size_t comma = flags.find(',', start);
            const std::string flag = trim(flags.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            mesh.blood |= flag == "BLOOD";
            mesh.saliva |= flag == "SALIVA";
            start = comma == std::string::npos ? flags.size() + 1 : comma + 1;
        }
        readString(e, "supported_anim", mesh.supportedAnimations);
        for (const TiXmlElement* s = e->FirstChildElement("sub_mesh"); s; s = s->NextSiblingElement("sub_mesh")) {
            SubMeshDefinition sub;
            // A sub_mesh with an id_name attribute, or lacking either id_index or assign_name, is
            // skipped.
            if (s->Attribute("id_name") || readInt(s, "id_index", sub.index) != kRead ||
                readString(s, "assign_name", sub.assignName) != kRead)
                continue;
            readString(s, "material", sub.material);
            readString(s, "material_external", sub.materialExternal);
            mesh.subMeshes.push_back(sub);
        }
        // Pose files depend on supportedAnimations and file, so this runs after both are read.
        assignPoseFiles(mesh.supportedAnimations, mesh.file, channels, mesh.poseFiles);
        model.meshes.push_back(std::move(mesh));
    }
}

bool readProperty(const TiXmlElement* e, MaterialProperty& p)
{
    readString(e, "id_name", p.name);
    // The first form that reads decides the type, in this order: float, the four named text kinds,
    // a colour, then x, y, z, w; with none, false is returned and readMaterials drops the
    // property.
    if (readFloat(e, "float", p.value) == kRead) {
        p.type = MaterialPropertyType::Float;
        return true;
    }
    const std::pair<const char*, MaterialPropertyType> named[] = {
        {"texture", MaterialPropertyType::Texture},
        {"image_map", MaterialPropertyType::ImageMap},
        {"vertex_data", MaterialPropertyType::VertexData},
        {"vector_displacement_map", MaterialPropertyType::VectorDisplacementMap},
    };
    for (const auto& [attribute, type] : named) {
        if (readString(e, attribute, p.text) == kRead) {
            p.type = type;
            return true;
        }
    }
    Colour c;
    if (readColour(e, c) == kRead) {
        p.type = MaterialPropertyType::Vector;
        p.vector[0] = c.r, p.vector[1] = c.g, p.vector[2] = c.b, p.vector[3] = c.a;
        return true;
    }
    Quaternion q;  // x, y, z and an optional w that stays 1
    if (readQuaternionXyzw(e, q) == kRead) {
        p.type = MaterialPropertyType::Vector;
        p.vector[0] = q.x, p.vector[1] = q.y, p.vector[2] = q.z, p.vector[3] = q.w;
        return true;
    }
    return false;
}

void readMaterials(const TiXmlElement* materials, ModelDefinition& model)
{
    for (const TiXmlElement* e = materials->FirstChildElement("material"); e; e = e->NextSiblingElement("material")) {
        MaterialDefinition material;
        readString(e, "id_name", material.name);
        readString(e, "parent", material.parent);
        for (const TiXmlElement* p = e->FirstChildElement("property"); p; p = p->NextSiblingElement("property")) {
            MaterialProperty property;
            if (readProperty(p, property))
                material.properties.push_back(std::move(property));
        }
        model.materials.push_back(std::move(material));
    }
}

void readSquishiness(const TiXmlElement* squishiness, ModelDefinition& model)
{
    for (const TiXmlElement* e = squishiness->FirstChildElement("squish_area"); e;
         e = e->NextSiblingElement("squish_area")) {
        std::string material;
        readString(e, "id_material", material);
        if (material.empty())
            continue;
        SquishArea* area = nullptr;
        for (SquishArea& a : model.squishAreas)
            if (a.material == material)
                area = &a;
        // Elements naming the same material share one SquishArea, so squishAreas keeps one entry
        // per material; a later element overrides only the defaults it gives and appends its
        // zones.
        if (!area) {
            model.squishAreas.emplace_back();
            area = &model.squishAreas.back();
            area->material = material;
        }
        readFloat(e, "default_value", area->defaultValue);
        readFloat(e, "default_collision_factor", area->defaultCollisionFactor);
        readBool(e, "collidable", area->collidable);
        for (const TiXmlElement* z = e->FirstChildElement("squish_zone"); z; z = z->NextSiblingElement("squish_zone")) {
            SquishZone zone;
            // Each zone starts from the area defaults as read so far, so a later default_value for
            // the same material does not change zones read earlier.
            zone.value = area->defaultValue;
            zone.collisionFactor = area->defaultCollisionFactor;
            readHexColour(z, "id_color", zone.colour, 1.0f);
            readFloat(z, "value", zone.value);
            readFloat(z, "collision_factor", zone.collisionFactor);
            readString(z, "name", zone.name);
            readBool(z, "internal_cavity", zone.internalCavity);
            std::string solver;
            // An unknown solver name is logged and the zone keeps the default solver.
            if (readString(z, "solver", solver) == kRead) {
                if (solver == "CYLINDER")
                    zone.solver = SolverFlavour::Cylinder;
                else if (solver == "SHEET")
                    zone.solver = SolverFlavour::Sheet;
                else if (solver != "DEFAULT")
                    logMessage("Error: Invalid solverflavor when parsing squishiness solver: " + solver);
            }
            area->zones.push_back(zone);
        }
    }
}

// True when making `parent` the parent of `child` would close a loop of segments starting on each other.
bool closesLoop(const std::vector<PathSegment>& segments, int child, int parent)
{
    // Walks the parent chain from `parent`; meeting `child` means a loop. With segment 0 already
    // starting on segment 1, making 0 the parent of 1 walks 0 then 1 and returns true; a segment
    // as its own parent is caught at once. The step limit ends the walk on any chain.
    for (int at = parent, steps = 0; at >= 0 && steps <= static_cast<int>(segments.size()); at = segments[at].parent, ++steps)
        if (at == child)
            return true;
    return false;
}

void readPath(const TiXmlElement* path, std::vector<PathSegment>& segments)
{
    // segments is scene-wide, so this path's entries begin at `first`, after those of models read
    // earlier.
    const size_t first = segments.size();
    // All segments are created before any start is read, so a start may name a segment later in
    // the same path.
    for (const TiXmlElement* e = path->FirstChildElement("segment"); e; e = e->NextSiblingElement("segment")) {
        PathSegment segment;
        readInt(e, "id", segment.id);
        segments.push_back(segment);
    }
    size_t index = first;
    for (const TiXmlElement* e = path->FirstChildElement("segment"); e; e = e->NextSiblingElement("segment"), ++index) {
        PathSegment& segment = segments[index];
        readString(e, "name", segment.name);
        readVector3Text(e, "end", segment.end);
        std::string start;
        readString(e, "start", start);
        const size_t colon = start.find(':');
        // A start without a colon is a point; hasStartPoint records whether it parsed.
        if (colon == std::string::npos) {
            segment.hasStartPoint = readVector3Text(e, "start", segment.start) == kRead;
            continue;
        }
        // A start of "3:0.5" puts the segment on the first segment in the scene list with id 3,
        // with fraction 0.5; an unparsable start or unknown id leaves it with neither parent nor
        // start point.
        int parentId = 0;
        double fraction = 0.0;
        if (!parseInteger(start.substr(0, colon), parentId) || !parseDouble(start.substr(colon + 1), fraction))
            continue;
        for (size_t i = 0; i < segments.size(); ++i) {
            if (segments[i].id != parentId)
                continue;
            // A parent that would lead back to this segment is refused and logged, so following
            // parents always ends.
            if (closesLoop(segments, static_cast<int>(index), static_cast<int>(i))) {
                logFormat("Error: path segment %d would start on itself through segment %d; start ignored.",
                          segment.id, parentId);
            } else {
                segment.parent = static_cast<int>(i);
                segment.parentFraction = static_cast<float>(fraction);
            }
            break;
        }
    }
}

void readEntryPoints(const TiXmlElement* entryPoints, int model, std::vector<EntryPoint>& list)
{
    for (const TiXmlElement* e = entryPoints->FirstChildElement("entry_point"); e;
         e = e->NextSiblingElement("entry_point")) {
        EntryPoint point;
        point.model = model;
        readString(e, "id_name", point.name);
        readVector3(e->FirstChildElement("tip_position"), point.tipPosition);
        readYawPitchRoll(e->FirstChildElement("orientation"), point.orientation);
        readFloat(e->FirstChildElement("random_offset"), "value", point.randomOffset);
        readFloat(e->FirstChildElement("fog"), "none_before", point.fogNoneBefore);
        readFloat(e->FirstChildElement("splatters"), "none_before", point.splattersNoneBefore);
        readFloat(e->FirstChildElement("oxygen"), "restrict_after", point.oxygenRestrictAfter);
        list.push_back(point);
    }
}

}  // namespace

bool SceneReader::loadModel(int index)
{
    const std::string file = mScene.models[index].file;
    // Only files on the current chain of nested loads count: the same file placed twice side by
    // side loads twice, while a file placing itself, directly or deeper, is refused.
    if (std::find(mLoading.begin(), mLoading.end(), file) != mLoading.end()) {
        logFormat("ERROR: model \"%s\" is placed inside itself; the inner placement stays empty.", file.c_str());
        return false;
    }
    TiXmlDocument document;
    // root points into the local document, so readModel must copy everything it needs before this
    // returns.
    const TiXmlElement* root = loadDefinition(document, true, mFolder, file, "model");
    if (!root)
        return false;
    mLoading.push_back(file);
    readModel(index, root);
    mLoading.pop_back();
    return true;
}

void SceneReader::readModel(int index, const TiXmlElement* root)
{
    // The definition is built in a local and moved in by index at the end, because readAreas can
    // append placements and reallocate mScene.models meanwhile.
    ModelDefinition model;
    model.loaded = true;
    readString(root, "name", model.name);
    if (const TiXmlElement* e = root->FirstChildElement("meshes"))
        readMeshes(e, mChannels, model);
    if (const TiXmlElement* e = root->FirstChildElement("materials"))
        readMaterials(e, model);
    // The model file's areas are owned by this placement; the placement element's own `areas` are
    // read afterwards by readPlacement.
    readAreas(root->FirstChildElement("areas"), index);
    if (const TiXmlElement* e = root->FirstChildElement("squishiness"))
        readSquishiness(e, model);
    if (const TiXmlElement* e = root->FirstChildElement("velmor_path"))
        readPath(e, mScene.segments);
    if (const TiXmlElement* e = root->FirstChildElement("entry_points"))
        readEntryPoints(e, index, mScene.entryPoints);
    mScene.models[index].definition = std::move(model);
}

int SceneDefinition::findEntryPoint(const std::string& name) const
{
    // The first entry point with the name wins; -1 when none has it.
    for (size_t i = 0; i < entryPoints.size(); ++i)
        if (entryPoints[i].name == name)
            return static_cast<int>(i);
    return -1;
}

void loadSceneDefinition(SceneDefinition& scene, const TiXmlElement* sceneElement, const PhysiologyChannels& channels,
                         const std::string& modelFolder)
{
    if (!sceneElement)
        return;
    SceneReader reader{scene, channels, modelFolder, {}};
    reader.readNode(sceneElement, scene.root);
}

bool loadModelDefinition(SceneDefinition& scene, int modelIndex, const PhysiologyChannels& channels,
                         const std::string& modelFolder)
{
    // A fresh reader starts with an empty loading stack.
    SceneReader reader{scene, channels, modelFolder, {}};
    return reader.loadModel(modelIndex);
}

void readModelDefinition(SceneDefinition& scene, int modelIndex, const TiXmlElement* root,
                         const PhysiologyChannels& channels, const std::string& modelFolder)
{
    // The stack is seeded with the placement's own file, since it is not read through loadModel,
    // so the model still cannot place itself.
    SceneReader reader{scene, channels, modelFolder, {scene.models[modelIndex].file}};
    reader.readModel(modelIndex, root);
}

}  // namespace zemora
