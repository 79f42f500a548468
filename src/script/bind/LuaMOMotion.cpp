// The class "MO": pose and velocities, frames and points, the gravity frame,
// pushes, forces and the balancer.
#include "physics/MO.h"
#include "physics/MOSettings.h"
#include "script/bind/detail/LuaMOParts.h"
#include "script/handles/MOCalls.h"

namespace SLV {

namespace {

// Passes its arguments on unchanged. As a free function it stands beside the shorter form below,
// and both are registered as PushMOAtWorldPoint.
void PushAtWorldPoint(MO& mo, VectorF point, VectorF velocity, float mass) { mo.PushAtWorldPoint(point, velocity, mass); }
// The script form without a mass: it pushes as the full form does with a mass of 1, so leaving out
// the mass is not the same as passing 0.
void PushAtWorldPointOne(MO& mo, VectorF point, VectorF velocity) { mo.PushAtWorldPoint(point, velocity, 1.0f); }
// The local-point twin of PushAtWorldPointOne, with the same mass of 1, so both script methods
// treat a missing mass alike.
void PushAtLocalPointOne(MO& mo, VectorF point, VectorF velocity)
{
    // The namespace is written out because the using directive for MORules is inside
    // AddMOMotionMethods and does not reach here.
    MORules::PushAtLocalPoint(mo, point, velocity, 1.0f);
}

}  // namespace

// In the table, PushAtWorldPoint is the wrapper of this file, while PushAtLocalPoint comes from
// MORules through the using directive. Adding a function of the same name and signature to both
// places would make the bare name ambiguous.
void AddMOMotionMethods(luabind::class_<MOWrap>& mo)
{
    using namespace MORules;
    // Position and orientation are read separately but set by one call in this table, so a script
    // that wants to move an MO without turning it has to pass the current orientation along. The
    // two accelerations can be read and added to, but the table binds no setter for them.
    // Velocities have both forms: the Set methods and the Add methods. Of the setters, those for
    // air friction and the balancer's angle and power name a field directly through MOWriteNumber,
    // while SetVelocity and SetAngularVelocity run functions, so a plain field write is no
    // substitute for them.
    mo.def("GetPosition", MORead<&MO::mPosition>)
        .def("GetOrientation", MORead<&MO::mOrientation>)
        .def("SetPositionAndOrientation", MOCall<&SetPositionAndOrientation>)
        .def("GetVelocity", MORead<&MO::mVelocity>)
        .def("SetVelocity", MOCall<&SetVelocity>)
        .def("AddVelocity", MOCall<&MO::AddVelocity>)
        .def("GetAngularVelocity", MORead<&MO::mAngularVelocity>)
        .def("SetAngularVelocity", MOCall<&MO::SetAngularVelocity>)
        .def("AddAngularVelocity", MOCall<&AddMOAngularVelocity>)
        .def("GetAvgVelocity5frames", MOCall<&MO::GetAvgVelocity5frames>)
        .def("GetAvgAngularVelocity5frames", MOCall<&MO::GetAvgAngularVelocity5frames>)
        .def("GetAcceleration", MORead<&MO::mAcceleration>)
        .def("AddAcceleration", MOCall<&AddAcceleration>)
        .def("AddAccelerationRotatedByGravity", MOCall<&MO::AddAccelerationRotatedByGravity>)
        .def("GetAngularAcceleration", MORead<&MO::mAngularAcceleration>)
        .def("AddAngularAcceleration", MOCall<&AddAngularAcceleration>)
        .def("GetAirFriction", MORead<&MO::mAirFriction>)
        .def("SetAirFriction", MOWriteNumber<&MO::mAirFriction, "AirFriction">)
        .def("GetAirAngularFriction", MORead<&MO::mAirAngularFriction>)
        .def("SetAirAngularFriction", MOWriteNumber<&MO::mAirAngularFriction, "AirAngularFriction">)
        .def("GetLocalPointFromWorldPoint", MOCall<&MO::GetLocalPointFromWorldPoint>)
        .def("GetWorldPointFromLocalPoint", MOCall<&MO::GetWorldPointFromLocalPoint>)
        .def("GetVelocityOfLocalPoint", MOCall<&MO::GetVelocityOfLocalPoint>)
        .def("GetVelocityOfWorldPoint", MOCall<&MO::GetVelocityOfWorldPoint>)
        .def("GetRelativeGroundSpeed", MOCall<&MO::GetRelativeGroundSpeed>)
        .def("GetRelativeGroundSpeedX", MOCall<&MO::GetRelativeGroundSpeedX>)
        .def("GetGravityVector", MORead<&MO::mGravityVector>)
        .def("GetGravityVectorAngle", MOCall<&GetGravityVectorAngle>)
        .def("GetGravityVectorAngleRad", MOCall<&GetGravityVectorAngleRad>)
        .def("RotateAngleForGravity", MOCall<&RotateAngleForGravity>)
        .def("UnRotateAngleForGravity", MOCall<&MO::UnRotateAngleForGravity>)
        .def("RotateVectorForGravity", MOCall<&MO::RotateVectorForGravity>)
        .def("UnRotateVectorForGravity", MOCall<&MO::UnRotateVectorForGravity>)
        .def("PushMOAtWorldPoint", MOCall<&PushAtWorldPoint>)
        .def("PushMOAtWorldPoint", MOCall<&PushAtWorldPointOne>)
        .def("PushMOAtLocalPoint", MOCall<&PushAtLocalPoint>)
        .def("PushMOAtLocalPoint", MOCall<&PushAtLocalPointOne>)
        .def("ForceMOAtWorldPoint", MOCall<&MO::ForceAtWorldPoint>)
        .def("ForceMOAtLocalPoint", MOCall<&ForceAtLocalPoint>)
        .def("PullTest", MOCall<&MO::PullTest>)
        .def("PullTest2", MOCall<&PullTest2>)
        .def("PullTest3", MOCall<&PullTest3>)
        .def("PullTest4", MOCall<&PullTest4>)
        .def("GetBalancer", MORead<&MO::mBalancer>)
        .def("SetBalancer", MOWrite<&MO::mBalancer>)
        .def("GetBalanceToAngle", MORead<&MO::mBalanceToAngle>)
        .def("SetBalanceToAngle", MOWriteNumber<&MO::mBalanceToAngle, "BalanceToAngle">)
        .def("GetBalancerPower", MORead<&MO::mBalancerPower>)
        .def("SetBalancerPower", MOWriteNumber<&MO::mBalancerPower, "BalancerPower">)
        .def("GetBalancerStyle2", MORead<&MO::mBalancerStyle2>)
        .def("SetBalancerStyle2", MOWrite<&MO::mBalancerStyle2>);
}

}  // namespace SLV
