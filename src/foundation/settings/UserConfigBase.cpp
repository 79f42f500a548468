/*
 * Keeps string, int, float and bool values by name, each kind in a key list and a value list
 * matched by index. Getters look the key up and fall back to the kind's zero value, while setters
 * remove, replace or append. Int, float and bool share the templates below; strings follow the
 * same steps by hand because their values sit in a StringArray.
 */
#include "foundation/settings/UserConfigBase.h"

namespace SLV {

namespace {

int FindKey(const StringArray& keys, const std::string& key)
{
    return keys.Find(key, keys.count);
}

// Keys and values stay parallel: both lists lose or gain the same index.
template <typename T>
void RemoveKeyAt(StringArray& keys, BasicArray<T>& values, int index)
{
    keys.RemoveAt(index);
    // Closes the gap by moving later values down one: removing index 1 from 5, 7, 9 leaves 5, 9,
    // still in key order.
    for (int i = index; i + 1 < values.count; ++i)
        values.data[i] = values.data[i + 1];
    values.SetSize(values.count - 1, values.capacity);
}

template <typename T>
T GetValue(const StringArray& keys, const BasicArray<T>& values, const std::string& key)
{
    int index = FindKey(keys, key);
    return index >= 0 && index < values.count ? values.data[index] : T();
}

template <typename T>
void SetValue(StringArray& keys, BasicArray<T>& values, const std::string& key, T value, bool isZero)
{
    int index = FindKey(keys, key);
    // The caller decides what zero means, since floats need a different test from integers.
    if (isZero)
    {
        if (index >= 0)
            RemoveKeyAt(keys, values, index);
        return;
    }
    if (index >= 0 && index < values.count)
    {
        values.data[index] = value;
        return;
    }
    keys.Add(key);
    values.Add(value);
}

}  // namespace

std::string UserConfigBase::GetString(const std::string& key) const
{
    int index = FindKey(mStringKeys, key);
    return index >= 0 && index < mStringValues.count ? mStringValues.strings[size_t(index)] : std::string();
}

int32_t UserConfigBase::GetInt(const std::string& key) const { return GetValue(mIntKeys, mIntValues, key); }

float UserConfigBase::GetFloat(const std::string& key) const { return GetValue(mFloatKeys, mFloatValues, key); }

bool UserConfigBase::GetBool(const std::string& key) const { return GetValue(mBoolKeys, mBoolValues, key) != 0; }

void UserConfigBase::SetString(const std::string& key, const std::string& value)
{
    int index = FindKey(mStringKeys, key);
    if (value.empty())
    {
        if (index >= 0)
        {
            mStringKeys.RemoveAt(index);
            mStringValues.RemoveAt(index);
        }
        return;
    }
    if (index >= 0 && index < mStringValues.count)
    {
        mStringValues.strings[size_t(index)] = value;
        return;
    }
    mStringKeys.Add(key);
    mStringValues.Add(value);
}

void UserConfigBase::SetInt(const std::string& key, int32_t value)
{
    SetValue(mIntKeys, mIntValues, key, value, value == 0);
}

void UserConfigBase::SetFloat(const std::string& key, float value)
{
    // NaN fails both comparisons, so it is removed like 0.0; a plain equality test with 0 would
    // store it.
    SetValue(mFloatKeys, mFloatValues, key, value, !(value < 0.0f) && !(value > 0.0f));
}

void UserConfigBase::SetBool(const std::string& key, bool value)
{
    // The cast lets both arguments deduce T as uint8_t; a plain int would not compile.
    SetValue(mBoolKeys, mBoolValues, key, uint8_t(value ? 1 : 0), !value);
}

}  // namespace SLV
