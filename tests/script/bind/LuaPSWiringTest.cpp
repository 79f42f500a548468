// The wiring of the Lua class "PS" as a whole: every getter reads the
// setting its setter writes, and every method of a handle whose PS is gone
// answers its neutral value.
#include <gtest/gtest.h>
#include <luabind/class_info.hpp>

#include <string>

#include "common/PSTreeFixture.h"
#include "gameplay/SceneContent.h"
#include "script/bind/SoundWrap.h"

namespace SLV {
namespace {

// Drives a PS object through Lua chunks held as C++ strings, and compares the text that Run hands
// back with an expected string. The round-trip test loads a table of setting names and kinds, then
// runs a second chunk that builds the method names from it, writes all the values and reads them
// back. The other test binds a handle, deletes the object behind it and calls the methods that
// class_info reports. Both chunks collect the names of failing methods instead of stopping at the
// first, so an empty list means success. Objects reach the chunks as Lua globals, which therefore
// must be set before the chunk that uses them runs.
class LuaPSWiringTest : public test::PSTreeFixture
{
};

// Lua name after Get/Set, and the kind of value: b bool, i integer, f float,
// s text, v VectorF, c ColorRGBA, r ColorRGB, p IntervalF.
const char* const kRoundTrips =
    "rows = {"
"{'Layer','i'},{'DeleteWhenEmpty','b'},{'SwitchEmittingONOnSpawn','b'},{'EmittingOnEveryFrame','b'},"
    "{'EmittingCount','i'},{'ParticleEmittingAlsoBoom','b'},{'EmitBoomCancel','f'},"
    "{'EmitBoomRotateDirection','f'},{'EmittingInterval','p'},{'EmittingDelay','p'},{'EmittingStop','p'},"
    "{'Position','v'},{'Line','v'},{'Scattering','f'},{'ParticleStartPosition','i'},{'AlignToGrid','b'},"
    "{'LockParticlesToPSPosition','b'},{'LockPSPositionToCamera','b'},{'PosShiftByCamera','v'},"
    "{'GlowSizeMultiply','b'},{'GlowColor1','c'},{'GlowColor2','c'},{'FinalGlowAlphaMultiplier','i'},"
    "{'GlowColorCopy','b'},{'GlowAlphaCopy','b'},{'GlowStretch','f'},{'GlowFlipY','b'},"
    "{'TrailPercentage','f'},{'RenderTrailInScene','b'},{'RenderTrailInLightMap','b'},"
    "{'RenderTrailAboveAll','b'},{'TrailLength','f'},{'TrailWidth','f'},{'TrailMulWidth','b'},"
    "{'TrailColor1','c'},{'TrailColor2','c'},{'TrailInheritRGB','b'},{'TrailInheritAlpha','b'},"
    "{'GlowSize','p'},{'TrailByDistance','p'},{'UseOriginalTextureSize','b'},{'StartFrameIsRandom','b'},"
    "{'Color1','c'},{'Color2','c'},{'ParticleFlipY','b'},{'ParticleStretch','f'},"
    "{'FrameAnimBackward','b'},{'RenderInScene','b'},{'RenderInLightMap','b'},{'RenderAboveAll','b'},"
    "{'DrawWireFrame','b'},{'FrameAnimLoopType','i'},{'ColorBlinkColor1Random','b'},"
    "{'ColorBlinkColor2Random','b'},{'ColorBlinkColor1','r'},{'ColorBlinkColor2','r'},"
    "{'AlphaBlinkAlpha1Random','b'},{'AlphaBlinkAlpha2Random','b'},{'FadeAlphaFadeIn','p'},"
    "{'FadeAlphaStayIn','p'},{'FadeAlphaFadeOut','p'},{'FrameAnimFPS','p'},{'ColorBlinkInterval','p'},"
    "{'AlphaBlinkInterval','p'},{'ParticleWeight','f'},{'ParticleRecoil','f'},{'BounceOffTerrain','b'},"
    "{'BounceOffMOs','b'},{'BounceAngleRandomChangeOnTerrain','f'},{'BounceAngleRandomChangeOnMO','f'},"
    "{'DontBounceOffAssemblyLinked','b'},{'DisappearAfterFirstBounce','b'},{'DoBulletDeform','b'},"
    "{'BulletDeformPower','f'},{'Sharpness','f'},{'AllowEffectDent','b'},{'AllowEffectHoles','b'},"
    "{'BulletBounceEffDir','f'},{'AcidMeltSpeed','f'},{'ExplosionRadius','f'},{'ExplosionPower','f'},"
    "{'ExplosionBreakRadius','f'},{'ExplosionBreakPower','f'},{'ExplosionDelay','f'},"
    "{'ExplodeWhenDies','b'},{'ExplodeWhenBooms','b'},{'BounceRestitution','p'},"
    "{'BounceOrSlideCoef','p'},{'GravityVector','v'},{'UseSceneGravity','b'},{'GravityToPointPoint','v'},"
    "{'GravityToPointPower','f'},{'AngleTrackerType','i'},{'AngleTrackerPower','f'},"
    "{'AngleTrackerStartIndex','i'},{'AngleTrackerRandomStartIndex','b'},{'DoMoveByLinkedMO','b'},"
    "{'DoRotateByLinkedMO','b'},{'DoRotateLineByLinkedMO','b'},{'RenderBehindLinkedMO','b'},"
    "{'DoInheritMOVelocity','b'},{'DeleteParticlesWhenUnlinked','b'},{'BoomWhenParentPSBooms','b'},"
    "{'BoomWhenParentPSBoomsCopyPSPosition','b'},{'BoomWhenParentPSBoomsCopyPSLine','b'},"
    "{'BoomWhenParentPSBoomsSetPSDirByParent','b'},{'BoomWhenParentParticleDies','b'},"
    "{'BoomWhenParentParticleDiesIncludeVelocity','b'},"
    "{'BoomWhenParentParticleDiesSetPSDirByParticle','b'},{'BoomWhenParentParticleBounces','b'},"
    "{'BoomWhenParentParticleBouncesIncludeVelocity','b'},"
    "{'BoomWhenParentParticleBouncesSetPSDirByParticle','b'},{'BoomWhenParentParticleCreated','b'},"
    "{'BoomWhenParentParticleCreatedIncludeVelocity','b'},"
    "{'BoomWhenParentParticleCreatedSetPSDirByParticle','b'},{'BoomWhenParentMakesTrail','b'},"
    "{'BoomWhenParentMakesTrailMulSize','b'},{'BoomWhenParentMakesTrailIncludeVelocity','b'},"
    "{'SwitchEmittingONWhenParentBooms','b'},{'EmitByTimeWhenParentPSCopyPos','b'},"
    "{'EmitByTimeWhenParentPSCopyLine','b'},{'EmitByTimeOnEveryParentParticle','b'},"
    "{'EmitByTimeOnEveryParentParticleIncludeVelocity','b'},{'StartDirection','f'},{'StartSpeed','f'},"
    "{'ScatteringNeck','f'},{'LifeTime','p'},{'SizingBy','p'},{'AirFrictionCoef','p'},"
    "{'FinalAlphaMultiplier','i'},{'ParticleRotationStyle','i'},{'FrameAnimDelay','f'},"
    "{'GlowRotationStyle','i'},{'Blender','i'},{'GlowBlender','i'},{'TrailBlender','i'},"
    "{'AlphaBlinkAlpha1','i'},{'AlphaBlinkAlpha2','i'},{'SceneGravityRatio','f'},{'AcidPower','f'},"
    "{'HeatOnCollide','f'},{'HeatOnFly','f'},{'MOLinkLocalPoint','v'},{'MOLinkDirection','f'},"
    "{'Name','s'},{'SoundEventBoom','s'},{'SoundEventBoomFail','s'},{'SoundEventStartEmit','s'},"
    "{'SoundEventStopEmit','s'},{'SoundEventEmitOne','s'},{'SoundEventBounce','s'},"
    "{'SoundEventEmitLoop','s'},{'SoundEventBoomsEmitLoop','s'},{'ScalingRatio','f'},"
    "{'ScalingRatioSize','f'},{'ScalingRatioStartSpeed','f'},{'ScalingRatioEmitByTime','f'},"
    "{'ScalingRatioBoomCount','f'},{'ScalingRatioSizing','f'},{'ScalingRatioFadeAlpha','f'},"
    "{'ScalingRatioAirFriction','f'},{'ScalingRatioWeight','f'},{'ScalingRatioRecoil','f'},"
    "{'ScalingRatioStretch','f'},{'MetalsPerParticle','f'},{'CarbonPerParticle','f'},"
    "{'WaterPerParticle','f'},{'SiliconPerParticle','f'},{'AuriumPerParticle','f'},{'DoFadeAlpha','b'},"
    "{'IsLaser','b'},{'DoFrameAnim','b'},{'DoSizing','b'},{'DoColorBlink','b'},{'DoAlphaBlink','b'},"
    "{'ExcludeMOVelocityForRotation','b'},{'GlowRenderInScene','b'},{'GlowRenderInLightMap','b'},"
    "{'GlowRenderAboveAll','b'},{'AllowTrail','b'},{'AllowTrailByDistance','b'},{'DoVectorGravity','b'},"
    "{'DoGravityToPoint','b'},{'DoAirFriction','b'},{'DoAngleTracker','b'},"
    "{'AllowSleepingParticles','b'},{'ReportCollidedMOs','b'},{'IncludeInScene','b'},{'Hidden','b'},"
    "{'CopyScalingRatioFromParent','b'},{'EmitByTimeWhenParentPSCopyStartSpeed','b'},"
    "{'EmitByTimeWhenParentPSCopyStartDirection','b'},"
    "}";

// Each row gets a value of its own (k is its place), all written first and
// read back after: a getter that reads another setting sees that one's value.
const char* const kRoundTripCheck = R"(
local function value(kind, k)
  if kind == 'b' then return k % 2 == 0 end
  if kind == 'i' then return 10 + k end
  if kind == 'f' then return k + 0.25 end
  if kind == 's' then return 'n' .. k end
  if kind == 'v' then return VectorF(k, -k) end
  if kind == 'c' then return ColorRGBA(k, k + 1, k + 2, k + 3) end
  if kind == 'r' then return ColorRGB(k, k + 1, k + 2) end
  if kind == 'p' then return IntervalF(k, k + 0.5) end
end
local function text(kind, v)
  if kind == 'v' then return v.mX .. ',' .. v.mY end
  if kind == 'c' then return v.mRed .. ',' .. v.mGreen .. ',' .. v.mBlue .. ',' .. v.mAlpha end
  if kind == 'r' then return v.mRed .. ',' .. v.mGreen .. ',' .. v.mBlue end
  if kind == 'p' then return v.mMinValue .. ',' .. v.mMaxValue end
  return tostring(v)
end
for k, row in ipairs(rows) do ps['Set' .. row[1]](ps, value(row[2], k)) end
local wrong = ''
for k, row in ipairs(rows) do
  local got = text(row[2], ps['Get' .. row[1]](ps))
  local want = text(row[2], value(row[2], k))
  if got ~= want then wrong = wrong .. row[1] .. '=' .. got .. '(' .. want .. ') ' end
end
return wrong
)";

// A new setting with a Get/Set pair needs only a row with its name and kind letter; a new kind
// also needs a branch in value, and one in text if it isn't a plain Lua value. Inserting a row
// shifts the values of the rows after it, but the wanted text is computed from the same k, so
// nothing else needs editing. The fractions used, .25 and .5, are exact in binary, so they survive
// storage as float and compare equal as text.
TEST_F(LuaPSWiringTest, EveryGetterReadsWhatItsSetterWrote)
{
    // The starting name and position don't affect the results, because the Name and Position rows
    // overwrite both before anything is read back.
    PS* ps = NewPS("plain", {50.0f, 60.0f});
    Bind("ps", ps);
    // The chunk assigns rows without local, so the table stays a global that the next chunk can
    // loop over. It returns nothing, hence "nil". This is an ASSERT because the check below has no
    // meaning without the table.
    ASSERT_EQ(Run(kRoundTrips), "nil");
    // Returns one entry per mismatch, as name=got(wanted). GlowColor1 is row 21 and is set to
    // 21,22,23,24, while GlowColor2 is row 22 and is set to 22,23,24,25. If the getter of
    // GlowColor2 read GlowColor1, the result would hold "GlowColor2=21,22,23,24(22,23,24,25) ".
    // Both sides pass through text, so the way Lua prints numbers can't cause a difference.
    EXPECT_EQ(Run(kRoundTripCheck), "");
    // The settings with one end per setter, and the names that are not Get/Set pairs.
    EXPECT_EQ(Run("ps:SetEmitBoomCountMin(3) ps:SetEmitBoomCountMax(8) ps:SetEmittingIntervalMin(0.5)"
                  " ps:SetEmittingIntervalMax(0.75) ps:SetStartSpeedMulMin(2) ps:SetStartSpeedMulMax(4)"
                  " ps:SetSizeOnStartMin(5) ps:SetSizeOnStartMax(6) ps:SetMiniMapPS(true)"
                  " local c, i, m, s = ps:GetEmitBoomCount(), ps:GetEmittingInterval(), ps:GetStartSpeedMul(),"
                  " ps:GetSizeOnStart()"
                  " return c.mMinValue .. c.mMaxValue .. i.mMinValue .. i.mMaxValue .. m.mMinValue .. m.mMaxValue"
                  " .. s.mMinValue .. s.mMaxValue .. tostring(ps:IsMiniMapPS())"),
              "380.50.752456true");
    // Single-component setters, tried over what the round trip left behind: Position was row 12,
    // so (12, -12), and Line row 13, so (13, -13). Setters without effect would give "12-13" here,
    // not "79".
    EXPECT_EQ(Run("ps:SetPositionX(7) ps:SetLineY(9) return ps:GetPosition().mX .. ps:GetLine().mY"), "79");
}

// Tries each argument list in turn until the method takes one; the result
// must be neutral. Lists the methods no argument list fitted, and those
// that answered something else.
const char* const kDeadCheck = R"(
local lists = {
  {}, {0}, {true}, {'x'}, {VectorF(1, 1)}, {IntervalF(1, 2)}, {VectorI(2, 2)}, {ColorRGBA(1, 2, 3, 4)},
  {ColorRGB(1, 2, 3)}, {'x', 'y'}, {0.5, 1.5}, {'x', 1.5}, {sound},
}
local function neutral(v)
  local t = type(v)
  if t == 'nil' then return true end
  if t == 'number' then return v == 0 end
  if t == 'boolean' then return v == false end
  if t == 'string' then return v == '' end
  local fields = {'mX', 'mY', 'mMinValue', 'mMaxValue', 'mRed', 'mGreen', 'mBlue', 'mAlpha'}
  local seen = false
  for _, f in ipairs(fields) do
    local ok, x = pcall(function() return v[f] end)
    if ok and x ~= nil then
      seen = true
      if x ~= 0 then return false end
    end
  end
  return seen
end
local unfitted, answered, count = '', '', 0
for name, _ in pairs(class_info(dead).methods) do
  if name ~= 'type' and name:sub(1, 2) ~= '__' then
    local fitted = false
    for _, args in ipairs(lists) do
      local ok, r = pcall(function() return dead[name](dead, table.unpack(args)) end)
      if ok then
        fitted = true
        count = count + 1
        if not neutral(r) then answered = answered .. name .. ' ' end
        break
      end
    end
    if not fitted then unfitted = unfitted .. name .. ' ' end
  end
end
return count .. '|' .. unfitted .. '|' .. answered
)";

