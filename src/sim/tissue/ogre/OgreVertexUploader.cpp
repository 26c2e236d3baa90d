#include "sim/tissue/ogre/OgreVertexUploader.h"

#include <OGRE/OgreVertexIndexData.h>

#include <algorithm>
#include <cstring>

namespace zemora {

OgreVertexUploader::OgreVertexUploader(Ogre::VertexData* data)
{
    if (!data)
        return;
    const Ogre::VertexElement* element = data->vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
    if (!element || element->getType() != Ogre::VET_FLOAT3)
        return;
    mBuffer = data->vertexBufferBinding->getBuffer(element->getSource());
    mVertexStart = data->vertexStart;
    mVertexCount = data->vertexCount;
    mStride = mBuffer->getVertexSize();
    mOffset = element->getOffset();
}

void OgreVertexUploader::upload(int firstVertex, int count, const std::vector<float>& xyz)
{
    if (!mBuffer || firstVertex < 0 || count <= 0)
        return;
    const std::size_t first = static_cast<std::size_t>(firstVertex);
    const std::size_t n = std::min(static_cast<std::size_t>(count), mVertexCount > first ? mVertexCount - first : 0);
    if (n == 0 || xyz.size() < n * 3)
        return;
    if (mShadow.empty()) {
        mShadow.resize(mBuffer->getSizeInBytes());
        mBuffer->readData(0, mShadow.size(), mShadow.data());
    }
    const std::size_t begin = (mVertexStart + first) * mStride;
    for (std::size_t v = 0; v < n; ++v)
        std::memcpy(mShadow.data() + begin + v * mStride + mOffset, &xyz[v * 3], 3 * sizeof(float));
    mBuffer->writeData(begin, n * mStride, mShadow.data() + begin, false);
    mBytesWritten += n * mStride;
}

} // namespace zemora
