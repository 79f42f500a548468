-- The helpers every edit-mode page is made with. Each control goes into the
-- builder's selected page through the builder's own script class, as the
-- EDITOR BUILDER window adds it: AddNewControl with the kind, then its
-- parameters by name. A value is the script text the page's generated call
-- holds: texts in quotes, Lua as a JavaScript text.
--
-- A page works on one edited object, the Lua expression `object` (nil when
-- nothing is selected): every control reads its value from it, and every
-- change is one undo step labelled with the page's name and the control's.
-- The page asks again for every value when the object of `key` changes.

z = slv:GetZurOzududa()

-- A JavaScript text literal.
function js(text)
  text = text:gsub("\\", "\\\\")
  text = text:gsub("'", "\\'")
  return "'" .. text .. "'"
end

-- A page text in double quotes (ids, labels: never a quote inside).
function q(text)
  assert(not text:find('"'), text)
  return '"' .. text .. '"'
end

function add(kind, values)
  assert(z:AddNewControl(kind), "no control kind " .. kind)
  local known = {}
  for i = 0, 18 do
    local name = z:GetControlParamName(i)
    if name == "" then break end
    known[name] = true
    if values[name] ~= nil then z:SetControlParam(i, tostring(values[name])) end
  end
  for name in pairs(values) do assert(known[name], kind .. " has no parameter " .. name) end
end

page = nil