// Methods are found by enumeration, so a newly bound one is covered without an edit here unless
// its arguments match none of the lists; then its name shows up as unfitted and a list must be
// added. A call with the wrong arguments raises a Lua error, which pcall catches before the next
// list is tried. Only the first list that fits is used. A returned object counts as neutral when
// at least one of the probed fields exists and all those found are 0, so a new value type needs
// its field names added there.
TEST_F(LuaPSWiringTest, EveryMethodOfAGoneHandleAnswersItsNeutralValue)
{
    // Registers the Lua function class_info, which kDeadCheck calls to get the method table.
    luabind::bind_class_info(Lua().mLuaState);
    PS* ps = NewPS("gone", {0.0f, 0.0f});
    // Must come before the deletion: the handle has to be made from a living PS and then outlast
    // it.
    Bind("dead", ps);
    // Fills the last argument list, {sound}. With the global unset that list would be empty, the
    // same as the first one, and methods taking a sound would be reported as unfitted.
    luabind::globals(Lua().mLuaState)["sound"] = SoundWrap{};
    // From here on the object is reached only through the Lua handle, no longer through ps.
    test::Shared<SceneContent>().DeletePS(ps);
    const std::string result = Run(kDeadCheck);
    // The result has the form count|unfitted|answered. For "412||" the first bar is at index 3, so
    // count is "412" and the rest is "||".
    const std::string count = result.substr(0, result.find('|'));
    // Guards against an enumeration that finds little or nothing: an empty method table would give
    // "0||" and pass the next check.
    EXPECT_GT(std::stoi(count), 400) << result;
    // Two adjacent bars mean both lists are empty. On failure the printed result names the
    // methods, unfitted ones between the bars and wrongly answering ones after the second.
    EXPECT_EQ(result.substr(result.find('|')), "||") << result;
    // One entry, counted once per call.
    ASSERT_EQ(Lua().GetErrorCount(), 1);
    // Entry 0 is read only after the ASSERT has shown that it exists. The count of 1 also shows
    // that the argument mismatches caught by pcall added no entry with another text.
    EXPECT_EQ(Lua().GetErrorEntry(0).mText, "Attempt to dereference a nil PS object.");
    // The loop skips type because its answer isn't neutral: it still gives the class name on a
    // gone handle, so it is checked by itself.
    EXPECT_EQ(Run("return dead:type()"), "PS");
}

}  // namespace
}  // namespace SLV
