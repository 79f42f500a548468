// One linked shader program with the uniform locations the handlers set.
#pragma once

#include <cstdint>

namespace SLV {

struct ShaderProgram
{
    uint32_t mProgram = 0;
    uint32_t mVertexShader = 0;
    uint32_t mFragmentShader = 0;
    uint8_t mProjectionUploaded = 0;
    uint8_t mModelviewUploaded = 0;
    int32_t mTex0 = -1;
    int32_t mTex1 = -1;
    int32_t mGammaInv = -1;
    int32_t mParallaxShift = -1;
    int32_t mParallaxScale = -1;
    int32_t mMapSizInv = -1;
    int32_t mColorMul = -1;
    int32_t mProjection = -1;
    int32_t mModelview = -1;
};

// Vertex attribute arrays: the index every program binds its attribute's name to.
enum VertexAttribute : int
{
    AttributePosition = 0,    // "position"
    AttributeColor = 1,       // "vertexColor"
    AttributeUV = 2,          // "texCoord"
    AttributeSecondColor = 3, // "fogColor", read by the fog programs
    AttributeCount = 4,
};

// Table indices of the twelve programs.
enum ShaderProgramIndex : int32_t
{
    ProgramStandard = 0,
    ProgramStandardOneChannel = 1,
    ProgramStandardNoTexture = 2,
    ProgramStandardParallaxed = 3,
    ProgramLightMap = 4,
    ProgramLightMapParallaxed = 5,
    ProgramDiscoveryMapRender = 6,
    ProgramLightMapColorFog = 7,
    ProgramColorFog = 8,
    ProgramDiscoveryMapLightRender = 9,
    ProgramLightMapRender = 10,
    ProgramScreenshotRender = 11,
    ProgramCount = 12,
};

}  // namespace SLV
