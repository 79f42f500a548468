// GL buffer objects of the vertex buffer pools. Every live buffer is counted
// per kind (count and bytes) so the renderer can show what the GPU holds.
#pragma once

#include <cstdint>

namespace SLV {

enum VertexBufferTypes : int32_t
{
    VertexBufferKind = 0,
    IndexBufferKind = 1,
    ResourceKindCount = 6,
};

class RendererResource
{
public:
    virtual ~RendererResource() = default;
};

template <typename Kinds>
class RendererResourceTemplate : public RendererResource
{
public:
    // Live count and byte total per kind; touched only by the thread that executes commands.
    static inline int32_t sCount[ResourceKindCount] = {};
    static inline int32_t sBytes[ResourceKindCount] = {};

protected:
    RendererResourceTemplate(int32_t kind, uint32_t bytes) : mResourceKind(kind), mResourceBytes(bytes)
    {
        ++sCount[kind];
        sBytes[kind] += static_cast<int32_t>(bytes);
    }
    ~RendererResourceTemplate() override
    {
        --sCount[mResourceKind];
        sBytes[mResourceKind] -= static_cast<int32_t>(mResourceBytes);
    }

private:
    int32_t mResourceKind;
    uint32_t mResourceBytes;
};

class RendererVertexBuffer : public RendererResourceTemplate<VertexBufferTypes>
{
protected:
    RendererVertexBuffer(int32_t kind, uint32_t bytes) : RendererResourceTemplate(kind, bytes) {}
};

class GLRendererVertexBuffer : public RendererVertexBuffer
{
public:
    // kind: VertexBufferKind or IndexBufferKind.
    GLRendererVertexBuffer(uint32_t size, int32_t kind) : RendererVertexBuffer(kind, size), mSize(size), mKind(kind) {}

    // GL_ARRAY_BUFFER for vertex data, GL_ELEMENT_ARRAY_BUFFER for indices.
    uint32_t GetTarget() const;

    uint32_t mSize;
    int32_t mKind;
    uint32_t mName = 0;
};

using VertexBufferStats = RendererResourceTemplate<VertexBufferTypes>;

}  // namespace SLV
