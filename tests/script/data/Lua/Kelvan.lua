-- An external blueprint script.
function Blueprint.Build(o)
	built_from = "file"
end
