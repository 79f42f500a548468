/*
 * Maps a buffer's kind to the target it is bound to.
 */
#include "render/gl/VertexBuffer.h"

#include <GL/gl.h>

namespace SLV {

uint32_t GLRendererVertexBuffer::GetTarget() const
{
    // Any kind but IndexBufferKind yields GL_ARRAY_BUFFER.
    return mKind == IndexBufferKind ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
}

}  // namespace SLV
