// The "Assembly" methods of its tags, its links to target assemblies and the
// mirror links of those that target it, its target vectors and the target
// values its activity entry gave it.
#include <string>

#include "assembly/Assembly.h"
#include "script/bind/detail/LuaAssemblyParts.h"

namespace SLV {

namespace {

using namespace assemblybind;
// Tags.
bool AddAssemblyTag(const AssemblyWrap& h, const std::string& tag)
{
    Assembly* a = Get(h);
    // False means either that the handle didn't resolve or that AddTag itself returned false; the
    // script can't tell which.
    return a && a->mBlueprint.AddTag(tag);
}
// Adds at the end like AddTag: the first tag stays what GetAT gives.
void SetAssemblyAT(const AssemblyWrap& h, const std::string& tag)
{
    if (Assembly* a = Get(h))
        a->mBlueprint.SetAT(tag);
}
std::string AT(const AssemblyWrap& h)
{
    const Assembly* a = Get(h);
    return a ? a->mBlueprint.GetAT() : std::string();
}
bool HasAssemblyTag(const AssemblyWrap& h, const std::string& tag)
{
    const Assembly* a = Get(h);
    // Asks the assembly, while the two-tag question below goes straight to the blueprint. A change
    // to one lookup doesn't reach the other.
    return a && a->HasTag(tag);
}
bool AssemblyHasTags(const AssemblyWrap& h, const std::string& first, const std::string& second)
{
    const Assembly* a = Get(h);
    return a && a->mBlueprint.HasTags(first, second);
}
bool RemoveAssemblyTag(const AssemblyWrap& h, const std::string& tag)
{
    Assembly* a = Get(h);
    return a && a->mBlueprint.RemoveTag(tag);
}
void RemoveAllAssemblyTags(const AssemblyWrap& h)
{
    // Returns nothing, unlike RemoveAssemblyTag, so the script gets no sign when the handle is
    // dead.
    if (Assembly* a = Get(h))
        a->mBlueprint.RemoveAllTags();
}
object AssemblyTags(const AssemblyWrap& h, lua_State* state)
{
    const Assembly* a = Get(h);
    // A live assembly goes to Table with its own tag list; nil is kept for a handle that doesn't
    // resolve.
    return a ? Table(state, *a, a->mBlueprint.mTags) : object();
}
std::string AssemblyTagsListArray(const AssemblyWrap& h)
{
    const Assembly* a = Get(h);
    return a ? a->mBlueprint.GetTagsListArray() : std::string();
}

// Target links; a nil or dead other counts as none.
void AddTarget3(const AssemblyWrap& h, const AssemblyWrap* other, const std::string& name,
                const std::string& connector)
{
    // The other assembly is passed on even when it resolved to null, so AddTargetAssembly has to
    // cope with a null target. The binding doesn't report the outcome to the script.
    if (Assembly* self = Get(h))
        self->AddTargetAssembly(Other(other), name, connector);
}
void AddTarget2(const AssemblyWrap& h, const AssemblyWrap* other, const std::string& name)
{
    // The form without a connector passes an empty one and shares the code above, so both forms
    // stay in step.
    AddTarget3(h, other, name, std::string());
}
bool DelTarget2(const AssemblyWrap& h, const std::string& name, const AssemblyWrap* other)
{
    Assembly* self = Get(h);
    // The name comes before the assembly here, while the AddTarget forms take the assembly first.
    // Scripts that mirror an add with a delete have to swap the two.
    return self && self->DelTargetAssembly(name, Other(other));
}
bool DelTarget1(const AssemblyWrap& h, const AssemblyWrap* other)
{
    Assembly* self = Get(h);
    return self && self->DelTargetAssembly(Other(other));
}
bool DelTarget3(const AssemblyWrap& h, const std::string& name, const std::string& connector,
                const AssemblyWrap* other)
{
    Assembly* self = Get(h);
    // Under the Lua name DelTargetAssembly this three-argument form ends in RemoveTargetAssembly,
    // not in an overload of DelTargetAssembly.
    return self && self->RemoveTargetAssembly(name, connector, Other(other));
}
bool DelTargets(const AssemblyWrap& h, const std::string& name)
{
    Assembly* self = Get(h);
    if (!self)
        return false;
    // The result for the script comes from comparing the list length before and after, so the
    // count must be read ahead of the delete. Five links that become three give true; a name that
    // matches nothing leaves five and gives false.
    const int32_t before = self->mTargets.count;
    self->DelTargetAssemblies(name);
    return self->mTargets.count != before;
}
bool DelAllTargets(const AssemblyWrap& h)
{
    Assembly* self = Get(h);
    if (!self)
        return false;
    // Measured as in DelTargets. A list that was already empty is 0 before and after, so the
    // answer is false although the call was made.
    const int32_t before = self->mTargets.count;
    self->DelAllTargetAssemblies();
    return self->mTargets.count != before;
}
// The first live target, of any name or of this one.
object TargetAssembly0(const AssemblyWrap& h, lua_State* state)
{
    const Assembly* self = Get(h);
    if (!self || !self->mScene)
        return object();
    // Walks the links in list order and passes over entries whose assembly can't be found. If the
    // first of three is gone, the second is returned; if none is left, the script gets nil.
    for (int32_t i = 0; i < self->mTargets.count; ++i)
        if (const Assembly* found = self->GetTargetEntryAssembly(*self->mTargets.data[i]))
            return AssemblyObject(state, found);
    return object();
}
object TargetAssembly1(const AssemblyWrap& h, const std::string& name, lua_State* state)
{
    const Assembly* self = Get(h);
    // The named form leaves the search to the assembly, and like the nameless one it gives nil
    // without a scene.
    return self && self->mScene ? AssemblyObject(state, self->GetTargetAssembly(name)) : object();
}
std::string Connector0(const AssemblyWrap& h)
{
    const Assembly* self = Get(h);
    // A null pointer stands for no condition: here neither the name nor the partner narrows the
    // search. Connector1 sets the name alone.
    return self ? self->GetTargetAssemblyConnector(nullptr, nullptr) : std::string();
}
std::string Connector1(const AssemblyWrap& h, const std::string& name)
{
    const Assembly* self = Get(h);
    return self ? self->GetTargetAssemblyConnector(&name, nullptr) : std::string();
}
std::string Connector2(const AssemblyWrap& h, const std::string& name, const AssemblyWrap* other)
{
    const Assembly* self = Get(h);
    const Assembly* partner = Other(other);
    // The partner has to be non-null, since null would read as any partner and the script would
    // get the connector of some other link. A nil or dead assembly gives an empty string instead.
    return self && partner ? self->GetTargetAssemblyConnector(&name, partner) : std::string();
}
// withOther: the form that names another assembly, nil when that one is none.
object Connectors(const AssemblyWrap& h, const std::string* name, bool withOther, const AssemblyWrap* other,
                  lua_State* state)
{
    Assembly* self = Get(h);
    if (!self)
        return object();
    // Null by itself is ambiguous: it can mean that the script used a form without a partner or
    // that its partner is gone. The withOther flag separates the two, so a dead partner gives nil
    // instead of the connectors for every partner.
    const Assembly* partner = Other(other);
    if (withOther && !partner)
        return object();
    // The call writes into the assembly's scratch list, which is why self isn't const. The list is
    // shared with NamesBy, so it has to be turned into a table before another name query runs on
    // this assembly.
    self->CollectTargetAssemblyConnectors(name, partner);
    return Table(state, *self, self->mTargetNameScratch);
}
object Connectors0(const AssemblyWrap& h, lua_State* state)
{
    // Passes withOther as false, so the null partner is taken as no condition and not as a missing
    // assembly.
    return Connectors(h, nullptr, false, nullptr, state);
}
object Connectors1(const AssemblyWrap& h, const std::string& name, lua_State* state)
{
    return Connectors(h, &name, false, nullptr, state);
}
object Connectors2(const AssemblyWrap& h, const std::string& name, const AssemblyWrap* other, lua_State* state)
{
    // The one form that sets withOther, because here the script did name a partner.
    return Connectors(h, &name, true, other, state);
}

// Tables of assemblies or names built by one collect call into the scratch lists.
template <typename F>
object AssembliesBy(const AssemblyWrap& h, lua_State* state, F&& collect)
{
    Assembly* self = Get(h);
    if (!self)
        return object();
    // The callback runs once, inside this call, and must leave its result in mTargetScratch, the
    // list read on the next line. A collect method that fills the name list belongs with NamesBy;
    // used here, the script would get whatever mTargetScratch held before.
    collect(*self);
    return Table(state, *self, self->mTargetScratch);
}
template <typename F>
object NamesBy(const AssemblyWrap& h, lua_State* state, F&& collect)
{
    Assembly* self = Get(h);
    if (!self)
        return object();
    // Same contract as AssembliesBy, but the result is read from mTargetNameScratch. For a dead
    // handle the callback isn't run.
    collect(*self);
    return Table(state, *self, self->mTargetNameScratch);
}

object TargetAssemblies1(const AssemblyWrap& h, const std::string& name, lua_State* state)
{
    // Capturing by reference is sound because the lambda is used up before AssembliesBy returns,
    // while name is still alive. The null second argument means that no connector was asked for.
    return AssembliesBy(h, state, [&](A& a) { a.CollectTargetAssemblies(&name, nullptr); });
}
object TargetAssemblies2(const AssemblyWrap& h, const std::string& name, const std::string& connector,
                         lua_State* state)
{
    // Passing the address of the connector makes it a condition, where the one-name form leaves it
    // null.
    return AssembliesBy(h, state, [&](A& a) { a.CollectTargetAssemblies(&name, &connector); });
}
object TargetNames1(const AssemblyWrap& h, const std::string& name, lua_State* state)
{
    // The named forms pass true as the last argument and AllTargetNames passes false. Keep that
    // split when adding a form, as the flag isn't visible to the script.
    return NamesBy(h, state, [&](A& a) { a.CollectTargetAssemblyNames(&name, nullptr, true); });
}
object TargetNames2(const AssemblyWrap& h, const std::string& name, const std::string& connector, lua_State* state)
{
    return NamesBy(h, state, [&](A& a) { a.CollectTargetAssemblyNames(&name, &connector, true); });
}
object AllTargetAssemblies(const AssemblyWrap& h, lua_State* state)
{
    return AssembliesBy(h, state, [](A& a) { a.CollectTargetAssemblies(nullptr, nullptr); });
}
object AllTargetNames(const AssemblyWrap& h, lua_State* state)
{
    // Both conditions are null, so links of every name and connector are considered, and the flag
    // differs from the named forms.
    return NamesBy(h, state, [](A& a) { a.CollectTargetAssemblyNames(nullptr, nullptr, false); });
}
object TargetedBy1(const AssemblyWrap& h, const std::string& name, lua_State* state)
{
    // Looks at the reverse direction, the assemblies that target this one, but shares
    // mTargetScratch with the forward queries.
    return AssembliesBy(h, state, [&](A& a) { a.CollectTargetedByAssemblies(&name, nullptr); });
}
object TargetedBy2(const AssemblyWrap& h, const std::string& name, const std::string& connector, lua_State* state)
{
    return AssembliesBy(h, state, [&](A& a) { a.CollectTargetedByAssemblies(&name, &connector); });
}
object TargetedByNames1(const AssemblyWrap& h, const std::string& name, lua_State* state)
{
    return NamesBy(h, state, [&](A& a) { a.CollectTargetedByAssemblyNames(&name, nullptr); });
}
object TargetedByNames2(const AssemblyWrap& h, const std::string& name, const std::string& connector,
                        lua_State* state)
{
    return NamesBy(h, state, [&](A& a) { a.CollectTargetedByAssemblyNames(&name, &connector); });
}
object AllTargetedBy(const AssemblyWrap& h, lua_State* state)
{
    return AssembliesBy(h, state, [](A& a) { a.CollectTargetedByAssemblies(nullptr, nullptr); });
}
object AllTargetedByNames(const AssemblyWrap& h, lua_State* state)
{
    // The collect methods of this direction take no flag, so the named and unnamed forms differ in
    // their pointers alone.
    return NamesBy(h, state, [](A& a) { a.CollectTargetedByAssemblyNames(nullptr, nullptr); });
}
object Both1(const AssemblyWrap& h, const std::string& name, lua_State* state)
{
    // For both directions together the assembly query has a flag as well: false with a name, true
    // in AllBoth. The name queries for both directions have none.
    return AssembliesBy(h, state, [&](A& a) { a.CollectTargetAndTargetedByAssemblies(&name, nullptr, false); });
}
object Both2(const AssemblyWrap& h, const std::string& name, const std::string& connector, lua_State* state)
{
    return AssembliesBy(h, state, [&](A& a) { a.CollectTargetAndTargetedByAssemblies(&name, &connector, false); });
}
object BothNames1(const AssemblyWrap& h, const std::string& name, lua_State* state)
{
    return NamesBy(h, state, [&](A& a) { a.CollectTargetAndTargetedByAssemblyNames(&name, nullptr); });
}
object BothNames2(const AssemblyWrap& h, const std::string& name, const std::string& connector, lua_State* state)
{
    return NamesBy(h, state, [&](A& a) { a.CollectTargetAndTargetedByAssemblyNames(&name, &connector); });
}
object AllBoth(const AssemblyWrap& h, lua_State* state)
{
    // The one caller that passes true here; both named forms pass false.
    return AssembliesBy(h, state, [](A& a) { a.CollectTargetAndTargetedByAssemblies(nullptr, nullptr, true); });
}
object AllBothNames(const AssemblyWrap& h, lua_State* state)
{
    return NamesBy(h, state, [](A& a) { a.CollectTargetAndTargetedByAssemblyNames(nullptr, nullptr); });
}

// Target vectors: kept in the assembly's frame, read turned for gravity.
void AddTargetVector2(const AssemblyWrap& h, const std::string& name, const VectorF& offset)
{
    if (Assembly* a = Get(h))
        a->AddTargetVector(name, offset);
}
void AddTargetVector1(const AssemblyWrap& h, const VectorF& offset)
{
    // Lua passes a name and an offset, or the offset alone. This form fills in an empty name, so
    // the vector can still be reached by its index.
    AddTargetVector2(h, std::string(), offset);
}
int32_t TargetVectorsCount(const AssemblyWrap& h)
{
    const Assembly* a = Get(h);
    return a ? a->mTargetVectors.count : 0;
}
void DelTargetVector(const AssemblyWrap& h, int32_t index)
{
    // The index is handed to the assembly as given, with no shift for Lua's counting from 1 and no
    // range check at this level.
    if (Assembly* a = Get(h))
        a->DelTargetVector(index);
}
object TargetVectorsByName(const AssemblyWrap& h, const std::string& name, lua_State* state)
{
    Assembly* a = Get(h);
    if (!a)
        return object();
    // The address of the name narrows the collection; AllTargetVectors passes null to take every
    // vector. Both leave the result in mVectorScratch, which has to be read before the next vector
    // query on this assembly.
    a->CollectTargetVectors(&name);
    // These are plain VectorF values, so they go through ValueTable, not through the Table call
    // used for assemblies, tags and names.
    return ValueTable(state, *a, a->mVectorScratch);
}
// The name argument of these two is taken and not used.
object AllTargetVectors(const AssemblyWrap& h, const std::string&, lua_State* state)
{
    // Although the string has no effect, it remains part of the signature luabind matches, so
    // scripts still have to pass one.
    Assembly* a = Get(h);
    if (!a)
        return object();
    a->CollectTargetVectors(nullptr);
    return ValueTable(state, *a, a->mVectorScratch);
}
object TargetVectorNames(const AssemblyWrap& h, const std::string&, lua_State* state)
{
    // Reuses NamesBy, so CollectTargetVectorNames has to fill mTargetNameScratch, the same list
    // the target assembly names use.
    return NamesBy(h, state, [](A& a) { a.CollectTargetVectorNames(); });
}

}  // namespace

void AddAssemblyTargetMethods(AssemblyClass& assembly)
{
    // Forms that share a Lua name differ in argument count, and the order inside them isn't
    // uniform: AddTargetAssembly takes the assembly first, while DelTargetAssembly takes it last
    // in each of its three forms. The entries bound through Call list the return type and then the
    // argument types, which must match the Assembly member. A wrapper above is needed where a
    // result becomes a table or a handle, where nil arguments are resolved, or where the value
    // comes from a field.
    assembly.def("SetAT", &SetAssemblyAT)
        .def("GetAT", &AT)
        .def("HasTag", &HasAssemblyTag)
        .def("HasTags", &AssemblyHasTags)
        .def("GetTags", &AssemblyTags)
        .def("AddTag", &AddAssemblyTag)
        .def("RemoveTag", &RemoveAssemblyTag)
        .def("RemoveAllTags", &RemoveAllAssemblyTags)
        .def("GetTagsListArray", &AssemblyTagsListArray)
        .def("GetTargetsListArray", &Call<&A::GetTargetsListArray, std::string>)
        .def("GetTargetedByListArray", &Call<&A::GetTargetedByListArray, std::string>)
        .def("GetTargetAssembly", &TargetAssembly0)
        .def("GetTargetAssembly", &TargetAssembly1)
        .def("GetTargetAssemblyConnector", &Connector0)
        .def("GetTargetAssemblyConnector", &Connector1)
        .def("GetTargetAssemblyConnector", &Connector2)
        .def("GetTargetAssemblyConnectors", &Connectors0)
        .def("GetTargetAssemblyConnectors", &Connectors1)
        .def("GetTargetAssemblyConnectors", &Connectors2)
        .def("GetTargetAssemblies", &TargetAssemblies1)
        .def("GetTargetAssemblies", &TargetAssemblies2)
        .def("GetTargetAssemblyNames", &TargetNames1)
        .def("GetTargetAssemblyNames", &TargetNames2)
        .def("GetAllTargetAssemblies", &AllTargetAssemblies)
        .def("GetAllTargetAssemblyNames", &AllTargetNames)
        .def("AddTargetAssembly", &AddTarget2)
        .def("AddTargetAssembly", &AddTarget3)
        .def("DelTargetAssembly", &DelTarget1)
        .def("DelTargetAssembly", &DelTarget2)
        .def("DelTargetAssembly", &DelTarget3)
        .def("DelTargetAssemblies", &DelTargets)
        .def("DelAllTargetAssemblies", &DelAllTargets)
        .def("GetTargetedByAssemblies", &TargetedBy1)
        .def("GetTargetedByAssemblies", &TargetedBy2)
        .def("GetTargetedByAssemblyNames", &TargetedByNames1)
        .def("GetTargetedByAssemblyNames", &TargetedByNames2)
        .def("GetAllTargetedByAssemblies", &AllTargetedBy)
        .def("GetAllTargetedByAssemblyNames", &AllTargetedByNames)
        .def("GetTargetAndTargetedByAssemblies", &Both1)
        .def("GetTargetAndTargetedByAssemblies", &Both2)
        .def("GetTargetAndTargetedByAssemblyNames", &BothNames1)
        .def("GetTargetAndTargetedByAssemblyNames", &BothNames2)
        .def("GetAllTargetAndTargetedByAssemblies", &AllBoth)
        .def("GetAllTargetAndTargetedByAssemblyNames", &AllBothNames)
        .def("GetAnyTargetVector", &Call<&A::GetAnyTargetVector, VectorF>)
        .def("GetTargetVectorByName", &Call<&A::GetTargetVectorByName, VectorF, const std::string&>)
        .def("GetTargetVectorsByName", &TargetVectorsByName)
        .def("GetAllTargetVectors", &AllTargetVectors)
        .def("GetTargetVectorNames", &TargetVectorNames)
        .def("AddTargetVector", &AddTargetVector2)
        .def("AddTargetVector", &AddTargetVector1)
        .def("GetTargetVectorsCount", &TargetVectorsCount)
        .def("GetTargetVectorName", &Call<&A::GetTargetVectorName, std::string, int32_t>)
        .def("GetTargetVector", &Call<&A::GetTargetVector, VectorF, int32_t>)
        .def("DelTargetVector", &DelTargetVector)
        .def("DelAllTargetVectors", &Do<&A::DelAllTargetVectors>)
        .def("GetTargetValueBool", &Call<&A::GetTargetValueBool, bool, const std::string&>)
        .def("GetTargetValueNumber", &Call<&A::GetTargetValueNumber, float, const std::string&>)
        .def("GetTargetValueString", &Call<&A::GetTargetValueString, std::string, const std::string&>);
}

}  // namespace SLV
