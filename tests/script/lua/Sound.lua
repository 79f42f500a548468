-- "Sound" has its text form only: no method to call.
return { class = "Sound", object = "sound", rows = {} }
