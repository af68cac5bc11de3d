# Sourced by the scripts that build: a command's output kept in a log, which is named, and
# the part of it that says why shown, only when the command fails.

# quietly NAME LOG COMMAND...: runs COMMAND with its output added to LOG. When it fails, NAME
# says so on the standard error with the log's name, followed by the failure: from ninja's
# first "FAILED:" on (the command and the compiler's messages), else the log's end; then
# exits with the command's status.
quietly() {
    local name=$1 log=$2 status=0
    shift 2
    mkdir -p "$(dirname "$log")"
    "$@" >>"$log" 2>&1 || status=$?
    [ "$status" -ne 0 ] || return 0
    {
        echo "$name: $1 ${2:-} failed (exit status $status); its output is in $log:"
        if grep -q '^FAILED: ' "$log"; then
            sed -n '/^FAILED: /,$p' "$log" | head -n 60
        else
            tail -n 40 "$log"
        fi
    } >&2
    exit "$status"
}