-- Starts a page: id (the prefix of its control ids), title (the undo labels'
-- head), object and key (Lua expressions), undo and redo (Lua statements).
-- A plain page edits no scene data (the engine's own switches): its changes
-- are no undo steps and it has no UNDO or REDO of its own.
-- own (a Lua expression) is true while the edited object is one the scene's
-- snapshot does not hold (a live object of the world): a scene undo step
-- could not give its value back, so the page keeps those changes in a
-- history of its own, which own_undo and own_redo walk.
function begin_page(settings)
  page = settings
  page.getters = {}
  page.rows = 0
  page.block = nil
  page.undo = page.undo or "scene:SceneUndoNow()"
  page.redo = page.redo or "scene:SceneRedoNow()"
end

-- Lua that runs body with the edited object as o, when there is one.
function with(body)
  return "local o = " .. page.object .. " if o then " .. body .. " end"
end

function undo_step(label)
  return 'scene:UndoAutoSave("' .. page.title .. ": " .. label .. '")'
end

function block(id, label)
  page.block = page.id .. "_block_" .. id
  add("block", {["block ID"] = q(page.block), label = q(label)})
end

local function id_of(name)
  return page.id .. "_" .. name:gsub("[^%w]", ""):lower()
end

-- A line of the block: the label in the first cell, the control in the second.
local function row(label, kind, values)
  page.rows = page.rows + 1
  local aligner = page.id .. "_row" .. page.rows
  add("align", {["object ID"] = q(aligner), ["append to obj"] = q(page.block), e1 = q("46%"), e2 = q("54%")})
  add("label", {["object ID"] = q(aligner .. "_label"), ["label string"] = q(label)})
  add(kind, values)
end

local function getter(text)
  page.getters[#page.getters + 1] = text
  return text
end

-- The property's reading and writing: Get<prop>() and Set<prop>(value)
-- unless the options give get (an expression of o) and set (a statement of
-- o and v).
local function access(prop, options)
  local get = options.get or ("o:Get" .. prop .. "()")
  local set = options.set or ("o:Set" .. prop .. "(v)")
  return get, set
end

-- The page's own history of live objects' changes: each step keeps the
-- object's handle (it names that object whatever is selected later), the
-- values before and after and the write.
local function history(id)
  return "edy_history = edy_history or {} local h = edy_history." .. id .. " or {at = 0, n = 0} " ..
         "edy_history." .. id .. " = h"
end

local function record(set)
  return history(page.id) .. " for i = h.at + 1, h.n do h[i] = nil end h.at = h.at + 1 h.n = h.at " ..
         "h[h.at] = {o = o, old = old, new = v, set = function(o, v) " .. set .. " " .. (page.after or "") .. " end} " ..
         "if h.n > 50 then table.remove(h, 1) h.at = h.n - 1 h.n = h.at end"
end

-- The statements of UNDO and REDO in the history of page id.
function own_undo(id)
  return history(id) .. " if h.at > 0 then local s = h[h.at] h.at = h.at - 1 s.set(s.o, s.old) end"
end

function own_redo(id)
  return history(id) .. " if h.at < h.n then h.at = h.at + 1 local s = h[h.at] s.set(s.o, s.new) end"
end

-- A change of the edited object: value (statements giving v) and set, as
-- one undo step (none when plain), then show reads the value back. old is
-- the value the page's own history gives back.
local function edit(label, old, value, set, show, plain)
  local write = value .. " " .. set .. " " .. (page.after or "") .. " "
  if plain then return with(write .. show) end
  if not page.own then return with(undo_step(label) .. " " .. write .. show) end
  return with("local own = " .. page.own .. " local old = own and (" .. old .. ") if not own then " ..
              undo_step(label) .. " end " .. write .. "if own then " .. record(set) .. " end " .. show)
end

-- A changed value: the undo step, the write, then the value read back.
-- A plain value (no state of the scene, such as a name typed for a save) is
-- no undo step.
local function change(label, get, set, show, plain)
  return edit(label, get, "local v = edy_value", set, show, plain)
end

function number(label, prop, options)
  options = options or {}
  local id = options.id or id_of(prop)
  local get, set = access(prop, options)
  local show = 'local n = tonumber(' .. get .. ') if n then slv:EdyUpdateNumber("' .. id .. '", n) end'
  row(label, "number", {
    ["object ID"] = q(id), ["current value"] = options.value or 0, ["min value"] = options.min or "",
    ["max value"] = options.max or "", ["step value"] = options.step or "",
    ["accept float number"] = options.integer and "" or "true",
    ["lua onchange"] = js(change(label, get, set, show, options.plain or page.plain)),
    ["lua to get value"] = js(getter(with(show))), hint = q(options.hint or label), width = q("90"),
  })
  return id
end

function check(label, prop, options)
  options = options or {}
  local id = options.id or id_of(prop)
  local get, set = access(prop, options)
  -- A switch some calls give as a number.
  local on = '(function(b) return b == true or (type(b) == "number" and b ~= 0) end)(' .. get .. ')'
  local show = 'local b = ' .. get .. ' slv:EdyUpdateCheckbox("' .. id .. '", b == true or (type(b) == "number" and b ~= 0))'
  local plain = options.plain or page.plain
  local onCheck = edit(label, on, "local v = true", set, show, plain)
  local onUncheck = edit(label, on, "local v = false", set, show, plain)
  row(label, "checkbox", {
    ["object ID"] = q(id), ["lua on check"] = js(onCheck), ["lua on uncheck"] = js(onUncheck),
    ["lua to get value"] = js(getter(with(show))), hint = q(options.hint or label),
  })
  return id
end

function text(label, prop, options)
  options = options or {}
  local id = options.id or id_of(prop)
  local get, set = access(prop, options)
  local show = 'slv:EdyUpdateStringBox("' .. id .. '", ' .. get .. ')'
  row(label, "stringbox", {
    ["object ID"] = q(id), ["lua onchange"] = js(change(label, get, set, show, options.plain or page.plain)),
    ["lua to get value"] = js(getter(with(show))), hint = q(options.hint or label), width = q("150"),
    ["allow all chars"] = options.allChars and "true" or "",
  })
  return id
end

-- A colour of bytes: the page's own colour box (red, green and blue; the
-- alpha stays) and a button that opens the COLOR PICKER on it.
function color(label, prop, options)
  options = options or {}
  local id = options.id or id_of(prop)
  local get, set = access(prop, options)
  local rgb = options.rgb
  local show = 'slv:EdyUpdateColor("' .. id .. '", ' .. get .. ')'
  local fromBox = "local h = edy_value local c = " .. get ..
                  " local v = " .. (rgb and "ColorRGB(" or "ColorRGBA(") ..
                  "tonumber(h:sub(2, 3), 16), tonumber(h:sub(4, 5), 16), tonumber(h:sub(6, 7), 16)" ..
                  (rgb and ")" or ", c.mAlpha)")
  row(label, "color", {
    ["object ID"] = q(id), ["lua onchange"] = js(edit(label, get, fromBox, set, "")),
    ["lua to get value"] = js(getter(with(show))), hint = q(label), width = q("40"), height = q("18"),
  })
  -- The picker runs T1 .. colour .. T2 on every move and T1 .. colour .. T3
  -- on OK: one undo series from the first move to OK. That Lua runs from the
  -- picker's window, where this page's control updates would go: the page is
  -- asked instead to read its values again.
  local series = 'scene:UndoAutoSaveStartSerie("' .. page.title .. ": " .. label .. '")'
  local after = " " .. set .. " " .. (page.after or "") .. " end edy_keys = edy_keys or {} edy_keys." .. page.id ..
                " = nil"
  local before, last, start = series .. " local o = " .. page.object .. " if o then local v = ",
                              after .. " scene:UndoAutoSaveEndSerie()", ""
  if page.own then
    -- A live object's colour from the click to OK is one step of the
    -- page's own history (the click keeps the colour it had).
    before = "local o = " .. page.object .. " if o then if not edy_pick then " .. series .. " end local v = "
    last = after .. " if edy_pick then local o, old = edy_pick.o, edy_pick.old edy_pick = nil local v = " .. get ..
           " " .. record(set) .. " else scene:UndoAutoSaveEndSerie() end"
    start = "edy_pick = nil if " .. page.own .. " then edy_pick = {o = o, old = " .. get .. "} end "
  end
  local pick = with(start .. 'slv:ColorPickStart("' .. id .. '", ' .. get .. ", [[" .. before .. "]], [[" .. after ..
                    "]], [[" .. last .. ']], "' .. label:gsub(" ", "%%20") .. '")')
  row("", "button", {["object ID"] = q(id .. "_pick"), ["label string"] = q("COLOR PICKER"), ["lua on click"] = js(pick),
                     ["button width"] = q("120"),
                     hint = q("Choose " .. label:lower() .. " in the colour picker")})
  return id
end

-- A range of two floats, as two lines: its lower and its upper end. Its
-- ends are set as one interval, or each on its own (halves: Set<prop>Min
-- and Set<prop>Max).
function range(label, prop, options)
  options = options or {}
  local get = "o:Get" .. prop .. "()"
  local setMin = options.halves and ("o:Set" .. prop .. "Min(v)") or
                 ("local r = " .. get .. " o:Set" .. prop .. "(IntervalF(v, r.mMaxValue))")
  local setMax = options.halves and ("o:Set" .. prop .. "Max(v)") or
                 ("local r = " .. get .. " o:Set" .. prop .. "(IntervalF(r.mMinValue, v))")
  number(label .. " min", prop, {
    id = id_of(prop) .. "_min", get = get .. ".mMinValue", min = options.min, max = options.max,
    step = options.step, set = setMin,
  })
  number(label .. " max", prop, {
    id = id_of(prop) .. "_max", get = get .. ".mMaxValue", min = options.min, max = options.max,
    step = options.step, set = setMax,
  })
end

-- A button's change of the edited object: the statement, as one undo step
-- labelled label, that changes the properties props (read and written as
-- Get<prop> and Set<prop>) and no other; the page then reads its values again.
function change_of(label, statement, props)
  local reads, writes = {}, {}
  for i, prop in ipairs(props) do
    reads[i] = "o:Get" .. prop .. "()"
    writes[i] = "o:Set" .. prop .. "(v[" .. i .. "])"
  end
  local read = "{" .. table.concat(reads, ", ") .. "}"
  local again = " edy_keys = edy_keys or {} edy_keys." .. page.id .. " = nil"
  if not page.own then return with(undo_step(label) .. " " .. statement .. again) end
  return with("local own = " .. page.own .. " local old = own and " .. read .. " if not own then " ..
              undo_step(label) .. " end " .. statement .. " if own then local v = " .. read .. " " ..
              record(table.concat(writes, " ")) .. " end" .. again)
end

-- A button running a Lua statement (on the edited object when objectCall).
function button(label, lua, options)
  options = options or {}
  page.rows = page.rows + 1
  local id = options.id or (page.id .. "_button" .. page.rows)
  add("button", {["object ID"] = q(id), ["label string"] = q(label), ["lua on click"] = js(lua),
                 hint = q(options.hint or label), ["append to obj"] = q(page.block)})
  return id
end

-- A list the page fills from items (a Lua expression giving a JavaScript
-- array text) with the selected row from selected; a click runs select
-- with v the row, a double click open.
function list(label, id, items, selected, select, open)
  local full = page.id .. "_" .. id
  local show = 'slv:EdyUpdateListBox("' .. full .. '", ' .. items .. ", " .. selected .. ")"
  add("label", {["object ID"] = q(full .. "_label"), ["label string"] = q(label), ["append to obj"] = q(page.block),
                ["end with new line"] = "true"})
  add("listbox", {
    ["object ID"] = q(full), ["lines cnt"] = 6, ["box width"] = q("96%"),
    ["lua onselect"] = js("local v = edy_value " .. select .. " " .. show),
    ["lua to get value"] = js(getter(show)), ["lua on double click"] = js("local v = edy_value " .. (open or select)),
    ["append to obj"] = q(page.block), ["end with new line"] = "true",
  })
end

-- The page's last controls: undo and redo (but on a plain page), and the
-- watch that reads every value again when the edited object changes.
function end_page()
  if not page.plain then
    block("history", "UNDO")
    button("UNDO", page.undo .. " edy_keys = edy_keys or {} edy_keys." .. page.id .. " = nil",
           {id = page.id .. "_undo", hint = "Undo the last edit (Ctrl+Z in the world view)"})
    button("REDO", page.redo .. " edy_keys = edy_keys or {} edy_keys." .. page.id .. " = nil",
           {id = page.id .. "_redo", hint = "Redo (Ctrl+Shift+Z in the world view)"})
  end
  local all = table.concat(page.getters, " ")
  local watch = "edy_keys = edy_keys or {} local key = " .. page.key .. " if edy_keys." .. page.id ..
                " ~= key then edy_keys." .. page.id .. " = key " .. all .. " end"
  add("javascript", {javascript = "edy_watch(" .. js(watch) .. ");"})
  page = nil
end
