#include "sim/tissue/IndexData.h"

#include <cstdint>
#include <cstring>

#include "platform/Log.h"

namespace zemora {

namespace {

std::uint32_t indexAt(const unsigned char* bytes, std::size_t i, int width)
{
    if (width == 2) {
        std::uint16_t v;
        std::memcpy(&v, bytes + i * 2, 2);
        return v;
    }
    std::uint32_t v;
    std::memcpy(&v, bytes + i * 4, 4);
    return v;
}

} // namespace

std::vector<int> triangleListFromIndices(const void* data, std::size_t count, int bytesPerIndex,
                                         IndexTopology topology, int vertexCount, const std::string& meshName)
{
    std::vector<int> out;
    if ((bytesPerIndex != 2 && bytesPerIndex != 4) || topology == IndexTopology::Other || !data)
        return out;
    const auto* bytes = static_cast<const unsigned char*>(data);
    int dropped = 0;
    auto add = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto limit = static_cast<std::uint32_t>(vertexCount);
        if (a >= limit || b >= limit || c >= limit) {
            ++dropped;
            return;
        }
        out.push_back(static_cast<int>(a));
        out.push_back(static_cast<int>(b));
        out.push_back(static_cast<int>(c));
    };
    if (topology == IndexTopology::TriangleList) {
        out.reserve(count - count % 3);
        for (std::size_t i = 0; i + 2 < count; i += 3)
            add(indexAt(bytes, i, bytesPerIndex), indexAt(bytes, i + 1, bytesPerIndex),
                indexAt(bytes, i + 2, bytesPerIndex));
    } else {
        for (std::size_t i = 0; i + 2 < count; ++i) {
            std::uint32_t a = indexAt(bytes, i, bytesPerIndex);
            std::uint32_t b = indexAt(bytes, i + 1, bytesPerIndex);
            const std::uint32_t c = indexAt(bytes, i + 2, bytesPerIndex);
            if (a == b || b == c || a == c)
                continue;
            if (i % 2 == 1)
                std::swap(a, b);
            add(a, b, c);
        }
    }
    if (dropped > 0)
        logFormat("Warning: %d triangles of \"%s\" name vertices beyond its %d vertices; they are ignored.",
                  dropped, meshName.c_str(), vertexCount);
    return out;
}

} // namespace zemora
