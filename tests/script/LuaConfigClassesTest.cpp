// The engine settings and the user configuration as scripts see them, through
// the globals slvcfg and cfg of a state opened while both objects exist.
#include "foundation/File.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "physics/Joint.h"
#include "physics/JointSettings.h"

#include "common/ScriptState.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

namespace SLV {
namespace {

class LuaConfigClassesTest : public ::testing::Test
{
protected:
    template <typename T>
    T Run(const std::string& script)
    {
        return mScript.Return<T>(script.c_str());
    }
    void Do(const std::string& script) { Run<bool>(script + " return true"); }
    // The message of a call that must fail.
    std::string Failure(const std::string& script)
    {
        EXPECT_FALSE(mScript.mLua.RunString(script, true)) << script;
        std::string error;
        mScript.mLua.GetError(error);
        return error;
    }

    SLVConfig mOptions;
    UserConfig mConfig;
    test::ScriptState mScript;
};

TEST_F(LuaConfigClassesTest, TheNamedFloatsAreTheJointSettings)
{
    struct Case
    {
        const char* mName;
        float* mSetting;
    };
    const Case cases[] = {
        {"JointSoftSpring", &mOptions.mJointSoftSpring},
        {"JointSoftSpringTime", &mOptions.mJointSoftSpringTime},
        {"JointGearCorrection", &mOptions.mJointGearCorrection},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        const std::string name = std::string("'") + c.mName + "'";
        *c.mSetting = 0.125f;
        EXPECT_EQ(Run<float>("return slvcfg:GetFloat(" + name + ")"), 0.125f);
        Do("slvcfg:SetFloat(" + name + ", 0.75)");
        EXPECT_EQ(*c.mSetting, 0.75f);
    }
    // A joint told to solve softly takes the time the script set.
    Joint joint;
    Do("slvcfg:SetFloat('JointSoftSpringTime', 1.5)");
    JointRules::SolveSoftlyNow(joint);
    EXPECT_EQ(joint.mSolveSoftlyTime, 1.5f);

    // Names are exact: another case or an unknown name reads 0 and writes nothing.
    Do("slvcfg:SetFloat('jointsoftspring', 9) slvcfg:SetFloat('Elasticity', 9) slvcfg:SetFloat('', 9)");
    EXPECT_EQ(mOptions.mJointSoftSpring, 0.75f);
    EXPECT_EQ(mOptions.mElasticity, 0.2f);
    EXPECT_EQ(Run<float>("return slvcfg:GetFloat('jointsoftspring') + slvcfg:GetFloat('Elasticity')"), 0.0f);
    EXPECT_EQ(Run<std::string>("return tostring(slvcfg)"), "Engine configuration");
}

TEST_F(LuaConfigClassesTest, FourSeparateStoresAndTheNeutralValueRemoves)
{
    // A new configuration may hold values of its own.
    const int32_t ints = mConfig.mIntKeys.count;
    const int32_t bools = mConfig.mBoolKeys.count;
    Do("cfg:SetInt('lives_left', 5)");
    EXPECT_EQ(Run<int>("return cfg:GetInt('lives_left')"), 5);
    // The stores are separate: the other three know no such name.
    EXPECT_EQ(Run<std::string>("return cfg:GetString('lives_left')"), "");
    EXPECT_EQ(Run<float>("return cfg:GetFloat('lives_left')"), 0.0f);
    EXPECT_FALSE(Run<bool>("return cfg:GetBool('lives_left')"));
    Do("cfg:SetString('lives_left', 'many') cfg:SetFloat('lives_left', 2.5) cfg:SetBool('lives_left', true)");
    EXPECT_EQ(Run<std::string>("return cfg:GetString('lives_left') .. cfg:GetInt('lives_left') .. "
                               "cfg:GetFloat('lives_left') .. tostring(cfg:GetBool('lives_left'))"),
              "many52.5true");

    // Each neutral value removes the name from its own store only; the next
    // saved configuration holds it no more.
    Do("cfg:SetInt('lives_left', 0)");
    EXPECT_EQ(mConfig.mIntKeys.count, ints);
    EXPECT_EQ(Run<std::string>("return cfg:GetString('lives_left')"), "many");
    Do("cfg:SetString('lives_left', '') cfg:SetFloat('lives_left', 0) cfg:SetBool('lives_left', false)");
    File saved;
    mConfig.Serialize(saved);
    EXPECT_EQ(saved.GetBufferAsString().find("lives_left"), std::string::npos);

    // False on an absent name changes nothing.
    Do("cfg:SetBool('absent', false)");
    EXPECT_EQ(mConfig.mBoolKeys.count, bools);
    EXPECT_EQ(Run<std::string>("return tostring(cfg)"), "User configuration");
}

TEST_F(LuaConfigClassesTest, WrongArgumentsMatchNoForm)
{
    const int32_t stored = mConfig.mIntKeys.count + mConfig.mStringKeys.count + mConfig.mBoolKeys.count;
    for (const char* call : {"cfg:SetInt('n')", "cfg:SetInt({}, 1)", "cfg:GetString(cfg)", "slvcfg:SetFloat('n')",
                             "slvcfg:GetFloat({})", "cfg:SetBool('n', 'yes')"})
        EXPECT_NE(Failure(call).find("No matching overload found, candidates:"), std::string::npos) << call;
    EXPECT_EQ(mConfig.mIntKeys.count + mConfig.mStringKeys.count + mConfig.mBoolKeys.count, stored);
    // Neither class can be made or compared by a script.
    EXPECT_FALSE(mScript.mLua.RunString("return UserConfig()", true));
    std::string ignored;
    mScript.mLua.GetError(ignored);
}

}  // namespace
}  // namespace SLV
