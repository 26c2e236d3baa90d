#include "TissueFixtures.h"

#include <FreeImage.h>

#include <cmath>

namespace zemora::test {

MeshGeometry makeSheet(int nx, int ny, double spacing)
{
    MeshGeometry g;
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) {
            g.positions.push_back({(i - nx * 0.5) * spacing, (j - ny * 0.5) * spacing, 0.0});
            g.normals.push_back({0.0, 0.0, 1.0});
            g.texCoords.push_back({static_cast<float>(i) / nx, static_cast<float>(j) / ny});
        }
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const int a = j * (nx + 1) + i, b = a + 1, c = a + nx + 1, d = c + 1;
            g.indices.insert(g.indices.end(), {a, b, d, a, d, c});
        }
    return g;
}

MeshGeometry fromTriangleMesh(const TriangleMesh& mesh)
{
    MeshGeometry g;
    g.positions = mesh.positions;
    g.normals = mesh.normals;
    for (const auto& t : mesh.triangles)
        g.indices.insert(g.indices.end(), t.begin(), t.end());
    return g;
}

VertexCacheSource makeSource(MeshGeometry geometry, const SquishArea* area, double scopeRadius)
{
    VertexCacheSource s;
    s.material = "Tissue/Test";
    s.geometry = std::move(geometry);
    s.area = area;
    s.scopeRadius = scopeRadius;
    return s;
}

std::vector<TubePose> straightTube(const Vec3d& tip, const Vec3d& direction, int count)
{
    // The tube advances along its frame's -Z, like the scope model's.
    const Vec3d z = -direction;
    const Vec3d helper = std::abs(z.z) < 0.9 ? Vec3d{0.0, 0.0, 1.0} : Vec3d{0.0, 1.0, 0.0};
    const Vec3d x = normalised(cross(helper, z));
    const Quatd frame = Quatd::fromAxes(x, cross(z, x), z);
    std::vector<TubePose> out(count);
    for (int i = 0; i < count; ++i)
        out[i] = {tip - direction * static_cast<double>(i), frame};
    return out;
}

bool writePixelImage(const std::string& path, int r, int g, int b)
{
    FreeImage_Initialise(FALSE);
    FIBITMAP* bitmap = FreeImage_Allocate(1, 1, 24);
    RGBQUAD colour{static_cast<BYTE>(b), static_cast<BYTE>(g), static_cast<BYTE>(r), 0};
    FreeImage_SetPixelColor(bitmap, 0, 0, &colour);
    const bool saved = FreeImage_Save(FIF_PNG, bitmap, path.c_str(), 0);
    FreeImage_Unload(bitmap);
    return saved;
}

std::vector<TubePose> obliqueTube()
{
    return straightTube({0.0, 0.0, 0.0}, {std::sqrt(0.75), 0.0, -0.5}, 20);
}

} // namespace zemora::test
