#!/usr/bin/env bash
# scripts/run with the built stand-in and a stand-in client (a small script
# in place of merovanix that records what it was given): demo mode, a second
# run over an edited settings file, --server-config, and no display.
# Usage: run_script_test.sh SOURCE_DIR MX_STANDIN MX_DEMO_FIXTURE
set -uo pipefail
src=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
bin=$tmp/bin
mkdir -p "$bin/mervint/main" "$bin/tests/server"
ln -s "$2" "$bin/tests/server/mx-standin"
ln -s "$3" "$bin/tests/server/mx-demo-fixture"
cat >"$bin/mervint/main/merovanix" <<'EOF'
#!/usr/bin/env bash
out=$FAKE_OUT
pwd >"$out/cwd"
printf '%s\n' "$@" >"$out/args"
env | grep -E '^(XDG_CONFIG_HOME|XDG_CACHE_HOME|XDG_RUNTIME_DIR|MEROVANIX_SECRET_STORE)=' | sort >"$out/env"
cp local_settings.ini "$out/settings"
: >"$out/standins"
for p in /proc/[0-9]*; do
  cmd=$(tr '\0' ' ' <"$p/cmdline" 2>/dev/null) || continue
  case "$cmd" in *"$FAKE_BIN/tests/server/mx-standin"*) echo "${p#/proc/} $cmd" >>"$out/standins" ;; esac
done
ap=$(sed -n 's/^AccessPoint=//p' local_settings.ini)
ca=$(sed -n 's/^CAFile=//p' local_settings.ini)
if command -v curl >/dev/null; then
  curl -s --cacert "$ca" -o /dev/null -w '%{http_code}' "$ap/favicon.ico" >"$out/probe"
else
  echo skipped >"$out/probe"
fi
exit "${FAKE_EXIT:-0}"
EOF
chmod +x "$bin/mervint/main/merovanix"
# The notifier the script requires beside the client: the stand-in client
# never starts it.
printf '#!/bin/sh\nexit 0\n' >"$bin/mervint/main/mxnotify"
chmod +x "$bin/mervint/main/mxnotify"
out=$tmp/out
mkdir -p "$out"
export FAKE_OUT=$out FAKE_BIN=$bin

failures=0
check() {  # WHAT, then a command that must succeed
  local what=$1
  shift
  if ! "$@"; then
    echo "FAILED: $what" >&2
    failures=$((failures + 1))
  fi
}
not() { ! "$@"; }
section() {  # FILE NAME: the lines of one section, without its header
  awk -v want="[$2]" '/^\[/ { on = ($0 == want); next } on && NF { print }' "$1"
}

