// The script's value of an engine object that no slot names (a light, a
// material, a sound set, a construct, a set inside an assembly): its address
// with the serial of the object, or of the owner it lives and dies inside.
// The address is read only while that serial is live, so a value a script
// kept past its object never touches freed memory; a use after the object
// died takes the one dead path of every handle.
#pragma once

#include <cstdint>

#include "foundation/ObjectSerial.h"
#include "script/CountedHandle.h"

namespace SLV {

class Scene;

template <typename T>
struct CheckedRef : CountedHandle<CheckedRef<T>>
{
    CheckedRef() = default;
    CheckedRef(T* object, uint64_t serial, Scene* scene)
        : mObject(object), mSerial(object ? serial : 0), mScene(object ? scene : nullptr)
    {
    }

    T* mObject = nullptr;     // read only while mSerial is live
    uint64_t mSerial = 0;     // the object's serial or its owner's
    Scene* mScene = nullptr;  // whose Lua error ring hears of a use after death
};

// The Lua class name of each kind, for its dead-object message: a kind adds
// its line here.
template <typename T>
struct CheckedRefClass;
#define SLV_CHECKED_REF_CLASS(Key, Type, Name) \
    Key Type;                             \
    template <>                           \
    struct CheckedRefClass<Type>          \
    {                                     \
        static constexpr const char* kName = Name; \
    };
SLV_CHECKED_REF_CLASS(struct, BPAddedToControllerInfo, "BPAddedToControllerInfo")
SLV_CHECKED_REF_CLASS(class, Blueprint, "Blueprint")
SLV_CHECKED_REF_CLASS(class, Camera, "Camera")
SLV_CHECKED_REF_CLASS(class, Construct, "Construct")
SLV_CHECKED_REF_CLASS(struct, JointsSet, "JointsSet")
SLV_CHECKED_REF_CLASS(class, Light, "Light")
SLV_CHECKED_REF_CLASS(class, Material, "Material")
SLV_CHECKED_REF_CLASS(class, MOsSet, "MOsSet")
SLV_CHECKED_REF_CLASS(class, SoundSet, "SoundSet")
SLV_CHECKED_REF_CLASS(class, SoundSetMan, "SoundSetMan")
SLV_CHECKED_REF_CLASS(class, TO, "TO")
#undef SLV_CHECKED_REF_CLASS

// A reference to an object that carries its own serial; null gives the
// reference of no object.
template <typename T>
CheckedRef<T> RefOf(T* object, Scene* scene)
{
    return object ? CheckedRef<T>(object, object->mSerial.Get(), scene) : CheckedRef<T>();
}

// A reference to an object that dies with its owner (whose serial is given).
template <typename T>
CheckedRef<T> RefInside(T* object, uint64_t ownerSerial, Scene* scene)
{
    return CheckedRef<T>(object, ownerSerial, scene);
}

// The object, or null without a report (text forms, equality).
template <typename T>
T* Find(const CheckedRef<T>& ref)
{
    return ref.mObject && IsObjectSerialLive(ref.mSerial) ? ref.mObject : nullptr;
}

// "attempt to dereference a nil <class> object" into the scene's error ring.
void ReportDeadReference(Scene* scene, const char* className);

// The object, or null after the dead path (a reference of no object is silent).
template <typename T>
T* Get(const CheckedRef<T>& ref)
{
    if (T* object = Find(ref))
        return object;
    if (ref.mObject)
        ReportDeadReference(ref.mScene, CheckedRefClass<T>::kName);
    return nullptr;
}

}  // namespace SLV
