-- A module found by require in the data folder's Lua folder.
return { answer = 42 }
