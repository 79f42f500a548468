-- A new blueprint's script. The engine calls these functions on the
-- blueprint's assembly; fill in the ones it needs.

-- Once, when the assembly has been built.
function Blueprint.Build(assembly)
end

-- Every update step while the assembly lives.
function Blueprint.Update(assembly)
end

-- Once, when its parts have all been put together.
function Blueprint.Assembled(assembly)
end
