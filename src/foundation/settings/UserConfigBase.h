// The general store of named values that scripts keep in the user
// configuration. Each kind keeps two parallel lists, keys and values, in the
// order the keys were first set. Setting the kind's "zero" value removes the
// key instead of storing it, so an absent key and a zero read the same.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/BasicArray.h"
#include "foundation/StringArray.h"

namespace SLV {

class UserConfigBase
{
public:
    UserConfigBase() = default;
    UserConfigBase(const UserConfigBase&) = delete;
    UserConfigBase& operator=(const UserConfigBase&) = delete;

    // Getters give "", 0, 0.0 or false for an unknown key.
    std::string GetString(const std::string& key) const;
    int32_t GetInt(const std::string& key) const;
    float GetFloat(const std::string& key) const;
    bool GetBool(const std::string& key) const;

    // Setters add the key at the end or replace its value in place; "", 0,
    // a float that is neither below nor above 0 (0.0, -0.0, NaN) and false
    // remove the key.
    void SetString(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, int32_t value);
    void SetFloat(const std::string& key, float value);
    void SetBool(const std::string& key, bool value);

    StringArray mStringKeys;
    StringArray mStringValues;
    StringArray mIntKeys;
    BasicArray<int32_t> mIntValues;
    StringArray mFloatKeys;
    BasicArray<float> mFloatValues;
    StringArray mBoolKeys;
    BasicArray<uint8_t> mBoolValues;
};

}  // namespace SLV
