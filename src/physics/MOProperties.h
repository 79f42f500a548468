// The MO's editable properties: what the MO record saves and what a broken
// piece takes over from its parent, in one assignment, so a new property is
// saved and inherited by adding it here.
//
// Three editable factors stay out: restitution, slipperiness and elasticity
// sit in the MO's solver cache line, which every contact reads. The
// private material and the sound sets own heap objects and are deep-copied.
#pragma once

#include <string>

namespace SLV {

struct MOProperties
{
    // A thickness not set yet; creation from a picture replaces it.
    static constexpr float UnsetThickness = 1.001f;

    // Read by every step: first, so they share the MO's first cache line.
    bool mAllCollisionsOFF = false;
    bool mApplyGravity = true;
    bool mDontBounceOffMOs = false;
    bool mDontBounceOffAssemblyLinked = true;
    bool mDontBounceOffTerrain = false;
    bool mAllowSleep = true;
    bool mDenySleepIfJointed = false;
    bool mBalancer = false;
    bool mBalancerOnlyInAssembly = true;
    bool mWheel = false;
    float mAirFriction = 0.006f;
    float mAirAngularFriction = 0.006f;
    float mRestitutionWithTerrain = 0.13f;

    // Collisions and looks.
    bool mDontCollideParticlesPercFlag = false;
    float mDontCollideParticlesPerc = 0.8f;
    bool mDontCollideParticlesSpeedFlag = false;
    // Squared.
    float mDontCollideParticlesSpeed = 10000.0f;
    bool mAtomizable = true;
    bool mInvisible = false;
    bool mStopsRayLight = false;

    // Mass and response.
    float mDensity = 1.0f;
    float mThickness = UnsetThickness;
    float mHollowness = 0.8f;
    float mHollownessBase = 0.8f;
    float mHollownessTune = 0.0f;
    float mInertiaMultiplier = 1.0f;
    bool mUsePhysicsMaterial = true;
    std::string mPhysicsMaterialName;
    float mHullWidth = 0.0f;
    float mHullRadius = 0.0f;

    // Denting and breaking.
    bool mAllowPlasticDeform = false;
    float mDeformPower = 10.0f;
    float mMinimalImpulseToDeform = 100.0f;
    float mBulletDeform = 1.0f;
    bool mAllowBreaking = true;
    float mMinimalImpulseToBreakHull = 300.0f;
    float mMinimalImpulseToBreakCore = 300.0f;
    float mBreakLineDirectionShifter = 0.0872665f;
    float mBreakLineRandomizer = 0.523599f;
    float mBreakMOToMoreParts = 2.0f;
    bool mAllowBreakCore = true;
    float mAfterBreakMulBreakForce = 2.0f;
    float mAfterBreakMulBreakParts = 0.5f;
    // Scripts also call it AllowHoles.
    bool mAllowWounds = true;
    bool mAllowBurning = true;
    bool mAllowMelting = true;

    // Scripts and drawing.
    float mStoredValueA = 2500.0f;
    float mStoredValueB = 300.0f;
    bool mFoot = false;
    bool mZOrderFront = false;
    bool mZOrderBack = false;
    float mMotionBlurIntensity = 1.0f;
};

}  // namespace SLV
