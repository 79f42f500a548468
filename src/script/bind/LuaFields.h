// Puts engine objects into Lua tables as script calls hand them out: a
// checked handle for the kinds that have one, a reference for the others,
// nil for null. For the tables of objects that the test fixtures and the
// fuzz targets give their scripts, without including luabind.
#pragma once

struct lua_State;

namespace SLV {

class Activity;
class Assembly;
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

}  // namespace SLV
