#!/usr/bin/env bash
# scripts/install-deps.sh against stand-ins for apt-get, dpkg-query, sudo and
# sleep put first on PATH, so the real package manager is never called: it
# installs what dpkg-query reports missing, waits while apt reports the
# package manager's lock held by another installation (and says so once),
# gives up after its wait, and does not wait on any other failure. Then: no
# script calls apt-get except through the waiting functions of scripts/apt.sh.
# Usage: install_deps_test.sh SOURCE_DIR
set -uo pipefail
root=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fake=$scratch/bin
mkdir -p "$fake"
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

# dpkg-query -W -f=... PACKAGE: installed, unless PACKAGE is in $FAKE_MISSING.
cat >"$fake/dpkg-query" <<'EOF'
#!/bin/sh
for pkg; do :; done
for m in $FAKE_MISSING; do
    if [ "$m" = "$pkg" ]; then
        echo "dpkg-query: no packages found matching $pkg" >&2
        exit 1
    fi
done
printf 'install ok installed'
EOF
# apt-get: logs its arguments and DEBIAN_FRONTEND; the first $FAKE_LOCKED
# calls fail as apt does while another installation holds the lock; with
# FAKE_BROKEN every call fails otherwise.
cat >"$fake/apt-get" <<'EOF'
#!/bin/sh
echo "$* [${DEBIAN_FRONTEND:-}]" >>"$FAKE_DIR/apt-get.log"
calls=$(wc -l <"$FAKE_DIR/apt-get.log")
if [ "$calls" -le "${FAKE_LOCKED:-0}" ]; then
    echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)" >&2
    echo "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?" >&2
    exit 100
fi
if [ -n "${FAKE_BROKEN:-}" ]; then
    echo "E: Unable to locate package $FAKE_BROKEN" >&2
    exit 100
fi
EOF
cat >"$fake/sudo" <<'EOF'
#!/bin/sh
exec "$@"
EOF
cat >"$fake/sleep" <<'EOF'
#!/bin/sh
echo "$1" >>"$FAKE_DIR/sleep.log"
EOF
chmod +x "$fake"/*

# One call: NAME MISSING LOCKED BROKEN EXPECTED_STATUS EXPECTED_APT_CALLS WAITS
# (EXPECTED_STATUS "fail" means any non-zero status; WAITS the seconds slept).
run_case() {
    local name=$1 missing=$2 locked=$3 broken=$4 status=$5 calls=$6 waits=$7
    local dir=$scratch/$name rc=0 out said
    mkdir -p "$dir"
    : >"$dir/apt-get.log"
    : >"$dir/sleep.log"
    PATH=$fake:$PATH FAKE_DIR=$dir FAKE_MISSING=$missing FAKE_LOCKED=$locked \
        FAKE_BROKEN=$broken DEBIAN_FRONTEND= "$root/scripts/install-deps.sh" test \
        >"$dir/out" 2>&1 || rc=$?
    out=$(cat "$dir/out")
    if [ "$status" = fail ]; then
        [ "$rc" -ne 0 ] || fail "$name: ends with 0 instead of failing"$'\n'"$out"
    else
        [ "$rc" -eq "$status" ] || fail "$name: status $rc, expected $status"$'\n'"$out"
    fi
    printf '%b' "$calls" >"$dir/expected-calls"
    if ! diff -u "$dir/expected-calls" "$dir/apt-get.log" >"$dir/calls.diff"; then
        fail "$name: apt-get calls (- expected, + made)"$'\n'"$(tail -n +3 "$dir/calls.diff")"
    fi
    local slept
    slept=$(awk '{ s += $1 } END { print s + 0 }' "$dir/sleep.log")
    [ "$slept" -eq "$waits" ] || fail "$name: waited $slept s, expected $waits s"
    said=$(grep -c 'Eine andere Paketinstallation läuft gerade: warte bis zu 5 Minuten' "$dir/out")
    if [ "$waits" -gt 0 ]; then
        [ "$said" -eq 1 ] || fail "$name: says $said times that it waits, expected once"$'\n'"$out"
    else
        [ "$said" -eq 0 ] || fail "$name: says that it waits without a held lock"$'\n'"$out"
    fi
    if [ "$locked" -gt 0 ] && [ "$status" = fail ]; then
        grep -q 'Die Paketverwaltung ist nach 5 Minuten noch belegt' "$dir/out" ||
            fail "$name: no word that it gave up"$'\n'"$out"
        grep -q 'Could not get lock' "$dir/out" || fail "$name: apt's message is not shown"
    fi
    if [ -n "$broken" ]; then
        grep -q "Unable to locate package $broken" "$dir/out" ||
            fail "$name: apt's message is not shown"$'\n'"$out"
    fi
}

update='update -qq [noninteractive]'
install='install -y -qq --no-install-recommends googletest clang-format [noninteractive]'
locked_update="$update\n$update\n$update\n"
run_case nothing-missing "" 0 "" 0 "" 0
run_case installs-missing "googletest clang-format" 0 "" 0 "$update\n$install\n" 0
run_case lock-held-briefly "googletest clang-format" 3 "" 0 "$locked_update$update\n$install\n" 15
# 5 minutes in steps of 5 seconds: 60 waits, 61 tries.
run_case lock-held-throughout "googletest clang-format" 1000 "" fail \
    "$(for _ in $(seq 61); do printf '%s\\n' "$update"; done)" 300
run_case other-failure "googletest clang-format" 0 nosuchpackage fail "$update\n" 0

# Every apt-get call of the scripts waits for the lock.
while IFS= read -r hit; do
    fail "apt-get called without waiting for the lock: $hit"
done < <(cd "$root" && grep -nE '(^|[^_#-])apt-get +(update|install|source|download|upgrade|remove|purge)' \
    run test scripts/*.sh scripts/windows/*.sh bench/*.sh 2>/dev/null |
    grep -vE '^[^:]+:[0-9]+: *#' | grep -v '^scripts/apt.sh:')

if [ "$failures" -ne 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "install-deps: all cases passed"
