// Puts engine objects into Lua tables as script calls hand them out: a
// checked handle for the kinds that have one, a reference for the others,
// nil for null. For the tables of objects that the test fixtures and the
// fuzz targets give their scripts, without including luabind; table may be
// the globals (lua_pushglobaltable).
#pragma once

struct lua_State;

namespace SLV {

class Activity;
class Blueprint;
class Material;
class SLVConfig;
class SLVGame;
class SoundSet;
class SoundSetMan;
struct SoundWrap;
struct Timer;
class UserConfig;
class ZurOzududa;
template <typename T>
struct CheckedRef;
class Assembly;
class Construct;
class Controller;
struct BPListWrap;
struct DrawOptions;
class Joint;
class Light;
class MO;
class PS;
class TO;
class UIBar;

// table[key] = the value; table is a stack index.
void SetLuaField(lua_State* state, int table, const char* key, const MO* mo);
void SetLuaField(lua_State* state, int table, const char* key, const Joint* joint);
void SetLuaField(lua_State* state, int table, const char* key, const Assembly* assembly);
void SetLuaField(lua_State* state, int table, const char* key, const PS* ps);
void SetLuaField(lua_State* state, int table, const char* key, const Controller* controller);
void SetLuaField(lua_State* state, int table, const char* key, Light* light);
void SetLuaField(lua_State* state, int table, const char* key, TO* to);
// The bar of that player.
void SetLuaField(lua_State* state, int table, const char* key, const Controller* controller, const UIBar* bar);
// What lives as long as its scene: plain references.
void SetLuaField(lua_State* state, int table, const char* key, DrawOptions* options);
void SetLuaField(lua_State* state, int table, const char* key, Activity* activity);
void SetLuaField(lua_State* state, int table, const char* key, const BPListWrap& records);
void SetLuaField(lua_State* state, int table, const char* key, const Timer* timer);
void SetLuaField(lua_State* state, int table, const char* key, const Construct* construct);
// A playing sound's value, as the play calls hand it out.
void SetLuaField(lua_State* state, int table, const char* key, const SoundWrap& sound);
// A checked reference as made (kinds: Blueprint, Light, Material, SoundSet, SoundSetMan).
template <typename T>
void SetLuaField(lua_State* state, int table, const char* key, const CheckedRef<T>& ref);
// The program's objects, which outlive every state: plain references.
void SetLuaField(lua_State* state, int table, const char* key, SLVGame* game);
void SetLuaField(lua_State* state, int table, const char* key, UserConfig* config);
void SetLuaField(lua_State* state, int table, const char* key, SLVConfig* options);
void SetLuaField(lua_State* state, int table, const char* key, ZurOzududa* builder);

}  // namespace SLV
