# Sourced by the test scripts: runs named stages and prints how long each took
# when the script ends (also when a stage fails).
SLV_STAGES=()

stage()
{
    local name=$1
    shift
    local start=$SECONDS
    echo "== $name"
    local rc=0
    "$@" || rc=$?
    SLV_STAGES+=("$(printf '%-16s %4d:%02d%s' "$name" $(((SECONDS - start) / 60)) $(((SECONDS - start) % 60)) \
        "$([ $rc -eq 0 ] || echo '  FAILED')")")
    return $rc
}

print_stages()
{
    [ ${#SLV_STAGES[@]} -gt 0 ] || return 0
    echo "== stage durations (min:s)"
    printf '  %s\n' "${SLV_STAGES[@]}"
    printf '  %-16s %4d:%02d\n' total $((SECONDS / 60)) $((SECONDS % 60))
}
trap print_stages EXIT
