-- Checks one class table (tests/script/lua/<Class>.lua) against the class
-- that the state registered. Called with the class name, the table, the
-- class's members (name -> "method" or "property"), the fixture table and
-- whether the class is still pending. Returns the failures and, for a
-- pending class, what it lacks; each entry starts with "<Class>.<name>".
-- The host provides classof(v) (the class of an engine value, or type(v))
-- and ring() (the error ring's count and newest text). A call on the
-- table's deleted object adds or counts up one ring entry, except on rows
-- marked noDeref (they read nothing of the object). A table may name parts,
-- files beside it whose rows join its own (the host merges them).
local className, tbl, members, fixture, pending = ...
local failures, lacking = {}, {}
local function fail(name, text) failures[#failures + 1] = className .. "." .. name .. ": " .. text end

local function resolve(v) if type(v) == "function" then return v(fixture) end return v end
local function object(row)
  local o = row.object or tbl.object
  if type(o) == "function" then return o(fixture) end
  return fixture[o]
end
local function pack(...) return { n = select("#", ...), ... } end
local function snapshot(o)
  if tbl.snapshot then return tbl.snapshot(o) end
  local ok, text = pcall(tostring, o)
  return ok and text or ""
end
local function kinds(r)
  local out = {}
  for i = 1, r.n do out[i] = classof(r[i]) end
  return table.concat(out, ", ")
end
local function bindingError(text)
  text = tostring(text)
  return text:find("No matching overload found, candidates:", 1, true) ~= nil
      or text:find("Ambiguous, candidates:", 1, true) ~= nil
end
-- A value of another Lua type than v, that no parameter of the API takes in
-- place of v's type.
local function wrongFor(v)
  if type(v) == "table" then return "x" end
  return {}
end

local function call(o, name, args, n)
  return pack(pcall(function() return o[name](o, table.unpack(args, 1, n)) end))
end

local function checkResults(name, label, r, results)
  if not r[1] then fail(name, label .. " raised " .. tostring(r[2])) return end
  if r.n - 1 ~= #results then
    fail(name, label .. " gave " .. (r.n - 1) .. " results (" .. kinds(pack(table.unpack(r, 2, r.n))) .. "), expected " .. #results)
    return
  end
  for i, kind in ipairs(results) do
    local got = classof(r[i + 1])
    if got ~= kind and not (kind:find("|", 1, true) and ("|" .. kind .. "|"):find("|" .. got .. "|", 1, true)) then
      fail(name, label .. " result " .. i .. " is " .. got .. ", expected " .. kind)
    end
  end
end

-- A form's neutral value, when it names one, is the first result of a call
-- on the empty or a deleted object ("nil" stands for nil).
local function checkNeutral(name, label, r, form)
  if form.neutral == nil or not r[1] then return end
  local want = form.neutral
  if want == "nil" then want = nil end
  if r[2] ~= want then fail(name, label .. " gave " .. tostring(r[2]) .. ", expected " .. tostring(want)) end
end

local function checkRefused(name, label, o, args, n)
  local before = snapshot(o)
  local r = call(o, name, args, n)
  if r[1] then fail(name, label .. " was accepted")
  elseif not bindingError(r[2]) then fail(name, label .. " raised " .. tostring(r[2])) end
  if snapshot(o) ~= before then fail(name, label .. " changed the object") end
end

-- Whether another form of the row takes that many arguments.
local function hasFormOf(row, count)
  for _, f in ipairs(row.forms or {}) do
    if (f.n or #resolve(f.args or {})) == count then return true end
  end
  return false
end

-- Whether the form's argument i takes any Lua value (form.any lists them).
local function takesAny(form, i)
  for _, k in ipairs(form.any or {}) do if k == i then return true end end
  return false
end

local function runForm(row, name, form)
  local args = resolve(form.args or {})
  local n = #args
  if form.n then n = form.n end
  -- A form no Lua value matches (a wide-text parameter): each call raises
  -- the binding's error and changes nothing.
  if form.refused then checkRefused(name, "a call", object(row), args, n) return end
  local results = form.results or {}
  checkResults(name, "good call", call(object(row), name, args, n), results)
  for i = 1, n do
    if not takesAny(form, i) then
      local bad = { table.unpack(args, 1, n) }
      bad[i] = wrongFor(args[i])
      checkRefused(name, "argument " .. i .. " of a wrong type", object(row), bad, n)
    end
  end
  local more = { table.unpack(args, 1, n) }
  more[n + 1] = {}
  checkRefused(name, "one argument too many", object(row), more, n + 1)
  if n > 0 and not hasFormOf(row, n - 1) then checkRefused(name, "one argument too few", object(row), args, n - 1) end
  -- The empty handle of the class: neutral results, nothing in the ring.
  if tbl.empty then
    local count = ring()
    local r = call(resolve(tbl.empty), name, args, n)
    checkResults(name, "call on the empty object", r, results)
    checkNeutral(name, "call on the empty object", r, form)
    if ring() ~= count then fail(name, "the empty object's call wrote to the ring") end
  end
  -- A value of a deleted object: neutral results and the kind's ring entry.
  if tbl.deleted then
    local count = ring()
    local r = call(resolve(tbl.deleted), name, args, n)
    checkResults(name, "call on a deleted object", r, results)
    checkNeutral(name, "call on a deleted object", r, form)
    local after, text = ring()
    -- One entry added or counted up per call; a row marked noDeref reads
    -- nothing of the object and adds none.
    local expected = row.noDeref and count or count + 1
    if after ~= expected then
      fail(name, "the deleted object's call counted " .. (after - count) .. " ring entries, expected " .. (expected - count))
    elseif tbl.deletedText and after > count and text ~= tbl.deletedText then
      fail(name, "the ring holds " .. tostring(text))
    end
  end
end

local function runProperty(row, name, value)
  local o = object(row)
  local ok, err = pcall(function() o[name] = value end)
  if not ok then fail(name, "writing raised " .. tostring(err)) return end
  local read = o[name]
  if classof(read) ~= classof(value) then fail(name, "reads back a " .. classof(read)) end
end

local covered = {}
local ordered = {}
for _, row in ipairs(tbl.rows) do
  for _, name in ipairs(row.names) do
    if not members[name] then fail(name, "the row names nothing the class holds") end
    covered[name] = true
  end
  if not row.last then ordered[#ordered + 1] = row end
end
for _, row in ipairs(tbl.rows) do if row.last then ordered[#ordered + 1] = row end end
for name in pairs(members) do
  if not covered[name] then
    if pending then lacking[#lacking + 1] = className .. "." .. name .. ": no row"
    else fail(name, "the class holds it without a row") end
  end
end
for _, row in ipairs(ordered) do
  for _, name in ipairs(row.names) do
    if members[name] == "property" then
      runProperty(row, name, resolve(row.property))
    elseif members[name] then
      for _, form in ipairs(row.forms or { {} }) do runForm(row, name, form) end
    end
  end
end
table.sort(failures)
table.sort(lacking)
return failures, lacking