# ---- 1. demo mode ------------------------------------------------------------
DISPLAY=:0 FAKE_EXIT=3 "$src/scripts/run" --bindir "$bin" -x "a b" >"$tmp/stdout1" 2>"$tmp/stderr1"
rc=$?
check "demo run exits with the client's status 3 (got $rc)" [ "$rc" -eq 3 ]
password=$(sed -n 's/.*log in as "demo" with the password \([A-Za-z0-9]*\)$/\1/p' "$tmp/stdout1")
check "a 16-character password is printed" [ ${#password} -eq 16 ]
check "the password file holds it" [ "$(cat "$bin/demo/password")" = "$password" ]
check "the password file is 0600" [ "$(stat -c %a "$bin/demo/password")" = 600 ]
check "the client's arguments arrive unchanged" [ "$(cat "$out/args")" = "$(printf -- '-x\na b')" ]
check "the client runs in build/home" [ "$(cat "$out/cwd")" = "$bin/home" ]
check "the client's folders lie under the run folder" [ "$(cat "$out/env")" = "$(printf '%s\n' \
  "MEROVANIX_SECRET_STORE=file" "XDG_CACHE_HOME=$bin/xdg/cache" "XDG_CONFIG_HOME=$bin/xdg/config" \
  "XDG_RUNTIME_DIR=$bin/xdg/runtime")" ]
check "the runtime folder is 0700" [ "$(stat -c %a "$bin/xdg/runtime")" = 700 ]
port=$(sed -n 's/^AccessPoint=https:\/\/127\.0\.0\.1:\([0-9]*\)$/\1/p' "$out/settings")
check "AccessPoint names the stand-in over https" [ -n "$port" ]
check "the [Server] section" [ "$(section "$out/settings" Server)" = "$(printf '%s\n' \
  "AccessPoint=https://127.0.0.1:$port" "ProbeSites=127.0.0.1:$port,127.0.0.1:$port" \
  "ArticleServer=https://127.0.0.1:$port/divuro/bin/sr.php?" "HomePage=https://127.0.0.1:$port" \
  "CAFile=$bin/demo/run/ca.pem")" ]
check "a new file gets [Connections]" [ "$(section "$out/settings" Connections)" = "$(printf '%s\n' \
  'Profile1=-type{Direct}' 'Verify_Peer=1')" ]
probe=$(cat "$out/probe")
check "the stand-in answers over https with the demo CA (got $probe)" [ "$probe" = 200 -o "$probe" = skipped ]
check "one stand-in ran" [ "$(wc -l <"$out/standins")" -eq 1 ]
check "its command line names the password file only" grep -q -- "--demo-password-file $bin/demo/password " "$out/standins"
check "its command line does not hold the password" not grep -q -- "$password" "$out/standins"
pid=$(cut -d' ' -f1 "$out/standins")
check "the stand-in is stopped when the client ends" not kill -0 "$pid" 2>/dev/null
check "the result sheet pair was written" [ -s "$bin/demo/fixture/results/demo1.f" ]
if [ "$probe" != skipped ]; then
  check "the recording holds the probe" grep -q '"target":"/favicon.ico"' "$bin/demo/run/requests.jsonl"
fi

# ---- 2. a second run rewrites [Server] only ---------------------------------
printf '[Custom]\nkeep=1\n' >>"$bin/home/local_settings.ini"
sed -i 's/^Verify_Peer=1$/Verify_Peer=1\nTimeout(minutes)=7/' "$bin/home/local_settings.ini"
DISPLAY=:0 "$src/scripts/run" --bindir "$bin" >"$tmp/stdout2" 2>&1
rc=$?
check "second run exits 0 (got $rc)" [ "$rc" -eq 0 ]
port2=$(sed -n 's/^AccessPoint=https:\/\/127\.0\.0\.1:\([0-9]*\)$/\1/p' "$out/settings")
check "the new stand-in's port is written" [ -n "$port2" ]
check "one [Server] section" [ "$(grep -c '^\[Server\]' "$out/settings")" -eq 1 ]
check "the user's section stays" [ "$(section "$out/settings" Custom)" = "keep=1" ]
check "[Connections] keeps its edits" [ "$(section "$out/settings" Connections)" = "$(printf '%s\n' \
  'Profile1=-type{Direct}' 'Verify_Peer=1' 'Timeout(minutes)=7')" ]
check "a fresh password each run" not grep -q -- "$password" "$tmp/stdout2"

# ---- 3. --server-config -------------------------------------------------------
printf '[Other]\nx=1\n[Server]\nAccessPoint=https://ap.example.invalid:8443\nCAFile=/etc/ssl/certs/ca-certificates.crt\n' \
  >"$tmp/real.ini"
DISPLAY=:0 "$src/scripts/run" --server-config "$tmp/real.ini" --bindir "$bin" >"$tmp/stdout3" 2>&1
rc=$?
check "--server-config run exits 0 (got $rc)" [ "$rc" -eq 0 ]
check "[Server] comes from the file" [ "$(section "$out/settings" Server)" = "$(printf '%s\n' \
  'AccessPoint=https://ap.example.invalid:8443' 'CAFile=/etc/ssl/certs/ca-certificates.crt')" ]
check "no stand-in starts" [ ! -s "$out/standins" ]
check "the file's other sections stay out" [ -z "$(section "$out/settings" Other)" ]
check "the client's own sections stay" [ "$(section "$out/settings" Custom)" = "keep=1" ]
printf '[Other]\nx=1\n' >"$tmp/none.ini"
DISPLAY=:0 "$src/scripts/run" --server-config "$tmp/none.ini" --bindir "$bin" >/dev/null 2>"$tmp/stderr4"
rc=$?
check "a file without [Server] is refused (got $rc)" [ "$rc" -eq 2 ]
check "with the reason" grep -q 'no \[Server\] section' "$tmp/stderr4"

# ---- 4. no display --------------------------------------------------------------
env -u DISPLAY -u WAYLAND_DISPLAY "$src/scripts/run" --bindir "$bin" >/dev/null 2>"$tmp/stderr5"
rc=$?
check "without a display it ends (got $rc)" [ "$rc" -eq 1 ]
check "and says that a display is needed" grep -q 'needs a display' "$tmp/stderr5"

if [ "$failures" -ne 0 ]; then
  echo "--- stdout of the first run:"; cat "$tmp/stdout1"; cat "$tmp/stderr1"
  echo "--- settings:"; cat "$out/settings"
  exit 1
fi
echo "scripts/run: all checks passed"
