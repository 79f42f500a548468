-- TESTS: the twelve test switches of the physics code ("play 1:" ..
-- "play 12:") and the blend test values of the drawing. They are the
-- engine's switches, not the scene's: no undo step records them.
begin_page{
  id = "tests", title = "Tests", object = "slv", key = "'tests'", plain = true,
}

block("play", "PHYSICS TEST SWITCHES")
for n = 1, 12 do
  check("play " .. n .. ":", "Play" .. n, {
    id = "tests_play" .. n, get = "o:GetMOSubPlayEnabled(" .. n .. ")", set = "o:SetMOSubPlayEnabled(" .. n .. ", v)",
  })
end

block("blend", "BLEND TESTS")
number("Blend source", "BlendSrcTest", {integer = true, min = 0, step = 1})
number("Blend destination", "BlendDestTest", {integer = true, min = 0, step = 1})
end_page()
