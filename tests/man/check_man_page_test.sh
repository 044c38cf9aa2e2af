#!/usr/bin/env bash
# The manual page check finds each kind of disagreement with --help:
#   check_man_page_test.sh CHECK PROGRAM PAGE
# Each case spoils a copy of the (agreeing) page with one sed script and expects the
# check to fail with a line that says so.
set -euo pipefail
check=$1
program=$2
page=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
# sed script | what the check must say
cases=(
  '/^\.SS "quorvel cases"$/d|no section .SS "quorvel cases"'
  '/^\.SS "quorvel casebase export"$/d|no section .SS "quorvel casebase export"'
  's/^\\fB\\-\\-squire\\-monitor\\fR$/\\fB\\-\\-squire\\fR/|--squire-monitor of '"'"'quorvel plan'"'"' is not in its section'
  's/^\\fB\\-\\-squire\\-monitor\\fR$/\\fB\\-\\-squire\\-monitr\\fR \\-\\-squire\\-monitor/|'"'"'quorvel plan'"'"' documents --squire-monitr, which it does not take'
  's/^\\fB\\-\\-version\\fR$/\\fB\\-\\-versio\\fR/|--version of '"'"'OPTIONS'"'"' is not in its section'
  '$a .SS "quorvel frobnicate"|section .SS "quorvel frobnicate" names no subcommand of quorvel'
  's/^\(\.TH .*"quorvel \)[0-9.]*"/\19.9.9"/|the .TH line does not name version'
)
for c in "${cases[@]}"; do
  script=${c%%|*}
  expected=${c#*|}
  sed "$script" "$page" >"$work/page.1"
  if cmp -s "$page" "$work/page.1"; then
    echo "FAIL: the sed script changed nothing: $script"
    failures=$((failures + 1))
    continue
  fi
  if "$check" "$program" "$work/page.1" >"$work/out" 2>&1; then
    echo "FAIL: accepted a page spoilt by: $script"
    failures=$((failures + 1))
  elif ! grep -qF -- "$expected" "$work/out"; then
    echo "FAIL: for $script expected \"$expected\", got:"
    cat "$work/out"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "every spoilt page was refused (${#cases[@]} cases)"
