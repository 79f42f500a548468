// The long-lived set-up scene of the Lua fuzz targets: an MO, a joint, an
// assembly and a PS tree, with live and dead handles of each kind, the
// assembly's MO set, a construct and the blueprint records (each live and
// dead), the blueprint and a light bound by reference as globals, an edited
// blueprint with posed joints, two players (the first driving the
// assembly) and a deleted one, and "slv" when a game object exists. After
// each input only what it added is undone (objects beyond the scene's own,
// the globals); an input that deleted one of the scene's own objects has
// them made again.
#pragma once

#include <memory>
#include <string>
#include <unordered_set>

#include "script/AssemblyWrap.h"
#include "script/ControllerWrap.h"
#include "script/JointWrap.h"
#include "script/MOWrap.h"
#include "script/PSWrap.h"
#include "script/bind/ConstructWrap.h"

struct lua_State;

namespace SLV {

class Assembly;
class Controller;
class Joint;
class Light;
class MO;
class PS;
class Scene;

class HandleScene
{
public:
    HandleScene();
    ~HandleScene();

    // Runs the text in the scene's state, collects its errors, then undoes
    // what it added.
    void Run(const std::string& text);
    // Deletes what the inputs added since the last call; remakes everything
    // when one of the scene's own objects was deleted.
    void Undo();

    Scene& GetScene() { return *mScene; }
    lua_State* State() const;

private:
    void Make();
    void Bind();

    struct Handles
    {
        MOWrap mo;
        JointWrap joint;
        AssemblyWrap assembly;
        PSWrap ps;
    };

    std::unique_ptr<Scene> mScene;
    MO* mMO = nullptr;
    Joint* mJoint = nullptr;
    Assembly* mAssembly = nullptr;
    PS* mPS = nullptr;
    Light* mLight = nullptr;
    ConstructWrap mConstruct;
    ControllerWrap mPlayers[2];
    ControllerWrap mDeadPlayer;
    Handles mLive;
    Handles mDead;
    std::unordered_set<const MO*> mOwnMOs;
    std::unordered_set<const Joint*> mOwnJoints;
    std::unordered_set<const Assembly*> mOwnAssemblies;
    std::unordered_set<const PS*> mOwnPSs;
};


}  // namespace SLV
