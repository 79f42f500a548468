-- Start-up script of every scene's Lua state: it runs after the engine's API
-- is registered and before any blueprint or scene script.

-- The tables of the script objects' classes.
Blueprints = Blueprints or {}
Activitys = Activitys or {}

-- The game's per-step hook: update(part) with part 0 to 17, or -1 once.
slv_update = slv_update or {}
function slv_update.update(part)
end
