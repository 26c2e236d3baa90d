// Writes dented positions into the vertex buffer that holds a sub-mesh's position element, on the render thread.
// A CPU copy of the whole buffer is taken on first use; each run of dirty vertices is written into the copy in
// the element's own format and then into the buffer without discarding the rest of it.
#pragma once

#include <OGRE/OgreHardwareVertexBuffer.h>

#include <vector>

#include "sim/tissue/VertexCache.h"

namespace Ogre {
class VertexData;
}

namespace zemora {

class OgreVertexUploader : public VertexUploadSink {
public:
    explicit OgreVertexUploader(Ogre::VertexData* data);
    // False when the vertex data has no position element of three floats.
    bool valid() const { return static_cast<bool>(mBuffer); }
    void upload(int firstVertex, int count, const std::vector<float>& xyz) override;
    std::size_t bytesWritten() const { return mBytesWritten; }

private:
    Ogre::HardwareVertexBufferSharedPtr mBuffer;
    std::size_t mVertexStart = 0;
    std::size_t mVertexCount = 0;
    std::size_t mStride = 0;
    std::size_t mOffset = 0;
    std::vector<unsigned char> mShadow;
    std::size_t mBytesWritten = 0;
};

} // namespace zemora
