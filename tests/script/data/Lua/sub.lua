-- A dofile target: counts its runs and returns a value.
sub_runs = (sub_runs or 0) + 1
return 7
